#pragma once

#include "values/VexString.h"

#include <cstdint>

namespace TQ2 {

class Console;

// Adds commands to a console.
class ConsoleExtension
{
public:
    virtual ~ConsoleExtension() = default;
    virtual bool execute(Console& console, const VexString& command, const VexString& arguments, VexString& reply) = 0;
};

} // namespace TQ2
