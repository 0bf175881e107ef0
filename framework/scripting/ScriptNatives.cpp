/*
 * Gives Lua scripts their access to objects, state variables and the variables of the evaluation
 * under way. A script passes a table whose id field is looked up in the ScriptManager registry,
 * and the native then works on the object found. Each native that touches an object or node first
 * does what may raise a Lua error, then enters guarded, which turns C++ exceptions into a message
 * and no results. That order matters because a Lua error may leave by a long jump that skips
 * destructors, while a C++ exception must not pass through Lua's own frames.
 */
#include "scripting/ScriptNatives.h"

#include "objects/Node.h"
#include "objects/VD.h"
#include "objects/VexObject.h"
#include "scripting/ScriptManager.h"
#include "scripting/ScriptOutput.h"
#include "statevariables/SVBase.h"

#include <lua.hpp>

#include <cmath>
#include <cstring>
#include <string>

namespace TQ2 {

namespace ScriptNatives {

// Only prints. The script is not stopped: guarded answers no results afterwards, so the caller
// sees nil.
void reportException(const char* message)
{
    scriptOutput(std::string("Loomwork exception! ") + message + "\n");
}

// 3.9 gives 3, while -1 and 4294967296 give 0. The range is checked before the cast because
// converting a floating-point value that does not fit is undefined; NaN fails both comparisons and
// gives 0 too.
std::uint32_t idArgument(lua_State* state, int index)
{
    const lua_Number value = std::trunc(lua_tonumber(state, index));
    return value >= 0 && value <= 4294967295.0 ? static_cast<std::uint32_t>(value) : 0;
}

VexObject* objectArgument(lua_State* state)
{
    // The field is popped again once read, so the native's arguments keep their places. An id that
    // is not a number reads as 0.
    lua_getfield(state, 1, "id");
    const lua_Number id = lua_tonumber(state, -1);
    lua_pop(state, 1);
    // Only values an address can take; anything else stands for no object.
    if (!(id >= 0 && id < 9007199254740992.0))
        return nullptr;
    return ScriptManager::getInstance().findObject(static_cast<std::intptr_t>(id));
}

// The nearest context wins: a variable in both a context and its parent is read from the context.
// An exception during the search counts as not found.
bool pushVariable(lua_State* state, ScriptVariableContext* context, const char* text, std::size_t length)
{
    const CLuaVirtualMachine::HostAllocations host(state);
    try {
        const VexString name(text, length);
        for (; context != nullptr; context = context->getParentContext()) {
            if (!context->hasVariable(name))
                continue;
            const VexValue value = context->getVariable(name);
            if (value.getType() == VexValueType::String) {
                const VexString& result = value.get<VexString>();
                lua_pushlstring(state, result.data(), result.size());
            } else {
                lua_pushnumber(state, value.toDouble());
            }
            return true;
        }
    } catch (...) { }
    return false;
}

} // namespace ScriptNatives

namespace {

using ScriptNatives::guarded;
using ScriptNatives::objectArgument;

// Argument 2 as an SV id: a number (or numeral text) is the id, other text a
// name of the object's SVs.
SVBase* svArgument(lua_State* state, VexObject& object)
{
    std::uint16_t svId = 0;
    if (lua_isnumber(state, 2)) {
        // Numeral text takes this way as well, so "12" means id 12 and never an SV named "12".
        svId = static_cast<std::uint16_t>(ScriptNatives::idArgument(state, 2));
    } else {
        std::size_t length = 0;
        const char* name = lua_tolstring(state, 2, &length);
        // The name is not null here, because callers check isSvSelector first.
        svId = object.getSVId(VexString(name, length), internalRequester, true);
    }
    return object.getSV(svId, internalRequester);
}

// Lua's test holds for numbers as well as text, so ids and names both pass; nil, booleans and
// tables do not.
bool isSvSelector(lua_State* state)
{
    return lua_isstring(state, 2) != 0;
}

// The exact type of argument 3 decides: the number 12 sets the display value, the text "12" sets
// the text, and any other type changes nothing.
int setSv(lua_State* state)
{
    VexObject* object = objectArgument(state);
    if (object == nullptr || !isSvSelector(state))
        return 0;
    return guarded(state, [&] {
        SVBase* sv = svArgument(state, *object);
        if (lua_type(state, 3) == LUA_TNUMBER) {
            sv->setDisplayValue(lua_tonumber(state, 3), internalRequester, true);
        } else if (lua_type(state, 3) == LUA_TSTRING) {
            std::size_t length = 0;
            const char* text = lua_tolstring(state, 3, &length);
            sv->setText(VexString(text, length), internalRequester, true);
        }
        return 0;
    });
}

// Positive numbers, true and exactly "enable" switch on. Everything else switches off, including
// 0, "Enable", "1" and a missing argument.
bool enableFlag(lua_State* state)
{
    switch (lua_type(state, 3)) {
    case LUA_TNUMBER:
        return lua_tonumber(state, 3) > 0;
    case LUA_TBOOLEAN:
        return lua_toboolean(state, 3) != 0;
    case LUA_TSTRING:
        return std::strcmp(lua_tostring(state, 3), "enable") == 0;
    default:
        return false;
    }
}

int enableSv(lua_State* state)
{
    VexObject* object = objectArgument(state);
    if (object == nullptr || !isSvSelector(state))
        return 0;
    return guarded(state, [&] {
        svArgument(state, *object)->setEnabled(enableFlag(state), internalRequester);
        return 0;
    });
}

// An unregistered object gives no result, whereas a missing or unusable selector gives 0.
int getSv(lua_State* state)
{
    VexObject* object = objectArgument(state);
    if (object == nullptr)
        return 0;
    return guarded(state, [&] {
        const double value
            = isSvSelector(state) ? svArgument(state, *object)->getDisplayValue(internalRequester, false) : 0;
        lua_pushnumber(state, value);
        return 1;
    });
}

int findPO(lua_State* state)
{
    Node* node = ScriptManager::getInstance().getNode();
    if (node == nullptr)
        return 0;
    return guarded(state, [&] {
        VD* vd = node->getVD(static_cast<std::uint8_t>(lua_tointeger(state, 1)), internalRequester);
        VexObject* object = vd->getChild(static_cast<std::uint32_t>(lua_tointeger(state, 2)), internalRequester);
        // The script gets only the address as a number, so the object must be registered for later
        // natives to find it by that id.
        ScriptManager::getInstance().registerObject(object);
        lua_pushnumber(state, static_cast<lua_Number>(ScriptManager::objectId(object)));
        return 1;
    });
}

// Only while an evaluation is under way: then its context is the host's.
int getVariable(lua_State* state)
{
    ScriptVariableContext* context = ScriptManager::getInstance().getContext();
    // Raised before any C++ object with a destructor exists, as luaL_error does not return.
    if (context == nullptr)
        return luaL_error(state, "no evaluation under way");
    if (!lua_isstring(state, 1))
        return 0;
    std::size_t length = 0;
    const char* name = lua_tolstring(state, 1, &length);
    // An unknown variable gives no result, which the script sees as nil.
    return ScriptNatives::pushVariable(state, context, name, length) ? 1 : 0;
}

// Keeps Cprint callable while discarding its arguments.
int print(lua_State*)
{
    return 0;
}

} // namespace

// Sets globals of the Lua state. initialise calls this before it runs the global script, which can
// therefore use them from its first line.
void registerNativeFunctions(lua_State* state)
{
    lua_register(state, "CsetSv", setSv);
    lua_register(state, "CenableSv", enableSv);
    lua_register(state, "CgetSv", getSv);
    registerParameterNatives(state);
    lua_register(state, "CfindPO", findPO);
    lua_register(state, "CgetVariable", getVariable);
    lua_register(state, "Cprint", print);
}

} // namespace TQ2
