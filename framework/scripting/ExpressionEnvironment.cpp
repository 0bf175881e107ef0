/*
 * Gives each nesting depth of expression evaluation its own Lua globals table. open builds one
 * metatable whose __index function is lookUp, push hands out a table that uses it, and release
 * drops that table once it has been written to. A clean table stays in the registry and is reused.
 * open must succeed before push, and release needs an earlier push at the same depth.
 */
#include "scripting/ExpressionEnvironment.h"

#include "scripting/ScriptNatives.h"

#include <lua.hpp>

namespace TQ2 {

namespace {

// Lua numbers upvalues from 1. The order here must match the order in which open pushes the four
// values for the closure.
enum Upvalue
{
    ContextSlot = 1,
    BitLibrary,
    MathLibrary,
    Globals,
};

// The value must already be a string, because lua_tolstring would convert a number in place.
bool isGlobalsName(lua_State* state, int index)
{
    std::size_t length = 0;
    const char* name = lua_tolstring(state, index, &length);
    return length == 2 && name[0] == '_' && name[1] == 'G';
}

// __index (environment, name) of every environment.
int lookUp(lua_State* state)
{
    if (lua_type(state, 2) != LUA_TSTRING)
        return 0;
    // The upvalue holds the address of the slot, not a context, so a closure built once still sees
    // the context that is current at each lookup.
    auto* const* slot
        = static_cast<ScriptVariableContext* const*>(lua_touserdata(state, lua_upvalueindex(ContextSlot)));
    if (*slot != nullptr) {
        std::size_t length = 0;
        const char* name = lua_tolstring(state, 2, &length);
        if (ScriptNatives::pushVariable(state, *slot, name, length))
            return 1;
    }
    // Raw reads ignore metatables, so a miss gives nil and the next table is tried: "floor" is not
    // in bit and is then found in math.
    for (const int table : { BitLibrary, MathLibrary, Globals }) {
        lua_pushvalue(state, 2);
        lua_rawget(state, lua_upvalueindex(table));
        if (!lua_isnil(state, -1))
            return 1;
        lua_pop(state, 1);
    }
    if (isGlobalsName(state, 2)) {
        lua_pushvalue(state, 1);
        return 1;
    }
    return 0;
}

// The table a library of the full globals holds (none when it is missing).
void pushLibrary(lua_State* state, const char* name)
{
    // Taken from the full globals because lua_rawget needs a real table, while the sandbox holds
    // userdata views.
    lua_getfield(state, LUA_GLOBALSINDEX, name);
    if (!lua_istable(state, -1)) {
        lua_pop(state, 1);
        lua_newtable(state);
    }
}

} // namespace

bool ExpressionEnvironment::open(lua_State* state, ScriptVariableContext* const* contextSlot)
{
    close();
    if (!lua_istable(state, -1))
        return false;
    const int globals = lua_gettop(state);
    lua_createtable(state, 0, 2);
    lua_pushlightuserdata(state, const_cast<ScriptVariableContext**>(contextSlot));
    pushLibrary(state, "bit");
    pushLibrary(state, "math");
    lua_pushvalue(state, globals);
    lua_pushcclosure(state, lookUp, 4);
    lua_setfield(state, -2, "__index");
    // With this field set, getmetatable answers false and setmetatable raises an error for the
    // environments.
    lua_pushboolean(state, 0);
    lua_setfield(state, -2, "__metatable");
    m_metatable = luaL_ref(state, LUA_REGISTRYINDEX);
    lua_pop(state, 1);
    return true;
}

void ExpressionEnvironment::close()
{
    m_metatable = -1;
    m_environments.clear();
}

void ExpressionEnvironment::push(lua_State* state, std::size_t depth)
{
    if (depth >= m_environments.size())
        m_environments.resize(depth + 1, LUA_NOREF);
    int& environment = m_environments[depth];
    if (environment != LUA_NOREF) {
        lua_rawgeti(state, LUA_REGISTRYINDEX, environment);
        return;
    }
    lua_newtable(state);
    lua_rawgeti(state, LUA_REGISTRYINDEX, m_metatable);
    lua_setmetatable(state, -2);
    // luaL_ref pops one copy for the registry; the other stays on the stack for the caller.
    lua_pushvalue(state, -1);
    environment = luaL_ref(state, LUA_REGISTRYINDEX);
}

bool ExpressionEnvironment::release(lua_State* state, std::size_t depth, int index)
{
    // A nil key starts the traversal. An empty table pushes nothing back; otherwise a key and a
    // value are left to pop. Names found through __index do not count as entries.
    lua_pushnil(state);
    if (lua_next(state, index) == 0)
        return false;
    lua_pop(state, 2);
    // Left to the collector with all it holds.
    luaL_unref(state, LUA_REGISTRYINDEX, m_environments[depth]);
    m_environments[depth] = LUA_NOREF;
    return true;
}

} // namespace TQ2
