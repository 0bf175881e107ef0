/*
 * Builds small device trees and checks how a device, its node and the objects below it behave
 * together. A test makes a bare Device and adds a node VD itself, or takes a ready tree from
 * makeFixtureDevice, then reaches objects by id or address and reads results back through
 * attributes, SVs, listeners or the revision counter. Failures are checked mostly by their exact
 * message text, which messageOf returns from the throwing call. Class registrations are shared
 * state outside the devices, so the fixture has to set them up before a test body creates
 * anything.
 */
#include "FixtureDevice.h"

#include "objects/Attribute.h"
#include "objects/DeviceListener.h"
#include "objects/User.h"
#include "objects/VexInterface.h"
#include "objects/VexObjectSettings.h"
#include "values/Exceptions.h"
#include "values/VexBlock.h"

#include "ExpectFailure.h"

#include <gtest/gtest.h>

#include <functional>

using namespace TQ2;
using FrameworkTest::FixtureClasses;
using FrameworkTest::makeFixtureDevice;
using FrameworkTest::messageOf;
using FrameworkTest::TestClassStructure;

namespace {

// GoogleTest builds a new fixture object for each test, so class 0 is registered before the body
// runs and unregistered after it, and one test's registration does not collide with the next.
class DeviceTest : public ::testing::Test
{
protected:
    // As a member this is constructed before the constructor body and destroyed after the
    // destructor body, so class 0 is registered after the fixture classes are set up and goes away
    // before they do.
    FixtureClasses classes;
    // Class 0 stands for the application's generic virtual device.
    DeviceTest() { registerVDClass(0, "Generic", TestClassStructure(0)); }
    ~DeviceTest() override { unregisterVDClass(0); }
};

TEST_F(DeviceTest, DiscoveredLoudspeakerGetsANodeVDAndItsClassName)
{
    Device device(1, 0, 0, "KWD312-1");
    Node& node = device.getNode();
    // A directly constructed device has a node but no VD yet. hasVD answers false for that, while
    // getNodeVD throws, so callers must create the node VD before asking for it.
    EXPECT_FALSE(node.hasVD(0, internalRequester));
    EXPECT_EQ(messageOf([&] { node.getNodeVD(); }), "VD not found. VD id = 0");

    node.createNodeVD(VexObjectSettings());
    VD* vd = node.getNodeVD();
    vd->initialise(VexObjectSettings());
    // An ASSERT rather than an EXPECT, because the write below needs attribute 0 to exist.
    ASSERT_TRUE(vd->hasAttribute(std::uint16_t(0)));
    vd->setAttribute(0, VexString("KWD312"), internalRequester);

    EXPECT_EQ(vd->getName(), "Node");
    // Writing "KWD312" to attribute 0 changes only that attribute: the class id stays 0 and the
    // name in attribute 1 stays "Node".
    EXPECT_EQ(vd->getClassId(), 0);
    EXPECT_EQ(vd->getAttribute(0)->getValueAsString(), "KWD312");
    EXPECT_EQ(vd->getAttribute(1)->getValueAsString(), "Node");
    EXPECT_EQ(&device.getInterface().getDevice(), &device);
    EXPECT_EQ(&node.getDevice(), &device);
}

TEST_F(DeviceTest, FactoryDeviceBuildsTheRegisteredClassTree)
{
    auto device = makeFixtureDevice(7, 1000);
    VD* vd = device->getNode().getNodeVD();
    EXPECT_EQ(vd->getClassId(), FixtureClasses::NodeClass);
    EXPECT_EQ(vd->getClassName(), "SpeakerNode");
    // The lookup starts at the VD yet finds an object three levels down, so getChild searches by
    // id through the whole subtree and not just the direct children.
    VexObject* shelf = vd->getChild(FixtureClasses::ShelfId, internalRequester);
    // With the C++ escapes resolved, the path reads \\Node\Peq\Band 1\Shelf: two leading
    // backslashes, then one between names.
    EXPECT_EQ(VexObject::getObjectPath(shelf), "\\\\Node\\Peq\\Band 1\\Shelf");
    // The 1000 given to makeFixtureDevice comes back as the device part of the address, even for a
    // deeply nested object. The local address leaves it out and holds just VD 0 and the object id.
    EXPECT_EQ(shelf->getAddress().deviceAddress, 1000);
    EXPECT_EQ(shelf->getLocalAddress(), LocalObjectAddress(0, FixtureClasses::ShelfId));
    EXPECT_EQ(shelf->getAttribute(0)->getValueAsString(), "Shelf");
}

TEST_F(DeviceTest, OwnDeviceStartsEmpty)
{
    Device device(99, 5, 0, "Quillon");
    // The vector starts with a stale 7, so finding it empty afterwards proves that getVDIds clears
    // its output instead of appending to it.
    std::vector<unsigned char> ids { 7 };
    device.getNode().getVDIds(ids, internalRequester);
    EXPECT_TRUE(ids.empty());
    EXPECT_EQ(device.getNode().getNodeAddress(), 5);
    EXPECT_EQ(device.getDeviceId(), 99u);
    EXPECT_EQ(device.getName(), "Quillon");
}

TEST_F(DeviceTest, NodeAttributesHaveTheirNamesTypesAndDefaults)
{
    Device device(1, 0, 0, "Speaker");
    device.getNode().createNodeVD(VexObjectSettings());
    VD* vd = device.getNode().getNodeVD();
    // A null value skips the text comparison for that row. Attribute 3 uses this, as its default
    // is compared as a VexBlock after the loop.
    struct Row
    {
        std::uint16_t id;
        const char* name;
        int type;
        const char* value;
    };
    const Row rows[] = {
        { 3, "Serial_Number", 8, nullptr },
        { 4, "Software_Version", 9, "UNKNOWN" },
        { 5, "Access_Rights", 3, "0" },
        { 6, "Hop_Count", 1, "8" },
        { 7, "Venue_Table_Size", 3, "64" },
        { 8, "User_Name_A", 9, "A" },
        { 9, "User_Name_B", 9, "B" },
        { 10, "User_Name_C", 9, "C" },
        { 11, "User_Name_D", 9, "D" },
        { 12, "User_Password_A", 8, "" },
        { 13, "User_Password_B", 8, "" },
        { 14, "User_Password_C", 8, "" },
        { 15, "User_Password_D", 8, "" },
        { 16, "Address_Mode", 1, "1" },
        { 17, "Administrator_Password", 8, "" },
        { 18, "User_Function_Permissions A", 5, "4294967295" },
        { 19, "User_Function_Permissions B", 5, "4294967295" },
        { 20, "User_Function_Permissions C", 5, "4294967295" },
        { 21, "User_Function_Permissions D", 5, "4294967295" },
        { 22, "Configuration_State", 8, "" },
        { 23, "Node_State", 5, "0" },
    };
    for (const Row& row : rows) {
        // Adds the attribute name to any failure inside the loop, which would otherwise not show
        // which row was at fault.
        SCOPED_TRACE(row.name);
        AttributeBase* attribute = vd->getAttribute(row.id);
        EXPECT_EQ(attribute->getName(), row.name);
        EXPECT_EQ(attribute->getTypeId(), row.type);
        if (row.value != nullptr) {
            EXPECT_EQ(attribute->getValueAsString(), row.value);
        }
    }
    EXPECT_EQ(vd->getAttribute(3)->getValue().get<VexBlock>(), VexBlock("UNKNOWN_SERIAL_NUMBER"));
    // 4294967295 is 2^32 - 1. A double holds integers exactly up to 2^53, so comparing with == is
    // sound here.
    EXPECT_EQ(vd->getAttribute(18)->getMax().toDouble(), 4294967295.0);
}

TEST_F(DeviceTest, NodeAttributesTakeTheSettingsValuesByIdOrName)
{
    Device device(1, 0, 0, "Speaker");
    VexObjectSettings settings;
    // Settings have to be filled before createNodeVD, which reads them while making the
    // attributes. Attribute 6 would default to "8" and attribute 4 to "UNKNOWN", so "3" and "2.1"
    // can only come from here, one found by id and the other by name.
    settings.setAttributeValue(std::uint16_t(6), VexValue(static_cast<unsigned char>(3)));
    settings.setAttributeValue(VexString("Software_Version"), VexValue(VexString("2.1")));
    device.getNode().createNodeVD(settings);
    VD* vd = device.getNode().getNodeVD();
    EXPECT_EQ(vd->getAttribute(6)->getValueAsString(), "3");
    EXPECT_EQ(vd->getAttribute(4)->getValueAsString(), "2.1");
}

TEST_F(DeviceTest, SecondNodeVDFailsOnItsAttributesWithoutASecondVD)
{
    Device device(1, 0, 0, "Speaker");
    Node& node = device.getNode();
    node.createNodeVD(VexObjectSettings());
    VD* first = node.getNodeVD();
    // The second call reaches the VD that already exists and fails on id 3, the lowest id in the
    // node attribute table. The node must then still hold the same VD pointer and list the single
    // id 0.
    EXPECT_EQ(messageOf([&] { node.createNodeVD(VexObjectSettings()); }), "Duplicate attribute found. Attrib id = 3");
    EXPECT_EQ(node.getNodeVD(), first);
    std::vector<unsigned char> ids;
    node.getVDIds(ids, internalRequester);
    EXPECT_EQ(ids, std::vector<unsigned char> { 0 });
}

TEST_F(DeviceTest, RebuildingNodeVDKeepsAChangedHopCount)
{
    auto device = makeFixtureDevice();
    VD* vd = device->getNode().getNodeVD();
    // The default is 8, so a rebuild that reset the attribute would show up as "8" below.
    vd->setAttribute(6, VexString("3"), internalRequester);
    VexObject* gain = vd->getChild(FixtureClasses::GainId, internalRequester);
    gain->getSV(1, internalRequester)->setVexValue(VexValue(short(-12)), internalRequester, false);

    device->getNode().rebuildVDs();

    EXPECT_EQ(vd->getAttribute(6)->getValueAsString(), "3");
    EXPECT_EQ(vd->getAttribute(23)->getValueAsString(), "0");
    // Comparing pointers shows that the rebuild keeps the existing child object, so pointers held
    // across it stay usable, and its SV value of -12 survives as well.
    EXPECT_EQ(vd->getChild(FixtureClasses::GainId, internalRequester), gain);
    EXPECT_EQ(gain->getSV(1, internalRequester)->getVexValue(internalRequester, false).toDouble(), -12.0);
}

// Keeps the raw pointers it is given so that tests can compare identity. They are not owned and
// are valid only while the device's tree exists.
class RecordingListener : public DeviceListener
{
public:
    void onSVChange(Device&, VD* vd, VexObject* object, SVBase* sv, bool changed, const GlobalAddress&) override
    {
        calls.push_back({ vd, object, sv, changed });
    }
    struct Call
    {
        VD* vd;
        VexObject* object;
        SVBase* sv;
        bool changed;
    };
    std::vector<Call> calls;
};

TEST_F(DeviceTest, ListenerAddedTwiceIsToldOnceAndRemovedForGood)
{
    auto device = makeFixtureDevice();
    RecordingListener listener;
    device->addListener(&listener);
    device->addListener(&listener);
    VD* vd = device->getNode().getNodeVD();
    VexObject* shelf = vd->getChild(FixtureClasses::ShelfId, internalRequester);
    SVBase* slope = shelf->getSV(1, internalRequester);

    slope->setVexValue(VexValue(short(6)), internalRequester, true);
    // Stops the test if nothing was recorded, since calls[0] would then be out of range.
    ASSERT_EQ(listener.calls.size(), 1u);
    EXPECT_EQ(listener.calls[0].vd, vd);
    EXPECT_EQ(listener.calls[0].object, shelf);
    EXPECT_EQ(listener.calls[0].sv, slope);
    EXPECT_TRUE(listener.calls[0].changed);

    // A single removal undoes both additions. The write of 7 below would raise the count to 2 if a
    // second registration were left.
    device->removeListener(&listener);
    slope->setVexValue(VexValue(short(7)), internalRequester, true);
    EXPECT_EQ(listener.calls.size(), 1u);
}

TEST_F(DeviceTest, SensorChangesDoNotReachTheListeners)
{
    auto device = makeFixtureDevice();
    RecordingListener listener;
    device->addListener(&listener);
    // Meters holds a sensor SV. It is written with the same arguments as the slope SV in the test
    // above, so the silence comes from the kind of SV and not from how it was set.
    VexObject* meters = device->getNode().getObject(LocalObjectAddress(0, FixtureClasses::MetersId), internalRequester);
    meters->getSV(1, internalRequester)->setVexValue(VexValue(short(-20)), internalRequester, true);
    EXPECT_TRUE(listener.calls.empty());
}

TEST_F(DeviceTest, AnnouncingTellsEveryNonSensorSV)
{
    auto device = makeFixtureDevice();
    RecordingListener listener;
    device->addListener(&listener);
    // No value was written beforehand, yet each announcement arrives with the changed flag set.
    device->getNode().announceSVs();
    std::vector<VexString> paths;
    for (const auto& call : listener.calls) {
        EXPECT_TRUE(call.changed);
        paths.push_back(VexObject::getSvPath(call.object, call.sv->getId()));
    }
    // The order matters: a parent's SVs come before those of its children, and the sensor in
    // Meters is absent. The extra parentheses are needed because the preprocessor would split the
    // braced list into macro arguments at its commas.
    EXPECT_EQ(paths,
        (std::vector<VexString> { "\\\\Node\\Output Gain\\SV\\Channel_1_Gain", "\\\\Node\\Peq\\SV\\Bypass",
            "\\\\Node\\Peq\\Band 1\\SV\\Frequency", "\\\\Node\\Peq\\Band 1\\Shelf\\SV\\Slope" }));
}

// Records the count the node gives with each callback-enable report.
class CallbackReportDevice : public Device
{
public:
    CallbackReportDevice()
        : Device(3, 0, 0, "Counting")
    { }
    void onCallbackEnabledChange(VD*, VexObject*, ObjectCallback*, bool enabled, std::uint32_t count) override
    {
        reports.emplace_back(enabled, count);
    }
    std::vector<std::pair<bool, std::uint32_t>> reports;
};

// Asks for a single SV id, whereas a plain ObjectCallback is unfiltered. The node counts the two
// kinds separately, and also separately per SV id.
class FilteredCallback : public ObjectCallback
{
public:
    explicit FilteredCallback(std::uint16_t svId)
        : m_svId(svId)
    { }
    bool isSvFiltered() const override { return true; }
    std::uint16_t getSvId() const override { return m_svId; }

private:
    std::uint16_t m_svId;
};

TEST_F(DeviceTest, NodeCountsTheEnabledCallbacksListeningAlike)
{
    CallbackReportDevice device;
    // The VD goes into the node before callbacks are added, so that the object has a path up to
    // the device that receives the reports.
    device.getNode().addVD(createVD(0, 0, "Node"));
    VD* vd = device.getNode().getNodeVD();
    auto* object = new VexObject(1, 0, "Amp");
    vd->addChild(object);
    ObjectCallback first;
    ObjectCallback second;
    FilteredCallback onSv1(1);
    FilteredCallback onSv2(2);
    object->addCallback(&first);
    object->addCallback(&onSv1);
    object->addCallback(&second);
    object->addCallback(&onSv2);
    second.setEnabled(false);
    // Traced in order: first is the only unfiltered callback (1), onSv1 starts its own count (1),
    // second joins first (2), onSv2 starts another (1), and disabling second leaves first alone
    // (1).
    const std::vector<std::pair<bool, std::uint32_t>> expected { { true, 1 }, { true, 1 }, { true, 2 }, { true, 1 },
        { false, 1 } };
    EXPECT_EQ(device.reports, expected);
    // The callbacks are locals declared after the device and so die before it. Removing them keeps
    // the object from holding dangling pointers, and doing so after the comparison keeps any
    // further reports out of it.
    for (ObjectCallback* callback : std::initializer_list<ObjectCallback*> { &first, &second, &onSv1, &onSv2 })
        object->removeCallback(callback);
}

TEST_F(DeviceTest, GenericClassesBuildClassZero)
{
    Device device(1, 0, 0, "Speaker");
    device.setGenericClasses(true);
    // The flag is consulted when an object is created: 42 is requested but class 0 is built while
    // it is on, and 42 is honoured once it is off. The caller owns what the create methods return.
    std::unique_ptr<VexObject> object(device.createPO(42));
    std::unique_ptr<VD> vd(device.createVD(42));
    EXPECT_EQ(object->getClassId(), 0);
    EXPECT_EQ(vd->getClassId(), 0);
    device.setGenericClasses(false);
    std::unique_ptr<VexObject> specific(device.createPO(42));
    EXPECT_EQ(specific->getClassId(), 42);
}

TEST_F(DeviceTest, MissingPartsFailWithTheirTexts)
{
    Device device(1, 0, 0, "Speaker");
    // Each part is left unset in turn, and its getter must throw with a specific text instead of
    // returning null.
    device.setDAFactory(nullptr);
    EXPECT_EQ(messageOf([&] { device.getDAFactory(); }), "Device has no device abstraction factory");
    Node orphan(1, 0);
    EXPECT_EQ(messageOf([&] { orphan.getDevice(); }), "Node parent device not set.");
    VD detached(3, 0, "Loose", nullptr);
    EXPECT_EQ(messageOf([&] { detached.getNode(); }), "VD parent node not set.");
}

TEST_F(DeviceTest, ScenesRecallWhatResolvesAndStoreUntilTheFirstGap)
{
    auto device = makeFixtureDevice();
    Node& node = device->getNode();
    const LocalSVAddress gain(0, FixtureClasses::GainId, 1);
    // The gain object exists but has no SV 9, so this entry is the gap that a recall skips and a
    // store stops at.
    const LocalSVAddress missing(0, FixtureClasses::GainId, 9);
    const LocalSVAddress slope(0, FixtureClasses::ShelfId, 1);
    // Disabled on purpose: the recall must still bring this SV to -6, and the enable checks of the
    // VD and of the object must be on once it returns.
    node.getSV(gain, internalRequester)->setEnabled(false, internalRequester);

    Scene scene("Warm", 1);
    scene[gain] = VexValue(short(-6));
    scene[missing] = VexValue(short(1));
    scene[slope] = VexValue(short(12));
    node.recallScene(scene, internalRequester);

    EXPECT_EQ(node.getSV(gain, internalRequester)->getVexValue(internalRequester, false).toDouble(), -6.0);
    EXPECT_EQ(node.getSV(slope, internalRequester)->getVexValue(internalRequester, false).toDouble(), 12.0);
    EXPECT_TRUE(node.getNodeVD()->isEnableCheckOn());
    EXPECT_TRUE(node.getObject(slope.objectAddress, internalRequester)->isEnableCheckOn());

    node.getSV(gain, internalRequester)->setEnabled(true, internalRequester);
    node.getSV(gain, internalRequester)->setVexValue(VexValue(short(-3)), internalRequester, false);
    node.getSV(slope, internalRequester)->setVexValue(VexValue(short(4)), internalRequester, false);
    // Storing copies live values into the scene entry by entry. Gain is updated from -6 to -3,
    // then the missing SV throws, so slope keeps its old 12 although the live value is 4. A failed
    // store therefore leaves the scene partly updated, with its three entries in place.
    EXPECT_THROW(node.storeScene(scene), BadSVException);
    EXPECT_EQ(scene[gain].toDouble(), -3.0);
    EXPECT_EQ(scene[slope].toDouble(), 12.0);
    EXPECT_EQ(scene.size(), 3u);
}

} // namespace

// Whatever may change what a name resolves to or who may reach it changes the
// device's revision; values do not.
TEST_F(DeviceTest, NameAndRightChangesMoveTheRevisionAndValuesDoNot)
{
    // Declared ahead of the loop's devices because setUsers hands them a pointer to it, so the
    // table has to outlive them.
    UserTable users;
    users.addUser(User("op", "pw"));
    // Dereferences the lookup without a check, so the id must exist in the fixture tree.
    const auto object = [](Device& device, std::uint32_t id) -> VexObject& {
        return *device.getNode().getNodeVD()->getChild(id, internalRequester);
    };
    // Each row is one change and whether it must move the revision. Merely calling getObjectRights
    // counts as a change, while writing SV or attribute values does not.
    const struct
    {
        const char* change;
        std::function<void(Device&)> make;
        bool moves;
    } rows[] = {
        { "object added",
            [](Device& d) { FixtureClasses::child(*d.getNode().getNodeVD(), 12, FixtureClasses::GainClass, "Extra"); },
            true },
        { "object removed", [](Device& d) { d.getNode().getNodeVD()->removeChild(FixtureClasses::GainId); }, true },
        { "object renamed", [&](Device& d) { object(d, FixtureClasses::GainId).setName("Main Gain"); }, true },
        { "object given another id", [&](Device& d) { object(d, FixtureClasses::GainId).setId(9); }, true },
        { "children deleted", [&](Device& d) { object(d, FixtureClasses::PeqId).deleteChildren(); }, true },
        { "SV added",
            [&](Device& d) {
                TestClassStructure structure(FixtureClasses::GainClass);
                object(d, FixtureClasses::GainId).addSv(structure.makeSv(7, "Trim", VexObjectSettings()));
            },
            true },
        { "SV alias added",
            [&](Device& d) {
                VexObject& gain = object(d, FixtureClasses::GainId);
                gain.addSvAlias(gain.getSV(1, internalRequester), "Gain");
            },
            true },
        { "attribute added",
            [&](Device& d) {
                object(d, FixtureClasses::GainId).addAttribute(new Attribute<VexString>(40, "Note", "", "", "x"));
            },
            true },
        { "DA added",
            [&](Device& d) {
                TestClassStructure structure(FixtureClasses::GainClass);
                // parameterDA returns a callable, which is invoked at once with the object, the
                // class structure and the settings.
                FixtureClasses::parameterDA(2, "GainDA")(
                    object(d, FixtureClasses::GainId), structure, VexObjectSettings());
            },
            true },
        { "object rebuilt", [&](Device& d) { object(d, FixtureClasses::PeqId).rebuild(); }, true },
        { "rights handed out", [&](Device& d) { object(d, FixtureClasses::GainId).getObjectRights(); }, true },
        { "user rights applied",
            [&](Device& d) {
                d.setUsers(&users);
                // Sampled after setUsers, which moves the revision by itself. Without this inner
                // check the row would pass even if applyUserRights changed nothing.
                const std::uint64_t before = d.getRevision();
                object(d, FixtureClasses::GainId).applyUserRights({ { "op", UserRightsSettings { RightReach, {} } } });
                EXPECT_GT(d.getRevision(), before);
            },
            true },
        { "VD added", [](Device& d) { d.getNode().addVD(new VD(1, FixtureClasses::NodeClass, "Second", nullptr)); },
            true },
        { "VD removed", [](Device& d) { d.getNode().removeVD(0); }, true },
        { "device renamed", [](Device& d) { d.setName("Other"); }, true },
        { "user table set", [&](Device& d) { d.setUsers(&users); }, true },
        { "DAs handed over", [](Device& d) { d.setOwnedDeviceAbstractions(d.getOwnedDeviceAbstractions(), nullptr); },
            true },
        { "SV value set",
            [](Device& d) {
                d.getInterface().setSVText(LocalSVAddress(0, FixtureClasses::GainId, 1), "2", internalRequester);
            },
            false },
        { "attribute value set",
            [](Device& d) {
                d.getInterface().setAttributeText(
                    LocalAttributeAddress(0, FixtureClasses::GainId, 2), "1", internalRequester);
            },
            false },
    };
    for (const auto& row : rows) {
        // A new device for each row, since some changes remove or renumber the gain object that
        // later rows look up.
        auto device = makeFixtureDevice();
        const std::uint64_t before = device->getRevision();
        row.make(*device);
        // Only a difference is tested, not its size, so a change may move the revision by more
        // than one step.
        EXPECT_EQ(device->getRevision() != before, row.moves) << row.change;
    }

    // An object in no device's tree has no one to tell.
    VexObject lone(5, FixtureClasses::GainClass, "Lone");
    // Here a missing device is a null result, unlike Node::getDevice, which throws. Adding the
    // attribute below has no expectation of its own: it passes by completing without a device to
    // notify.
    EXPECT_EQ(lone.findDevice(), nullptr);
    lone.addAttribute(new Attribute<VexString>(40, "Note", "", "", "x"));
}
