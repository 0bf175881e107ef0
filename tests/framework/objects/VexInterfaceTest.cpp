/*
 * Drives the device through VexInterface, which takes addresses and a requester and finds the
 * object, state variable, attribute or venue table behind them. Access is decided in two stages:
 * the lookup needs the rights to see the target and otherwise reports it as missing, then a change
 * needs its own right and otherwise raises a SecurityException. Session 5 starts with no rights
 * and gains them step by step, while the internal requester passes throughout. An optional guard
 * object is called ahead of the work.
 */
#include "FixtureDevice.h"
#include "NodeChangeCountingDevice.h"

#include "objects/VenueTable.h"
#include "objects/VexInterface.h"
#include "values/Exceptions.h"

#include <gtest/gtest.h>

using namespace TQ2;
using FrameworkTest::FixtureClasses;
using FrameworkTest::makeFixtureDevice;
using FrameworkTest::NodeChangeCountingDevice;

namespace {

// Locks every SV against every requester but session 1.
class LockAllButInternal : public ObjectCallback
{
public:
    bool isSvLocked(VexObject*, SVBase*, const GlobalAddress& requester) override { return requester.session.id != 1; }
};

class VexInterfaceTest : public ::testing::Test
{
protected:
    FixtureClasses classes;
    // The interface, VD and gain pointers below are taken out of this device, so it must be
    // declared before them.
    std::unique_ptr<Device> device = makeFixtureDevice();
    VexInterface& interface = device->getInterface();
    VD* vd = device->getNode().getNodeVD();
    VexObject* gain = vd->getChild(FixtureClasses::GainId, internalRequester);
    const LocalObjectAddress gainAddress { 0, FixtureClasses::GainId };
    const LocalSVAddress gainSv { gainAddress, 1 };
    const InternalAddress session5 { 5 };

    // Session 5 may reach the VD and the gain object.
    void letSession5Reach()
    {
        vd->getObjectRights().setSessionRights(Session(5), RightReach);
        gain->getObjectRights().setSessionRights(Session(5), RightReach);
    }
};

TEST_F(VexInterfaceTest, ASetWithoutTheReadRightFailsInTheLookup)
{
    letSession5Reach();
    // With the write right alone, the lookup before the set already fails, so the error is
    // BadSVException and not SecurityException, and the value stays at 0.
    gain->getObjectRights().setSvRights(Session(5), 1, RightSetSV);
    EXPECT_THROW(interface.setSVValue(gainSv, VexValue(short(3)), session5), BadSVException);
    EXPECT_FALSE(interface.hasSV(gainSv, session5));
    EXPECT_EQ(interface.getSVValue(gainSv, internalRequester).toDouble(), 0.0);

    // Reading and setting together let both the lookup and the change succeed.
    gain->getObjectRights().setSvRights(Session(5), 1, RightReadSV | RightSetSV);
    interface.setSVValue(gainSv, VexValue(short(3)), session5);
    EXPECT_EQ(interface.getSVValue(gainSv, session5).toDouble(), 3.0);
}

TEST_F(VexInterfaceTest, CanSetNeedsTheWriteRightAndNoLock)
{
    letSession5Reach();
    gain->getObjectRights().setSvRights(Session(5), 1, RightReadSV);
    EXPECT_FALSE(interface.canSetSV(gainSv, session5));
    gain->getObjectRights().setSvRights(Session(5), 1, RightReadSV | RightSetSV);
    EXPECT_TRUE(interface.canSetSV(gainSv, session5));

    // The callback is passed by pointer and lives on this stack frame, while the device lives on
    // until the fixture is destroyed. It must therefore be taken off before the test ends.
    LockAllButInternal lock;
    interface.addCallback(gainAddress, &lock, internalRequester);
    EXPECT_FALSE(interface.canSetSV(gainSv, session5));
    EXPECT_TRUE(interface.isSVLocked(gainSv, session5));
    // The lock is asked per requester: the internal one is let through while session 5 is held
    // off.
    EXPECT_TRUE(interface.canSetSV(gainSv, internalRequester));
    interface.removeCallback(gainAddress, &lock, internalRequester);
}

TEST_F(VexInterfaceTest, PackedAddressNamesVDAndObject)
{
    VD* amp = createVD(3, FixtureClasses::NodeClass, "Amp");
    device->getNode().addVD(amp);
    amp->addChild(createProcessingObject(7, FixtureClasses::PeqClass, "Eq", true));
    // The VD id sits in the top byte and the object id in the 24 bits below it: 3 and 7 pack to
    // 0x03000007.
    EXPECT_EQ(interface.getObjectClassId((3u << 24) | 7u), FixtureClasses::PeqClass);
    EXPECT_EQ(interface.getObjectClassId(LocalObjectAddress(0, FixtureClasses::MetersId)), FixtureClasses::MetersClass);
    EXPECT_EQ(interface.getVDClassId(3), FixtureClasses::NodeClass);
    EXPECT_EQ(interface.getVDIdByName("Amp", internalRequester), 3);
}

TEST_F(VexInterfaceTest, VenueRecallsOfTheOtherKindEmptyTheTableFirst)
{
    NodeChangeCountingDevice counting { 2, FixtureClasses::NodeClass, "Counting" };
    VexInterface& other = counting.getInterface();
    other.setVenueRecallById(1, 10, 0, VenueTableEntry::Scene);
    other.setVenueRecallById(1, 11, 0, VenueTableEntry::Scene);
    // Forgets the reports from the two numbered recalls, so that only the switch to names is
    // counted.
    counting.nodeChanges = 0;

    // The table holds recalls of one kind at a time. A name changes the type to 9, so the numbered
    // recalls 10 and 11 of venue 1 go first. Two reports cover the switch, fewer than the three
    // that two single removals and one add would make.
    other.setVenueRecallByName(2, "Warm", 0, VenueTableEntry::Preset);
    EXPECT_EQ(counting.nodeChanges, 2);
    VenueTable& table = other.getVenueTable();
    EXPECT_EQ(table.getRecallIdType(), 9);
    EXPECT_EQ(table.getEntries(1), nullptr);
    ASSERT_NE(table.getEntries(2), nullptr);
    EXPECT_EQ(table.getEntries(2)->front(), VenueTableEntry(VexString("Warm"), 0, VenueTableEntry::Preset));

    // The table already holds names, so nothing is emptied this time and venues 2 and 3 stand side
    // by side.
    other.setVenueRecallByName(3, "Cold", 0, VenueTableEntry::Preset);
    EXPECT_EQ(table.getVenues().size(), 2u);
}

TEST_F(VexInterfaceTest, TheGuardRunsBeforeAnythingElse)
{
    class Refusing : public VexInterfaceDebugAssertion
    {
    public:
        void check() override
        {
            // Counts before throwing, as nothing after the throw would run.
            ++checks;
            throw std::runtime_error("guard");
        }
        int checks = 0;
    } guard;
    VexInterface guarded(device.get(), &guard);
    // Nothing exists at this address, so a lookup would raise a framework error. Getting the
    // guard's runtime_error instead proves that the guard came first.
    const LocalSVAddress nowhere(9, 9, 9);
    EXPECT_THROW(guarded.setSVValue(nowhere, VexValue(short(1)), internalRequester), std::runtime_error);
    EXPECT_THROW(guarded.hasVD(0, internalRequester), std::runtime_error);
    EXPECT_THROW(guarded.getAttributeValue(LocalAttributeAddress(nowhere.objectAddress, 0), internalRequester),
        std::runtime_error);
    // Three calls give three checks, so the guard is asked once per call.
    EXPECT_EQ(guard.checks, 3);
    // check throws whenever it is called, so getDevice can return only because it does not ask the
    // guard.
    EXPECT_EQ(&guarded.getDevice(), device.get());
}

TEST_F(VexInterfaceTest, AttributeListAndChangesNeedTheirRights)
{
    // Without reach the list is left as it was, 42 included, which differs from getVDIds, where
    // the list is emptied. With access the old content is replaced, not added to.
    std::vector<std::uint16_t> ids { 42 };
    interface.getAttributeIds(gainAddress, ids, session5);
    EXPECT_EQ(ids, std::vector<std::uint16_t> { 42 });
    interface.getAttributeIds(gainAddress, ids, internalRequester);
    EXPECT_EQ(ids, (std::vector<std::uint16_t> { 0, 1, 2 }));

    letSession5Reach();
    const LocalAttributeAddress flags(gainAddress, 2);
    // Reach is enough to find the attribute, so the refusal now concerns the change itself and is
    // a SecurityException.
    EXPECT_THROW(interface.setAttributeText(flags, "3", session5), SecurityException);
    gain->getObjectRights().setSessionRights(Session(5), RightReach | RightChangeAttributes);
    interface.setAttributeText(flags, "3", session5);
    EXPECT_EQ(interface.getAttributeValueText(flags, session5), "3");
    EXPECT_EQ(interface.getAttributeName(flags, session5), "Flags");
    EXPECT_EQ(interface.getAttributeAddressByName(gainAddress, "Instance_Name", session5).attributeId, 1);
    // An attribute that does not exist gives false here and no exception.
    EXPECT_FALSE(interface.hasAttribute(LocalAttributeAddress(gainAddress, 9), session5));
    EXPECT_TRUE(interface.hasAttributeByName(gainAddress, "Flags", session5));
}

TEST_F(VexInterfaceTest, NamesResolveToAddresses)
{
    const LocalObjectAddress peq(0, FixtureClasses::PeqId);
    EXPECT_EQ(interface.getChildAddressByName(peq, "Band 1", internalRequester),
        LocalObjectAddress(0, FixtureClasses::BandId));
    EXPECT_TRUE(interface.hasChildByName(peq, "Band 1", internalRequester));
    // Child names are compared exactly, including upper and lower case.
    EXPECT_FALSE(interface.hasChildByName(peq, "band 1", internalRequester));
    EXPECT_EQ(interface.getSVAddressByName(gainAddress, "Channel_1_Gain", internalRequester).svId, 1);
    EXPECT_TRUE(interface.hasSVByName(gainAddress, "Channel_1_Gain", internalRequester));
    EXPECT_EQ(interface.getObjectName(peq, internalRequester), "Peq");
    EXPECT_EQ(interface.getSVName(gainSv, internalRequester), "Channel_1_Gain");

    std::vector<std::uint32_t> children;
    interface.getChildIds(LocalObjectAddress(0, 0), children, internalRequester);
    // The list for the VD starts with 0, the id under which the VD finds itself.
    EXPECT_EQ(children, (std::vector<std::uint32_t> { 0, 1, 2, 3 }));
    std::vector<std::uint16_t> sensors;
    interface.getSensorSVIds(LocalObjectAddress(0, FixtureClasses::MetersId), sensors, internalRequester);
    EXPECT_EQ(sensors, (std::vector<std::uint16_t> { 1, 2 }));
    // The vector still holds 1 and 2 from the call above, so an empty result shows that it is
    // cleared for an object without sensors.
    interface.getSensorSVIds(gainAddress, sensors, internalRequester);
    EXPECT_TRUE(sensors.empty());
}

TEST_F(VexInterfaceTest, SetsGoThroughTheStateVariable)
{
    interface.setSVText(gainSv, "12", internalRequester);
    EXPECT_EQ(interface.getSVValue(gainSv, internalRequester).toDouble(), 12.0);
    // Only has to pass without an exception; the stepped value is not compared.
    interface.stepSV(gainSv, 1, internalRequester);
    interface.setSVEnabled(gainSv, false, internalRequester);
    EXPECT_FALSE(interface.isSVEnabled(gainSv, internalRequester));
    EXPECT_FALSE(interface.isSVSensor(gainSv, internalRequester));
    EXPECT_EQ(interface.getSVClassId(gainSv, internalRequester), 4000);
}

TEST_F(VexInterfaceTest, SVAttributesByIdAndNameWithTheWriteRightAsked)
{
    // Attribute 3 and "Max" are the same attribute, as are 2 and "Min" below. The test sets by one
    // key and reads by the other to show that both lead to one value.
    EXPECT_EQ(interface.getSVAttributeById(gainSv, 3, internalRequester).toDouble(), 1000.0);
    EXPECT_EQ(interface.getSVAttribute(gainSv, "Max", internalRequester).toDouble(), 1000.0);
    EXPECT_THROW(interface.getSVAttribute(gainSv, "Nothing", internalRequester), TQ2Exception);

    letSession5Reach();
    gain->getObjectRights().setSvRights(Session(5), 1, RightReadSV);
    const VexValue max(short(500));
    // The read right finds the state variable and reads its attributes, but both ways of setting
    // also need the write right. The old maximum of 1000 must survive the refusals.
    EXPECT_THROW(interface.setSVAttribute(gainSv, 3, max, session5), SecurityException);
    EXPECT_THROW(interface.setSVAttributeByName(gainSv, "Max", max, session5), SecurityException);
    EXPECT_EQ(interface.getSVAttributeById(gainSv, 3, session5).toDouble(), 1000.0);
    gain->getObjectRights().setSvRights(Session(5), 1, RightReadSV | RightSetSV);
    interface.setSVAttribute(gainSv, 3, max, session5);
    EXPECT_EQ(interface.getSVAttribute(gainSv, "Max", session5).toDouble(), 500.0);
    interface.setSVAttributeByName(gainSv, "Min", VexValue(short(-500)), session5);
    EXPECT_EQ(interface.getSVAttributeById(gainSv, 2, internalRequester).toDouble(), -500.0);
}

TEST_F(VexInterfaceTest, ObjectRightsAreAskedOfTheWholeObject)
{
    EXPECT_TRUE(interface.hasObjectRights(gainAddress, RightSetSV, internalRequester));
    letSession5Reach();
    // A right on one SV is not a right on the object.
    gain->getObjectRights().setSvRights(Session(5), 1, RightSetSV);
    EXPECT_FALSE(interface.hasObjectRights(gainAddress, RightSetSV, session5));
    gain->getObjectRights().setSessionRights(Session(5), RightReach | RightSetSV);
    EXPECT_TRUE(interface.hasObjectRights(gainAddress, RightSetSV, session5));
    // The grant belongs to session 5 and does not extend to a requester without a session.
    EXPECT_FALSE(interface.hasObjectRights(gainAddress, RightSetSV, noSessionRequester));
}

} // namespace
