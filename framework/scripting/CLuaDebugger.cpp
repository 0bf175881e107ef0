/*
 * Traces a Lua machine through a hook whose output depends on the event. The constructor enters
 * the debugger in an open machine with mask 0, which Lua takes as no hook, and setHookMask turns
 * events on. The hook functions work from the lua_State alone and use no debugger object.
 */
#include "scripting/CLuaDebugger.h"

#include "scripting/CLuaVirtualMachine.h"
#include "scripting/ScriptOutput.h"

#include <lua.hpp>

#include <cstdio>
#include <string>

namespace TQ2 {

namespace {

// Lua leaves a name null when it cannot tell one, and %s must not get a null pointer.
const char* orUnknown(const char* text)
{
    return text != nullptr ? text : "?";
}

void printCallStack(lua_State* state)
{
    std::string text = "---- Call Stack ----\n";
    lua_Debug level;
    char line[512];
    for (int index = 0; lua_getstack(state, index, &level) != 0; ++index) {
        if (lua_getinfo(state, "Snlu", &level) == 0)
            continue;
        std::snprintf(line, sizeof line, "\tLevel %d : name='%s' (%s), UPs=%d,    LINE %d, SRC='%s'\n", index,
            orUnknown(level.name), orUnknown(level.namewhat), level.nups, level.linedefined, level.short_src);
        text += line;
    }
    text += "---------------------\n\n";
    scriptOutput(text);
}

void printLine(lua_State* state)
{
    lua_Debug level;
    if (lua_getstack(state, 0, &level) == 0 || lua_getinfo(state, "Sl", &level) == 0)
        return;
    char line[512];
    std::snprintf(line, sizeof line, "exe %s on line %d\n", level.short_src, level.currentline);
    scriptOutput(line);
}

void hook(lua_State* state, lua_Debug* event)
{
    switch (event->event) {
    case LUA_HOOKCALL:
        printCallStack(state);
        break;
    case LUA_HOOKLINE:
    case LUA_HOOKCOUNT:
        printLine(state);
        break;
    default:
        break;
    }
}

} // namespace

CLuaDebugger::CLuaDebugger(CLuaVirtualMachine& machine)
    : m_machine(&machine)
{
    if (machine.isOpen()) {
        machine.setDebugger(this);
        lua_sethook(machine.getLuaState(), hook, 0, m_count);
    }
}

CLuaDebugger::~CLuaDebugger()
{
    if (m_machine->isOpen())
        lua_sethook(m_machine->getLuaState(), hook, 0, m_count);
    // Another debugger may have taken the place since; that one stays registered.
    if (m_machine->getDebugger() == this)
        m_machine->setDebugger(nullptr);
}

// Call it between runs: CLuaVirtualMachine picks up the state's hook when an outermost run begins
// and puts that one back when it ends.
void CLuaDebugger::setHookMask(int mask)
{
    if (m_machine->isOpen())
        lua_sethook(m_machine->getLuaState(), hook, mask, m_count);
}

void CLuaDebugger::reportError(int) { }

} // namespace TQ2
