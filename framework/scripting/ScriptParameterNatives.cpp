/*
 * Lets scripts read, write and bind device-abstraction parameters of a registered object. Each
 * native resolves the object from argument 1 outside guarded, because that step may raise a Lua
 * error, and does the rest inside it, where a C++ exception becomes a message and no results. An
 * unregistered object makes the call do nothing.
 */
#include "scripting/ScriptNatives.h"

#include "objects/DeviceAbstraction.h"
#include "objects/VexObject.h"
#include "values/GlobalAddress.h"

#include <lua.hpp>

namespace TQ2 {

namespace {

using ScriptNatives::guarded;
using ScriptNatives::objectArgument;

using ScriptNatives::idArgument;

// The index that these natives pass with every access, so scripts cannot choose another element.
const DAParameterIndex firstElement(0, 0);

// Numbers come back as their text; nil, booleans and tables give an empty string.
VexString textArgument(lua_State* state, int index)
{
    std::size_t length = 0;
    const char* text = lua_tolstring(state, index, &length);
    return text != nullptr ? VexString(text, length) : VexString();
}

// Takes object, device abstraction id, parameter id and value. A value that is not a number is
// written as 0.
int setParameter(lua_State* state)
{
    VexObject* object = objectArgument(state);
    if (object == nullptr)
        return 0;
    return guarded(state, [&] {
        object->getDeviceAbstraction(idArgument(state, 2))
            ->setParameterFromDouble(idArgument(state, 3), lua_tonumber(state, 4), firstElement);
        return 0;
    });
}

int getParameter(lua_State* state)
{
    VexObject* object = objectArgument(state);
    if (object == nullptr)
        return 0;
    return guarded(state, [&] {
        const double value = object->getDeviceAbstraction(idArgument(state, 2))
                                 ->getParameterDouble(idArgument(state, 3), firstElement);
        lua_pushnumber(state, value);
        return 1;
    });
}

int startSensorRead(lua_State* state)
{
    VexObject* object = objectArgument(state);
    if (object == nullptr)
        return 0;
    return guarded(state, [&] {
        object->startSensorRead(idArgument(state, 2), idArgument(state, 3), firstElement);
        return 0;
    });
}

// By ids when SV, DA and parameter are all numbers, else by their names.
int bind(lua_State* state)
{
    VexObject* object = objectArgument(state);
    if (object == nullptr)
        return 0;
    return guarded(state, [&] {
        // The script is optional: an argument 5 that is neither text nor number binds with an
        // empty one.
        const VexString script = lua_isstring(state, 5) ? textArgument(state, 5) : VexString();
        // Numeral text counts as a number here. One real name among the three sends all of them
        // the other way, so an SV given as 3 beside a named parameter is looked up under the name
        // "3".
        if (lua_isnumber(state, 2) && lua_isnumber(state, 3) && lua_isnumber(state, 4)) {
            object->bind(static_cast<std::uint16_t>(idArgument(state, 2)), idArgument(state, 3), idArgument(state, 4),
                script, false, false, firstElement);
        } else if (lua_isstring(state, 2) && lua_isstring(state, 3) && lua_isstring(state, 4)) {
            const std::uint16_t svId = object->getSVId(textArgument(state, 2), internalRequester, true);
            const std::uint32_t daId = object->getDeviceAbstractionId(textArgument(state, 3));
            object->bind(svId, daId, textArgument(state, 4), script, false, false, firstElement);
        }
        return 0;
    });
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
