#include "scripting/ScriptNatives.h"

#include "values/Unbuilt.h"

#include <lua.hpp>

namespace TQ2 {

namespace {

using ScriptNatives::guarded;
using ScriptNatives::objectArgument;

int setParameter(lua_State* state)
{
    if (objectArgument(state) == nullptr)
        return 0;
    return guarded([] { return unbuilt("CsetParameter"), 0; });
}

int getParameter(lua_State* state)
{
    if (objectArgument(state) == nullptr)
        return 0;
    return guarded([] { return unbuilt("CgetParameter"), 0; });
}

int startSensorRead(lua_State* state)
{
    if (objectArgument(state) == nullptr)
        return 0;
    return guarded([] { return unbuilt("CstartSensorRead"), 0; });
}

int bind(lua_State* state)
{
    if (objectArgument(state) == nullptr)
        return 0;
    return guarded([] { return unbuilt("Cbind"), 0; });
}

} // namespace

void registerParameterNatives(lua_State* state)
{
    lua_register(state, "CsetParameter", setParameter);
    lua_register(state, "CgetParameter", getParameter);
    lua_register(state, "CstartSensorRead", startSensorRead);
    lua_register(state, "Cbind", bind);
}

} // namespace TQ2
