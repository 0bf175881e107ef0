#include "scripting/CLuaDebugger.h"

#include "values/Unbuilt.h"

namespace TQ2 {

void CLuaDebugger::setCount(int)
{
    unbuilt("CLuaDebugger::setCount");
}

void CLuaDebugger::errorRun(int)
{
    unbuilt("CLuaDebugger::errorRun");
}

} // namespace TQ2
