#pragma once

#include "objects/ObjectCallback.h"

#include <cstdint>

namespace TQ2 {

class Console;

// A named lock a console holds on a state variable.
class ConsoleLock
{
public:
    bool acquire();
    void release();
};

} // namespace TQ2
