#include "scripting/CLuaVirtualMachine.h"

#include "scripting/CLuaDebugger.h"
#include "scripting/ClassicLocaleScope.h"
#include "scripting/ScriptOutput.h"

#include <lua.hpp>

extern "C" int luaopen_bit(lua_State*);

#include <cstdio>
#include <string>

namespace TQ2 {

namespace {

// Where the sandboxed globals are kept: out of reach of every script.
const char sandboxKey[] = "quillon.sandbox";

// A Lua error outside every protected call: nothing can be done here.
int panic(lua_State*)
{
    return 0;
}

// Writes the text with the caller's source and line.
int trace(lua_State* state)
{
    const char* text = lua_isstring(state, 1) ? lua_tostring(state, 1) : luaL_typename(state, 1);
    lua_Debug caller;
    const char* source = "?";
    int line = -1;
    if (lua_getstack(state, 1, &caller) != 0 && lua_getinfo(state, "Snl", &caller) != 0) {
        source = caller.source;
        line = caller.currentline;
    }
    scriptOutput(std::string("SCRIPT: ") + text + " -- at " + source + " line " + std::to_string(line) + "\n");
    return 0;
}

void openLibrary(lua_State* state, lua_CFunction opener, const char* name)
{
    lua_pushcfunction(state, opener);
    lua_pushstring(state, name);
    lua_pcall(state, 1, 0, 0);
    lua_settop(state, 0);
}

} // namespace

CLuaVirtualMachine::~CLuaVirtualMachine()
{
    close();
}

bool CLuaVirtualMachine::open()
{
    if (m_open)
        close();
    m_state = luaL_newstate();
    if (m_state == nullptr)
        return false;
    m_open = true;
    const ClassicLocaleScope locale;
    openLibrary(m_state, luaopen_base, "");
    openLibrary(m_state, luaopen_package, LUA_LOADLIBNAME);
    openLibrary(m_state, luaopen_table, LUA_TABLIBNAME);
    openLibrary(m_state, luaopen_io, LUA_IOLIBNAME);
    openLibrary(m_state, luaopen_os, LUA_OSLIBNAME);
    openLibrary(m_state, luaopen_string, LUA_STRLIBNAME);
    openLibrary(m_state, luaopen_math, LUA_MATHLIBNAME);
    openLibrary(m_state, luaopen_debug, LUA_DBLIBNAME);
    openLibrary(m_state, luaopen_bit, "bit");
    lua_register(m_state, "trace", trace);
    lua_atpanic(m_state, panic);
    return true;
}

bool CLuaVirtualMachine::close()
{
    m_chunks.clear();
    m_chunkOrder.clear();
    m_nextChunkSlot = 0;
    if (m_state != nullptr) {
        lua_close(m_state);
        m_state = nullptr;
        m_open = false;
    }
    return true;
}

bool CLuaVirtualMachine::executeText(const char* text, std::size_t length, const char* chunkName)
{
    if (!m_open)
        return false;
    const ClassicLocaleScope locale;
    return run(luaL_loadbuffer(m_state, text, length, chunkName != nullptr ? chunkName : "Temp"));
}

bool CLuaVirtualMachine::executeCachedText(const std::string& text, const char* chunkName)
{
    if (!m_open)
        return false;
    const ClassicLocaleScope locale;
    const auto found = m_chunks.find(text);
    if (found != m_chunks.end()) {
        lua_rawgeti(m_state, LUA_REGISTRYINDEX, found->second);
        // As freshly loaded: a chunk may have changed its own environment.
        lua_pushvalue(m_state, LUA_GLOBALSINDEX);
        lua_setfenv(m_state, -2);
        return run(0);
    }
    const int status = luaL_loadbuffer(m_state, text.data(), text.size(), chunkName != nullptr ? chunkName : "Temp");
    if (status == 0 && text.size() <= chunkCacheTextLimit)
        rememberChunk(text);
    return run(status);
}

void CLuaVirtualMachine::rememberChunk(const std::string& text)
{
    lua_pushvalue(m_state, -1);
    const int reference = luaL_ref(m_state, LUA_REGISTRYINDEX);
    if (m_chunkOrder.size() == chunkCacheSize) {
        const auto oldest = m_chunks.find(*m_chunkOrder[m_nextChunkSlot]);
        luaL_unref(m_state, LUA_REGISTRYINDEX, oldest->second);
        m_chunks.erase(oldest);
        m_chunkOrder[m_nextChunkSlot] = &m_chunks.emplace(text, reference).first->first;
    } else {
        m_chunkOrder.push_back(&m_chunks.emplace(text, reference).first->first);
    }
    m_nextChunkSlot = (m_nextChunkSlot + 1) % chunkCacheSize;
}

bool CLuaVirtualMachine::executeFile(const char* path)
{
    if (!m_open)
        return false;
    const ClassicLocaleScope locale;
    return run(luaL_loadfile(m_state, path));
}

bool CLuaVirtualMachine::executeSandboxedText(const char* text, std::size_t length, const char* chunkName)
{
    if (!m_open)
        return false;
    const ClassicLocaleScope locale;
    int status = luaL_loadbuffer(m_state, text, length, chunkName);
    if (status == 0) {
        pushSandbox();
        if (lua_istable(m_state, -1)) {
            lua_setfenv(m_state, -2);
        } else {
            // Never fall back to the full globals.
            lua_pop(m_state, 2);
            lua_pushliteral(m_state, "no sandbox");
            status = LUA_ERRRUN;
        }
    }
    return run(status);
}

void CLuaVirtualMachine::setSandbox()
{
    lua_setfield(m_state, LUA_REGISTRYINDEX, sandboxKey);
}

void CLuaVirtualMachine::pushSandbox()
{
    lua_getfield(m_state, LUA_REGISTRYINDEX, sandboxKey);
}

bool CLuaVirtualMachine::run(int loadStatus)
{
    const int status = loadStatus == 0 ? lua_pcall(m_state, 0, LUA_MULTRET, 0) : loadStatus;
    if (status != 0 && m_debugger != nullptr)
        m_debugger->reportError(status);
    return status == 0;
}

bool CLuaVirtualMachine::callFunction(int argumentCount, int resultCount)
{
    if (!m_open || !lua_isfunction(m_state, -(argumentCount + 1)))
        return false;
    const ClassicLocaleScope locale;
    const int status = lua_pcall(m_state, argumentCount, resultCount, 0);
    if (status != 0 && m_debugger != nullptr)
        m_debugger->reportError(status);
    return status == 0;
}

} // namespace TQ2
