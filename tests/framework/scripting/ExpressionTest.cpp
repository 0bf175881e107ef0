/*
 * Evaluates Lua expressions whose names are looked up in a chain of contexts and in a restricted
 * set of library functions. The fixture nests three contexts, inner to outer. Without a usable
 * result evaluateNumber returns its fallback and evaluateString leaves its target alone, while
 * evaluate reports whether it found a number. One test runs full scripts through run(), which sees
 * the KDN table that the expressions cannot.
 */
#include "CommaDecimalLocale.h"
#include "MapContext.h"
#include "ScriptHostFixture.h"

#include <map>

using namespace TQ2;
using FrameworkTest::MapContext;

namespace {

// Three contexts deep: the expression's own, its object's, the device's.
class Expressions : public ScriptTest::ScriptHost
{
protected:
    // Shared is 1, 2 and 3 from outer to inner, so its value shows which context answered: Outer +
    // Shared from inner is 7 + 3 = 10.
    MapContext outer { { { "Outer", VexValue(7.0) }, { "Shared", VexValue(1.0) } }, nullptr };
    MapContext middle { { { "NumChans", VexValue(static_cast<unsigned char>(2)) },
                            { "Name", VexValue(VexString("Mixer")) }, { "Shared", VexValue(2.0) } },
        &outer };
    MapContext inner { { { "MaxDelay", VexValue(0.5f) }, { "sv", VexValue(2) }, { "Shared", VexValue(3.0) } },
        &middle };
};

struct NumberCase
{
    const char* expression;
    double expected;
};

} // namespace

TEST_F(Expressions, NumbersResolveThroughTheChainAndTheLibraries)
{
    // An expected -1 is the fallback passed below, for errors, nil, tables and text that is no
    // number. true and false count as 1 and 0, and of several results the last is taken. With sv =
    // 2 the table lookup reads entry 3, since Lua counts from 1, and gives 15.
    const NumberCase cases[] = {
        { "NumChans", 2 },
        { "MaxDelay*100", 50 },
        { "Outer + Shared", 10 },
        { "floor(2.7)", 2 },
        { "band(6, 3)", 2 },
        { "NumChans > 1", 1 },
        { "NumChans > 5", 0 },
        { "NumChans +* 2", -1 },
        { "", -1 },
        { "'42'", 42 },
        { "' 0.25 '", 0.25 },
        { "'two'", -1 },
        { "nil", -1 },
        { "{}", -1 },
        { "Undefined", -1 },
        { "Undefined + 1", -1 },
        { "({21,12,15,4,5,7,8})[sv+1]", 15 },
        { "1, 7", 7 },
        { "Name", -1 },
        // What description code may not reach.
        { "os.execute('true')", -1 },
        { "io.open('/etc/hostname')", -1 },
        { "require('os')", -1 },
        { "loadstring('return 1')()", -1 },
        { "load(function() return nil end)", -1 },
        { "dofile('/dev/null')", -1 },
        { "getfenv(0)", -1 },
        { "setfenv(1, {})", -1 },
        { "debug.getinfo(1).currentline", -1 },
        { "package.loaded.os.time()", -1 },
        { "newproxy ~= nil", 0 },
        { "_G.os ~= nil or _G.io ~= nil", 0 },
        { "getmetatable(KDN.ExpressionEnvironment)._G.os ~= nil", -1 },
        { "getmetatable(_G)", 0 },
        { "(function() return os end)() ~= nil", 0 },
        // What it may.
        { "math.floor(2.7)", 2 },
        { "bit.band(6, 3)", 2 },
        { "string.format('%d', 7)", 7 },
        { "#table.concat({ 'a', 'b' })", 2 },
        { "tonumber('12') + select('#', 1, 2)", 14 },
        { "pcall(error, 'x') and 1 or 2", 2 },
    };
    for (const auto& c : cases)
        EXPECT_EQ(manager.evaluateNumber(c.expression, &inner, -1), c.expected) << c.expression;
    EXPECT_EQ(manager.evaluateNumber("NumChans", -1), -1);
    EXPECT_EQ(manager.evaluateNumber("6 * 7", 0), 42);
}

TEST_F(Expressions, TextsAndEitherResults)
{
    // Numbers become text with up to 14 significant digits, and truth values are spelled out,
    // unlike in evaluateNumber.
    const struct
    {
        const char* expression;
        const char* text;
    } texts[] = {
        { "Name", "Mixer" },
        { "42", "42" },
        { "MaxDelay", "0.5" },
        { "1/3", "0.33333333333333" },
        { "'12'", "12" },
        { "NumChans > 1", "true" },
        { "NumChans > 5", "false" },
        { "nil", "kept" },
        { "{}", "kept" },
        { "", "kept" },
        { "Name ..", "kept" },
    };
    for (const auto& c : texts) {
        VexString text = "kept";
        manager.evaluateString(c.expression, &inner, text);
        EXPECT_EQ(text, c.text) << c.expression;
    }

    // A false return covers both text and no usable result; only the untouched text tells them
    // apart.
    const struct
    {
        const char* expression;
        bool isNumber;
        const char* text;
        double number;
    } either[] = {
        { "'12'", false, "12", -1 },
        { "12", true, "kept", 12 },
        { "NumChans * 2", true, "kept", 4 },
        { "NumChans > 1", true, "kept", 1 },
        { "false", true, "kept", 0 },
        { "Name", false, "Mixer", -1 },
        { "nil", false, "kept", -1 },
        { "", false, "kept", -1 },
        { "{}", false, "kept", -1 },
    };
    for (const auto& c : either) {
        VexString text = "kept";
        double number = -1;
        EXPECT_EQ(manager.evaluate(c.expression, &inner, text, number), c.isNumber) << c.expression;
        EXPECT_EQ(text, c.text) << c.expression;
        EXPECT_EQ(number, c.number) << c.expression;
    }
}

TEST_F(Expressions, NumbersIgnoreTheLocale)
{
    QUILLON_USE_COMMA_DECIMAL_LOCALE();
    VexString text;
    // 0.5 * 3 would read 1,5 if the locale's decimal comma were used; the next two checks cover
    // reading numbers from text.
    manager.evaluateString("MaxDelay * 3", &inner, text);
    EXPECT_EQ(text, "1.5");
    EXPECT_EQ(manager.evaluateNumber("'0.25' * 2", &inner, -1), 0.5);
    EXPECT_EQ(manager.evaluateNumber("tonumber(tostring(0.75))", &inner, -1), 0.75);
}

TEST_F(Expressions, EvaluationsLeaveTheStackAndTheOuterContext)
{
    lua_State* L = state();
    const int top = lua_gettop(L);
    manager.setContext(&outer);
    // Three results, a runtime error, a syntax error and a plain success: each must leave the
    // stack at its old height.
    for (const char* expression : { "1, 2, 3", "error('x')", "+", "NumChans" })
        manager.evaluateNumber(expression, &inner, 0);
    EXPECT_EQ(lua_gettop(L), top);
    EXPECT_EQ(manager.getContext(), &outer);
    // A null context means none at all and does not fall back to the one set, so Outer is unknown.
    EXPECT_EQ(manager.evaluateNumber("Outer", nullptr, -1), -1);
    manager.setContext(nullptr);
    EXPECT_EQ(manager.getContext(), nullptr);
}

TEST_F(Expressions, TheGlobalScriptBuildsKdn)
{
    EXPECT_EQ(output, "Global script compiled ok! \n");
    EXPECT_EQ(run("return KDN.NumObjectClasses + KDN.NumObjects + KDN.NumDeviceAbstractions"
                  " + KDN.NumDeviceAbstractionClasses"),
        "0");
    EXPECT_EQ(run("local c = KDN.AddObjectClass(3); return tostring(KDN.AddObjectClass(3) == nil and"
                  " KDN.ObjectClasses[3] == c and c.setSv == CsetSv and KDN.NumObjectClasses == 1)"),
        "true");
    EXPECT_EQ(run("return tostring(KDN.DeviceAbstractionMetatable.get == CgetParameter and"
                  " KDN.DeviceAbstractionMetatable.createByteControl == nil)"),
        "true");
    // Object 12 is used again by the next runs, since KDN keeps its state between them. The same
    // handler added twice is filed once.
    EXPECT_EQ(run("local o = KDN.AddObject(nil, 12); KDN.AddEvent(o, 1, print); KDN.AddEvent(o, 1, print);"
                  " return #o.events[1]"),
        "1");
    // TriggerEvents passes the SV number 1, so two triggers add up to 2; taking out print leaves
    // the new handler in place.
    EXPECT_EQ(run("local calls = 0; local o = KDN.ObjectInstances[12];"
                  " KDN.AddEvent(o, 1, function(self, sv) calls = calls + sv end);"
                  " KDN.TriggerEvents(12, 1); KDN.RemoveEvent(o, 1, print); KDN.TriggerEvents(12, 1); return calls"),
        "2");
    EXPECT_EQ(run("KDN.RemoveObject(12); KDN.RemoveObject(12); return KDN.NumObjects"), "-1");
    // Prints are discarded; the sandbox's globals are its own.
    EXPECT_EQ(run("print('x', 1, nil, 'y'); return tostring(print == KDN.Print)"), "true");
    // select counts the values print returns, none here; KDN is nil because expressions cannot see
    // it.
    EXPECT_EQ(manager.evaluateNumber("select('#', print('x')) == 0 and KDN == nil and 1 or 0", -1), 1);
    EXPECT_EQ(output, "Global script compiled ok! \n");
}

TEST_F(Expressions, RepeatedExpressionsAnswerAlike)
{
    // Chunks may be reused: each run still starts from the same environment
    // and reads the context of its own call.
    MapContext other { { { "NumChans", VexValue(5.0) } }, nullptr };
    // The same text alternates between contexts where NumChans is 2 and 5, giving 4 and 10, with a
    // syntax error in between. The forced collection that ends a round makes the next one prove
    // itself after garbage is gone.
    for (int round = 0; round < 3; ++round) {
        EXPECT_EQ(manager.evaluateNumber("NumChans * 2", &inner, -1), 4);
        EXPECT_EQ(manager.evaluateNumber("NumChans * 2", &other, -1), 10);
        EXPECT_EQ(manager.evaluateNumber("NumChans * 2 +", &other, -1), -1);
        VexString text;
        manager.evaluateString("NumChans * 2", &other, text);
        EXPECT_EQ(text, "10");
        lua_gc(state(), LUA_GCCOLLECT, 0);
    }
}
