// Each case runs in a process of its own: start and stop act on process-wide
// tables.
#include "FrameworkStartStop.h"

#include "ExpectFailure.h"
#include "FakeSVDefinition.h"
#include "TestClassStructure.h"

#include "definitions/VexObjectStructure.h"
#include "laws/ControlLaw.h"
#include "laws/ControlLawRegistry.h"
#include "laws/vqmControlLaws.h"
#include "objects/ClassRegistries.h"
#include "objects/ObjectCallback.h"
#include "objects/VexObject.h"
#include "scripting/ScriptedProcessingObjectFactory.h"
#include "statevariables/SV.h"
#include "values/Exceptions.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

using namespace TQ2;
using FrameworkTest::expectFailure;

namespace {

// Finds the registered laws by asking for each 16-bit id in turn. The counter is wider than the id
// on purpose: a 16-bit counter would wrap from 0xFFFF to 0 and the loop would not end.
std::set<unsigned> registeredLawIds()
{
    std::set<unsigned> ids;
    for (unsigned id = 0; id <= 0xFFFF; ++id)
        if (hasControlLaw(static_cast<std::uint16_t>(id)))
            ids.insert(id);
    return ids;
}

// Hears which callbacks a dying object lets go.
class DeathNotice : public ObjectCallbackOwner
{
public:
    void callbackDestroyed(ObjectCallback* callback) override { heard.push_back(callback); }

    std::vector<ObjectCallback*> heard;
};

// Names the owner it was given, so that the owner hears when the watched object lets this callback
// go.
class Watcher : public ObjectCallback
{
public:
    explicit Watcher(ObjectCallbackOwner* owner)
        : m_owner(owner)
    { }
    ObjectCallbackOwner* getOwner() const override { return m_owner; }

private:
    ObjectCallbackOwner* m_owner;
};

bool classTablesEmpty()
{
    return processingObjectFactories().empty() && processingObjectStructures().empty() && vdFactories().empty()
        && vdStructures().empty();
}

TEST(FrameworkStartStopTest, StartRunsTheGlobalScriptAndRegistersTheBuiltInLaws)
{
    testing::internal::CaptureStdout();
    initialize();
    EXPECT_NE(testing::internal::GetCapturedStdout().find("Global script compiled ok! "), std::string::npos);
    // The whole set is compared, so a law that is missing and a law that is registered in excess
    // both fail the test.
    std::set<unsigned> expected;
    for (unsigned id = 1500; id <= 1515; ++id)
        expected.insert(id);
    for (unsigned id : { 1600, 1601, 1604, 1606, 1610, 1611, 1612, 1613, 1614 })
        expected.insert(id);
    EXPECT_EQ(registeredLawIds(), expected);
}

TEST(FrameworkStartStopTest, StopEmptiesLawsAndClassesButKeepsTheScriptedFactory)
{
    testing::internal::CaptureStdout();
    initialize();
    // Ends the capture and drops the text; the start message is checked in another test.
    testing::internal::GetCapturedStdout();
    const FrameworkTest::TestClassStructure structure;
    registerProcessingObjectClass(7, "Processor", structure);
    registerVDClass(8, "Virtual", structure);
    ScriptedProcessingObjectFactory& factory = getScriptedProcessingObjectFactory();
    // Giving class 9 a script enters it in the same factory table as the class registered by hand,
    // as the next assertion confirms. The stop must therefore clear entries from both routes.
    factory.setClassScript(9, "");
    ASSERT_EQ(processingObjectFactories().count(9), 1U);

    shutdown();

    expectFailure<BadSVTypeException>([] { getControlLaw(1514); }, "SV type missmatch. SV id = 1514");
    EXPECT_TRUE(registeredLawIds().empty());
    EXPECT_TRUE(classTablesEmpty());
    // The tables are emptied, but the scripted factory has to be the same object as before, and
    // the structure made next shows that it still works.
    EXPECT_EQ(&getScriptedProcessingObjectFactory(), &factory);
    std::unique_ptr<VexObjectStructure> made(factory.createStructure());
    EXPECT_NE(made, nullptr);
}

TEST(FrameworkStartStopTest, StopWithoutStartIsHarmless)
{
    shutdown();
    EXPECT_TRUE(registeredLawIds().empty());
    EXPECT_TRUE(classTablesEmpty());
}

TEST(FrameworkStartStopTest, WrongByteOrderStopsStartBeforeAnythingIsSetUp)
{
    // Makes the byte order check fail regardless of the machine. The check is replaced for the
    // whole process, so the test puts nullptr back at its end.
    detail::setByteOrderCheck([] { return false; });
    testing::internal::CaptureStdout();
    expectFailure([] { initialize(); },
        "Please Compile VexLink Library for Big-Endian target. (Add __BIGENDIAN__ compile definition).\n");
    // Start has to give up before the global script runs, so its message must not appear in the
    // output.
    EXPECT_EQ(testing::internal::GetCapturedStdout().find("Global script"), std::string::npos);
    EXPECT_TRUE(registeredLawIds().empty());
    detail::setByteOrderCheck(nullptr);
}

TEST(FrameworkStartStopTest, ObjectBuiltBeforeStopMayBeDestroyedAfterIt)
{
    testing::internal::CaptureStdout();
    initialize();
    // Law 2700, used below, is not among those that start registers, so this call has to come
    // before it is looked up.
    registerVqmControlLaws();
    testing::internal::GetCapturedStdout();

    // The lookup returns a law without its value type, so it is cast to the float law that the
    // definition needs. It has to be done while the laws are registered, because after the stop
    // the lookup throws.
    FakeDefinition<float> gain(dynamic_cast<ControlLaw<float>*>(getControlLaw(1614)));
    gain.classId = 1614;
    gain.max = 10;
    FakeDefinition<float> delay(dynamic_cast<ControlLaw<float>*>(getControlLaw(2700)));
    delay.classId = 2700;
    delay.max = 1;
    auto object = std::make_unique<VexObject>(1, 7, "Processor", nullptr);
    gain.owner = object.get();
    delay.owner = object.get();
    object->addSv(new SV<float>(gain, 1), "Gain");
    object->addSv(new SV<float>(delay, 2), "Delay");
    DeathNotice notice;
    Watcher watcher(&notice);
    object->addCallback(&watcher);

    shutdown();
    // The laws the SVs were made with are gone; the object still holds them.
    EXPECT_FALSE(hasControlLaw(1614));
    EXPECT_FALSE(hasControlLaw(2700));
    std::vector<std::uint16_t> ids;
    object->getSVs(ids, internalRequester);
    // The object still answers from its own tables, by id and by name, though both laws are no
    // longer registered.
    EXPECT_EQ(ids, (std::vector<std::uint16_t> { 1, 2 }));
    EXPECT_EQ(object->getSVId("Delay", internalRequester, true), 2u);

    // Destroyed by hand because the object is declared before the notice and the watcher. At the
    // end of the scope they would go first, and the object would then reach for a dead watcher.
    object.reset();
    // The destructor ran to its end: it let the watcher go last of all.
    EXPECT_EQ(notice.heard, (std::vector<ObjectCallback*> { &watcher }));
    EXPECT_FALSE(watcher.hasObject());
}

} // namespace
