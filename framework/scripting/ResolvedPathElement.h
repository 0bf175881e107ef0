#pragma once

#include "scripting/Console.h"
#include "scripting/ConsolePath.h"

#include <string>

namespace TQ2 {

// A copy of the element a text resolves to on the console, made while the
// temporary path still lives; std::bad_cast when it is of another kind.
template <typename Kind> Kind resolvedPathElement(Console& console, const std::string& text)
{
    ConsolePath path;
    console.resolvePath(text, path);
    return dynamic_cast<const Kind&>(*path.top());
}

} // namespace TQ2
