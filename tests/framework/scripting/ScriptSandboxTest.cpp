#include "FixtureDevice.h"
#include "MapContext.h"
#include "ScriptHostFixture.h"
#include "definitions/EnumDefinition.h"
#include "definitions/VexObjectStructure.h"

#include <memory>
#include <string>
#include <vector>

using namespace TQ2;
using FrameworkTest::FixtureClasses;
using FrameworkTest::MapContext;

namespace {

// The script host over a device whose node it lends to CfindPO, with a
// context whose NumChans is 2.
class Sandbox : public ScriptTest::ScriptHost
{
protected:
    Sandbox()
    {
        manager.setNode(&device->getNode());
        output.clear();
    }
    ~Sandbox() override { manager.setNode(nullptr); }

    // What every hostile script is followed by: ordinary evaluations with
    // their right values, and the host's own library unchanged.
    void expectOrdinaryEvaluations(const std::string& after)
    {
        EXPECT_EQ(manager.evaluateNumber("NumChans * 2 + floor(2.7)", &context, -1), 6) << after;
        EXPECT_EQ(manager.evaluateNumber("math.floor(2.7) + band(6, 3) + #string.rep('x', 3)", &context, -1), 7)
            << after;
        EXPECT_EQ(manager.evaluateNumber("NumChans", -1), -1) << after;
        VexString text;
        manager.evaluateString("('a'):upper() .. string.upper('b')", &context, text);
        EXPECT_EQ(text, "AB") << after;
        EXPECT_EQ(run("return string.upper('c') .. math.floor(2.5)"), "C2") << after;
        EXPECT_EQ(manager.getContext(), nullptr) << after;
        EXPECT_EQ(manager.getNode(), &device->getNode()) << after;
    }

    FixtureClasses classes;
    std::unique_ptr<Device> device = FrameworkTest::makeFixtureDevice();
    MapContext context { { { "NumChans", VexValue(2.0) } }, nullptr };
};

const char endlessLoop[] = "(function() while true do end end)()";
const char memoryBomb[] = "#string.rep('x', 300 * 2^20)";

} // namespace

TEST_F(Sandbox, HostPointersAreOutOfReachOfScripts)
{
    // The node overwritten with the context, then used: the default comes
    // back, and nothing crashes.
    EXPECT_EQ(
        manager.evaluateNumber("(function() KDN.__node__ = KDN.__context__; return CfindPO(0,0) end)()", &context, -1),
        -1);

    // A context stashed by one expression and put back by a later one, after
    // the context is gone.
    auto doomed
        = std::make_unique<MapContext>(std::map<VexString, VexValue> { { "NumChans", VexValue(8.0) } }, nullptr);
    EXPECT_EQ(manager.evaluateNumber("(function() _G.saved = KDN.__context__ end)()", doomed.get(), -1), -1);
    doomed.reset();
    EXPECT_EQ(manager.evaluateNumber(
                  "(function() KDN.__context__ = saved; return CgetVariable('NumChans') end)()", &context, -1),
        -1);

    // Code that reaches KDN (class scripts do) finds no pointer there, and
    // what it puts there is not what the natives use.
    EXPECT_EQ(run("return tostring(KDN.__node__) .. tostring(KDN.__context__)"), "nilnil");
    EXPECT_EQ(run("KDN.__node__ = 5; KDN.__context__ = KDN.__node__; return tostring(KDN.Find(0, "
                  + std::to_string(FixtureClasses::PeqId) + ") ~= nil)"),
        "true");
    EXPECT_EQ(manager.evaluateNumber("CgetVariable('NumChans')", &context, -1), 2);

    // A native called with no current context fails the evaluation.
    EXPECT_EQ(manager.evaluateNumber("CgetVariable('NumChans') or 5", -1), -1);
    EXPECT_EQ(manager.evaluateNumber("CgetVariable('NumChans') or 5", &context, -1), 2);
    expectOrdinaryEvaluations("pointers");
}

TEST_F(Sandbox, PoisoningHasNoEffectOnTheNextEvaluation)
{
    const struct
    {
        const char* poison;
        const char* check;
        double expected;
    } cases[] = {
        { "(function() math.floor = function() return 99 end end)()", "floor(2.7) + math.floor(2.7)", 4 },
        { "(function() _G.NumChans = 64 end)()", "NumChans", -1 },
        { "(function() KDN.ExpressionEnvironment = nil end)()", "1 + 1", 2 },
        { "(function() getmetatable('').__index.upper = nil end)()", "#('a'):upper()", 1 },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(manager.evaluateNumber(c.poison, &context, -1), -1) << c.poison;
        EXPECT_EQ(manager.evaluateNumber(c.check, -1), c.expected) << c.poison;
        expectOrdinaryEvaluations(c.poison);
    }
    // Within one evaluation its own writes hold.
    EXPECT_EQ(
        manager.evaluateNumber("(function() NumChans = 64; _G.x = 1; return NumChans + x end)()", &context, -1), 65);
    EXPECT_EQ(manager.evaluateNumber("NumChans + (x or 0)", &context, -1), 2);
}

TEST_F(Sandbox, BoundsStopTheEvaluationAndTheHostGoesOn)
{
    VexObject* gain = device->getNode().getNodeVD()->getChild(FixtureClasses::GainId, internalRequester);
    EXPECT_EQ(manager.evaluateNumber(endlessLoop, gain, -1), -1);
    EXPECT_EQ(output,
        "Script stopped: more than 10000000 instructions in expression \"" + std::string(endlessLoop)
            + "\" of object \"Output Gain\"\n");
    expectOrdinaryEvaluations(endlessLoop);

    output.clear();
    EXPECT_EQ(manager.evaluateNumber(memoryBomb, &context, -1), -1);
    EXPECT_EQ(output,
        "Script stopped: more than 268435456 bytes of script memory in expression \"" + std::string(memoryBomb)
            + "\"\n");
    expectOrdinaryEvaluations(memoryBomb);
    // What the refused run left is gone before the next one.
    EXPECT_LT(manager.getMachine().getMemoryInUse(), std::size_t(16) << 20);
}

TEST_F(Sandbox, LimitsAreSettingsAndNameTheDescription)
{
    manager.setLimits({ 1000, std::size_t(4) << 20 });
    EXPECT_EQ(manager.getLimits().instructionBudget, 1000u);
    EXPECT_EQ(manager.evaluateNumber("(function() for i = 1, 100 do end return 1 end)()", -1), 1);
    EXPECT_EQ(manager.evaluateNumber("(function() for i = 1, 1000 do end return 1 end)()", -1), -1);
    EXPECT_EQ(manager.evaluateNumber("#string.rep('x', 2^20)", -1), 1048576);
    EXPECT_EQ(manager.evaluateNumber("#string.rep('x', 4 * 2^20)", -1), -1);

    // The owner is told by the context chain: the member's line and the
    // class description's file.
    output.clear();
    VexObjectStructure structure;
    structure.setSourceLocation("IN FILE : Eq.xml");
    auto* member = new EnumDefinition("Label", false);
    structure.addMember(member);
    member->setSourceLocation("@ LINE : 12");
    VexString text = "kept";
    manager.evaluateString("string.rep('x', 2^23)", member, text);
    EXPECT_EQ(text, "kept");
    EXPECT_EQ(output,
        "Script stopped: more than 4194304 bytes of script memory in expression \"string.rep('x', 2^23)\" "
        "@ LINE : 12 IN FILE : Eq.xml\n");
}

TEST_F(Sandbox, HostileScriptsLeaveTheHostAsItWas)
{
    // A smaller cap than the default keeps the memory bombs light.
    manager.setLimits({ ScriptLimits().instructionBudget, std::size_t(32) << 20 });
    const struct
    {
        const char* name;
        std::vector<const char*> attacks;
    } rows[] = {
        { "pointer overwrite", { "(function() KDN.__node__ = KDN.__context__; return CfindPO(0,0) end)()" } },
        { "stale pointer",
            { "(function() _G.saved = KDN.__context__ end)()",
                "(function() KDN.__context__ = saved; return CgetVariable('NumChans') end)()" } },
        { "math poisoned", { "(function() math.floor = function() return 99 end end)()" } },
        { "globals written", { "(function() _G.NumChans = 64 end)()" } },
        { "environment removed", { "(function() KDN.ExpressionEnvironment = nil end)()" } },
        { "string metatable poisoned", { "(function() getmetatable('').__index.upper = nil end)()" } },
        { "endless loop", { endlessLoop } },
        { "memory bomb", { memoryBomb } },
        { "stop caught", { "(function() pcall(function() while true do end end) return 1 end)()" } },
        { "memory error caught", { "(function() pcall(string.rep, 'x', 300 * 2^20) return 1 end)()" } },
        { "views opened",
            { "rawset(math, 'floor', print)", "table.insert(string, 1)", "setmetatable(bit, nil)",
                "(function() getmetatable(_G).__index = nil end)()" } },
        { "collector stopped", { "collectgarbage('stop')" } },
    };
    for (const auto& row : rows) {
        for (const char* attack : row.attacks) {
            // Each attack has a context that is gone after it.
            auto doomed = std::make_unique<MapContext>(
                std::map<VexString, VexValue> { { "NumChans", VexValue(8.0) } }, nullptr);
            EXPECT_EQ(manager.evaluateNumber(attack, doomed.get(), -1), -1) << row.name << ": " << attack;
        }
        expectOrdinaryEvaluations(row.name);
    }
    // The collector still runs.
    EXPECT_EQ(run("local before = collectgarbage('count'); for i = 1, 1000 do local t = {} end;"
                  " collectgarbage('step'); return tostring(collectgarbage('count') > 0)"),
        "true");
}
