/*
 * Drives the Lua machine and its helpers from C++. The fixture opens a machine for each test and
 * collects script output in a string; chunks go in as text, and their results are read straight
 * off the Lua stack. Since results and error values stay on that stack after a run, many tests
 * note its depth first and compare it afterwards. Later tests add a debugger, the chunk cache and
 * execution limits, which all work around the same Lua state.
 */
#include "scripting/CLuaDebugger.h"
#include "scripting/CLuaRestoreStack.h"
#include "scripting/CLuaScript.h"
#include "scripting/CLuaVirtualMachine.h"
#include "scripting/ScriptOutput.h"

#include <gtest/gtest.h>
#include <lua.hpp>

#include <string>
#include <vector>

using namespace TQ2;

namespace {

// Records the results each call hands over.
class RecordingScript : public CLuaScript
{
public:
    using CLuaScript::CLuaScript;
    std::vector<std::string> results;

protected:
    void onResults(CLuaVirtualMachine& machine, const char* functionName) override
    {
        lua_State* state = machine.getLuaState();
        std::string line = functionName;
        // Reads the top four slots, so it suits only calls that ask for four results. Numbers pass
        // lua_isstring and are written as text, so a 7 reads "7"; other types are recorded as
        // "nil".
        for (int index = lua_gettop(state) - 3; index <= lua_gettop(state); ++index)
            line += std::string(" ") + (lua_isstring(state, index) ? lua_tostring(state, index) : "nil");
        results.push_back(line);
    }
};

class LuaMachine : public testing::Test
{
protected:
    LuaMachine()
    {
        // The receiver holds this, and the destructor clears it before output is destroyed;
        // otherwise later script output would be written to a dead string.
        setScriptOutputReceiver([this](const std::string& text) { output += text; });
        machine.open();
    }
    ~LuaMachine() override { setScriptOutputReceiver(nullptr); }

    bool run(const std::string& text, const char* name = nullptr)
    {
        return machine.executeText(text.data(), text.size(), name);
    }
    int top() { return lua_gettop(machine.getLuaState()); }

    CLuaVirtualMachine machine;
    std::string output;
};

} // namespace

TEST_F(LuaMachine, OpensWithTheLibrariesAndRunsChunks)
{
    EXPECT_TRUE(machine.isOpen());
    // All five results stay on the stack, in slots 1 to 5. The last is 6 & 3, binary 110 and 011,
    // which gives 2.
    ASSERT_TRUE(run("return type(io), type(os), type(debug), type(package), bit.band(6, 3)"));
    EXPECT_EQ(top(), 5);
    EXPECT_STREQ(lua_tostring(machine.getLuaState(), 1), "table");
    EXPECT_EQ(lua_tonumber(machine.getLuaState(), 5), 2);

    // A failed chunk leaves its error value; a reopened state starts empty.
    EXPECT_FALSE(run("error('x')"));
    // The five earlier results plus the error value make six.
    EXPECT_EQ(top(), 6);
    EXPECT_FALSE(machine.executeFile("/nonexistent/script.lua"));
    // Opening a machine that is already open replaces its state, so the six leftovers go with the
    // old one.
    EXPECT_TRUE(machine.open());
    EXPECT_EQ(top(), 0);

    EXPECT_TRUE(machine.close());
    EXPECT_FALSE(machine.isOpen());
    EXPECT_EQ(machine.getLuaState(), nullptr);
    EXPECT_FALSE(run("return 1"));
    // Closing twice is allowed and still reports success.
    EXPECT_TRUE(machine.close());
}

TEST_F(LuaMachine, TraceNamesTheCallersSourceAndLine)
{
    ASSERT_TRUE(run("trace('unnamed')"));
    ASSERT_TRUE(run("\ntrace(42)", "Named"));
    // A table is printed as its type name, which keeps the expected text free of addresses.
    ASSERT_TRUE(run("trace({})"));
    EXPECT_EQ(output,
        "SCRIPT: unnamed -- at Temp line 1\n"
        "SCRIPT: 42 -- at Named line 2\n"
        "SCRIPT: table -- at Temp line 1\n");
}

TEST_F(LuaMachine, RestoreStackPutsTheTopBack)
{
    run("return 1, 2, 3");
    {
        // Notes a depth of 3. The next chunk raises it to 5, and the end of the scope drops the
        // two extra values.
        const CLuaRestoreStack restore(machine);
        run("return 4, 5");
        EXPECT_EQ(top(), 5);
    }
    EXPECT_EQ(top(), 3);

    CLuaVirtualMachine closed;
    // This machine was never opened, so both the constructor and the destructor have to cope with
    // that.
    const CLuaRestoreStack nothing(closed);
}

TEST_F(LuaMachine, CallFunctionRefusesWhatIsNotAFunction)
{
    lua_State* state = machine.getLuaState();
    lua_newtable(state);
    lua_pushnumber(state, 1);
    lua_pushnumber(state, 2);
    // With two arguments announced, the function is looked for below them, in slot 1, where the
    // table sits. The refusal leaves all three values in place.
    EXPECT_FALSE(machine.callFunction(2, 0));
    EXPECT_EQ(top(), 3);
    EXPECT_TRUE(lua_istable(state, 1));
}

TEST_F(LuaMachine, ScriptsCallKdnFunctionsAndPopWhatTheyLeave)
{
    RecordingScript script(machine);
    // No KDN table at all, then one whose fields are not all functions.
    EXPECT_FALSE(script.prepareCall("Four"));
    ASSERT_TRUE(run("KDN = { Number = 5, Four = function(a, b) return a, b, 'c', 'd' end,"
                    " Fails = function() error('no') end }"));
    // The depth that each later step must return to, whether its call succeeds or is refused.
    const int before = top();
    EXPECT_FALSE(script.prepareCall("Number"));
    EXPECT_FALSE(script.prepareCall("Missing"));
    EXPECT_FALSE(script.hasFunction("Number"));
    EXPECT_TRUE(script.hasFunction("Four"));
    EXPECT_EQ(top(), before);

    // The order matters: prepareCall finds the function, the arguments follow from left to right,
    // and call runs it with the number of results wanted.
    ASSERT_TRUE(script.prepareCall("Four"));
    script.pushArgument(std::string("a"));
    script.pushArgument(7);
    EXPECT_TRUE(script.call(4));
    EXPECT_EQ(script.results, std::vector<std::string>({ "Four a 7 c d" }));
    EXPECT_EQ(top(), before);

    // Failures leave nothing behind, however often they happen.
    for (int round = 0; round < 3; ++round) {
        ASSERT_TRUE(script.prepareCall("Fails"));
        script.pushArgument(1.5);
        EXPECT_FALSE(script.call(4));
        EXPECT_FALSE(script.compileText("this is not lua", 15));
        EXPECT_FALSE(script.compileFile("/nonexistent/script.lua"));
    }
    EXPECT_EQ(top(), before);
    // Still the one entry from "Four", since a failed call never reaches onResults.
    EXPECT_EQ(script.results.size(), 1u);

    // A KDN that is no table reads as no functions at all.
    ASSERT_TRUE(run("KDN = 5"));
    EXPECT_FALSE(script.prepareCall("Four"));
    EXPECT_EQ(top(), before);

    machine.close();
    EXPECT_FALSE(script.prepareCall("Four"));
    // After a refused prepareCall on a closed machine, pushing an argument and calling must do no
    // harm.
    script.pushArgument(1);
    EXPECT_FALSE(script.call(0));
    EXPECT_FALSE(script.compileText("return 1", 8));
}

TEST_F(LuaMachine, DebuggerIsSilentUntilGivenAMask)
{
    {
        CLuaDebugger debugger(machine);
        EXPECT_EQ(machine.getDebugger(), &debugger);
        ASSERT_TRUE(run("local a = 1\nlocal function f() return a end\nf()"));
        EXPECT_EQ(output, "");

        debugger.setHookMask(LUA_MASKLINE);
        ASSERT_TRUE(run("local a = 1\nlocal b = 2"));
        EXPECT_EQ(output, "exe [string \"Temp\"] on line 1\nexe [string \"Temp\"] on line 2\n");

        output.clear();
        debugger.setHookMask(LUA_MASKCALL);
        ASSERT_TRUE(run("local function inner() end\ninner()", "Stack"));
        // Searched for rather than compared whole, because Lua's call hook fires for the chunk
        // itself as well as for inner.
        EXPECT_NE(output.find("---- Call Stack ----\n\tLevel 0 : name='inner' (local), UPs=0,    LINE 1, "
                              "SRC='[string \"Stack\"]'\n"),
            std::string::npos)
            << output;
        EXPECT_NE(output.find("---------------------\n\n"), std::string::npos);
        // Errors are handed to the debugger and go no further.
        output.clear();
        debugger.setHookMask(0);
        EXPECT_FALSE(run("error('quiet')"));
        EXPECT_EQ(output, "");
    }
    // The machine forgets a debugger that is gone.
    EXPECT_EQ(machine.getDebugger(), nullptr);
    EXPECT_FALSE(run("error('after')"));
}

TEST_F(LuaMachine, CachedChunksSurviveCollectionAndStayBounded)
{
    lua_State* state = machine.getLuaState();
    // Gives the chunk's last result as a number, or -1 when it fails or returns nothing, and puts
    // the stack back so that hundreds of runs do not pile up.
    const auto runCached = [&](const std::string& text) {
        const int before = top();
        const bool ran = machine.executeCachedText(text);
        const double result = ran && top() > before ? lua_tonumber(state, -1) : -1;
        lua_settop(state, before);
        return result;
    };
    // A chunk that changed its own environment runs from the globals again.
    ASSERT_TRUE(run("answer = 7"));
    // Level 1 is the chunk itself, so it swaps its own environment for an empty table after
    // reading answer. Had the cached function kept that table, the second run would read nil and
    // give 0 instead of 7.
    const std::string text = "local a = answer; setfenv(1, {}); return a";
    EXPECT_EQ(runCached(text), 7);
    lua_gc(state, LUA_GCCOLLECT, 0);
    EXPECT_EQ(runCached(text), 7);
    EXPECT_EQ(runCached("return +"), -1);

    // Three times as many texts as the cache holds: memory stays where one
    // filling left it, and the texts that gave way compile again.
    const auto distinct = [](int i) { return "return " + std::to_string(i) + " + 0"; };
    const int size = static_cast<int>(CLuaVirtualMachine::chunkCacheSize);
    for (int i = 0; i < size; ++i)
        ASSERT_EQ(runCached(distinct(i)), i);
    // A full collection first, so that the count in kilobytes covers live data and not garbage
    // from the filling.
    lua_gc(state, LUA_GCCOLLECT, 0);
    const int filled = lua_gc(state, LUA_GCCOUNT, 0);
    for (int i = size; i < 3 * size; ++i)
        ASSERT_EQ(runCached(distinct(i)), i);
    lua_gc(state, LUA_GCCOLLECT, 0);
    // Two more fillings may add at most 8 KB; a cache that kept each text would grow well past
    // that.
    EXPECT_LE(lua_gc(state, LUA_GCCOUNT, 0), filled + 8);
    // Steps of 37 sample all three fillings, including the earliest texts.
    for (int i = 0; i < 3 * size; i += 37)
        EXPECT_EQ(runCached(distinct(i)), i) << i;

    // A text over the limit still runs, compiled each time.
    const std::string longText = "return 5" + std::string(CLuaVirtualMachine::chunkCacheTextLimit, ' ');
    EXPECT_EQ(runCached(longText), 5);
    EXPECT_EQ(runCached(longText), 5);
}

TEST_F(LuaMachine, LimitsHoldForEveryRunFromTheHost)
{
    lua_State* state = machine.getLuaState();
    // The machine counts bytes and Lua reports whole kilobytes, hence the shift by 10.
    EXPECT_EQ(machine.getMemoryInUse() >> 10, static_cast<std::size_t>(lua_gc(state, LUA_GCCOUNT, 0)));
    // Allows 1000 instructions and 1 MiB for a run.
    machine.setLimits({ 1000, std::size_t(1) << 20 });
    using Stop = CLuaVirtualMachine::Stop;
    // An empty loop costs about one instruction a turn, so 100 turns fit in 1000 and 1000 turns
    // plus the setup do not. A string of 2^20 bytes would fill the whole cap by itself, while 2^10
    // fits easily. The last row shows that an ordinary error is no stop.
    const struct
    {
        const char* chunk;
        bool ran;
        Stop stop;
    } runs[] = {
        { "for i = 1, 100 do end", true, Stop::None },
        { "for i = 1, 1000 do end", false, Stop::Instructions },
        // A stop is not caught by the script.
        { "pcall(function() for i = 1, 1000 do end end) for i = 1, 10 do end", false, Stop::Instructions },
        { "local s = string.rep('x', 2^20)", false, Stop::Memory },
        { "pcall(string.rep, 'x', 2^20)", false, Stop::Memory },
        { "local s = string.rep('x', 2^10)", true, Stop::None },
        { "error('plain')", false, Stop::None },
    };
    for (const auto& c : runs) {
        const int before = top();
        EXPECT_EQ(run(c.chunk), c.ran) << c.chunk;
        EXPECT_EQ(machine.getStop(), c.stop) << c.chunk;
        // Drops the error value a failed row leaves. The budget needs no such step, as rows that
        // fit still run after rows that were stopped.
        lua_settop(state, before);
    }

    // The runs a script causes share its budget: two loops of 400 fit in
    // it, the third does not, and the script stops with it.
    lua_register(state, "nested", [](lua_State* L) {
        const int before = lua_gettop(L);
        const std::string loop = "for i = 1, 400 do end";
        const bool ran = CLuaVirtualMachine::of(L).executeText(loop.data(), loop.size());
        // A failed run leaves an error value, which has to go before the result is pushed.
        lua_settop(L, before);
        lua_pushboolean(L, ran);
        return 1;
    });
    // 400 + 400 stays under 1000, and the third loop would bring it to about 1200. The outer
    // script stops before third is assigned.
    EXPECT_FALSE(run("first = nested() second = nested() third = nested() fourth = true"));
    EXPECT_EQ(machine.getStop(), Stop::Instructions);
    // A new run from the host has a fresh budget, and the globals set before the stop are still
    // there.
    ASSERT_TRUE(run("return tostring(first) .. tostring(second) .. tostring(third) .. tostring(fourth)"));
    EXPECT_STREQ(lua_tostring(state, -1), "truetruenilnil");
}

TEST_F(LuaMachine, TheDebuggerHearsItsEventsWithinTheBudget)
{
    CLuaDebugger debugger(machine);
    // Only the instruction budget is tightened; the memory cap keeps its default.
    machine.setLimits({ 100, ScriptLimits().memoryCap });
    debugger.setHookMask(LUA_MASKLINE);
    // Lua has one hook per state, so line events and the instruction count must share it.
    ASSERT_TRUE(run("local a = 1\nlocal b = 2"));
    EXPECT_EQ(output, "exe [string \"Temp\"] on line 1\nexe [string \"Temp\"] on line 2\n");
    EXPECT_FALSE(run("while true do end"));
    EXPECT_EQ(machine.getStop(), CLuaVirtualMachine::Stop::Instructions);

    // Counted every ten instructions for the debugger, and for the budget.
    output.clear();
    debugger.setHookMask(LUA_MASKCOUNT);
    EXPECT_FALSE(run("for i = 1, 200 do end"));
    EXPECT_EQ(machine.getStop(), CLuaVirtualMachine::Stop::Instructions);
    std::size_t lines = 0;
    for (std::size_t at = output.find("exe "); at != std::string::npos; at = output.find("exe ", at + 1))
        ++lines;
    // A budget of 100 with an event each ten instructions gives ten lines before the stop.
    EXPECT_EQ(lines, 10u);
    // The debugger's hook is back in place between runs.
    EXPECT_EQ(lua_gethookmask(machine.getLuaState()), LUA_MASKCOUNT);
    EXPECT_EQ(lua_gethookcount(machine.getLuaState()), 10);
}
