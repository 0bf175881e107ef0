/*
 * Checks how an object takes its contents from a class structure and from settings, and how its
 * state variables, device abstractions and bindings fit together. The fixture makes a fresh device
 * for a test, takes the node's VD from it and finds the Peq object there. Settings go in through
 * initialise once the object has been added to the VD, and the results are read back from the
 * object or through the device's interface. What a rebuild discards is seen in the text that
 * objects write. The last test builds a device of its own and counts destructor runs when it goes
 * away.
 */
#include "FixtureDevice.h"

#include "definitions/DA_TarvikParamInterface.h"
#include "objects/Attribute.h"
#include "objects/BindingCallback.h"
#include "objects/DeviceAbstraction.h"
#include "objects/User.h"
#include "objects/VexInterface.h"
#include "objects/VexObjectSettings.h"
#include "values/Exceptions.h"
#include "values/ObjectOutput.h"

#include <gtest/gtest.h>

using namespace TQ2;
using FrameworkTest::FixtureClasses;
using FrameworkTest::makeFixtureDevice;
using FrameworkTest::TestClassStructure;

namespace {

// Collects what objects write to their output.
class OutputLines : public ObjectOutputHandler
{
public:
    // The object registers itself for as long as it lives, and the destructor sets the handler to
    // null rather than to an earlier one, so keep one alive at a time.
    OutputLines() { setObjectOutputHandler(this); }
    ~OutputLines() { setObjectOutputHandler(nullptr); }
    void output(int, unsigned int, const std::string& text) override { lines.push_back(text); }
    // Counts lines that contain the text, not occurrences: a line with two matches adds 1.
    int count(const std::string& text) const
    {
        int n = 0;
        for (const auto& line : lines)
            n += line.find(text) != std::string::npos ? 1 : 0;
        return n;
    }
    std::vector<std::string> lines;
};

class ObjectBuildTest : public ::testing::Test
{
protected:
    FixtureClasses classes;
    // Members are initialised in the order they are declared, and vd needs device as peq needs vd,
    // so these three must stay in this order.
    std::unique_ptr<Device> device = makeFixtureDevice();
    VD* vd = device->getNode().getNodeVD();
    VexObject* peq = vd->getChild(FixtureClasses::PeqId, internalRequester);
};

TEST_F(ObjectBuildTest, SettingsGiveAttributesAndPropertiesButNotTheName)
{
    VexObjectSettings settings;
    settings.setAttributeValue(std::uint16_t(1), VexValue(VexString("Front")));
    // Filed by name here and read back below as attribute 2, so the name has to resolve to that
    // id.
    settings.setAttributeValue(VexString("Flags"), VexValue(static_cast<unsigned short>(4)));
    settings.setPropertyValue("Rate", VexValue(3.0));
    settings.setSvValue(std::uint16_t(1), VexValue(short(-7)));
    VexObject* object = createProcessingObject(20, FixtureClasses::GainClass, "Gain 2", true);
    vd->addChild(object);
    // Set before initialise, so the 3.0 in the settings meets a property that is already there.
    // The check below expects 1.0 to stay.
    object->setProperty("Rate", VexValue(1.0));
    object->initialise(settings);

    EXPECT_EQ(object->getAttribute(1)->getValueAsString(), "Front");
    // Attribute 1 became "Front", yet the name given at creation is unchanged.
    EXPECT_EQ(object->getName(), "Gain 2");
    EXPECT_EQ(object->getAttribute(2)->getValueAsString(), "4");
    EXPECT_EQ(object->getAttribute(0)->getValueAsString(), "OutputGain");
    EXPECT_EQ(object->getProperty("Rate", VexValue()).toDouble(), 1.0);
    EXPECT_EQ(object->getSV(1, internalRequester)->getVexValue(internalRequester, false).toDouble(), -7.0);
}

TEST_F(ObjectBuildTest, OwnPropertiesYieldToTheClassInTheMapOnly)
{
    TestClassStructure structure(1);
    // The qualified call picks the setProperty of StructureMember whatever the derived class
    // declares under that name.
    structure.StructureMember::setProperty("Rate", VexValue(1.0));
    structure.StructureMember::setProperty("Mode", VexValue(VexString("Auto")));
    VexObject object(3, 12, "Eq", &structure);
    object.setProperty("Rate", VexValue(2.0));
    object.setProperty("Own", VexValue(5.0));
    std::map<VexString, VexValue> all;
    object.getProperties(all);
    // Rate, Mode and Own: Rate exists in both the class and the object but takes one entry. The
    // map shows the class's 1.0 for it, while asking for the single property gives the object's
    // 2.0.
    EXPECT_EQ(all.size(), 3u);
    EXPECT_EQ(all["Rate"].toDouble(), 1.0);
    EXPECT_EQ(object.getProperty("Rate", VexValue()).toDouble(), 2.0);
    EXPECT_EQ(object.getProperty("Mode", VexValue()).toString(), "Auto");
    EXPECT_EQ(object.getProperty("None", VexValue(9.0)).toDouble(), 9.0);
}

TEST_F(ObjectBuildTest, UserRightsComeFromTheDevicesTable)
{
    UserTable users;
    users.addUser(User("guest", "pw"));
    const std::uint16_t guest = users.getUserId("guest");
    // The device is handed a pointer to a local table and outlives it as a fixture member, so the
    // pointer is set back to null at the end of the test.
    device->setUsers(&users);
    VexObjectSettings settings;
    settings.setUserRights("guest", RightReach);
    settings.setUserSvRights("guest", VexString("Channel_1_Gain"), RightReadSV);
    settings.setUserSvRights("guest", VexString("Missing"), RightReadSV);
    settings.setUserSvRights("guest", std::uint16_t(9), RightSetSV);
    // No user of this name was added to the table. Initialise is still expected to finish and to
    // apply the rights of "guest".
    settings.setUserRights("nobody", RightAll);
    VexObject* object = createProcessingObject(20, FixtureClasses::GainClass, "Gain 2", true);
    vd->addChild(object);
    object->initialise(settings);

    const InternalAddress asGuest(guest);
    EXPECT_TRUE(object->hasRights(asGuest, RightReach));
    EXPECT_FALSE(object->hasRights(asGuest, RightChangeAttributes));
    // The right was given under the name "Channel_1_Gain" and is checked under id 1; the one for 9
    // was given by number.
    EXPECT_TRUE(object->hasSvRights(asGuest, 1, RightReadSV));
    EXPECT_TRUE(object->hasSvRights(asGuest, 9, RightSetSV));
    device->setUsers(nullptr);
}

TEST_F(ObjectBuildTest, RebuildKeepsValuesAndReportsWhatItDeletes)
{
    // Changed before the rebuild, so the checks after it can tell whether the values were carried
    // over.
    peq->getSV(1, internalRequester)->setVexValue(VexValue(short(1)), internalRequester, false);
    peq->setAttribute(2, VexString("9"), internalRequester);
    VexObject* band = peq->getChild(FixtureClasses::BandId, internalRequester);
    // Created after these changes, so it collects no lines from them.
    OutputLines output;

    peq->rebuild();

    EXPECT_EQ(output.count("Deleting attribute"), 3 + 3 + 3);
    EXPECT_EQ(output.count("Deleting da"), 1);
    EXPECT_EQ(peq->getSV(1, internalRequester)->getVexValue(internalRequester, false).toDouble(), 1.0);
    EXPECT_EQ(peq->getAttribute(2)->getValueAsString(), "9");
    // The same pointer as before: the child is kept and not made anew.
    EXPECT_EQ(peq->getChild(FixtureClasses::BandId, internalRequester), band);
    // One abstraction was reported as deleted, so a non-null result means that one stands in its
    // place. The single binding below shows that the rebuild doesn't add a second beside the
    // first.
    EXPECT_NE(peq->getDeviceAbstraction(FixtureClasses::PeqDAId), nullptr);
    EXPECT_EQ(peq->getBindings().size(), 1u);
}

TEST_F(ObjectBuildTest, BoundSVSetsReachTheDeviceAbstraction)
{
    const LocalDAAddress daAddress(LocalObjectAddress(0, FixtureClasses::PeqId), FixtureClasses::PeqDAId);
    VexInterface& interface = device->getInterface();
    interface.setSVValue(LocalSVAddress(daAddress.objectAddress, 1), VexValue(short(5)), internalRequester);
    EXPECT_EQ(interface.getDAParameterValue(daAddress, FixtureClasses::PeqParameterId, DAParameterIndex(0, 0),
                  internalRequester)
                  .toDouble(),
        5.0);
    EXPECT_EQ(interface.getDAName(daAddress, internalRequester), "PeqDA");
    // The 7 is there to show that ids are appended: it must still be at the front afterwards, with
    // the parameter's id somewhere behind it.
    std::vector<std::uint32_t> ids { 7 };
    interface.getDAParameterIds(daAddress, ids, internalRequester);
    ASSERT_GE(ids.size(), 2u);
    EXPECT_EQ(ids.front(), 7u);
    EXPECT_NE(std::find(ids.begin(), ids.end(), FixtureClasses::PeqParameterId), ids.end());
    EXPECT_EQ(interface.getDAAddressByName(daAddress.objectAddress, "PeqDA", internalRequester).daId, 1u);
    const DAParameterIndex size
        = interface.getDAParameterSize(daAddress, FixtureClasses::PeqParameterId, internalRequester);
    EXPECT_EQ(size.x, 1u);
    EXPECT_EQ(size.y, 1u);
}

TEST_F(ObjectBuildTest, DeviceAbstractionsAreFoundByIdNameAndType)
{
    // The second argument is the type the caller requires. The actual type is 1002, so asking for
    // 1003 throws, and the message gives both numbers.
    EXPECT_EQ(peq->getDeviceAbstraction(FixtureClasses::PeqDAId, 1002)->getName(), "PeqDA");
    try {
        peq->getDeviceAbstraction(FixtureClasses::PeqDAId, 1003);
        // FAIL returns from the test instead of throwing, so the handler below can't swallow it.
        FAIL();
    } catch (const BadDeviceAbstractionException& e) {
        EXPECT_STREQ(e.what(), "Incorrect device abstraction. Id = 1. Required 1003. Actual 1002.");
    }
    EXPECT_THROW(peq->getDeviceAbstraction(VexString("None")), BadDeviceAbstractionException);
    // Refused because the id is taken, even though no abstraction is passed. The id list below
    // still holds just 1.
    EXPECT_THROW(peq->addDeviceAbstraction(FixtureClasses::PeqDAId, "Again", nullptr, false),
        DuplicateDeviceAbstractionException);
    std::vector<std::uint32_t> ids;
    peq->getDeviceAbstractions(ids);
    EXPECT_EQ(ids, std::vector<std::uint32_t> { 1 });
}

TEST_F(ObjectBuildTest, BindingByNamesResolvesTheSameIdsAsTheClassBinding)
{
    peq->bind("Bypass", "PeqDA", "p_param", "", true, false, DAParameterIndex(0, 0));
    // One binding was there from the class and the new one is added behind it, so back() is the
    // one made by names.
    ASSERT_EQ(peq->getBindings().size(), 2u);
    const SVBindingInfo& info = peq->getBindings().back()->getBinding().getInfo();
    EXPECT_EQ(info.getSvId(), 1u);
    EXPECT_EQ(info.getDAId(), std::uint32_t(FixtureClasses::PeqDAId));
    EXPECT_EQ(info.getParameterId(), std::uint32_t(FixtureClasses::PeqParameterId));

    EXPECT_THROW(peq->bind("Bypass", "NoSuchDA", "p_param", "", true, false, DAParameterIndex(0, 0)),
        BadDeviceAbstractionException);
    // The state variable is called "Bypass", so a name that differs in case isn't accepted.
    // Neither refused call leaves a binding behind, and the count stays 2.
    EXPECT_THROW(peq->bind("bypass", "PeqDA", "p_param", "", true, false, DAParameterIndex(0, 0)), TQ2Exception);
    EXPECT_EQ(peq->getBindings().size(), 2u);
}

// Counts its own deletions.
class CountedDA : public DeviceAbstraction
{
public:
    explicit CountedDA(int& deletions)
        : DeviceAbstraction(nullptr)
        , m_deletions(deletions)
    { }
    // The count is kept outside the object through a reference, so it can be read after the object
    // is gone.
    ~CountedDA() override { ++m_deletions; }

private:
    int& m_deletions;
};

TEST_F(ObjectBuildTest, ADeviceHeldDAFiledTwiceIsDeletedOnce)
{
    auto held = std::make_unique<Device>(5, 0, 0, "Held");
    // The factory needs the interface registered before it is asked for an abstraction of this
    // type.
    held->getDAFactory().registerInterface(new DA_TarvikParamInterface());
    DeviceAbstraction* da = held->getDAFactory().createDeviceAbstraction(1002, 1, "Shared", nullptr, nullptr, {});
    // Two addresses share one pointer. Deleting entry by entry would destroy the object twice.
    held->getOwnedDeviceAbstractions()[LocalDAAddress(0, 1, 1)] = da;
    held->getOwnedDeviceAbstractions()[LocalDAAddress(0, 2, 1)] = da;
    int deletions = 0;
    // The same arrangement with an object that counts: four entries stand for two objects, and the
    // expected count for this one is 1.
    DeviceAbstraction* counted = new CountedDA(deletions);
    held->getOwnedDeviceAbstractions()[LocalDAAddress(0, 3, 1)] = counted;
    held->getOwnedDeviceAbstractions()[LocalDAAddress(0, 4, 1)] = counted;
    ASSERT_EQ(held->getOwnedDeviceAbstractions().size(), 4u);
    // Destroys the device here, while the counter can still be checked.
    held.reset();
    EXPECT_EQ(deletions, 1);
}

} // namespace
