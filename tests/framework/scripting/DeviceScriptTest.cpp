/*
 * Runs Lua scripts over a fixture device: scripts find objects of the node given to the manager
 * and work on their SVs, and a class registered with two scripts yields objects whose behaviour is
 * scripted. The manager takes the node by address, so it has to be told when the device goes.
 */
#include "FixtureDevice.h"
#include "ScriptHostFixture.h"
#include "objects/VexObjectSettings.h"
#include "scripting/ScriptedProcessingObject.h"
#include "scripting/ScriptedProcessingObjectFactory.h"

using namespace TQ2;
using FrameworkTest::FixtureClasses;

namespace {

// Scripts over a device built as the application builds one.
class DeviceScripts : public ScriptTest::ScriptHost
{
protected:
    // Drops the host's start-up line, so that output holds only what the scripts here cause.
    DeviceScripts() { output.clear(); }
    // The body runs before the members are destroyed, so the manager lets go of the node before
    // the device member goes.
    ~DeviceScripts() override { manager.setNode(nullptr); }

    FixtureClasses classes;
    std::unique_ptr<Device> device = FrameworkTest::makeFixtureDevice();
};

} // namespace

TEST_F(DeviceScripts, FindReachesObjectsOfTheStoredNode)
{
    manager.setNode(&device->getNode());
    EXPECT_EQ(run("local peq = KDN.Find(0, 3); CsetSv(peq, 'Bypass', 1); return CgetSv(peq, 1)"), "1");
    // Bound to its parameter, the SV's value reached the device abstraction.
    EXPECT_EQ(
        run("return CgetParameter(KDN.Find(0, 3), 1, " + std::to_string(FixtureClasses::PeqParameterId) + ")"), "1");
    EXPECT_EQ(run("return tostring(KDN.Find(0, 3) == KDN.Find(0, 3))"), "true");
    EXPECT_EQ(run("return KDN.Find(0, 99)"), "nil");
    EXPECT_EQ(run("return KDN.Find(7, 3)"), "nil");
    EXPECT_NE(output.find("Loomwork exception! "), std::string::npos);
    // A device that goes takes its objects out of the registry.
    const std::string id = run("return KDN.Find(0, 3).id");
    device.reset();
    manager.setNode(nullptr);
    EXPECT_EQ(manager.findObject(std::stoll(id)), nullptr);
    EXPECT_EQ(run("return KDN.Find(0, 3)"), "nil");
}

TEST_F(DeviceScripts, ScriptedClassesComeFromTheRegistry)
{
    constexpr std::uint16_t scriptedClass = 400;
    FrameworkTest::TestClassStructure structure(scriptedClass);
    structure.steps = { FixtureClasses::sv(1, "Level") };
    // The class must be registered and given its scripts before an object of it is created. Making
    // and initialising the object runs the first script, which sets Level to 5; that change runs
    // the second, which leaves the 5 in KDN.seen.
    registerProcessingObjectClass(scriptedClass, "Scripted", structure);
    getScriptedProcessingObjectFactory().addScriptedClass(
        scriptedClass, "function(self) self:setSv('Level', 5) end", "function(self, sv, value) KDN.seen = value end");

    VD* vd = device->getNode().getVD(0, internalRequester);
    VexObject* made = createProcessingObject(20, scriptedClass, "Scripted 1", true);
    ASSERT_NE(dynamic_cast<ScriptedProcessingObject*>(made), nullptr);
    vd->addChild(made);
    made->initialise(VexObjectSettings());
    EXPECT_EQ(made->getSV(1, internalRequester)->getDisplayValue(internalRequester, false), 5);
    EXPECT_EQ(run("return KDN.seen"), "5");
    const std::unique_ptr<VexObject> empty(createProcessingObject(scriptedClass));
    EXPECT_NE(dynamic_cast<ScriptedProcessingObject*>(empty.get()), nullptr);
    unregisterProcessingObjectClass(scriptedClass);
    getScriptedProcessingObjectFactory().removeClass(scriptedClass);
}
