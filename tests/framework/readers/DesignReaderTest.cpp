/*
 * Feeds XML text to the design parser and checks the records, recall tables and scenes that come
 * out, and also writes a record and reads it back. Designs only produce data, so those tests need
 * no device; scenes are read onto a live one, because their names and ids are looked up on its
 * objects. Errors raised by the XML layer are mostly expected by type alone, while version and
 * lookup errors are compared word for word.
 */
#include "ConfigDump.h"
#include "ExpectFailure.h"
#include "FixtureDevice.h"

#include "readers/CDesignParser.h"
#include "readers/CPOParser.h"
#include "statevariables/RecallTable.h"
#include "statevariables/Scene.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>

using FrameworkTest::expectFailure;
using FrameworkTest::messageOf;
using ReaderTest::ConfigDump;
using TQ2::DeviceDesign;
using TQ2::VexString;

namespace {

class DesignReaderTest : public ::testing::Test
{
protected:
    // Passes the same design and recall table on every call, so a test that reads twice sees what
    // the second text adds to or replaces from the first.
    void read(const std::string& text) { designParser.parseText(text, design, recalls); }

    TQ2::CPOParser parser;
    // Takes the parser declared above it, which must therefore be constructed first; keep the two
    // in this order.
    TQ2::CDesignParser designParser { parser };
    DeviceDesign design;
    TQ2::RecallTable recalls;
};

const char* const oneDevice = "<Design Version='1'><Device Name='D'/></Design>";

// A wrong version must leave the design empty even though the text holds a valid device. Text read
// from memory has no file name, so the message has nothing between "in " and the colon.
TEST_F(DesignReaderTest, VersionIsCheckedBeforeAnythingIsRead)
{
    expectFailure([&] { read("<Design Version='2'><Device Name='D'/></Design>"); },
        "XML parser error in : Design xml version mismatch, provided: 2 expected: 1\n");
    EXPECT_TRUE(design.empty());

    const std::string file = ::testing::TempDir() + "design_version_3.xml";
    // The stream is a temporary and closes at the end of this statement, so the file is complete
    // before parseFile opens it.
    std::ofstream(file) << "<Design Version='3' Name='x'>\r\n<Device Name='D'/>\r\n</Design>\r\n";
    expectFailure([&] { designParser.parseFile(file, design); },
        "XML parser error in " + file + ": Design xml version mismatch, provided: 3 expected: 1\n");
    std::remove(file.c_str());

    // "1.0" passes as version 1, so the version is compared as a number and not as text.
    read("<Design Version='1.0' Name='ignored'><Device Name='D'/></Design>");
    EXPECT_EQ(design.size(), 1u);
    // In turn: no version, a version that is no number, no child element, a wrong root, unclosed
    // tags, a device without a name, and a node address beyond the 16-bit limit of 65535.
    for (const char* text : { "<Design><Device Name='D'/></Design>", "<Design Version='x'><Device Name='D'/></Design>",
             "<Design Version='1'>text only<!-- and a comment --></Design>", "<Other Version='1'/>",
             "<Design Version='1'><Device Name='D'>", "<Design Version='1'><Device/></Design>",
             "<Design Version='1'><Device Name='D' NodeAddress='70000'/></Design>" })
        EXPECT_THROW(read(text), ticpp::Exception) << text;
}

// The second read appends to the first, giving 2 + 2 devices. Unknown elements are skipped, a
// repeated name makes a second device, and an absent node address becomes 0. VD 0 and object 5
// occur in both C and D without a clash, as ids count within one device.
TEST_F(DesignReaderTest, DevicesAccumulateInDocumentOrder)
{
    read("<Design Version='1'><Device Name='A' NodeAddress='1234'/><Unknown/><Device Name='A'/></Design>");
    read("<Design Version='1'><Device Name='C'>"
         "<VirtualDeviceInstance ID='0' ClassID='1' Name='V'><ProcessingObjectInstance ClassID='1' ID='5' Name='P'/>"
         "</VirtualDeviceInstance></Device>"
         "<Device Name='D'><VirtualDeviceInstance ID='0' ClassID='1' Name='V'>"
         "<ProcessingObjectInstance ClassID='1' ID='5' Name='P'/></VirtualDeviceInstance></Device></Design>");
    ASSERT_EQ(design.size(), 4u);
    std::vector<std::string> names;
    for (const TQ2::DeviceConfig& config : design)
        names.push_back(config.getName() + ":" + std::to_string(config.getNodeAddress()));
    EXPECT_EQ(names, (std::vector<std::string> { "A:1234", "A:0", "C:0", "D:0" }));
    EXPECT_TRUE(design.front().getCreateMissing());
}

// The second VD names no class and throws. By then the device is already in the design with its
// first VD, so after an exception the caller holds a partly read design.
TEST_F(DesignReaderTest, FailingDeviceStaysWithWhatItRead)
{
    EXPECT_THROW(read("<Design Version='1'><Device Name='A'><VirtualDeviceInstance ID='0' ClassID='1' Name='V'/>"
                      "<VirtualDeviceInstance ID='1' Name='W'/></Device></Design>"),
        TQ2::TQ2Exception);
    ASSERT_EQ(design.size(), 1u);
    EXPECT_EQ(design.front().getVDInstances().size(), 1u);
}

TEST_F(DesignReaderTest, RecallTables)
{
    // An entry that no text mentions, so its absence afterwards shows that reading a table clears
    // what was there before.
    recalls.setMasterRecall(99, { 1 });
    // Within one table the last entry for a number wins: recall 7 ends as 11, 2 in document order,
    // and recall 8 ends empty because its second entry has no nodes.
    read(
        "<Design Version='1'>"
        "<RecallTable><MasterRecalls><Recall ID='1'><Node ID='3'/></Recall></MasterRecalls></RecallTable>"
        "<RecallTable>"
        "<MasterRecalls><Recall ID='7'><Node ID='10'/><Node ID='65537'/></Recall><Recall ID='8'><Node ID='4'/></Recall>"
        "<Recall ID='7'><Node ID='11'/><Node ID='2'/></Recall><Recall ID='8'/><Other/></MasterRecalls>"
        "<SceneRecalls><Recall ID='7'><Node ID='5'/></Recall></SceneRecalls><Ignored/>"
        "</RecallTable></Design>");
    std::vector<std::uint16_t> nodes;
    recalls.getMasterRecallNodes(7, nodes);
    EXPECT_EQ(nodes, (std::vector<std::uint16_t> { 11, 2 }));
    recalls.getMasterRecallNodes(8, nodes);
    // The vector still held 11 and 2 from the call before, so the query empties it first and does
    // not append.
    EXPECT_TRUE(nodes.empty());
    recalls.getMasterRecallNodes(1, nodes);
    EXPECT_TRUE(nodes.empty()) << "a later RecallTable replaces the earlier one";
    recalls.getMasterRecallNodes(99, nodes);
    EXPECT_TRUE(nodes.empty());
    // Number 7 is also a master recall; the two kinds are kept apart.
    recalls.getSceneRecallNodes(7, nodes);
    EXPECT_EQ(nodes, (std::vector<std::uint16_t> { 5 }));

    // Only the low 16 bits of a node id are kept here: 65537 - 65536 = 1. This differs from a
    // device's NodeAddress, where too large a number is an error.
    read("<Design Version='1'><RecallTable><SceneRecalls><Recall ID='1'><Node ID='65537'/></Recall></SceneRecalls>"
         "</RecallTable></Design>");
    recalls.getSceneRecallNodes(1, nodes);
    EXPECT_EQ(nodes, (std::vector<std::uint16_t> { 1 }));
    for (const char* text :
        { "<Design Version='1'><RecallTable><MasterRecalls><Recall/></MasterRecalls></RecallTable></Design>",
            "<Design Version='1'><RecallTable><MasterRecalls><Recall ID='1'><Node/></Recall></MasterRecalls>"
            "</RecallTable></Design>" })
        EXPECT_THROW(read(text), ticpp::Exception) << text;
}

// Both the device and its VD give only a class name. The id 1191 in the record shows that the name
// was resolved through the class registered from the same text.
TEST_F(DesignReaderTest, ClassesOfADesignRegisterBeforeTheDevicesThatNameThem)
{
    read("<Design Version='1'>"
         "<VirtualDevice ClassID='1191' ClassName='VKTKWD312'/>"
         "<Device Name='My VKT KWD312' ClassName='VKTKWD312'>"
         "<VirtualDeviceInstance ID='0' ClassName='VKTKWD312' Name='My VKT KWD312'/></Device></Design>");
    EXPECT_EQ(TQ2::getVDClassIdByName("VKTKWD312"), 1191);
    EXPECT_EQ(design.front().getVDInstances().front().getClassId(), 1191);
    // The registration outlives the parser and the design, so it has to be undone here or later
    // tests would still find the class.
    TQ2::unregisterVDClass(1191);
}

// The names and values contain quotes, angle brackets and ampersands, both in attributes and in
// element text, so missing escaping at any of these places changes the result or breaks the parse.
TEST_F(DesignReaderTest, WrittenDesignReadsBack)
{
    TQ2::DeviceConfig written(5, "It's <&> \"quoted\"");
    TQ2::VexObjectSettings vdSettings;
    // Written without escaping, this value would end its element early and add a second one with
    // id 3.
    vdSettings.setSvValue(VexString("Na'me<"), TQ2::VexValue(VexString("x</SvValue><SvValue ID='3'>y")));
    vdSettings.setSvValue(2, TQ2::VexValue(1.5f));
    TQ2::VDInstanceConfig& vd = written.addVDInstance(255, 1191, "V\"&", vdSettings);
    TQ2::VexObjectSettings objectSettings;
    objectSettings.setSvValue(VexString("LanBusXLR1"), TQ2::VexValue(VexString("a & b 'c'")));
    // The id is above 2147483647, the largest signed 32-bit number, so it survives only if it is
    // handled as unsigned both ways.
    TQ2::ObjectInstanceConfig& object = vd.addChild(4000000000u, 1, "P&Q", objectSettings);
    TQ2::VexObjectSettings nestedSettings;
    nestedSettings.setSvValue(7, TQ2::VexValue(static_cast<short>(-3)));
    object.addChild(5, 2, "<Nested>", nestedSettings).addChild(6, 3, "Deeper", TQ2::VexObjectSettings());
    std::ostringstream text;
    written.writeXml(text);
    read(text.str());

    ASSERT_EQ(design.size(), 1u);
    // Everything but the node address, locations and value types survives.
    EXPECT_EQ(ConfigDump::of(design.front()),
        "device 'It's <&> \"quoted\"' node 0 create 1 file ''\n"
        "  vd 255\n"
        "    object 0 class 1191 'V\"&' at ''\n"
        "      sv 'Na'me<' = 9:x</SvValue><SvValue ID='3'>y\n"
        "      sv #2 = 9:1.5\n"
        "      object 4000000000 class 1 'P&Q' at '@ LINE : 6'\n"
        "        sv 'LanBusXLR1' = 9:a & b 'c'\n"
        "        object 5 class 2 '<Nested>' at '@ LINE : 8'\n"
        "          sv #7 = 9:-3\n"
        "          object 6 class 3 'Deeper' at '@ LINE : 10'\n");
}

TEST_F(DesignReaderTest, ScenesReplaceTheDevicesScenesOnlyWhenWhole)
{
    using Fixture = FrameworkTest::FixtureClasses;
    // Declared before the device, so that the classes are still there when the device is
    // destroyed.
    Fixture classes;
    std::unique_ptr<TQ2::Device> device = FrameworkTest::makeFixtureDevice();
    // An old scene under a number the text does not use; it must vanish when the new scenes are
    // taken over.
    device->getScenes().emplace(9, TQ2::Scene("Old", 9));
    // Objects are addressed by id or by name, and values come from an attribute or from the
    // element's text. Of two scenes with the same number the first is kept, but of two values for
    // one state variable the last is. Id 77 directly on the VD is accepted without a check that it
    // exists.
    const std::string scenes
        = "<Scenes Version='1'>"
          "<Scene ID='1' Name='First'>"
          "<VirtualDeviceInstance ID='0'>"
          "<ProcessingObjectInstance ID='1'><SvValue ID='1' Value='-3'/></ProcessingObjectInstance>"
          "<ProcessingObjectInstance Name='Peq'><SvValue Name='Bypass'>1</SvValue>"
          "<SvValue Name='Bypass'/></ProcessingObjectInstance>"
          "<SvValue ID='77'>unchecked</SvValue>"
          "</VirtualDeviceInstance></Scene>"
          "<Scene ID='1' Name='Second of that number'>"
          "<VirtualDeviceInstance Name='Node'><SvValue ID='1'>x</SvValue></VirtualDeviceInstance>"
          "</Scene>"
          "</Scenes>";
    designParser.parseScenes(scenes, *device);
    auto& map = device->getScenes();
    ASSERT_EQ(map.size(), 1u);
    const TQ2::Scene& scene = map.at(1);
    EXPECT_EQ(scene.getName(), "First");
    // Gain 1, PEQ 1 and VD 77. The two Bypass entries share one address and count once.
    ASSERT_EQ(scene.size(), 3u);
    EXPECT_EQ(scene.at(TQ2::LocalSVAddress(0, Fixture::GainId, 1)).toString(), "-3");
    EXPECT_EQ(scene.at(TQ2::LocalSVAddress(0, Fixture::PeqId, 1)).toString(), "") << "the later value stands";
    EXPECT_EQ(scene.at(TQ2::LocalSVAddress(0, 0, 77)).toString(), "unchecked");

    struct Row
    {
        std::string text;
        std::string message; // empty: an error of the XML layer
    };
    // A scene needs at least one VD and a VD at least one value, so the rows with empty elements
    // fail in the XML layer. The others fail while looking up the VD, state variable or object.
    // The scenes in these rows have number 2, so one taken over too early would show up in the
    // map.
    const std::vector<Row> rows {
        { "<Scenes Version='3'><Scene ID='2' Name='S'/></Scenes>",
            "XML parser error in : Scene xml version mismatch, provided: 3 expected: 1\n" },
        { "<Scenes Version='1'/>", "" },
        { "<Scenes Version='1'><Scene ID='2' Name='S'/></Scenes>", "" },
        { "<Scenes Version='1'><Scene ID='2' Name='S'><VirtualDeviceInstance ID='0'/></Scene></Scenes>", "" },
        { "<Scenes Version='1'><Scene ID='2' Name='S'><VirtualDeviceInstance ID='4'><SvValue ID='1'/>"
          "</VirtualDeviceInstance></Scene></Scenes>",
            "VD not found. VD id = 4" },
        { "<Scenes Version='1'><Scene ID='2' Name='S'><VirtualDeviceInstance ID='0'>"
          "<ProcessingObjectInstance ID='1'><SvValue ID='9'/></ProcessingObjectInstance>"
          "</VirtualDeviceInstance></Scene></Scenes>",
            "SV not found. SV id = 9" },
        { "<Scenes Version='1'><Scene ID='2' Name='S'><VirtualDeviceInstance ID='0'>"
          "<ProcessingObjectInstance ID='42'><SvValue ID='1'/></ProcessingObjectInstance>"
          "</VirtualDeviceInstance></Scene></Scenes>",
            "Object not found. Object id = 42" },
    };
    for (const Row& row : rows) {
        if (row.message.empty())
            EXPECT_THROW(designParser.parseScenes(row.text, *device), ticpp::Exception) << row.text;
        else
            EXPECT_EQ(messageOf([&] { designParser.parseScenes(row.text, *device); }), row.message);
        // Stops the test if the count is wrong, before map.at(1) could throw for a missing scene.
        ASSERT_EQ(map.size(), 1u) << row.text;
        EXPECT_EQ(map.at(1).getName(), "First") << "the old scenes stay";
    }
}

} // namespace
