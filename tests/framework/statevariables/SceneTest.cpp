#include "statevariables/Scene.h"
#include "FakeSVDefinition.h"
#include "TestRoot.h"
#include "statevariables/RecallTable.h"
#include "statevariables/SV.h"
#include "values/VexMemoryStream.h"

#include <gtest/gtest.h>

using namespace TQ2;
using FrameworkTest::TestRoot;

namespace {

struct FlagCase
{
    std::uint32_t flags;
    bool captured;
};

} // namespace

TEST(Scene, CapturesOnlyPresetStateVariablesThatAreNotSensors)
{
    const FlagCase cases[] = {
        { SVFlagInPreset, true },
        { SVFlagInPreset | SVFlagReadonly, true },
        { 0, false },
        { SVFlagInPreset | SVFlagSensor, false },
        { SVFlagSensor, false },
    };
    for (const FlagCase& c : cases) {
        FakeDefinition<float> definition;
        definition.flags = c.flags;
        TestRoot root(7);
        definition.owner = &root;
        auto* sv = new SV<float>(definition, 3);
        root.addSv(sv);
        Scene scene("A", 1);
        scene.capture(*sv);
        EXPECT_EQ(scene.size(), c.captured ? 1u : 0u) << "flags " << c.flags;
    }
}

TEST(Scene, RecordRoundTripsAndReplacesWhatWasRead)
{
    Scene scene("Verse", 12);
    scene[LocalSVAddress(LocalObjectAddress(1, 40), 3)] = VexValue(-3.5f);
    scene[LocalSVAddress(LocalObjectAddress(0, 2), 9)] = VexValue(VexString("Chorus"));
    VexMemoryStream stream;
    scene.writeToStream(stream);

    Scene read("Other", 2);
    read[LocalSVAddress(LocalObjectAddress(5, 5), 5)] = VexValue(1);
    read.readFromStream(stream);
    EXPECT_EQ(read.getName(), VexString("Verse"));
    EXPECT_EQ(read.getNumber(), 12);
    using Entries = std::map<LocalSVAddress, VexValue>;
    EXPECT_TRUE(static_cast<const Entries&>(read) == static_cast<const Entries&>(scene));
}

TEST(Scene, CutRecordKeepsWhatWasReadAndFails)
{
    Scene scene("Verse", 12);
    scene[LocalSVAddress(LocalObjectAddress(1, 40), 3)] = VexValue(1.0);
    scene[LocalSVAddress(LocalObjectAddress(1, 40), 4)] = VexValue(2.0);
    VexMemoryStream stream;
    scene.writeToStream(stream);
    VexMemoryStream cut;
    for (unsigned i = 0; i + 2 < stream.size(); ++i)
        cut.writeUByte(stream.data()[i]);

    Scene read("Other", 2);
    EXPECT_ANY_THROW(read.readFromStream(cut));
    EXPECT_EQ(read.getName(), VexString("Verse"));
    EXPECT_EQ(read.size(), 1u);
}

TEST(RecallTable, KeepsSetOrderReplacesByNumberAndListsEveryNodeOnce)
{
    RecallTable table;
    table.setMasterRecall(1, { 30, 10, 20 });
    table.setMasterRecall(2, { 5 });
    table.setSceneRecall(1, { 20, 40 });
    table.setMasterRecall(1, { 30, 10 });

    std::vector<std::uint16_t> nodes { 99 };
    table.getMasterRecallNodes(1, nodes);
    EXPECT_EQ(nodes, (std::vector<std::uint16_t> { 30, 10 }));
    table.getSceneRecallNodes(3, nodes);
    EXPECT_TRUE(nodes.empty());
    table.getRecallNodes(nodes);
    EXPECT_EQ(nodes, (std::vector<std::uint16_t> { 5, 10, 20, 30, 40 }));
    table.clear();
    table.getRecallNodes(nodes);
    EXPECT_TRUE(nodes.empty());
}
