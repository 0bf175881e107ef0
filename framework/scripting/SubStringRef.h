#pragma once

#include "values/VexString.h"

#include <cstdint>

namespace TQ2 {

// A part of a text by offset and length, without copying it.
class SubStringRef
{
public:
    VexString toString() const;
    bool equals(const char* text) const;
};

} // namespace TQ2
