/*
 * Checks scenes, which map state variable addresses to values: how entries are captured, written
 * and read as a record, recalled into a node and stored back from it. Flag masks decide what a
 * capture takes, and the key order of the map decides the order of the record, the recall and the
 * store. Recall skips an entry it cannot apply and goes on, whereas a store stops at the first gap
 * with an exception. The last tests cover the table of nodes that take part in master and scene
 * recalls.
 */
#include "statevariables/Scene.h"
#include "ExpectFailure.h"
#include "FakeSVDefinition.h"
#include "FixtureDevice.h"
#include "HexBytes.h"
#include "TestRoot.h"
#include "objects/ClassRegistries.h"
#include "objects/ObjectCallback.h"
#include "statevariables/DefaultValuesScene.h"
#include "statevariables/RecallTable.h"
#include "statevariables/SV.h"
#include "values/Exceptions.h"
#include "values/ObjectOutput.h"
#include "values/VexMemoryStream.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

using namespace TQ2;
using FrameworkTest::expectFailure;
using FrameworkTest::FixtureClasses;
using FrameworkTest::hexBytes;
using FrameworkTest::TestRoot;

namespace {

using Entries = std::map<LocalSVAddress, VexValue>;

// Gives the map inside a scene, so that a comparison covers the entries only and not the name,
// number or masks.
const Entries& entriesOf(const Scene& scene)
{
    return scene;
}

// One float SV filed in a root of its own, from a definition the case sets.
struct LoneSv
{
    // The definition is filled in before the SV is built from it. root is declared after
    // definition and so is destroyed first, while the definition still exists. The value is set
    // quietly and differs from the default of 1.5 unless a case passes 1.5.
    explicit LoneSv(std::uint32_t flags, float value = 0.0f)
    {
        definition.flags = flags;
        definition.min = -10.0f;
        definition.max = 10.0f;
        definition.defaultValue = 1.5f;
        definition.owner = &root;
        sv = new SV<float>(definition, 3);
        root.addSv(sv);
        sv->setValue(value, internalRequester, false);
    }

    FakeDefinition<float> definition;
    TestRoot root { 7 };
    SV<float>* sv;
};

TEST(Scene, CapturesOnlyPresetStateVariablesThatAreNotSensors)
{
    struct Case
    {
        std::uint32_t flags;
        bool captured;
    };
    const Case cases[] = {
        { SVFlagInPreset, true },
        { SVFlagInPreset | SVFlagReadonly, true },
        { 0, false },
        { SVFlagInPreset | SVFlagSensor, false },
        { SVFlagSensor, false },
    };
    for (const Case& c : cases) {
        LoneSv lone(c.flags, 2.5f);
        Scene scene("A", 1);
        scene.capture(*lone.sv);
        // Selects by the same flags as a plain scene; only the value it takes differs.
        DefaultValuesScene defaults("D", 2);
        defaults.capture(*lone.sv);
        EXPECT_EQ(scene.size(), c.captured ? 1u : 0u) << "flags " << c.flags;
        EXPECT_EQ(defaults.size(), c.captured ? 1u : 0u) << "flags " << c.flags;
    }
}

TEST(Scene, OtherMasksSelectOtherStateVariables)
{
    LoneSv sensor(SVFlagSensor);
    LoneSv plain(0);
    Scene scene("Meters", 1);
    // The first mask lists the bits an SV must have, the second those it must not have. This pair
    // reverses the usual choice and takes sensors.
    scene.setFlagMasks(SVFlagSensor, 0);
    scene.capture(*sensor.sv);
    scene.capture(*plain.sv);
    EXPECT_EQ(scene.size(), 1u);
    EXPECT_EQ(scene.getRequiredFlags(), SVFlagSensor);
    EXPECT_EQ(scene.getExcludedFlags(), 0u);
}

TEST(Scene, RecaptureKeepsOneEntryWithTheLaterValue)
{
    LoneSv lone(SVFlagInPreset, 2.5f);
    Scene scene("A", 1);
    scene.capture(*lone.sv);
    lone.sv->setValue(-4.0f, internalRequester, false);
    // The address is the key, so the second capture overwrites 2.5 with -4.
    scene.capture(*lone.sv);
    ASSERT_EQ(scene.size(), 1u);
    EXPECT_EQ(scene.begin()->first, lone.sv->getAddress());
    EXPECT_EQ(scene.begin()->second, VexValue(-4.0f));
}

TEST(DefaultValuesScene, TakesTheOverrideDefaultElseTheDefinitionDefault)
{
    LoneSv plain(SVFlagInPreset, 2.5f);
    LoneSv overridden(SVFlagInPreset, 2.5f);
    overridden.sv->setDefault(-7.25f);

    DefaultValuesScene scene("Defaults", 1);
    // Takes the default 1.5, not the present value 2.5. Both SVs are built with the same root and
    // SV numbers, so this entry is checked before the second capture can replace it.
    scene.capture(*plain.sv);
    EXPECT_EQ(scene.at(plain.sv->getAddress()), VexValue(1.5f));
    scene.capture(*overridden.sv);
    EXPECT_EQ(scene.at(overridden.sv->getAddress()), VexValue(-7.25f));
}

TEST(Scene, RecordHasNameNumberCountAndEntriesInKeyOrder)
{
    VexMemoryStream empty;
    Scene("Verse", 12).writeToStream(empty);
    // The name's length in four bytes and its text, the scene number 12 in two bytes and the entry
    // count in four. Unlike the texts of an SV, the name has no presence byte.
    EXPECT_EQ(hexBytes(empty), "00 00 00 05 56 65 72 73 65 00 0C 00 00 00 00");

    Scene scene("", 0x0102);
    scene[LocalSVAddress(LocalObjectAddress(1, 40), 3)] = VexValue(short(-6));
    scene[LocalSVAddress(LocalObjectAddress(0, 2), 9)] = VexValue(static_cast<unsigned char>(5));
    VexMemoryStream stream;
    scene.writeToStream(stream);
    // An entry is the SV number in two bytes, the virtual device in one, the object in four, then
    // a type code and the value. The entry for device 0 was added last but comes first, because
    // the record follows key order. In the second entry 28 is object 40 and FF FA is -6.
    EXPECT_EQ(hexBytes(stream),
        "00 00 00 00 01 02 00 00 00 02 "
        "00 09 00 00 00 00 02 01 05 "
        "00 03 01 00 00 00 28 02 FF FA");
}

TEST(Scene, ReadingReplacesNameNumberAndEntriesButKeepsTheMasks)
{
    Scene scene("Verse", 12);
    scene[LocalSVAddress(LocalObjectAddress(1, 40), 3)] = VexValue(-3.5f);
    scene[LocalSVAddress(LocalObjectAddress(0, 2), 9)] = VexValue(VexString("Chorus"));
    VexMemoryStream stream;
    scene.writeToStream(stream);

    DefaultValuesScene read("Other", 2);
    // Masks are not part of the record, so reading must leave these alone, while the entry added
    // next must disappear.
    read.setFlagMasks(0x4, 0x8);
    read[LocalSVAddress(LocalObjectAddress(5, 5), 5)] = VexValue(1);
    read.readFromStream(stream);
    EXPECT_EQ(read.getName(), VexString("Verse"));
    EXPECT_EQ(read.getNumber(), 12);
    EXPECT_TRUE(entriesOf(read) == entriesOf(scene));
    EXPECT_EQ(read.getRequiredFlags(), 0x4u);
    EXPECT_EQ(read.getExcludedFlags(), 0x8u);

    Scene copy(read);
    EXPECT_TRUE(entriesOf(copy) == entriesOf(scene));
    EXPECT_EQ(copy.getRequiredFlags(), 0x4u);
}

TEST(Scene, CutRecordKeepsWhatWasReadAndFails)
{
    Scene scene("Verse", 12);
    scene[LocalSVAddress(LocalObjectAddress(1, 40), 3)] = VexValue(1.0);
    scene[LocalSVAddress(LocalObjectAddress(1, 40), 4)] = VexValue(2.0);
    VexMemoryStream stream;
    scene.writeToStream(stream);
    VexMemoryStream cut;
    // Leaves out the last two bytes, which cuts the second double short. The name and the first
    // entry are complete by then and stay in the scene.
    for (unsigned i = 0; i + 2 < stream.size(); ++i)
        cut.writeUByte(stream.data()[i]);

    Scene read("Other", 2);
    expectFailure<VexStreamReadException>([&] { read.readFromStream(cut); }, "Stream read error");
    EXPECT_EQ(read.getName(), VexString("Verse"));
    EXPECT_EQ(read.size(), 1u);
}

TEST(Scene, UnknownValueTypeCodeFailsTheRead)
{
    Scene scene("Verse", 12);
    scene[LocalSVAddress(LocalObjectAddress(1, 40), 3)] = VexValue(short(1));
    VexMemoryStream stream;
    scene.writeToStream(stream);
    VexMemoryStream bad;
    // The record ends with a type code and a two-byte short, so the third byte from the end is the
    // code. An entry whose value cannot be read is not added.
    for (unsigned i = 0; i < stream.size(); ++i)
        bad.writeUByte(i == stream.size() - 3 ? 0x40 : stream.data()[i]);

    Scene read("Other", 2);
    expectFailure<VexStreamReadException>([&] { read.readFromStream(bad); }, "Stream read error");
    EXPECT_TRUE(read.empty());
}

// The fixture loudspeaker with a second virtual device, 3, holding another
// "Output Gain" and "Shelf", so a scene can name a missing VD, 1, before
// present ones.
class SceneRecall : public ::testing::Test
{
protected:
    static constexpr std::uint8_t secondVD = 3;

    SceneRecall()
    {
        VD* vd = createVD(secondVD, FixtureClasses::NodeClass, "Second");
        node.addVD(vd);
        vd->initialise(VexObjectSettings());
        FixtureClasses::child(*vd, FixtureClasses::GainId, FixtureClasses::GainClass, "Output Gain");
        FixtureClasses::child(*vd, FixtureClasses::ShelfId, FixtureClasses::ShelfClass, "Shelf");
    }

    double valueAt(const LocalSVAddress& address)
    {
        return node.getSV(address, internalRequester)->getVexValue(internalRequester, false).toDouble();
    }
    // An ordinary quiet set, so it is dropped when the SV is disabled and the enable check is on.
    void set(const LocalSVAddress& address, short value)
    {
        node.getSV(address, internalRequester)->setVexValue(VexValue(value), internalRequester, false);
    }

    // The order of these members matters: classes is built before the device and outlives it, and
    // node refers into the device, so it must follow it.
    FixtureClasses classes;
    std::unique_ptr<Device> device = FrameworkTest::makeFixtureDevice();
    Node& node = device->getNode();
    const LocalSVAddress missingVD { LocalObjectAddress(1, FixtureClasses::GainId), 1 };
    const LocalSVAddress secondGain { LocalObjectAddress(secondVD, FixtureClasses::GainId), 1 };
    const LocalSVAddress secondShelf { LocalObjectAddress(secondVD, FixtureClasses::ShelfId), 1 };
    const LocalSVAddress shelf { LocalObjectAddress(0, FixtureClasses::ShelfId), 1 };
    const LocalSVAddress gain { LocalObjectAddress(0, FixtureClasses::GainId), 1 };
};

TEST_F(SceneRecall, SkipsAMissingFirstVDSetsDisabledAndTextEntriesAndLeavesTheCheckOn)
{
    // The recall turns the check off even when it was on, and on afterwards.
    for (bool checkBefore : { false, true }) {
        SCOPED_TRACE(checkBefore);
        set(secondGain, 0);
        set(secondShelf, 0);
        node.getSV(secondShelf, internalRequester)->setEnabled(false, internalRequester);
        node.setEnableCheck(checkBefore);

        Scene scene("Warm", 1);
        scene[missingVD] = VexValue(short(9));
        // A text given to a numeric SV is converted, so this sets -12.
        scene[secondGain] = VexValue(VexString("-12"));
        scene[secondShelf] = VexValue(short(40));
        // Makes sure that the missing device is met first, so the entries after it prove that the
        // recall went on.
        ASSERT_EQ(scene.begin()->first, missingVD);
        node.recallScene(scene, internalRequester);

        EXPECT_EQ(valueAt(secondGain), -12.0);
        EXPECT_EQ(valueAt(secondShelf), 40.0);
        // The check is on after the recall even in the pass where it was off before, on both
        // devices and on the objects below them.
        for (std::uint8_t vdId : { std::uint8_t(0), secondVD })
            EXPECT_TRUE(node.getVD(vdId, internalRequester)->isEnableCheckOn()) << int(vdId);
        EXPECT_TRUE(node.getObject(shelf.objectAddress, internalRequester)->isEnableCheckOn());
        EXPECT_TRUE(node.getObject(secondShelf.objectAddress, internalRequester)->isEnableCheckOn());
    }
}

namespace {

// Fails every change it hears with a standard exception of its own.
class FailingListener : public ObjectCallback
{
public:
    void onSVChange(VexObject*, SVBase*, bool, const GlobalAddress&) override
    {
        throw std::runtime_error("listener failed");
    }
};

class CollectedOutput : public ObjectOutputHandler
{
public:
    // Registers itself as the output handler for the length of a test. The destructor clears the
    // registration on early returns too, so no pointer to a dead object remains.
    CollectedOutput() { setObjectOutputHandler(this); }
    ~CollectedOutput() { setObjectOutputHandler(nullptr); }
    void output(int category, unsigned int id, const std::string& text) override
    {
        lines.push_back(std::to_string(category) + " " + std::to_string(id) + " " + text);
    }

    std::vector<std::string> lines;
};

} // namespace

TEST_F(SceneRecall, AListenerFailingWithAStandardExceptionSkipsOnlyItsEntry)
{
    FailingListener listener;
    node.getObject(gain.objectAddress, internalRequester)->addCallback(&listener);
    node.getSV(secondShelf, internalRequester)->setEnabled(false, internalRequester);
    CollectedOutput log;

    Scene scene("Warm", 1);
    // This entry comes first and its listener throws, so the two others show that the recall
    // continues. The disabled shelf still takes 7, which means the enable check stayed off after
    // the exception.
    scene[gain] = VexValue(short(5));
    scene[secondGain] = VexValue(short(-6));
    scene[secondShelf] = VexValue(short(7));
    ASSERT_EQ(scene.begin()->first, gain);
    node.recallScene(scene, internalRequester);

    // The failing entry's value was stored before its listener heard it.
    EXPECT_EQ(valueAt(gain), 5.0);
    EXPECT_EQ(valueAt(secondGain), -6.0);
    EXPECT_EQ(valueAt(secondShelf), 7.0);
    for (std::uint8_t vdId : { std::uint8_t(0), secondVD })
        EXPECT_TRUE(node.getVD(vdId, internalRequester)->isEnableCheckOn()) << int(vdId);
    // Exactly one line is expected, for the failing entry, with the scene, device and object
    // named.
    EXPECT_EQ(log.lines,
        std::vector<std::string> {
            "1 1 Recall of scene Warm, VD 0 object " + std::to_string(FixtureClasses::GainId) + ": listener failed" });
}

TEST_F(SceneRecall, WithTheCheckOnADisabledStateVariableIgnoresOrdinarySets)
{
    // What the recall switches off: outside a recall the same set is dropped.
    node.getSV(secondShelf, internalRequester)->setEnabled(false, internalRequester);
    node.setEnableCheck(true);
    set(secondShelf, 5);
    EXPECT_EQ(valueAt(secondShelf), 0.0);
}

TEST_F(SceneRecall, StoreRefreshesOnlyTheEntriesItHas)
{
    Scene scene("Warm", 1);
    scene[gain] = VexValue(short(1));
    scene[secondGain] = VexValue(short(2));
    set(gain, 30);
    set(secondGain, -30);
    set(shelf, 7);
    // Replaces the values of entries already in the scene with those the node holds now. The shelf
    // was changed too but has no entry, and none is added.
    node.storeScene(scene);
    ASSERT_EQ(scene.size(), 2u);
    EXPECT_EQ(scene.at(gain), VexValue(short(30)));
    EXPECT_EQ(scene.at(secondGain), VexValue(short(-30)));
}

TEST_F(SceneRecall, FailedStoreKeepsTheEntriesRefreshedBeforeTheGap)
{
    const LocalSVAddress missingSv { LocalObjectAddress(0, FixtureClasses::ShelfId), 9 };
    Scene scene("Warm", 1);
    scene[gain] = VexValue(short(1));
    scene[missingSv] = VexValue(short(2));
    scene[secondGain] = VexValue(short(3));
    set(gain, 30);
    set(secondGain, -30);
    // Entries are refreshed in key order until the missing SV throws. The gain before it already
    // holds 30, while the second gain after it keeps its old 3, so a failed store leaves a mixed
    // scene.
    EXPECT_THROW(node.storeScene(scene), BadSVException);
    ASSERT_EQ(scene.size(), 3u);
    EXPECT_EQ(scene.at(gain), VexValue(short(30)));
    EXPECT_EQ(scene.at(missingSv), VexValue(short(2)));
    EXPECT_EQ(scene.at(secondGain), VexValue(short(3)));

    scene.erase(missingSv);
    // A missing device stops a store with an exception of its own, although a recall passes over
    // it.
    scene[missingVD] = VexValue(short(4));
    EXPECT_THROW(node.storeScene(scene), BadVDException);
}

TEST(RecallTable, SecondSetReplacesAndNodesKeepTheirSetOrder)
{
    RecallTable table;
    table.setMasterRecall(1, { 30, 10, 20 });
    table.setSceneRecall(1, { 20, 40 });
    // Replaces the whole list for number 1, so node 20 is gone, and 30 stays ahead of 10 because
    // lists are not sorted. The scene list under the same number is separate and keeps its nodes.
    table.setMasterRecall(1, { 30, 10 });

    std::vector<std::uint16_t> nodes { 99 };
    table.getMasterRecallNodes(1, nodes);
    EXPECT_EQ(nodes, (std::vector<std::uint16_t> { 30, 10 }));
    table.getSceneRecallNodes(1, nodes);
    EXPECT_EQ(nodes, (std::vector<std::uint16_t> { 20, 40 }));
    // A number without a list empties the vector instead of leaving the earlier result in it.
    table.getSceneRecallNodes(3, nodes);
    EXPECT_TRUE(nodes.empty());
}

TEST(RecallTable, RecallNodesAreEveryNodeOnceAscending)
{
    RecallTable table;
    table.setMasterRecall(1, { 5, 3 });
    // Node 3 is in both lists but is returned once: 5, 3 and 3, 7 together give 3, 5, 7. The 99
    // already in the vector is discarded.
    table.setSceneRecall(2, { 3, 7 });
    std::vector<std::uint16_t> nodes { 99 };
    table.getRecallNodes(nodes);
    EXPECT_EQ(nodes, (std::vector<std::uint16_t> { 3, 5, 7 }));
    table.clear();
    table.getRecallNodes(nodes);
    EXPECT_TRUE(nodes.empty());
}

} // namespace
