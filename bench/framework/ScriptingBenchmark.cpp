// Expression evaluation against a context chain three deep, next to Lua's own
// load and protected call of the same chunk text in the same state.
#include "MapContext.h"
#include "scripting/ScriptManager.h"
#include "scripting/ScriptOutput.h"

#include <benchmark/benchmark.h>
#include <lua.hpp>

#include <map>
#include <string>

using namespace TQ2;
using FrameworkTest::MapContext;

namespace {

struct Chain
{
    Chain()
    {
        setScriptOutputReceiver([](const std::string&) {});
        ScriptManager::getInstance().initialise();
    }
    MapContext device { { { "NumChans", VexValue(static_cast<unsigned char>(4)) } }, nullptr };
    MapContext object { { { "MaxDelay", VexValue(0.5f) } }, &device };
    MapContext member { { { "Index", VexValue(1) } }, &object };
};

Chain& chain()
{
    static Chain instance;
    return instance;
}

const char expression[] = "NumChans*2+MaxDelay";

void evaluateNumber(benchmark::State& state)
{
    Chain& c = chain();
    ScriptManager& manager = ScriptManager::getInstance();
    double sum = 0;
    for (auto _ : state)
        sum += manager.evaluateNumber(expression, &c.member, 0);
    benchmark::DoNotOptimize(sum);
    if (sum != 8.5 * static_cast<double>(state.iterations()))
        state.SkipWithError("wrong result");
}
BENCHMARK(evaluateNumber);

// The same chunk text, loaded and called by hand in the same state, with its
// names in a plain table.
void loadAndCall(benchmark::State& state)
{
    chain();
    lua_State* L = ScriptManager::getInstance().getMachine().getLuaState();
    const std::string chunk = std::string("return ") + expression;
    lua_newtable(L);
    lua_pushnumber(L, 4);
    lua_setfield(L, -2, "NumChans");
    lua_pushnumber(L, 0.5);
    lua_setfield(L, -2, "MaxDelay");
    const int names = lua_gettop(L);
    double sum = 0;
    for (auto _ : state) {
        luaL_loadbuffer(L, chunk.data(), chunk.size(), "Temp");
        lua_pushvalue(L, names);
        lua_setfenv(L, -2);
        lua_pcall(L, 0, LUA_MULTRET, 0);
        sum += lua_tonumber(L, -1);
        lua_settop(L, names);
    }
    lua_settop(L, names - 1);
    benchmark::DoNotOptimize(sum);
    if (sum != 8.5 * static_cast<double>(state.iterations()))
        state.SkipWithError("wrong result");
}
BENCHMARK(loadAndCall);

} // namespace
