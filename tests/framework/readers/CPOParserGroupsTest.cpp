/*
 * Checks how repeating groups, conditions, layouts and layout sections are read, and how groups
 * number and name the members of an object. The reading tests parse a class body and compare the
 * attributes, defaults, nesting order and error texts of the resulting definitions. The naming
 * tests put state variables into groups, build an object with chosen attribute values, and compare
 * the ids, names and parameter bindings that come out. Their build function always places the same
 * attributes and a large device abstraction ahead of the group, which also fixes the group's line
 * number in error messages.
 */
#include "ClassReaderFixture.h"

#include "definitions/FromDADefinition.h"
#include "definitions/FromInputDefinition.h"
#include "definitions/IfDefinition.h"
#include "definitions/LayoutDADefinition.h"
#include "definitions/LayoutDefinition.h"
#include "definitions/MemberGroup.h"
#include "definitions/ToDADefinition.h"
#include "definitions/ToOutputDefinition.h"
#include "objects/DALayout.h"

using ReaderTest::childAt;
using ReaderTest::childKinds;
using ReaderTest::ClassInstanceTest;
using ReaderTest::ClassReaderTest;
using ReaderTest::messageOf;
using ReaderTest::XmlLines;
using namespace TQ2;

namespace {

class GroupReading : public ClassReaderTest
{
};

// One group element and the values expected from it. Rows are filled by position, so a new field
// has to be added to each row in the same place.
struct GroupFields
{
    const char* element;
    std::uint32_t kind;
    const char* name;
    // Kept as expression text; it is evaluated when an object is built, not while reading.
    const char* count;
    // Start and step for, in this order, state variable ids, device abstraction ids, and the X and
    // Y parameter indices.
    StartDelta sv, da, x, y;
    std::uint32_t id;
    const char* space;
    std::uint32_t startNumber;
    const char* delimiter;
    // Null means the attribute is absent, an empty string that it is present but empty. The two
    // differ for PerSlot, which has built-in names for two slots that an empty attribute switches
    // off.
    const char* enums; // null: none
};

// Compares start and step separately, so a failure shows which of them is off; the text passed in
// names the element and the numbering.
void expectNumbering(const StartDelta& actual, const StartDelta& expected, const std::string& what)
{
    EXPECT_EQ(actual.start, expected.start) << what;
    EXPECT_EQ(actual.step, expected.step) << what;
}

} // namespace

TEST_F(GroupReading, GroupsTakeTheirAttributesOrTheirKindsDefaults)
{
    // By default ids advance by one per repetition while parameter indices stay where they are.
    // Repetitions thus get distinct ids but address the same parameter element until an index step
    // is given.
    const StartDelta one(0, 1);
    const StartDelta none(0, 0);
    // An empty Name or NumberScript counts as absent and falls back to the default of the kind,
    // whereas an empty Space is kept as empty. A Loop ignores its Name and has no default count,
    // so without NumberScript its count expression is empty.
    const GroupFields cases[] = {
        { "<PerChannel/>", 0, "Channel", "NumChans", one, one, none, none, 0, "_", 1, "_", nullptr },
        { "<PerBand/>", 1, "Band", "NumBands", one, one, none, none, 0, "_", 1, "_", nullptr },
        { "<PerSlot/>", 2, "Slot", "NumSlots", one, one, none, none, 0, "_", 1, "_", nullptr },
        { "<Loop/>", 3, "Loop", "", one, one, none, none, 0, "_", 1, "_", nullptr },
        { "<Loop Name=\"Pass\" NumberScript=\"3\"/>", 3, "Loop", "3", one, one, none, none, 0, "_", 1, "_", nullptr },
        { "<PerBand Name=\"\" NumberScript=\"\"/>", 1, "Band", "NumBands", one, one, none, none, 0, "_", 1, "_",
            nullptr },
        { "<PerChannel Name=\"Ch\" NumberScript=\"NumChans*2\" SVIDStart=\"10\" SVIDStep=\"20\" DAIDStart=\"3\" "
          "DAIDStep=\"4\" ParamIndexStartX=\"5\" ParamIndexStepX=\"6\" ParamIndexStartY=\"7\" ParamIndexStepY=\"8\" "
          "ID=\"9\" Space=\"\" StartNumber=\"0\" Delimiter=\"-\" Enums=\"L,R|A,B,C\"/>",
            0, "Ch", "NumChans*2", StartDelta(10, 20), StartDelta(3, 4), StartDelta(5, 6), StartDelta(7, 8), 9, "", 0,
            "-", "L,R|A,B,C" },
        { "<PerSlot Enums=\"\"/>", 2, "Slot", "NumSlots", one, one, none, none, 0, "_", 1, "_", "" },
    };
    for (const auto& c : cases) {
        const auto structure = body(processingObject({ c.element }));
        auto& group = childAt<MemberGroup>(*structure, { 0 });
        const std::string what = c.element;
        EXPECT_EQ(group.getGroupKind(), c.kind) << what;
        EXPECT_EQ(group.getName(), c.name) << what;
        EXPECT_EQ(group.getCountExpression(), c.count) << what;
        expectNumbering(group.getSvIdNumbering(), c.sv, what + " sv");
        expectNumbering(group.getDaIdNumbering(), c.da, what + " da");
        expectNumbering(group.getIndexXNumbering(), c.x, what + " x");
        expectNumbering(group.getIndexYNumbering(), c.y, what + " y");
        EXPECT_EQ(group.getGroupId(), c.id) << what;
        EXPECT_EQ(group.getSpace(), c.space) << what;
        EXPECT_EQ(group.getStartNumber(), c.startNumber) << what;
        EXPECT_EQ(group.getDelimiter(), c.delimiter) << what;
        EXPECT_EQ(group.hasEnumerationLists(), c.enums != nullptr) << what;
        // Null is turned into an empty string first, because comparing a std::string with a null
        // pointer is undefined behaviour.
        EXPECT_EQ(group.getEnumerationLists(), c.enums ? c.enums : "") << what;
        EXPECT_EQ(group.getSourceLocation(), "@ LINE : 3") << what;
    }
}

TEST_F(GroupReading, GroupsIfAndLayoutHoldTheirBodiesInOrder)
{
    // Some attributes and elements are there to be ignored: the Enum in the If, the OutPort of
    // ToDA and the InPort of FromDA.
    const XmlLines document = processingObject({ "<If Condition=\"NumChans > 1\">", "  <PerChannel Condition=\"Cond\">",
        "    <Loop NumberScript=\"2\">", "      <SetVariable Variable=\"SVID\">1</SetVariable>", "    </Loop>",
        "    <UByteAttribute ID=\"1\" Name=\"A\" Min=\"0\" Max=\"1\" Default=\"0\"/>", "  </PerChannel>",
        "  <Enum>ignored</Enum>", "</If>", "<Layout Type=\"Single Path\">",
        "  <FromInput Name=\"In\" Type=\"Audio\" Condition=\"c\"/>",
        "  <LayoutDA Name=\"da\" InPort=\"i\" OutPort=\"o\" InPortOffset=\"1\" OutPortOffset=\"2\" XScript=\"x\" "
        "YScript=\"y\"/>",
        "  <ToDA Name=\"to\" InPort=\"i\" OutPort=\"dropped\" InPortOffset=\"3\"/>",
        "  <FromDA Name=\"from\" InPort=\"dropped\" OutPort=\"o\" OutPortOffset=\"4\" XScript=\"1\"/>",
        "  <ToOutput Name=\"Out\" Type=\"Any\"/>", "</Layout>", "<Layout Type=\"Auto\"/>" });
    const auto structure = body(document);
    // Kind 2 is the If and kind 10 a layout; the two layouts stay separate members even though
    // they are neighbours.
    EXPECT_EQ(childKinds(*structure), (std::vector<std::uint32_t> { 2, 10, 10 }));
    auto& conditional = childAt<IfDefinition>(*structure, { 0 });
    EXPECT_EQ(conditional.getCondition(), "NumChans > 1");
    EXPECT_EQ(conditional.getSourceLocation(), document.location("<If"));
    // The Enum leaves no trace, so the PerChannel, kind 1, is the only child.
    EXPECT_EQ(childKinds(conditional), (std::vector<std::uint32_t> { 1 }));
    EXPECT_EQ(childAt<MemberGroup>(*structure, { 0, 0 }).getCondition(), "Cond");
    // The path goes from the If to its PerChannel. Kind 1 is the nested Loop and 17 the attribute
    // after it.
    EXPECT_EQ(childKinds(childAt<MemberGroup>(*structure, { 0, 0 })), (std::vector<std::uint32_t> { 1, 17 }));
    // One level deeper, the Loop holds the SetVariable, kind 21.
    EXPECT_EQ(childKinds(childAt<MemberGroup>(*structure, { 0, 0, 0 })), (std::vector<std::uint32_t> { 21 }));

    auto& layout = childAt<LayoutDefinition>(*structure, { 1 });
    EXPECT_EQ(layout.getLayoutType(), LayoutDefinition::SinglePath);
    // These are FromInput, LayoutDA, ToDA, FromDA and ToOutput. ToOutput has kind 12 yet comes
    // last, so members follow the document and are not sorted by kind.
    EXPECT_EQ(childKinds(layout), (std::vector<std::uint32_t> { 11, 13, 14, 15, 12 }));
    EXPECT_EQ(childAt<LayoutDefinition>(*structure, { 2 }).getLayoutType(), LayoutDefinition::Auto);

    auto& fromInput = childAt<FromInputDefinition>(layout, { 0 });
    EXPECT_EQ(fromInput.getName(), "In");
    // The port type name is translated while reading; Audio becomes 1.
    EXPECT_EQ(fromInput.getPortType(), 1u);
    EXPECT_EQ(fromInput.getCondition(), "c");
    EXPECT_EQ(fromInput.getSourceLocation(), document.location("<FromInput"));
    auto& layoutDA = childAt<LayoutDADefinition>(layout, { 1 });
    EXPECT_EQ(layoutDA.getDaName(), "da");
    EXPECT_EQ(layoutDA.getInPort(), "i");
    EXPECT_EQ(layoutDA.getOutPort(), "o");
    EXPECT_EQ(layoutDA.getInPortOffset(), 1u);
    EXPECT_EQ(layoutDA.getOutPortOffset(), 2u);
    EXPECT_EQ(layoutDA.getXScript(), "x");
    EXPECT_EQ(layoutDA.getYScript(), "y");
    // A ToDA has one port, taken from InPort and InPortOffset. Its OutPort must not end up as the
    // port name.
    auto& toDA = childAt<ToDADefinition>(layout, { 2 });
    EXPECT_EQ(toDA.getPortName(), "i");
    EXPECT_EQ(toDA.getPortOffset(), 3u);
    // The mirror image of ToDA: here OutPort and OutPortOffset supply the port.
    auto& fromDA = childAt<FromDADefinition>(layout, { 3 });
    EXPECT_EQ(fromDA.getPortName(), "o");
    EXPECT_EQ(fromDA.getPortOffset(), 4u);
    EXPECT_EQ(fromDA.getXScript(), "1");
    EXPECT_TRUE(fromDA.getYScript().empty());
    // The type Any is stored with all 32 bits set.
    EXPECT_EQ(childAt<ToOutputDefinition>(layout, { 4 }).getPortType(), 0xFFFFFFFFu);

    // A section outside a layout is read all the same.
    EXPECT_EQ(childKinds(*body(processingObject({ "<ToDA Name=\"x\"/>" }))), (std::vector<std::uint32_t> { 14 }));
}

// A class body that must fail to read. Without the ~ marker the whole message has to match and
// tail is not looked at; with it, tail gives the expected end.
struct ReadingFailure
{
    std::vector<std::string> children;
    std::string message; // "~text": the message starts with text
    std::string tail;
};

TEST_F(GroupReading, GroupAndSectionErrorsCarryOnlyTheLinesOfGuardingElements)
{
    // The class contributes these two entries. Groups, layouts and sections add none of their own,
    // so most cases end with exactly this text.
    const std::string classLines = "\n@ LINE : 2\n@ LINE : 2";
    // Layout and port type names must match exactly: auto, audio and "Auto " with a trailing space
    // are all unknown. An empty StartNumber is a conversion error, unlike an empty Name, which
    // falls back to a default. A ToDA still converts OutPortOffset although it has no use for the
    // out port, so a malformed value there fails the class.
    const ReadingFailure cases[] = {
        { { "<Layout Type=\"auto\"/>" }, "Unknown layout type: auto" + classLines, "" },
        { { "<Layout Type=\"\"/>" }, "Unknown layout type: " + classLines, "" },
        { { "<Layout/>" }, "~Attribute \"Type\" not found", classLines },
        { { "<Layout Type=\"Auto\">", "  <FromDA OutPort=\"o\"/>", "</Layout>" }, "~Attribute \"Name\" not found",
            classLines },
        { { "<FromInput Name=\"In\"/>" }, "~Attribute \"Type\" not found", classLines },
        { { "<ToOutput Name=\"Out\" Type=\"audio\"/>" }, "Unknown port type: audio" + classLines, "" },
        { { "<ToDA Name=\"x\" OutPortOffset=\"-\"/>" }, "~Could not convert \"-\"", classLines },
        { { "<PerChannel SVIDStep=\"ten\"/>" }, "~Could not convert \"ten\"", classLines },
        { { "<PerChannel StartNumber=\"\"/>" }, "~Could not convert \"\"", classLines },
        // A group adds no line; the port around it does.
        { { "<Input Name=\"In\" Type=\"\">", "  <PerBand>", "    <Layout Type=\"Auto \"/>", "  </PerBand>",
              "</Input>" },
            "Unknown layout type: Auto \n@ LINE : 3" + classLines, "" },
    };
    for (const auto& c : cases) {
        const std::string message = freshFailure(processingObject(c.children));
        // The ~ is just a marker in the table and is cut off before the comparison.
        if (c.message[0] == '~')
            ReaderTest::expectMessageBetween(message, c.message.substr(1), c.tail);
        else
            EXPECT_EQ(message, c.message);
    }
    // As a failed class is discarded whole, no structure may remain after the loop.
    EXPECT_TRUE(processingObjectStructures().empty());
}

TEST_F(GroupReading, OnlyTheSixGroupNamesAndTheFiveSectionNamesMakeMembers)
{
    ticpp::Document document;
    // The Input inside has an invalid type, so descending into an element with an unknown name
    // would show up as an exception.
    document.Parse("<Other Name=\"n\" Condition=\"1\"><Input Name=\"x\" Type=\"bad\"/></Other>");
    VexObjectStructure structure;
    // parseGroup passes over a name it does not know without an error and without adding a member.
    parser.parseGroup(document.FirstChildElement("Other"), &structure);
    EXPECT_TRUE(structure.getMembers().empty());
    // parseLayoutSection is stricter and throws for the same element, again leaving the structure
    // as it was.
    EXPECT_EQ(messageOf([&] { parser.parseLayoutSection(document.FirstChildElement("Other"), &structure); }),
        "Unrecognised layout section: \"Other\"");
    EXPECT_TRUE(structure.getMembers().empty());
}

namespace {

// Classes whose groups repeat state variables bound to one large parameter,
// built with the attribute values of each case.
class GroupNaming : public ClassInstanceTest
{
protected:
    // Reads the given lines behind a fixed set of members and returns an object of that class. The
    // values override the attribute defaults; an empty list leaves NumChans, NumBands and NumSlots
    // at 1.
    VexObject& build(const std::vector<std::string>& group, const std::vector<std::pair<std::string, double>>& values)
    {
        std::vector<std::string> children = {
            "<UByteAttribute ID=\"32768\" Name=\"NumChans\" Min=\"0\" Max=\"255\" Default=\"1\"/>",
            "<UByteAttribute ID=\"32769\" Name=\"NumBands\" Min=\"0\" Max=\"255\" Default=\"1\"/>",
            "<UByteAttribute ID=\"32770\" Name=\"NumSlots\" Min=\"0\" Max=\"255\" Default=\"1\"/>",
            "<DeviceAbstraction Name=\"da\" ID=\"1\" TypeName=\"KtParamControl\">",
            "  <UByteProperty Name=\"width\">20</UByteProperty>",
            "  <UByteProperty Name=\"height\">20</UByteProperty>",
            "</DeviceAbstraction>",
        };
        children.insert(children.end(), group.begin(), group.end());
        const std::uint16_t classId = nextClassId++;
        read(processingObject(children, std::to_string(classId), "Class" + std::to_string(classId)));
        return instantiate(classId, withAttributes(values));
    }

    // Advanced by each build, because a table test builds many classes in a single test and each
    // needs its own id and name.
    std::uint16_t nextClassId = 1000;
};

// A bound state variable as the groups below hold it.
std::string sv(int id, const char* name)
{
    // The device abstraction is written as ::da so that the binding reaches the one outside the
    // groups, however deeply the state variable is nested. The id is relative: the groups around
    // it add their offsets.
    return "<UByteStateVariable ID=\"" + std::to_string(id) + "\" Name=\"" + name
        + "\" ClassName=\"UBYTE\" Default=\"0\" Min=\"0\" Max=\"1\"><Binding DeviceAbstraction=\"::da\" "
          "Parameter=\"p_param\"/></UByteStateVariable>";
}

// Wraps lines in an opening and a closing tag. The inner lines are taken by value and changed in
// place, so the caller's list is untouched and a result can be passed in again to nest groups.
std::vector<std::string> group(const std::string& opening, std::vector<std::string> inside, const std::string& closing)
{
    inside.insert(inside.begin(), opening);
    inside.push_back(closing);
    return inside;
}

// One group, the attribute values to build it with, and the state variables that must result. The
// first field labels a failure.
struct NamingCase
{
    const char* what;
    std::vector<std::string> group;
    // Attributes not listed here keep their default of 1.
    std::vector<std::pair<std::string, double>> attributes;
    // In ascending order of id, the order in which svNames returns them.
    std::vector<std::string> svs; // "id name"
};

// Makes one expected line per index, starting at 0, for results too regular to write out. A count
// of 0 gives an empty list.
std::vector<std::string> sequence(int count, const std::function<std::string(int)>& line)
{
    std::vector<std::string> lines;
    for (int i = 0; i < count; ++i)
        lines.push_back(line(i));
    return lines;
}

} // namespace

TEST_F(GroupNaming, BandsOfTheWorkedExampleAreNumberedAndBoundAlongX)
{
    // Ids are the step times the zero-based band plus the id in the group, while names count from
    // 1. Band index 3 thus gives id 10 * 3 + 5 = 35, the name B_4_Freq and the parameter element
    // [3,0], since ParamIndexStepX moves X by one per band.
    VexObject& object = build(group("<PerBand Name=\"B\" NumberScript=\"NumBands\" SVIDStart=\"0\" SVIDStep=\"10\" "
                                    "ParamIndexStepX=\"1\">",
                                  { sv(5, "Freq") }, "</PerBand>"),
        { { "NumBands", 12 } });
    EXPECT_EQ(svNames(object),
        sequence(12, [](int b) { return std::to_string(10 * b + 5) + " B_" + std::to_string(b + 1) + "_Freq"; }));
    EXPECT_EQ(bindings(object),
        sequence(12, [](int b) { return std::to_string(10 * b + 5) + " da.p_param[" + std::to_string(b) + ",0]"; }));
}

// Channels and bands put their name, Space, number and Delimiter in front of the member name,
// giving Channel_1_Gain; a loop appends only its number, giving Gain_1. The channel part comes
// before the band part whichever group is outside, and of two nested channel groups only the inner
// one names the member. The nesting does show in the ids: bands in a channel get 0 and 1 here,
// channels in a band with step 10 get 0 and 10.
TEST_F(GroupNaming, RepetitionsAreNamedByTheirGroups)
{
    const std::string perChannel = "<PerChannel>";
    // Enums replaces the number with a name at the end. Of several lists, separated by a bar, the
    // one whose length equals the count is taken: A|B,C|D,E,F gives Gain_B and Gain_C for a count
    // of 2. If no list fits, the longest one here, D,E,F, serves a count of 4 and the fourth
    // repetition stays plain Gain. Slots act as if they had names for one and two slots; nine
    // slots, or an empty Enums, fall back to Slot_1_Gain and so on.
    const NamingCase cases[] = {
        { "channels of the worked example",
            group("<PerChannel Name=\"Channel\" SVIDStart=\"10\" SVIDStep=\"10\">", { sv(0, "Gain"), sv(1, "Mute") },
                "</PerChannel>"),
            { { "NumChans", 1 } }, { "10 Channel_1_Gain", "11 Channel_1_Mute" } },
        { "defaults", group(perChannel, { sv(0, "Gain") }, "</PerChannel>"), { { "NumChans", 2 } },
            { "0 Channel_1_Gain", "1 Channel_2_Gain" } },
        { "empty name", group("<PerBand Name=\"\">", { sv(0, "Gain") }, "</PerBand>"), { { "NumBands", 2 } },
            { "0 Band_1_Gain", "1 Band_2_Gain" } },
        { "empty count", group("<PerChannel NumberScript=\"\">", { sv(0, "Gain") }, "</PerChannel>"),
            { { "NumChans", 1 } }, { "0 Channel_1_Gain" } },
        { "empty space", group("<PerChannel Space=\"\">", { sv(0, "Gain") }, "</PerChannel>"), {},
            { "0 Channel1_Gain" } },
        { "empty delimiter", group("<PerChannel Delimiter=\"\">", { sv(0, "Gain") }, "</PerChannel>"), {},
            { "0 Channel_1Gain" } },
        { "start number 0", group("<PerChannel StartNumber=\"0\">", { sv(0, "Gain") }, "</PerChannel>"), {},
            { "0 Channel_0_Gain" } },
        { "loop", group("<Loop Name=\"Pass\" NumberScript=\"2\">", { sv(0, "Gain") }, "</Loop>"), {},
            { "0 Gain_1", "1 Gain_2" } },
        { "loop without count", group("<Loop>", { sv(0, "Gain") }, "</Loop>"), {}, {} },
        { "enumerated, two of two", group("<PerChannel Enums=\"L,R\">", { sv(0, "Gain") }, "</PerChannel>"),
            { { "NumChans", 2 } }, { "0 Gain_L", "1 Gain_R" } },
        { "enumerated, three of two", group("<PerChannel Enums=\"L,R\">", { sv(0, "Gain") }, "</PerChannel>"),
            { { "NumChans", 3 } }, { "0 Gain_L", "1 Gain_R", "2 Gain" } },
        { "alternatives, count 1", group("<PerChannel Enums=\"A|B,C|D,E,F\">", { sv(0, "Gain") }, "</PerChannel>"),
            { { "NumChans", 1 } }, { "0 Gain_A" } },
        { "alternatives, count 2", group("<PerChannel Enums=\"A|B,C|D,E,F\">", { sv(0, "Gain") }, "</PerChannel>"),
            { { "NumChans", 2 } }, { "0 Gain_B", "1 Gain_C" } },
        { "alternatives, count 4", group("<PerChannel Enums=\"A|B,C|D,E,F\">", { sv(0, "Gain") }, "</PerChannel>"),
            { { "NumChans", 4 } }, { "0 Gain_D", "1 Gain_E", "2 Gain_F", "3 Gain" } },
        { "alternatives, count 0", group("<PerChannel Enums=\"A|B,C|D,E,F\">", { sv(0, "Gain") }, "</PerChannel>"),
            { { "NumChans", 0 } }, {} },
        { "one slot", group("<PerSlot>", { sv(0, "Gain") }, "</PerSlot>"), { { "NumSlots", 1 } }, { "0 Gain" } },
        { "two slots", group("<PerSlot>", { sv(0, "Gain") }, "</PerSlot>"), { { "NumSlots", 2 } },
            { "0 Gain_L", "1 Gain_R" } },
        { "nine slots", group("<PerSlot>", { sv(0, "Gain") }, "</PerSlot>"), { { "NumSlots", 9 } },
            sequence(9, [](int i) { return std::to_string(i) + " Slot_" + std::to_string(i + 1) + "_Gain"; }) },
        { "slots with empty names", group("<PerSlot Enums=\"\">", { sv(0, "Gain") }, "</PerSlot>"),
            { { "NumSlots", 2 } }, { "0 Slot_1_Gain", "1 Slot_2_Gain" } },
        { "bands in a channel",
            group("<PerChannel SVIDStep=\"10\">", group("<PerBand Name=\"B\">", { sv(0, "Freq") }, "</PerBand>"),
                "</PerChannel>"),
            { { "NumChans", 1 }, { "NumBands", 2 } }, { "0 Channel_1_B_1_Freq", "1 Channel_1_B_2_Freq" } },
        { "channels in a band",
            group("<PerBand Name=\"B\" SVIDStep=\"10\">", group(perChannel, { sv(0, "Freq") }, "</PerChannel>"),
                "</PerBand>"),
            { { "NumChans", 1 }, { "NumBands", 2 } }, { "0 Channel_1_B_1_Freq", "10 Channel_1_B_2_Freq" } },
        { "channels in channels",
            group("<PerChannel Name=\"Outer\" NumberScript=\"1\">",
                group("<PerChannel Name=\"Inner\" NumberScript=\"2\">", { sv(0, "Gain") }, "</PerChannel>"),
                "</PerChannel>"),
            {}, { "0 Inner_1_Gain", "1 Inner_2_Gain" } },
        { "count that fails", group("<PerChannel NumberScript=\"NumChans +\">", { sv(0, "Gain") }, "</PerChannel>"), {},
            {} },
        { "count of text", group("<PerChannel NumberScript=\"'two'\">", { sv(0, "Gain") }, "</PerChannel>"), {}, {} },
        { "count 0/0", group("<PerChannel NumberScript=\"0/0\">", { sv(0, "Gain") }, "</PerChannel>"), {}, {} },
        { "count from the group's own number",
            group("<Loop NumberScript=\"2\">",
                group("<PerChannel NumberScript=\"Loop\">", { sv(0, "Gain") }, "</PerChannel>"), "</Loop>"),
            {}, { "0 Channel_1_Gain_1", "1 Channel_1_Gain_2", "2 Channel_2_Gain_2" } },
        { "condition that fails", group("<PerChannel Condition=\"error('no')\">", { sv(0, "Gain") }, "</PerChannel>"),
            {}, { "0 Channel_1_Gain" } },
        { "sandboxed condition", group("<PerChannel Condition=\"os == nil\">", { sv(0, "Gain") }, "</PerChannel>"), {},
            { "0 Channel_1_Gain" } },
        { "false condition", group("<PerChannel Condition=\"NumChans > 5\">", { sv(0, "Gain") }, "</PerChannel>"), {},
            {} },
        { "false If", group("<If Condition=\"NumBands == 2\">", { sv(0, "Gain") }, "</If>"), {}, {} },
        { "true If", group("<If Condition=\"NumBands == 2\">", { sv(0, "Gain") }, "</If>"), { { "NumBands", 2 } },
            { "0 Gain" } },
    };
    // Failing expressions are treated differently by purpose. A count that does not compile, gives
    // text or is 0/0 yields no repetitions, while a condition that raises an error keeps its
    // group. A count may use the number of an outer group: with Loop running over 1 and 2, the
    // inner group makes one channel and then two. The loop moves the second round by one, which
    // gives ids 0, 1 and 2 without a clash.
    for (const auto& c : cases) {
        VexObject& object = build(c.group, c.attributes);
        EXPECT_EQ(svNames(object), c.svs) << c.what;
        // Each repetition must bring its own binding along, so the numbers of state variables and
        // bindings have to agree.
        EXPECT_EQ(bindings(object).size(), c.svs.size()) << c.what;
    }
}

TEST_F(GroupNaming, CountsOutOfRangeAreRefusedWithTheGroupsLine)
{
    // The low 32 bits of the count, then the group's line and the class's source.
    const std::pair<const char*, const char*> cases[] = { { "-1", "4294967295" }, { "1e10", "1410065408" } };
    // The message shows the count modulo 2^32. For -1 that is 4294967295; for 1e10 it is
    // 10000000000 - 2 * 4294967296 = 1410065408.
    for (const auto& c : cases) {
        const std::vector<std::string> body
            = group(std::string("<PerChannel NumberScript=\"") + c.first + "\">", { sv(0, "Gain") }, "</PerChannel>");
        // An out-of-range count throws, unlike a count that fails to evaluate, which merely gives
        // no repetitions.
        EXPECT_EQ(messageOf([&] { build(body, {}); }),
            std::string("Repetition count out of range: ") + c.second + "\n@ LINE : 10\nIN FILE : ");
        // The failed build has already used up an object id, so the object in question is the one
        // just before nextObjectId.
        EXPECT_EQ(
            vd->getChild(nextObjectId - 1, InternalAddress())->getName(), "Object " + std::to_string(nextObjectId - 1))
            << "the object stays, without its members";
    }
}

TEST_F(GroupNaming, SetVariableMovesTheOffsetsOfTheMembersAfterIt)
{
    // SetVariable replaces the offset and does not add to it. NumChans is 2, so After gets 200 + 1
    // = 201, and the second SetVariable, although it names X, brings Again to 7 + 1 = 8. The
    // result is sorted by id, which puts Again ahead of After.
    VexObject& object = build({ sv(1, "Before"), "<SetVariable Variable=\"SVID\">NumChans * 100</SetVariable>",
                                  sv(1, "After"), "<SetVariable Variable=\"X\">7</SetVariable>", sv(1, "Again") },
        { { "NumChans", 2 } });
    EXPECT_EQ(svNames(object), (std::vector<std::string> { "1 Before", "8 Again", "201 After" }));
}

TEST_F(GroupNaming, ALayoutIsGivenToTheObject)
{
    // Conditions apply to layouts as well, and a condition of 0 counts as false, so only the Auto
    // layout reaches the object.
    VexObject& object = build({ "<Layout Type=\"Auto\"/>", "<Layout Type=\"Single Path\" Condition=\"0\"/>" }, {});
    // A fatal check, because the next line would index into an empty list if no layout had
    // arrived.
    ASSERT_EQ(object.getLayouts().size(), 1u);
    EXPECT_EQ(object.getLayouts()[0].getType(), 1u);
}
