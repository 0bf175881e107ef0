#pragma once

#include "values/VexString.h"

#include <cstdint>

namespace TQ2 {

class CLuaVirtualMachine;

// Reports Lua errors and traces of a Lua state.
class CLuaDebugger
{
public:
    void setCount(int count);
    void errorRun(int error);
};

} // namespace TQ2
