/*
 * Drives one KDN function call at a time on a machine's Lua stack. prepareCall pushes the
 * function, pushArgument adds and counts arguments on top of it, and call uses that count to find
 * the function again, run it and hand its results to onResults. Nothing else may be left on the
 * stack between these steps. The compile methods run whole chunks and clear the stack after a
 * failure.
 */
#include "scripting/CLuaScript.h"

#include "scripting/CLuaRestoreStack.h"
#include "scripting/CLuaVirtualMachine.h"

#include <lua.hpp>

namespace TQ2 {

namespace {

// Pushes KDN[name], read without metamethods so that no script can make this
// raise a Lua error outside a protected call; nil when KDN is not a table.
void pushKdnField(lua_State* state, const char* name)
{
    lua_getfield(state, LUA_GLOBALSINDEX, "KDN");
    if (!lua_istable(state, -1)) {
        lua_pop(state, 1);
        lua_pushnil(state);
        return;
    }
    lua_pushstring(state, name);
    lua_rawget(state, -2);
    // Takes KDN out from under the value, so exactly one value is left, as on the nil path.
    lua_remove(state, -2);
}

} // namespace

template <typename Load> bool CLuaScript::compileWith(Load&& load)
{
    if (!m_machine->isOpen())
        return false;
    const int top = lua_gettop(m_machine->getLuaState());
    const bool compiled = load();
    if (!compiled) {
        // The machine keeps the stop reason after the run has ended, so it can still be reported
        // here; settop then drops the error message.
        m_machine->reportStop(m_owner);
        lua_settop(m_machine->getLuaState(), top);
    }
    return compiled;
}

bool CLuaScript::compileText(const char* text, std::size_t length, const char* chunkName)
{
    return compileWith([&] { return m_machine->executeText(text, length, chunkName); });
}

bool CLuaScript::compileSandboxedText(const char* text, std::size_t length, const char* chunkName)
{
    return compileWith([&] { return m_machine->executeSandboxedText(text, length, chunkName); });
}

bool CLuaScript::compileFile(const char* path)
{
    return compileWith([&] { return m_machine->executeFile(path); });
}

// After false nothing is left on the stack, and neither arguments nor call should follow.
bool CLuaScript::prepareCall(const char* name)
{
    if (!m_machine->isOpen())
        return false;
    lua_State* state = m_machine->getLuaState();
    pushKdnField(state, name);
    if (!lua_isfunction(state, -1)) {
        lua_pop(state, 1);
        return false;
    }
    m_argumentCount = 0;
    m_functionName = name;
    return true;
}

bool CLuaScript::hasFunction(const char* name)
{
    if (!m_machine->isOpen())
        return false;
    const CLuaRestoreStack restore(*m_machine);
    pushKdnField(m_machine->getLuaState(), name);
    return lua_isfunction(m_machine->getLuaState(), -1);
}

bool CLuaScript::pushArgumentSlot()
{
    if (!m_machine->isOpen())
        return false;
    ++m_argumentCount;
    return true;
}

void CLuaScript::pushArgument(const std::string& text)
{
    if (pushArgumentSlot())
        lua_pushlstring(m_machine->getLuaState(), text.data(), text.size());
}

void CLuaScript::pushArgument(int value)
{
    if (pushArgumentSlot())
        lua_pushnumber(m_machine->getLuaState(), value);
}

void CLuaScript::pushArgument(double value)
{
    if (pushArgumentSlot())
        lua_pushnumber(m_machine->getLuaState(), value);
}

bool CLuaScript::call(int resultCount)
{
    if (!m_machine->isOpen())
        return false;
    lua_State* state = m_machine->getLuaState();
    // The height under the function: with 5 values on the stack and 2 arguments, 5 - 2 - 1 = 2.
    // Cutting back to it removes an error message as well as a function and arguments that were
    // never run.
    const int below = lua_gettop(state) - m_argumentCount - 1;
    const int argumentCount = m_argumentCount;
    m_argumentCount = 0;
    if (!m_machine->callFunction(argumentCount, resultCount)) {
        if (m_machine->getStop() != CLuaVirtualMachine::Stop::None)
            m_machine->reportStop(std::string(m_functionName) + " of " + m_owner);
        if (below >= 0)
            lua_settop(state, below);
        return false;
    }
    if (resultCount > 0) {
        onResults(*m_machine, m_functionName);
        // Lua pads or cuts the results to resultCount, so the pop matches.
        lua_pop(state, resultCount);
    }
    return true;
}

} // namespace TQ2
