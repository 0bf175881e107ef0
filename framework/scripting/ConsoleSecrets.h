#pragma once

#include "values/VexString.h"

namespace TQ2 {

// What a console shows of an attribute value: secrets (any attribute whose
// name holds "Password") are masked wherever a console prints them.
inline VexString shownAttributeText(const VexString& attributeName, const VexString& text)
{
    return attributeName.find("Password") == VexString::npos ? text : VexString("********");
}

} // namespace TQ2
