/*
 * Runs Lua chunks against the native functions that let scripts reach C++ objects, then compares
 * the object's state or the chunk's result. A chunk names its object by a table holding just an
 * id, which the natives resolve through the manager's registry. An id that is not registered is
 * passed over in silence, while an exception from a found object is printed and the native returns
 * nothing. The fixture registers one object before each test and empties the captured output, so
 * the tests can compare that output exactly.
 */
#include "FakeSVDefinition.h"
#include "ScriptHostFixture.h"
#include "TestRoot.h"
#include "definitions/DA_TarvikParamInterface.h"
#include "objects/DeviceAbstraction.h"
#include "statevariables/SV.h"
#include "values/Exceptions.h"

#include <memory>

using namespace TQ2;

namespace {

// A registered object "Gain" under the test root with SVs 12 "Level" and 13.
class Natives : public ScriptTest::ScriptHost
{
protected:
    Natives()
    {
        gain = new VexObject(10, 100, "Gain");
        root.addChild(gain);
        definition.owner = gain;
        // One definition serves both SVs, and this maximum is what turns a written 500 into 100.
        definition.max = 100;
        gain->addSv(new SV<short>(definition, 12), "Level");
        gain->addSv(new SV<short>(definition, 13));
        manager.addObject(gain, false);
        // Drops whatever starting the host and adding the object printed.
        output.clear();
    }

    // A chunk that sees the object as `o`.
    std::string withObject(const std::string& body)
    {
        // The body starts on a new line after the local, so it may be any list of statements,
        // including a return.
        return run("local o = { id = " + std::to_string(ScriptManager::objectId(gain)) + " }\n" + body);
    }
    double level() { return gain->getSV(12, internalRequester)->getDisplayValue(internalRequester, false); }
    bool enabled() { return gain->getSV(13, internalRequester)->isEnabled(); }

    FrameworkTest::TestRoot root { 1 };
    VexObject* gain;
    FakeDefinition<short> definition;
};

} // namespace

TEST_F(Natives, SetAndGetStateVariables)
{
    // The rows run in order on one object, so a row that must change nothing expects the value
    // left by the row before. Numeric text works as an id and as a value, 12.9 selects SV 12, and
    // a table or boolean value is ignored, leaving 55.
    const struct
    {
        const char* chunk;
        double level;
    } sets[] = {
        { "CsetSv(o, 12, 30)", 30 },
        { "CsetSv(o, '12', 31)", 31 },
        { "CsetSv(o, 'Level', 40)", 40 },
        { "o.setSv = CsetSv; o:setSv(12.9, 41)", 41 },
        { "CsetSv(o, 12, '55')", 55 },
        { "CsetSv(o, 12, {})", 55 },
        { "CsetSv(o, 12, true)", 55 },
        { "CsetSv(o, 12, 500)", 100 },
        { "CsetSv({ id = 1 }, 12, 1)", 100 },
        { "CsetSv({}, 12, 1)", 100 },
    };
    for (const auto& c : sets) {
        EXPECT_EQ(withObject(c.chunk), "<none>") << c.chunk;
        EXPECT_EQ(level(), c.level) << c.chunk;
    }
    EXPECT_EQ(withObject("return CgetSv(o, 12)"), "100");
    EXPECT_EQ(withObject("return CgetSv(o, 'Level')"), "100");
    // A selector that is neither a number nor a string reads as 0, an unknown object gives no
    // result, and a first argument that is no table fails the chunk.
    EXPECT_EQ(withObject("return CgetSv(o, {})"), "0");
    EXPECT_EQ(withObject("return CgetSv({ id = 3 }, 12)"), "<none>");
    EXPECT_EQ(withObject("return CgetSv(5, 12)"), "<failed>");
    EXPECT_EQ(output, "");
}

TEST_F(Natives, EnableTakesOnlyPositiveTrueOrEnable)
{
    // The expected state flips with each row, so no row can pass on what the last one left. The
    // string '1' does not enable although the number 1 does, and 0.5 counts as positive without
    // being cut to 0.
    const struct
    {
        const char* flag;
        bool enabled;
    } flags[] = {
        { "'disable'", false },
        { "'enable'", true },
        { "0", false },
        { "2", true },
        { "false", false },
        { "true", true },
        { "'1'", false },
        { "1", true },
        { "nil", false },
        { "0.5", true },
        { "-1", false },
    };
    for (const auto& c : flags) {
        withObject(std::string("CenableSv(o, 13, ") + c.flag + ")");
        EXPECT_EQ(enabled(), c.enabled) << c.flag;
    }
}

TEST_F(Natives, FailuresPrintTheExceptionAndReturnNothing)
{
    EXPECT_EQ(withObject("return CgetSv(o, 99)"), "<none>");
    withObject("CsetSv(o, 'Missing', 1)");
    withObject("CenableSv(o, 99, true)");
    // One line for each call, in call order. The texts come from the exceptions themselves, so
    // rewording a message does not break the test.
    EXPECT_EQ(output,
        "Loomwork exception! " + std::string(BadSVException(99).what()) + "\n" + "Loomwork exception! "
            + BadSVException(VexString("Missing")).what() + "\n" + "Loomwork exception! " + BadSVException(99).what()
            + "\n");
}

TEST_F(Natives, VariablesAndLookupsWithoutANode)
{
    EXPECT_EQ(run("return CfindPO(0, 10)"), "<none>");
    // tostring raises an error when given no value at all, so "nil" here means that KDN.Find
    // returns an explicit nil, unlike CfindPO above.
    EXPECT_EQ(run("return tostring(KDN.Find(0, 10))"), "nil");
    // Outside an evaluation there is no context to read: the call fails.
    EXPECT_EQ(run("return CgetVariable('Level')"), "<failed>");
    // The variable natives read from the current context, so the object can stand in for a running
    // evaluation. It is cleared again below, before the object goes away.
    manager.setContext(gain);
    EXPECT_EQ(run("return CgetVariable('Level')"), "0");
    EXPECT_EQ(run("return CgetVariable({})"), "<none>");
    EXPECT_EQ(run("return CgetVariable('Nothing')"), "<none>");
    manager.setContext(nullptr);
    EXPECT_EQ(run("Cprint('quiet'); return 1"), "1");
    EXPECT_EQ(output, "");
}

TEST_F(Natives, TheRegistryFollowsTheObjects)
{
    // Taken while the object is still in the tree, as the lookups after its removal go by this id.
    const std::string id = std::to_string(ScriptManager::objectId(gain));
    // Adding it a second time does not count it twice: the total is 2 here and 1 once the object
    // is gone.
    manager.addObject(gain, false);
    EXPECT_TRUE(manager.isRegistered(gain));
    EXPECT_EQ(run("return KDN.NumObjects"), "2");
    EXPECT_EQ(run("return tostring(getmetatable(KDN.ObjectInstances[" + id
                  + "]) == KDN.ObjectMetatable and"
                    " KDN.ObjectInstances["
                  + id + "].id == " + id + ")"),
        "true");

    auto other = std::make_unique<VexObject>(11, 100, "Other");
    // Removing an object that was never added leaves the count alone.
    manager.removeObject(other.get());
    EXPECT_EQ(run("return KDN.NumObjects"), "2");

    // Taking the object out of the tree is enough to end its registration in both the C++ registry
    // and the Lua tables; no removeObject call is needed.
    root.removeChild(10);
    EXPECT_FALSE(manager.isRegistered(gain));
    EXPECT_EQ(manager.findObject(std::stoll(id)), nullptr);
    EXPECT_EQ(run("return KDN.NumObjects"), "1");
    EXPECT_EQ(run("return tostring(KDN.ObjectInstances[" + id + "])"), "nil");
}

TEST_F(Natives, ParametersOfADeviceAbstraction)
{
    const DA_TarvikParamInterface controls;
    auto* da = new DeviceAbstraction(3, "Controls", controls, nullptr);
    da->setParentPO(gain);
    gain->addDeviceAbstraction(3, "Controls", da, true);
    // The parameter number carries the type id above the low 16 bits and the parameter's own
    // number, 101, within them.
    const std::string parameter = std::to_string(DA_TarvikParamInterface::typeId * 65536 + 101);

    EXPECT_EQ(withObject("CsetParameter(o, 3, " + parameter + ", 2.5); return CgetParameter(o, 3, " + parameter + ")"),
        "2.5");
    EXPECT_EQ(withObject("o.getParameter = CgetParameter; return o:getParameter('3', " + parameter + ")"), "2.5");
    EXPECT_EQ(withObject("return CgetParameter({ id = 2 }, 3, " + parameter + ")"), "<none>");

    // A bound SV carries its value on to the parameter.
    EXPECT_EQ(withObject("Cbind(o, 12, 3, " + parameter + ".9); CsetSv(o, 12, 7); return CgetParameter(o, 3, "
                  + parameter + ")"),
        "7");
    EXPECT_EQ(output, "");

    // Starting a read on a parameter that exists prints nothing.
    withObject("CstartSensorRead(o, 3, " + parameter + ")");
    EXPECT_EQ(output, "");

    withObject("CstartSensorRead(o, 8, " + parameter + ")");
    withObject("CsetParameter(o, 9, " + parameter + ", 1)");
    withObject("CgetParameter(o, 3, 1)");
    withObject("Cbind(o, 'Missing', 'Controls', 'x')");
    // Four failing calls give four lines: two unknown device abstractions, an unknown parameter,
    // and a bind that reports only its missing SV although 'x' is no parameter number either.
    EXPECT_EQ(output,
        "Loomwork exception! " + std::string(BadDeviceAbstractionException(8, 0, 0).what()) + "\n"
            + "Loomwork exception! " + BadDeviceAbstractionException(9, 0, 0).what() + "\n" + "Loomwork exception! "
            + BadDAParameterException(1).what() + "\n" + "Loomwork exception! "
            + BadSVException(VexString("Missing")).what() + "\n");
}
