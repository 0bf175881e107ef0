#pragma once

#include "values/TQ2Exception.h"

namespace TQ2 {

// The one body of every operation declared ahead of its implementation, so a
// search for it lists what is still to be built.
[[noreturn]] inline void unbuilt(const char* operation)
{
    throw TQ2Exception(operation);
}

} // namespace TQ2
