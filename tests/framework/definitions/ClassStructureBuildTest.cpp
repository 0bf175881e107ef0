/*
 * Builds real objects from class structures and compares the result, written out as lines of text,
 * with what the structure describes. Each table case puts members into a structure, builds an
 * object under the shared VD and lists its SVs, attributes, ports, layouts, device abstractions
 * and children. The tables cover numbering, naming, conditions and settings, and the single tests
 * cover rebuilds, id limits, errors and shared device abstractions. Objects are added to the same
 * VD, so a case has to clear its children before it builds under an id that is already used.
 */
#include "GroupMaking.h"
#include "StructureFixture.h"
#include "TestRoot.h"

#include "definitions/AttributeDefinition.h"
#include "definitions/AttributeValueDefinition.h"
#include "definitions/DeviceAbstractionDefinition.h"
#include "definitions/EnumDefinition.h"
#include "definitions/ExpandInfoMember.h"
#include "definitions/FromInputDefinition.h"
#include "definitions/IfDefinition.h"
#include "definitions/InputDefinition.h"
#include "definitions/LayoutDefinition.h"
#include "definitions/MemberGroup.h"
#include "definitions/OutputDefinition.h"
#include "definitions/PropertyInstanceDefinition.h"
#include "definitions/ToOutputDefinition.h"
#include "definitions/VexObjectDefinition.h"
#include "objects/DAParameter.h"
#include "objects/DeviceAbstractionFactory.h"
#include "values/Exceptions.h"

#include "ExpectFailure.h"

#include <functional>

using namespace TQ2;
using namespace StructureTest;
using namespace DefinitionTest;
using FrameworkTest::FixtureClasses;

namespace {

// Gives a member a source location and returns the same pointer with its own type, so the call can
// be wrapped around a new member right where it is added. The locations are what the failure tests
// look for in the messages.
template <typename Member> Member* at(Member* member, int line)
{
    member->setSourceLocation("@ LINE : " + std::to_string(line));
    return member;
}

class ClassStructureBuild : public StructureTestBase
{
};

// One row of the table. The last three fields have defaults, so a row names them only when it
// needs settings, other objects in the VD, or an id other than 10.
struct BuildCase
{
    const char* label;
    std::function<void(VexObjectStructure&)> tree;
    Lines expected;
    std::function<void(VexObjectSettings&)> settings = [](VexObjectSettings&) {};
    std::function<void(VD&)> prepare = [](VD&) {};
    std::uint32_t objectId = 10;
};

} // namespace

TEST_F(ClassStructureBuild, ObjectsHoldWhatTheirClassDescribes)
{
    const BuildCase cases[] = {
        { "SVs of a per-channel group, numbered 11, 12, 21 and 22",
            [](VexObjectStructure& s) {
                // The start 10 and the step 10 are added to each member's id: 10 + 1 and 10 + 2 in
                // the first repetition, 20 + 1 and 20 + 2 in the second. The first digit after g
                // is the channel's index, counted from 0.
                auto* g = group(MemberGroup::PerChannel, "Channel", 2, StartDelta(10, 10));
                s.addMember(g);
                g->addMember(svDefinition(1, "Gain"));
                g->addMember(svDefinition(2, "Level"));
            },
            { "sv 11 Channel_1_Gain g0000 = 0", "sv 12 Channel_1_Level g0000 = 0", "sv 21 Channel_2_Gain g1000 = 0",
                "sv 22 Channel_2_Level g1000 = 0" } },
        { "band, slot and loop numbers",
            [](VexObjectStructure& s) {
                // The steps of nested groups add up. Q has id 1, the second band adds 10 and the
                // second slot adds 100, so the last one is 1 + 10 + 100 = 111. The digits after g
                // count channel, band, slot and loop in that order, and the lines are sorted by
                // id, not by the order of building.
                auto* band = group(MemberGroup::PerBand, "Band", 2, StartDelta(0, 10));
                auto* slot = group(MemberGroup::PerSlot, "Slot", 2, StartDelta(0, 100));
                auto* loop = countedBy(MemberGroup::Loop, "Loop", "1 + 1");
                s.addMember(band);
                band->addMember(slot);
                slot->addMember(svDefinition(1, "Q"));
                s.addMember(loop);
                loop->addMember(svDefinition(1000, "Pass"));
            },
            { "sv 1 Band_1_Q_L g0000 = 0", "sv 11 Band_2_Q_L g0100 = 0", "sv 101 Band_1_Q_R g0010 = 0",
                "sv 111 Band_2_Q_R g0110 = 0", "sv 1000 Pass_1 g0000 = 0", "sv 1001 Pass_2 g0001 = 0" } },
        { "an alias, labels from plain and evaluated entries, an SV attribute set by a script",
            [](VexObjectStructure& s) {
                auto* mode = svDefinition(5, "Mode", "Switch");
                s.addMember(mode);
                mode->addMember(new EnumDefinition("Off", false));
                // This entry is evaluated and joins two strings to On, while the entry before it
                // is taken as it stands.
                mode->addMember(new EnumDefinition("'O' .. 'n'", true));
                // The script gives 1, which becomes the SV's value in place of 0. The attribute
                // name in the next member is unknown and is passed over without an error.
                mode->addMember(new AttributeValueDefinition("Default", "2 - 1"));
                mode->addMember(new AttributeValueDefinition("NoSuchAttribute", "3"));
            },
            { "sv 5 Mode g0000 = 1 alias Switch [Off] [On]" } },
        { "settings give values by id, else by name",
            [](VexObjectStructure& s) {
                s.addMember(svDefinition(1, "Gain"));
                s.addMember(svDefinition(2, "Level"));
                s.addMember(svDefinition(3, "Trim"));
            },
            { "sv 1 Gain g0000 = 7", "sv 2 Level g0000 = -3", "sv 3 Trim g0000 = 0" },
            [](VexObjectSettings& settings) {
                // Gain is given a value by id and by name on purpose: the 7 set by id wins over
                // the 9 set by name. Trim has no setting and stays at 0.
                settings.setSvValue(1, VexValue(short(7)));
                settings.setSvValue("Gain", VexValue(short(9)));
                settings.setSvValue("Level", VexValue(short(-3)));
            } },
        { "attributes: the setting's value, the definition's default, collected labels",
            [](VexObjectStructure& s) {
                // The setting replaces the default 2 with 4, which lies within the range 1 to 8.
                // Offset has no setting and keeps its default 3.
                auto* channels = new AttributeDefinition<unsigned char>(10, "NumChans", 1, 8, 2);
                s.addMember(channels);
                channels->addMember(new EnumDefinition("one", false));
                channels->addMember(new EnumDefinition("two", false));
                s.addMember(new AttributeDefinition<int>(11, "Offset", -5, 5, 3));
            },
            { "attribute 10 NumChans = 4 [one] [two]", "attribute 11 Offset = 3" },
            [](VexObjectSettings& settings) { settings.setAttributeValue("NumChans", VexValue((unsigned char)4)); } },
        { "conditions read attributes built before them; an expansion moves the SVs after it",
            [](VexObjectStructure& s) {
                // The attribute has to come first, since the conditions and the expansion read it
                // by name. With 4 channels, 4 > 2 builds Wide and 4 > 5 leaves Wider out.
                s.addMember(new AttributeDefinition<unsigned char>(10, "NumChans", 1, 8, 4));
                auto* many = new IfDefinition("NumChans > 2");
                auto* more = new IfDefinition("NumChans > 5");
                s.addMember(many);
                s.addMember(more);
                many->addMember(svDefinition(1, "Wide"));
                more->addMember(svDefinition(2, "Wider"));
                // The expansion is 4 * 25 = 100 and counts from here on: After, with id 1, becomes
                // 101, while Wide was built earlier and keeps 1. Without the shift the two ids
                // would collide.
                s.addMember(new ExpandInfoMember(ExpandInfoMember::SvId, "NumChans * 25"));
                s.addMember(svDefinition(1, "After"));
            },
            { "sv 1 Wide g0000 = 0", "sv 101 After g0000 = 0", "attribute 10 NumChans = 4" } },
        { "ports hold the SVs built inside them, one of each SV class",
            [](VexObjectStructure& s) {
                auto* in = new InputDefinition("In", 1);
                auto* out = new OutputDefinition("Out", 2);
                s.addMember(in);
                s.addMember(out);
                in->addMember(svDefinition(3, "InGain"));
                out->addMember(svDefinition(4, "OutGain"));
                // The extra 7 sets this SV apart from OutGain in its class, so the output holds
                // both of them.
                out->addMember(svDefinition(5, "OutMute", "", 7));
            },
            { "sv 3 InGain g0000 = 0", "sv 4 OutGain g0000 = 0", "sv 5 OutMute g0000 = 0", "in In type 1 sv 3",
                "out Out type 2 sv 4 sv 5" } },
        { "a layout of its elements, in order",
            [](VexObjectStructure& s) {
                auto* layout = new LayoutDefinition(LayoutDefinition::Auto);
                auto* channel = group(MemberGroup::PerChannel, "Channel", 2);
                s.addMember(layout);
                layout->addMember(channel);
                // The group finishes one channel before it starts the next, so the layout lists In
                // and Out of channel 1 and then both of channel 2.
                channel->addMember(new FromInputDefinition("In", 1));
                channel->addMember(new ToOutputDefinition("Out", 1));
            },
            { "layout 1: 11 Channel_1_In(0, 0) 12 Channel_1_Out(0, 0) 11 Channel_2_In(0, 0) 12 Channel_2_Out(0, 0)" } },
        { "a child gets the first id above the object's that the whole VD leaves free",
            [](VexObjectStructure& s) { s.addMember(new VexObjectDefinition(FixtureClasses::GainClass, "Sub")); },
            { "child 8 Sub" }, [](VexObjectSettings&) {},
            [](VD& vd) {
                // The object has id 5, 6 is its neighbour and 7 sits one level deeper, so the
                // child gets 8. A search through direct children alone would wrongly hand out 7.
                auto* six = new VexObject(6, 1, "Six");
                vd.addChild(six);
                six->addChild(new VexObject(7, 1, "Seven"));
            },
            5 },
    };

    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // Most cases use id 10, so the object of the case before has to go first.
        vd->deleteChildren();
        c.prepare(*vd);
        VexObjectStructure structure;
        c.tree(structure);
        VexObjectSettings settings;
        c.settings(settings);
        // An exception is reported as a failure of this case, with its message, and the loop
        // carries on with the other cases.
        try {
            VexObject* object = build(structure, settings, c.objectId);
            EXPECT_EQ(describe(*object), c.expected);
        } catch (const TQ2Exception& e) {
            ADD_FAILURE() << e.what();
        }
    }
}

TEST_F(ClassStructureBuild, AChildIsBuiltFromItsOwnClass)
{
    VexObjectStructure structure;
    auto* channel = group(MemberGroup::PerChannel, "Channel", 2);
    structure.addMember(channel);
    channel->addMember(new VexObjectDefinition(FixtureClasses::GainClass, "Out"));
    // The children take the first free ids above 20 in the order they are built, so channel 1 gets
    // 21 and channel 2 gets 22.
    VexObject* object = build(structure, VexObjectSettings(), 20);
    VexObject* second = object->getChild("Channel_2_Out", internalRequester, true);
    EXPECT_EQ(second->getId(), 22u);
    EXPECT_EQ(second->getClassId(), FixtureClasses::GainClass);
    // The child's SV is named and numbered by the child's own class. The outer group's second
    // repetition does not carry over, so it reads Channel_1_Gain with id 1.
    EXPECT_EQ(describe(*second), (Lines { "sv 1 Channel_1_Gain g0000 = 0" }));
}

TEST_F(ClassStructureBuild, ADefinitionKeepsItsOwnLabelsWhenNoEnumerationMemberGivesAny)
{
    VexObjectStructure structure;
    auto* mode = svDefinition(5, "Mode");
    // These labels are set on the definition itself, without any enumeration member, and the build
    // has to carry them to the SV instead of replacing them with an empty list. Plain has none and
    // shows none.
    mode->setEnumLabels({ "Low", "High" });
    structure.addMember(mode);
    structure.addMember(svDefinition(6, "Plain"));
    VexObject* object = build(structure);
    const Lines expected { "sv 5 Mode g0000 = 0 [Low] [High]", "sv 6 Plain g0000 = 0" };
    EXPECT_EQ(describe(*object), expected);
    // A second build through the object's own copy keeps them as well.
    object->rebuild();
    EXPECT_EQ(describe(*object), expected);
}

TEST_F(ClassStructureBuild, ObjectIdsStopBelowTwentyFourBits)
{
    VexObjectStructure structure;
    structure.addMember(at(new VexObjectDefinition(FixtureClasses::GainClass, "Sub"), 2));
    // The child gets 0xFFFFFE + 1 = 0xFFFFFF, which is 16777215, the highest id that fits in 24
    // bits. An object that already has this id leaves no room for a child, as the next build
    // shows.
    VexObject* highest = build(structure, VexObjectSettings(), 0xFFFFFE);
    EXPECT_EQ(describe(*highest), (Lines { "child 16777215 Sub" }));

    vd->deleteChildren();
    FrameworkTest::expectFailure(
        [&] { build(structure, VexObjectSettings(), 0xFFFFFF); }, "Object id out of range\n@ LINE : 2\n");

    // Ids already taken count as well.
    vd->deleteChildren();
    // The only id above 0xFFFFFE is occupied here, so the search runs past the limit although the
    // object's own id would allow a child.
    vd->addChild(new VexObject(0xFFFFFF, 1, "Taken"));
    FrameworkTest::expectFailure(
        [&] { build(structure, VexObjectSettings(), 0xFFFFFE); }, "Object id out of range\n@ LINE : 2\n");
}

TEST_F(ClassStructureBuild, ARebuildKeepsTheChildrenItMade)
{
    VexObjectStructure structure;
    structure.addMember(svDefinition(1, "Gain"));
    structure.addMember(new VexObjectDefinition(FixtureClasses::GainClass, "Sub"));
    VexObject* object = build(structure);
    // The value is changed from its initial 0, so that the rebuild can be seen to keep it.
    object->getSV(1, internalRequester)->setVexValue(VexValue(short(4)), internalRequester, false);
    // The structure runs again over an object that already has its child. The child is found under
    // its name and kept with id 11, where a second one would have received another id or been
    // refused.
    object->rebuild();
    EXPECT_EQ(describe(*object), (Lines { "sv 1 Gain g0000 = 4", "child 11 Sub" }));

    // Two members naming one child are still refused.
    vd->deleteChildren();
    // Here the same name comes up twice within one build. The rebuild's tolerance must not cover
    // this, so the second member fails with its own location.
    VexObjectStructure twice;
    twice.addMember(new VexObjectDefinition(FixtureClasses::GainClass, "Sub"));
    twice.addMember(at(new VexObjectDefinition(FixtureClasses::GainClass, "Sub"), 4));
    FrameworkTest::expectFailure(
        [&] { build(twice, VexObjectSettings(), 30); }, "Object not found. Object id = Sub\n@ LINE : 4\n");
}

TEST_F(ClassStructureBuild, FailuresCarryTheLocationsOfTheMembersOnTheWay)
{
    struct FailureCase
    {
        const char* label;
        std::function<void(VexObjectStructure&)> tree;
        std::string message;
        Lines built;
    };
    const FailureCase cases[] = {
        { "a child of an unregistered class three members deep",
            [](VexObjectStructure& s) {
                // Each member adds its location while the exception passes through it, so the
                // message runs from the inside out: 9 for the child, 5 for the condition and 3 for
                // the group.
                auto* g = at(group(MemberGroup::PerChannel, "Channel", 1), 3);
                auto* section = at(new IfDefinition("true"), 5);
                s.addMember(svDefinition(1, "Before"));
                s.addMember(g);
                g->addMember(section);
                section->addMember(at(new VexObjectDefinition(300, "Sub"), 9));
                s.addMember(svDefinition(2, "After"));
            },
            "Unknown processing object type = 300\n@ LINE : 9\n@ LINE : 5\n@ LINE : 3\n", { "sv 1 Before g0000 = 0" } },
        { "a duplicate SV id",
            [](VexObjectStructure& s) {
                // The ids of the repetitions are 1 and 2, and 2 belongs to Master already. The
                // first repetition stays built, and the group's location appears once although it
                // was in its second pass.
                auto* g = at(group(MemberGroup::PerChannel, "Channel", 2, StartDelta(0, 1)), 2);
                s.addMember(svDefinition(2, "Master"));
                s.addMember(g);
                g->addMember(at(svDefinition(1, "Gain"), 7));
            },
            "SV already exists. SV id = 2\n@ LINE : 7\n@ LINE : 2\n",
            { "sv 1 Channel_1_Gain g0000 = 0", "sv 2 Master g0000 = 0" } },
        { "a duplicate SV name",
            [](VexObjectStructure& s) {
                s.addMember(svDefinition(1, "Gain"));
                // The id 2 is free, so it is the name alone that causes the refusal.
                s.addMember(at(svDefinition(2, "Gain"), 12));
            },
            "SV already exists. SV name = Gain\n@ LINE : 12\n", { "sv 1 Gain g0000 = 0" } },
        { "a duplicate attribute id",
            [](VexObjectStructure& s) {
                s.addMember(new AttributeDefinition<int>(10, "A", 0, 1, 0));
                s.addMember(at(new AttributeDefinition<int>(10, "B", 0, 1, 0), 6));
            },
            "Duplicate attribute found. Attrib id = 10\n@ LINE : 6\n", { "attribute 10 A = 0" } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        vd->deleteChildren();
        VexObjectStructure structure;
        c.tree(structure);
        // Made by hand rather than through the build helper, so the pointer is still at hand after
        // the exception and the half-built object can be examined.
        auto* object = new VexObject(10, 500, "Mixer", &structure);
        vd->addChild(object);
        FrameworkTest::expectFailure([&] { object->initialise(VexObjectSettings()); }, c.message);
        // Nothing is rolled back: members built before the failing one remain, and those after it
        // are not reached.
        EXPECT_EQ(describe(*object), c.built);
    }
}

TEST_F(ClassStructureBuild, AStructureWithALocationEndsTheMessageWithIt)
{
    VexObjectStructure structure;
    structure.setSourceLocation("@ LINE : 1");
    structure.addMember(at(new VexObjectDefinition(300, "Sub"), 2));
    // The structure's own location comes last and, unlike those of the members, has no line break
    // after it.
    FrameworkTest::expectFailure(
        [&] { build(structure); }, "Unknown processing object type = 300\n@ LINE : 2\n@ LINE : 1");
}

namespace {

// The SVs of an object as "id name".
Lines svNames(VexObject& object)
{
    Lines lines;
    std::vector<std::uint16_t> ids;
    // The ids arrive in ascending order, not in the order of building, so the expected lists below
    // are sorted by number.
    object.getSVs(ids, internalRequester);
    for (std::uint16_t id : ids)
        lines.push_back(std::to_string(id) + ' ' + object.getSV(id, internalRequester)->getName());
    return lines;
}

} // namespace

TEST_F(ClassStructureBuild, GroupsNameAndNumberTheirSVsWithRealScripts)
{
    struct NamingCase
    {
        const char* label;
        std::function<void(VexObjectStructure&)> tree;
        Lines expected;
    };
    // Makes a case with a single group around one SV. The returned function runs long after this
    // call has ended, so it captures its arguments by value.
    auto lone = [](std::uint32_t kind, const char* name, std::uint32_t count, StartDelta ids = StartDelta()) {
        return [=](VexObjectStructure& s) {
            auto* g = group(kind, name, count, ids);
            s.addMember(g);
            // With id 0, the number in the result is the group's contribution alone.
            g->addMember(svDefinition(0, "Gain"));
        };
    };
    const NamingCase cases[] = {
        { "ids 10 and 20", lone(MemberGroup::PerChannel, "Channel", 2, StartDelta(10, 10)),
            { "10 Channel_1_Gain", "20 Channel_2_Gain" } },
        { "start number 0, own space and delimiter",
            [](VexObjectStructure& s) {
                auto* g = group(MemberGroup::PerChannel, "Ch", 2);
                // The start number changes the number in the name and not the id: the names begin
                // at Ch 0 and the ids at 0 as before. The space stands between group name and
                // number, the delimiter between number and member name.
                g->setStartNumber(0);
                g->setSpace(" ");
                g->setDelimiter("-");
                s.addMember(g);
                g->addMember(svDefinition(0, "Gain"));
            },
            { "0 Ch 0-Gain", "1 Ch 1-Gain" } },
        { "three slots named after the member", lone(MemberGroup::PerSlot, "Slot", 3),
            { "0 Gain_L", "1 Gain_R", "2 Gain_Sub" } },
        { "one slot has no suffix", lone(MemberGroup::PerSlot, "Slot", 1), { "0 Gain" } },
        { "nine slots are numbered in front", lone(MemberGroup::PerSlot, "Slot", 9),
            { "0 Slot_1_Gain", "1 Slot_2_Gain", "2 Slot_3_Gain", "3 Slot_4_Gain", "4 Slot_5_Gain", "5 Slot_6_Gain",
                "6 Slot_7_Gain", "7 Slot_8_Gain", "8 Slot_9_Gain" } },
        { "lists picked by count 2",
            [](VexObjectStructure& s) {
                auto* g = group(MemberGroup::PerChannel, "Ch", 2);
                // The bar separates the lists and the comma the entries of a list, which gives P,
                // then Q and R, then S, T and U. With a count of 2 the list with two entries is
                // used, so the suffixes are Q and R.
                g->setEnumerationLists("P|Q,R|S,T,U");
                s.addMember(g);
                g->addMember(svDefinition(0, "Gain"));
            },
            { "0 Gain_Q", "1 Gain_R" } },
        { "loop passes follow the name", lone(MemberGroup::Loop, "Loop", 2), { "0 Gain_1", "1 Gain_2" } },
        { "band inside channel",
            [](VexObjectStructure& s) {
                auto* channel = group(MemberGroup::PerChannel, "Channel", 2, StartDelta(10, 10));
                // The band keeps the default step of 1, which is added to the channel's 10 and 20:
                // 10 and 11, then 20 and 21. The outer group's name comes first.
                auto* band = group(MemberGroup::PerBand, "Band", 2);
                s.addMember(channel);
                channel->addMember(band);
                band->addMember(svDefinition(0, "Gain"));
            },
            { "10 Channel_1_Band_1_Gain", "11 Channel_1_Band_2_Gain", "20 Channel_2_Band_1_Gain",
                "21 Channel_2_Band_2_Gain" } },
        { "an expansion persists into later repetitions, unseen after the group",
            [](VexObjectStructure& s) {
                auto* g = group(MemberGroup::PerChannel, "Channel", 2, StartDelta(0, 10));
                s.addMember(g);
                g->addMember(svDefinition(5, "Gain"));
                // Level becomes 6 + 100 = 106 in the first repetition. In the second, Gain is 5 +
                // 10 + 100 = 115, as the shift is still in force. Level is then 116 and not 216,
                // because running the expansion again sets the 100 anew instead of adding to it.
                // Master, outside the group, keeps 7.
                g->addMember(new ExpandInfoMember(ExpandInfoMember::SvId, "50 * 2"));
                g->addMember(svDefinition(6, "Level"));
                s.addMember(svDefinition(7, "Master"));
            },
            { "5 Channel_1_Gain", "7 Master", "106 Channel_1_Level", "115 Channel_2_Gain", "116 Channel_2_Level" } },
        { "expansion values truncated: NaN 0, 2.9 2, -1 wraps, a failure 0",
            [](VexObjectStructure& s) {
                const char* expressions[] = { "0/0", "2.9", "-1", "nil + 1" };
                std::uint16_t id = 10;
                for (const char* expression : expressions) {
                    // Each expansion replaces the one before it. The SVs start at 10, 20, 30 and
                    // 40 and end at 10 + 0, 20 + 2, 30 - 1 and 40 + 0; a running sum would have
                    // given 31 for the third.
                    s.addMember(new ExpandInfoMember(ExpandInfoMember::SvId, expression));
                    s.addMember(svDefinition(id, expression));
                    id += 10;
                }
            },
            { "10 0/0", "22 2.9", "29 -1", "40 nil + 1" } },
        { "counts from the object's attribute, truncated, and nothing for NaN, 1e300 or a failure",
            [](VexObjectStructure& s) {
                s.addMember(new AttributeDefinition<unsigned char>(10, "NumChans", 1, 8, 3));
                const char* expressions[] = { "NumChans", "2.9", "0/0", "1e300", "nil + 1" };
                std::uint32_t start = 0;
                for (const char* expression : expressions) {
                    // Each group starts ten ids further on, so a group with a wrong count shows up
                    // in its own range. NumChans gives 3 repetitions and 2.9 gives 2; the other
                    // three build nothing.
                    auto* g = new MemberGroup(
                        MemberGroup::Loop, 0, "Loop", VexString(expression), StartDelta(start, 1), still, still, still);
                    s.addMember(g);
                    g->addMember(svDefinition(0, expression));
                    start += 10;
                }
            },
            { "0 NumChans_1", "1 NumChans_2", "2 NumChans_3", "10 2.9_1", "11 2.9_2" } },
        { "conditions: false skips, failing and NaN build; the group counter is a variable",
            [](VexObjectStructure& s) {
                const char* conditions[] = { "0", "nil + 1", "0/0", "" };
                std::uint16_t id = 1;
                for (const char* condition : conditions) {
                    auto* section = new IfDefinition(condition);
                    s.addMember(section);
                    // The id advances for the skipped condition as well, so the first SV that is
                    // built has id 2 and a result can be matched to its condition.
                    section->addMember(svDefinition(id++, *condition != 0 ? condition : "empty"));
                }
                auto* g = group(MemberGroup::PerChannel, "Channel", 3, StartDelta(10, 1));
                g->setStartNumber(0);
                s.addMember(g);
                auto* odd = svDefinition(0, "Odd");
                // The counter is readable in scripts under the group's name and follows the start
                // number, so it takes the values 0, 1 and 2. The remainder is 1 for the middle one
                // alone, which gives id 10 + 1 = 11.
                odd->setCondition("Channel % 2 == 1");
                g->addMember(odd);
            },
            { "2 nil + 1", "3 0/0", "4 empty", "11 Channel_1_Odd" } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        vd->deleteChildren();
        VexObjectStructure structure;
        c.tree(structure);
        try {
            EXPECT_EQ(svNames(*build(structure)), c.expected);
        } catch (const TQ2Exception& e) {
            ADD_FAILURE() << e.what();
        }
    }
}

namespace {

constexpr std::uint32_t gridType = DA_TarvikParamInterface::typeId;
constexpr std::uint32_t gridParameter = FixtureClasses::PeqParameterId;

// Reads the size the parameter really has. This can differ from the width property, which takes
// effect on the parameter later, and the tests below depend on that difference.
std::uint32_t gridWidth(DeviceAbstraction& da)
{
    return da.getParameter(gridParameter)->getWidth();
}

} // namespace

TEST_F(ClassStructureBuild, ASettingsRefSharesAnEnclosingObjectsDAAsItIs)
{
    VexObjectStructure outer;
    outer.addMember(new DeviceAbstractionDefinition(1, gridType, "Shared"));
    VexObject* parent = build(outer);
    DeviceAbstraction* shared = parent->getDeviceAbstraction(1);
    // Sets the property without finishing a build of this DA, so its parameter keeps the width 1,
    // which the check near the end relies on.
    shared->setProperty("width", VexValue(5));

    // The DA's own property script reaches the object: nothing is being built.
    VexObjectStructure inner;
    auto* local = new DeviceAbstractionDefinition(2, gridType, "Local");
    inner.addMember(local);
    // This script belongs to a DA that is not created here, since the ref below replaces it. Its
    // value 3 lands on the child object and leaves the shared DA alone.
    local->addMember(new PropertyInstanceDefinition<int>("width", 0, "3"));
    VexObjectSettings settings;
    // The ref is looked up by name, and the enclosing object answers with its DA. The child then
    // holds the same pointer and not a copy.
    settings.setDAProperties("Local", { { "ref", VexValue(VexString("Shared")) } });
    VexObject* child = build(inner, settings, 11, parent);
    EXPECT_EQ(child->getDeviceAbstraction(2), shared);
    // Entered under the borrower's id and name; the DA keeps its own name.
    EXPECT_EQ(describe(*child), (Lines { "da 2 Shared of Mixer" }));
    EXPECT_EQ(child->getDeviceAbstractionId("Local"), 2u);
    EXPECT_EQ(child->getProperty("width", VexValue()), VexValue(3));
    // The end call left the lender's DA unsized. The borrower does not own
    // it: the device deletes both objects, the DA once.
    EXPECT_EQ(gridWidth(*shared), 1u);

    // A ref no object answers adds nothing, and later users of the name fail.
    VexObjectSettings nowhere;
    nowhere.setDAProperties("Local", { { "ref", VexValue(VexString("Elsewhere")) } });
    VexObject* alone = build(inner, nowhere, 12, parent, "Alone");
    EXPECT_FALSE(alone->hasDeviceAbstraction(2));
}

TEST_F(ClassStructureBuild, ADAOfTheDeviceIsReusedWithTheSettingsProperties)
{
    DeviceAbstractionInterface* grid = device->getDAFactory().getInterface(gridType);
    auto* kept = new DeviceAbstraction(1, "Old", *grid, nullptr);
    // The key ends in object id 10 and DA id 1, matching the object and the Eq member built below,
    // so the build finds this DA instead of creating one. The DA then takes the member's name and
    // the new object as its owner.
    device->getOwnedDeviceAbstractions()[LocalDAAddress(0, 10, 1)] = kept;

    VexObjectStructure structure;
    auto* eq = new DeviceAbstractionDefinition(1, gridType, "Eq");
    // Set on the member, as opposed to the width in the settings. Reuse of the DA applies the
    // width of 4 and ignores this 3, so the height stays at 1.
    eq->setProperty("height", VexValue(3));
    structure.addMember(eq);
    structure.addMember(new DeviceAbstractionDefinition(2, gridType, "Fresh"));
    VexObjectSettings settings;
    settings.setDAProperties("Eq", { { "width", VexValue(4) } });
    VexObject* object = build(structure, settings);
    EXPECT_EQ(object->getDeviceAbstraction(1), kept);
    EXPECT_EQ(describe(*object), (Lines { "da 1 Eq of Mixer", "da 2 Fresh of Mixer" }));
    EXPECT_EQ(gridWidth(*kept), 4u);
    // The member's own properties are for DAs it creates.
    EXPECT_EQ(kept->getParameter(gridParameter)->getHeight(), 1u);
    EXPECT_EQ(kept->getProperty("height", VexValue()), VexValue(1));
    // No DA is kept under id 2, so Fresh is a new one.
    EXPECT_NE(object->getDeviceAbstraction(2), kept);
}

TEST_F(ClassStructureBuild, WithoutAFactoryNoDAIsMade)
{
    // This root takes the place of the VD and offers no DA factory. The member has nothing to
    // create its DA with, so the build stops with the id and location of the member, and the
    // object is left without an entry for 7.
    FrameworkTest::TestRoot root;
    VexObjectStructure structure;
    structure.addMember(at(new DeviceAbstractionDefinition(7, gridType, "Eq"), 3));
    auto* object = new VexObject(10, 500, "Mixer", &structure);
    root.addChild(object);
    FrameworkTest::expectFailure(
        [&] { object->initialise(VexObjectSettings()); }, "Missing device abstraction. Id = 7\n@ LINE : 3\n");
    EXPECT_FALSE(object->hasDeviceAbstraction(7));
}
