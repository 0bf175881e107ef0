#pragma once

#include "capi/CApiRecords.h"

#include <cstddef>

namespace Vexlink3 {

class Attribute;

// The tree path of an item: objects at /device/virtual device/object/, a
// parameter in its object's folder under its name (its number without one),
// an attribute under its number, inside its parameter or object. False for
// other kinds or when the path does not fit the buffer.
bool FormatItemPath(const CApiItemRef& item, const char* name, char* buffer, std::size_t size);

// The item reference an element carries in its value bytes; false without.
bool GetItemRef(const Attribute& element, CApiItemRef& item);

} // namespace Vexlink3
