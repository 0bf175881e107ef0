/*
 * Feeds small design texts to the design parser and checks the instances, settings, wires and
 * error messages that result. Each text is built as XmlLines, read into the fixture's design
 * through one shared CPOParser, and then compared as a ConfigDump or through the getters. Expected
 * locations are looked up by a piece of the line's text, so lines can be added to a sample without
 * renumbering. The parser and the design both carry state from one read to the next, which some
 * tests rely on and others clear.
 */
#include "ConfigDump.h"
#include "ExpectFailure.h"
#include "XmlLines.h"

#include "definitions/VexObjectStructure.h"
#include "objects/ClassRegistries.h"
#include "readers/CDesignParser.h"
#include "readers/CPOParser.h"
#include "statevariables/RecallTable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using ReaderTest::ConfigDump;
using ReaderTest::XmlLines;
using TQ2::DeviceConfig;
using TQ2::DeviceDesign;
using TQ2::VexString;

namespace {

// The string parameter goes to XmlLines::text for each design read here, so the same content and
// the same expected locations are tried once per parameter. gtest makes a new fixture for each
// run, so parser and design start fresh every time.
class InstanceReaderTest : public ::testing::TestWithParam<std::string>
{
protected:
    // A design of one device holding the given lines.
    static XmlLines device(const std::vector<std::string>& lines)
    {
        return XmlLines::around({ "<Design Version='1'>", "<Device Name='D'>" }, lines, "</Device></Design>");
    }

    void read(const XmlLines& lines)
    {
        // A new design parser is made for each read, but it works on the fixture's CPOParser.
        // design is not emptied here, so tests that read in a loop clear it first.
        TQ2::CDesignParser designParser(parser);
        designParser.parseText(lines.text(GetParam()), design);
    }

    std::string failure(const XmlLines& lines)
    {
        // Turns the exception thrown by the read into its message, so that tests can compare the
        // text and the lines it ends with.
        return FrameworkTest::messageOf([&] { read(lines); });
    }

    TQ2::CPOParser parser;
    DeviceDesign design;
};

TEST_P(InstanceReaderTest, ReadsEveryKindOfInstanceContent)
{
    // Several lines are here for what must not show in the dump: the property with only a Script,
    // the wire inside a ProcessingObjectInstance and the unknown element Something. Names that
    // come twice show that the later one wins: LoomworkPath ends as Later, and the second da_Meter
    // replaces the first completely, so its KtPath is gone.
    const XmlLines lines = device({
        "<VirtualDeviceInstance ID='256' ClassID='1191' ClassName='Nowhere' Name='My VD'>",
        "  <UByteProperty Name='LW.StaticDSP'>1</UByteProperty>",
        "  <Property Name='LoomworkPath'>LW</Property>",
        "  <Property Name='LoomworkPath'>Later</Property>",
        "  <UByteProperty Name='Computed' Script='1+1'/>",
        "  <SvValue Name='Mode' Value='Pro'/>",
        "  <AttributeValue Name='NumChans'>2</AttributeValue>",
        "  <Param Name='da_Gain'>Root/Param</Param>",
        "  <DeviceAbstraction Name='da_Gain' ID='1' Type='107'>",
        "    <Property Name='KtPath'>Root/User Gain</Property>",
        "  </DeviceAbstraction>",
        "  <DeviceAbstraction Name='da_Meter'><Property Name='KtPath'>A</Property></DeviceAbstraction>",
        "  <DeviceAbstraction Name='da_Meter'><Property Name='KtParam'>B</Property></DeviceAbstraction>",
        "  <User Name='admin'>RWgs<SV Name='Mode' ID='9'>g</SV><SV ID='4'>s x</SV></User>",
        "  <User Name='guest'/>",
        "  <User Name='setter'>sg</User>",
        "  <User Name='lower'>rw</User>",
        "  <ProcessingObjectInstance ClassID='1855' ID='111' Name='Output Gain'>",
        "    <UByteAttributeValue Name='NumChans'>1</UByteAttributeValue>",
        "    <Wire SrcPort='ignored' DestPort='here'/>",
        "    <ProcessingObjectInstance ClassID='7' ID='70000' Name='Inner'>",
        "      <Float32SVV ID='3'>1.5</Float32SVV>",
        "    </ProcessingObjectInstance>",
        "  </ProcessingObjectInstance>",
        "  <ProcessingObjectInstance ClassID='1850' ID='112' Name='Peq'/>",
        "  <Wire Src='Peq' Dest='Output Gain' SrcPort='o' DestPort='i'/>",
        "  <Wire SrcPort='in' DestPort='out'/>",
        "  <Something Else='1'/>",
        "</VirtualDeviceInstance>",
        "<VirtualDeviceInstance ID='1' ClassID='2' Name='Second'>",
        "  <ProcessingObjectInstance ClassID='1850' ID='111' Name='Same id, other VD'/>",
        "</VirtualDeviceInstance>",
    });
    read(lines);
    ASSERT_EQ(design.size(), 1u);
    // The number before a value is its type: 1 for the UByte elements, 6 for Float32 and 9 for
    // plain text. Rights add up by letter: g gives 10000 and s gives 20000, so sg is 30000, and R
    // and W together add the 3 in 30003. Letters are case sensitive, hence 0 for rw, and the x in
    // 's x' is ignored. Users come out sorted by name, not in file order. Object id 111 may occur
    // twice because ids need to be unique only within one VD.
    const std::string expected = "device 'D' node 0 create 1 file ''\n"
                                 "  vd 0\n"
                                 "    object 0 class 1191 'My VD' at ''\n"
                                 "      sv 'Mode' = 9:Pro\n"
                                 "      attribute 'NumChans' = 9:2\n"
                                 "      da 'da_Gain' path = 9:Root/Param\n"
                                 "      da 'da_Meter' KtParam = 9:B\n"
                                 "      property LW.StaticDSP = 1:1\n"
                                 "      property LoomworkPath = 9:Later\n"
                                 "      user admin 30003\n"
                                 "        sv 'Mode' 10000\n"
                                 "        sv #4 20000\n"
                                 "      user guest 0\n"
                                 "      user lower 0\n"
                                 "      user setter 30000\n"
                                 "      wire 'Peq' 1 'o' 0 -> 'Output Gain' 0 'i' 0\n"
                                 "      wire '' 0 'in' 0 -> '' 1 'out' 0\n"
                                 "      object 111 class 1855 'Output Gain' at '"
        + lines.location("ID='111' Name='Output Gain'")
        + "'\n"
          "        attribute 'NumChans' = 1:1\n"
          "        object 70000 class 7 'Inner' at '"
        + lines.location("Inner")
        + "'\n"
          "          sv #3 = 6:1.5\n"
          "      object 112 class 1850 'Peq' at '"
        + lines.location("Name='Peq'")
        + "'\n"
          "  vd 1\n"
          "    object 0 class 2 'Second' at ''\n"
          "      object 111 class 1850 'Same id, other VD' at '"
        + lines.location("Same id") + "'\n";
    EXPECT_EQ(ConfigDump::of(design.front()), expected);
    // Values keep the line of their element.
    const auto& vdValues = design.front().getVDInstances().front().getSettings().getSvValues();
    EXPECT_EQ(vdValues.begin()->second.getLocation(), lines.location("SvValue Name='Mode'"));
}

// The number after the object name tells the two sides of a wire apart. On an object the source
// end has 1 and the destination end 0. For the VD's own ports it is the other way round, because a
// wire that starts at the VD starts at one of its inputs.
TEST_P(InstanceReaderTest, WireEndsWithoutObjectAreTheVDsOwnPorts)
{
    struct Row
    {
        const char* ends;
        const char* dump;
    };
    // A missing attribute is what selects the VD's own port. The last row has both attributes with
    // empty text, and its ends keep the numbers of object ends, 1 and 0, instead of 0 and 1.
    const std::vector<Row> rows {
        { "Src='a' Dest='b'", "wire 'a' 1 'p' 0 -> 'b' 0 'q' 0" },
        { "Src='a'", "wire 'a' 1 'p' 0 -> '' 1 'q' 0" },
        { "Dest='b'", "wire '' 0 'p' 0 -> 'b' 0 'q' 0" },
        { "Src='' Dest=''", "wire '' 1 'p' 0 -> '' 0 'q' 0" },
    };
    for (const Row& row : rows) {
        // Without this, front() would still be the device of the first row.
        design.clear();
        read(device({ "<VirtualDeviceInstance ID='0' ClassID='1' Name='V'>",
            std::string("<Wire ") + row.ends + " SrcPort='p' DestPort='q'/>", "</VirtualDeviceInstance>" }));
        EXPECT_NE(ConfigDump::of(design.front()).find(row.dump), std::string::npos) << row.ends << "\n"
                                                                                    << ConfigDump::of(design.front());
    }
}

// The text of a Param is stored under the key path and takes the place of everything the
// DeviceAbstraction of that name holds. The order of the two elements makes no difference, so the
// reader can't simply let the later one win as it does for two DeviceAbstraction elements.
TEST_P(InstanceReaderTest, ParamReplacesDeviceAbstractionPropertiesInEitherOrder)
{
    for (const bool paramFirst : { true, false }) {
        design.clear();
        const std::string param = "<Param Name='da'>Root/X</Param>";
        const std::string da = "<DeviceAbstraction Name='da'><Property Name='KtPath'>Y</Property></DeviceAbstraction>";
        read(device({ "<VirtualDeviceInstance ID='0' ClassID='1' Name='V'>", paramFirst ? param : da,
            paramFirst ? da : param, "</VirtualDeviceInstance>" }));
        const auto& maps = design.front().getVDInstances().front().getSettings().getAllDAProperties();
        ASSERT_EQ(maps.size(), 1u);
        const auto& values = maps.begin()->second.values;
        // One entry means KtPath was dropped and not merged with path.
        ASSERT_EQ(values.size(), 1u) << paramFirst;
        EXPECT_EQ(values.begin()->first, "path");
        EXPECT_EQ(values.begin()->second.toString(), "Root/X");
    }
}

// Messages gain a line for each enclosing element as the exception passes outwards, so innermost
// comes first. The tests fix which elements add their line and which don't.
TEST_P(InstanceReaderTest, FailuresAndTheLinesTheyCarry)
{
    const std::string vd = "<VirtualDeviceInstance ID='0' ClassID='1' Name='V'>";
    const std::string outer = "<ProcessingObjectInstance ClassID='3' ID='5' Name='Outer'>";
    const std::string inner = "<ProcessingObjectInstance ClassID='3' ID='5' Name='Inner'/>";
    {
        // Inner sits inside Outer with the same ID 5, which shows that ids are checked over the
        // whole VD and not just among siblings.
        const XmlLines lines = device({ vd, outer, inner, "</ProcessingObjectInstance>", "</VirtualDeviceInstance>" });
        // The message itself ends in a line break and each location brings one of its own, which
        // makes the empty line before the first location.
        EXPECT_EQ(failure(lines),
            "PO VD: 0 ID: 5 already in use\n\n" + lines.location("Inner") + "\n" + lines.location("Outer"));
        // Nothing is taken back: the VD and the outer instance stay.
        ASSERT_EQ(design.size(), 1u);
        EXPECT_EQ(design.front().getVDInstances().front().getChildren().size(), 1u);
    }
    {
        // The failed read above left its device in design, so it is removed before the next case.
        design.clear();
        const XmlLines lines
            = device({ vd, "</VirtualDeviceInstance>", "<VirtualDeviceInstance ID='0' ClassID='1' Name='W'/>" });
        FrameworkTest::expectFailure([&] { read(lines); }, "VD: 0 already in use\n");
    }
    {
        // A VD with an unknown class name fails without any location in its message, unlike the
        // ProcessingObjectInstance in the first row below.
        const XmlLines lines = device({ "<VirtualDeviceInstance ID='0' ClassName='NoSuchVD' Name='V'/>" });
        FrameworkTest::expectFailure<TQ2::BadProcessingObjectTypeException>(
            [&] { read(lines); }, "Unknown processing object type = NoSuchVD");
    }
    struct Row
    {
        const char* what;
        std::vector<std::string> content; // inside the VD element
        // Must pick out the intended line of the sample, because the expected location is looked
        // up by this text.
        const char* failing; // the line whose location ends the message
        // An empty string accepts any beginning, for rows where only the location matters.
        const char* startsWith;
        // True where the element that fails is direct content of the VD and the message carries
        // the line of the VD, not that of the element.
        bool wrappedByVD;
    };
    const std::vector<Row> rows {
        { "PO class by unknown name", { "<ProcessingObjectInstance ClassName='NoSuchPO' ID='1' Name='P'/>" },
            "NoSuchPO", "Unknown processing object type = NoSuchPO\n", false },
        { "PO without ID", { "<ProcessingObjectInstance ClassID='1' Name='P'/>" }, "Name='P'", "", false },
        { "SV value in a PO",
            { "<ProcessingObjectInstance ClassID='1' ID='1' Name='P'>", "<StringSVV ID='1'/>",
                "</ProcessingObjectInstance>" },
            "ProcessingObjectInstance", "", false },
        { "wire without SrcPort", { "<Wire Src='a' DestPort='b'/>" }, "VirtualDeviceInstance", "", true },
        { "Param without text", { "<Param Name='da'/>" }, "VirtualDeviceInstance", "", true },
        { "DeviceAbstraction ID not a number", { "<DeviceAbstraction Name='da' ID='x'/>" }, "VirtualDeviceInstance",
            "Could not convert", true },
        { "property without text or Script", { "<Property Name='p'/>" }, "VirtualDeviceInstance", "", true },
        { "User without Name", { "<User>R</User>" }, "VirtualDeviceInstance", "", true },
        { "SV rights without Name or ID", { "<User Name='u'><SV>g</SV></User>" }, "VirtualDeviceInstance", "", true },
    };
    for (const Row& row : rows) {
        design.clear();
        std::vector<std::string> content { vd };
        content.insert(content.end(), row.content.begin(), row.content.end());
        content.push_back("</VirtualDeviceInstance>");
        const XmlLines lines = device(content);
        const std::string message = failure(lines);
        const std::string ending = "\n" + lines.location(row.failing);
        // The subtraction below is unsigned. With a message shorter than the ending it would wrap
        // to a huge position and substr would throw, so the test stops here first.
        ASSERT_GE(message.size(), ending.size()) << row.what;
        EXPECT_EQ(message.substr(message.size() - ending.size()), ending) << row.what << ": " << message;
        // Searching backwards from position 0 can match only at the very start, so this is a test
        // for the beginning of the message.
        EXPECT_EQ(message.rfind(row.startsWith, 0), 0u) << row.what << ": " << message;
        // The library's message on one line, then the VD's.
        if (row.wrappedByVD) {
            // The first line break must be the one that begins the ending. With a message of 40
            // characters and an ending of 11, it has to be at 29; an earlier one would mean a
            // further line was added on the way.
            EXPECT_EQ(message.find('\n'), message.size() - ending.size()) << row.what << ": " << message;
        }
    }
    // A value directly in the VD keeps its own line and gains none.
    design.clear();
    const XmlLines lines = device({ vd, "<StringSVV ID='1'/>", "</VirtualDeviceInstance>" });
    const std::string message = failure(lines);
    // Compares everything from the first line break on, so a second location after that of the
    // value would fail the test.
    EXPECT_EQ(message.substr(message.find('\n')), "\n" + lines.location("StringSVV"));
}

// Class names are looked up during the read, not when the parser is made: the same parser first
// rejects LaterVD and accepts it once the class is registered. Reads pile up in design here, so
// the checks use back() to get the latest device.
TEST_P(InstanceReaderTest, ClassesResolveWhenTheInstanceIsRead)
{
    // ClassID wins; the unknown name is not looked at.
    read(device({ "<VirtualDeviceInstance ID='0' ClassID='5' ClassName='Nope' Name='V'>",
        "<ProcessingObjectInstance ClassID='6' ClassName='Nope' ID='1' Name='P'/>", "</VirtualDeviceInstance>" }));
    EXPECT_EQ(design.back().getVDInstances().front().getClassId(), 5);

    const XmlLines laterClass = device({ "<VirtualDeviceInstance ID='0' ClassName='LaterVD' Name='V'/>" });
    EXPECT_EQ(failure(laterClass), "Unknown processing object type = LaterVD");
    TQ2::registerVDClass(4321, "LaterVD", TQ2::VexObjectStructure());
    TQ2::registerProcessingObjectClass(4322, "LaterPO", TQ2::VexObjectStructure());
    read(device({ "<VirtualDeviceInstance ID='0' ClassName='LaterVD' Name='V'>",
        "<ProcessingObjectInstance ClassName='LaterPO' ID='1' Name='P'/>", "</VirtualDeviceInstance>" }));
    EXPECT_EQ(design.back().getVDInstances().front().getClassId(), 4321);
    EXPECT_EQ(design.back().getVDInstances().front().getChildren().front().getClassId(), 4322);
    // The registries outlive the fixture. If LaterVD stayed registered, the run for the next
    // parameter would no longer get the unknown type message expected above.
    TQ2::unregisterVDClass(4321);
    TQ2::unregisterProcessingObjectClass(4322);
}

// An instance can be read from text of its own and added to a given parent, without a design
// around it. Its ID is still checked against the device read last, here one where ID 5 of VD 0 is
// taken.
TEST_P(InstanceReaderTest, LoneInstanceTextChecksTheLastDevicesAddresses)
{
    read(device({ "<VirtualDeviceInstance ID='0' ClassID='1' Name='V'>",
        "<ProcessingObjectInstance ClassID='3' ID='5' Name='P'/>", "</VirtualDeviceInstance>" }));
    // This is not the design parser that read the device. The two have the fixture's parser in
    // common, so that must be the same object for the address check to work.
    TQ2::CDesignParser designParser(parser);
    TQ2::ObjectInstanceConfig parent(0, 0, "parent", TQ2::VexObjectSettings());
    designParser.parseObjectInstanceText(
        "<ProcessingObjectInstance ClassID='3' ID='6' Name='Q'><SvValue ID='1'>x</SvValue></ProcessingObjectInstance>",
        parent);
    ASSERT_EQ(parent.getChildren().size(), 1u);
    EXPECT_EQ(parent.getChildren().front().getName(), "Q");
    EXPECT_EQ(parent.getChildren().front().getLocation(), "@ LINE : 1");
    // ID 5 belongs to P from the device above and not to a child of parent, so the clash can only
    // come from the remembered addresses.
    EXPECT_EQ(FrameworkTest::messageOf([&] {
        designParser.parseObjectInstanceText("<ProcessingObjectInstance ClassID='3' ID='5' Name='R'/>", parent);
    }),
        "PO VD: 0 ID: 5 already in use\n\n@ LINE : 1");
    // The root element has to be an instance; another element is an error here, although unknown
    // elements inside a VD are skipped.
    EXPECT_THROW(designParser.parseObjectInstanceText("<Other/>", parent), ticpp::Exception);
}

// TEST_P bodies run only for parameters that an instantiation supplies, so the tests above depend
// on this line.
READER_TEST_LINE_ENDS(InstanceReaderTest);

} // namespace
