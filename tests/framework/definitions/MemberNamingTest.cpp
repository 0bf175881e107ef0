/*
 * Tests how repeated members get their names, ids and indexes, and how a name or id is traced back
 * to its member. Most tests build a small tree of groups around ProbeMembers and walk it; each
 * probe appends its composed name and offset ids to a shared log that is compared with the
 * expected lines. Expressions are answered by a TableEvaluator instead of Lua. The MemberInfo
 * tests drive the naming state directly, and the search tests query the definitions without any
 * walk.
 */
#include "GroupMaking.h"
#include "ProbeMember.h"
#include "RecordingBuilder.h"
#include "TableEvaluator.h"
#include "TestRoot.h"
#include "definitions/ExpandInfoMember.h"
#include "definitions/IfDefinition.h"
#include "definitions/MemberGroup.h"
#include "objects/Attribute.h"

#include "ExpectFailure.h"
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

using namespace TQ2;
using FrameworkTest::ProbeMember;
using namespace DefinitionTest;

namespace {

// Builds a tree under a recording structure and reads what its probes logged.
class MemberNaming : public testing::Test
{
public:
    // Probes made here all write to the fixture's one log, whichever structure they are added to,
    // so a test that walks several structures has to clear it between them.
    ProbeMember* probe(const char* name, std::uint16_t svId = 0) { return new ProbeMember(name, svId, log); }

    std::vector<std::string> build()
    {
        root.walk();
        return *log;
    }

protected:
    FrameworkTest::TableEvaluator evaluator;
    FrameworkTest::RecordingBuilder root;
    ProbeMember::Log log = std::make_shared<std::vector<std::string>>();
};

// The tree function gets the fixture, for making probes, and the structure to fill.
struct NamingCase
{
    const char* label;
    std::function<void(MemberNaming&, StructureMember&)> tree;
    std::vector<std::string> expected;
};

// Makes the lines for repetitions numbered from 1 whose ids run from 0: "Gain_%d %d" with 3 gives
// "Gain_1 0", "Gain_2 1" and "Gain_3 2". The format must hold exactly two %d, the number first and
// the id second.
std::vector<std::string> numbered(const char* format, int count)
{
    std::vector<std::string> lines;
    for (int i = 0; i < count; ++i) {
        char line[64];
        std::snprintf(line, sizeof line, format, i + 1, i);
        lines.emplace_back(line);
    }
    return lines;
}

} // namespace

TEST_F(MemberNaming, RepetitionsAreNumberedAndNamed)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The expression "fails", used in several cases below, has no entry here and stands for an
    // evaluation that goes wrong.
    evaluator.table = { { "NumChans", VexValue(3.0) }, { "nan", VexValue(nan) }, { "huge", VexValue(1e300) },
        { "two point nine", VexValue(2.9) } };

    const NamingCase cases[] = {
        { "ids 10 and 20",
            [](MemberNaming& t, StructureMember& root) {
                // Ids are start plus index times step, added to the probe's own id 0: 10, then 10
                // + 10 = 20.
                auto* g = group(MemberGroup::PerChannel, "Channel", 2, StartDelta(10, 10));
                root.addMember(g);
                g->addMember(t.probe("Gain"));
            },
            { "Channel_1_Gain 10", "Channel_2_Gain 20" } },
        { "start number 0",
            [](MemberNaming& t, StructureMember& root) {
                auto* g = group(MemberGroup::PerChannel, "Channel", 2, StartDelta(10, 10));
                // The start number changes only what the name shows; the ids stay at 10 and 20.
                g->setStartNumber(0);
                root.addMember(g);
                g->addMember(t.probe("Gain"));
            },
            { "Channel_0_Gain 10", "Channel_1_Gain 20" } },
        { "own space and delimiter",
            [](MemberNaming& t, StructureMember& root) {
                auto* g = group(MemberGroup::PerChannel, "Ch", 1);
                // The space goes between group name and number, the delimiter between the number
                // and what follows.
                g->setSpace(" ");
                g->setDelimiter("-");
                root.addMember(g);
                g->addMember(t.probe("Gain"));
            },
            { "Ch 1-Gain 0" } },
        { "DA ids and element indexes are numbered too, wrapping in 32 bits",
            [](MemberNaming& t, StructureMember& root) {
                // The first SV offset plus the probe's id 1 passes the 32-bit limit and gives 0.
                // The second offset is itself 0xFFFFFFFF + 1 = 0, which gives id 1.
                auto* g = new MemberGroup(MemberGroup::PerChannel, 0, "Ch", 2u, StartDelta(0xFFFFFFFF, 1),
                    StartDelta(100, 2), StartDelta(0, 1), StartDelta(5, 0));
                root.addMember(g);
                g->addMember(t.probe("Gain", 1));
            },
            { "Ch_1_Gain 0 da 100 x 0 y 5", "Ch_2_Gain 1 da 102 x 1 y 5" } },
        { "three slots named after the member",
            [](MemberNaming& t, StructureMember& root) {
                auto* g = group(MemberGroup::PerSlot, "Slot", 3);
                root.addMember(g);
                g->addMember(t.probe("Gain"));
            },
            { "Gain_L 0", "Gain_R 1", "Gain_Sub 2" } },
        { "one slot has no suffix",
            [](MemberNaming& t, StructureMember& root) {
                auto* g = group(MemberGroup::PerSlot, "Slot", 1);
                root.addMember(g);
                g->addMember(t.probe("Gain"));
            },
            { "Gain 0" } },
        { "nine slots are numbered in front",
            [](MemberNaming& t, StructureMember& root) {
                // With this many slots there is no suffix for each of them, so the group falls
                // back on its own name and number in front of the member.
                auto* g = group(MemberGroup::PerSlot, "Slot", 9);
                root.addMember(g);
                g->addMember(t.probe("Gain"));
            },
            numbered("Slot_%d_Gain %d", 9) },
        { "lists picked by count 2",
            [](MemberNaming& t, StructureMember& root) {
                auto* g = group(MemberGroup::PerChannel, "Ch", 2);
                // Bars separate lists and commas separate items. The repetition count selects the
                // list, so 2 selects the second, "Q,R", and an item replaces the group's name and
                // number.
                g->setEnumerationLists("P|Q,R|S,T,U");
                root.addMember(g);
                g->addMember(t.probe("Gain"));
            },
            { "Gain_Q 0", "Gain_R 1" } },
        { "count 5 takes the last list, past its end no suffix",
            [](MemberNaming& t, StructureMember& root) {
                // There are only three lists, so a count of 5 uses the last one, "S,T,U". The
                // fourth and fifth repetitions have no item left; they keep the bare name and
                // differ only by id.
                auto* g = group(MemberGroup::PerChannel, "Ch", 5);
                g->setEnumerationLists("P|Q,R|S,T,U");
                root.addMember(g);
                g->addMember(t.probe("Gain"));
            },
            { "Gain_S 0", "Gain_T 1", "Gain_U 2", "Gain 3", "Gain 4" } },
        { "lists at count 0 build nothing",
            [](MemberNaming& t, StructureMember& root) {
                auto* g = group(MemberGroup::PerChannel, "Ch", 0);
                g->setEnumerationLists("P|Q,R|S,T,U");
                root.addMember(g);
                g->addMember(t.probe("Gain"));
            },
            {} },
        { "loop passes follow the name",
            [](MemberNaming& t, StructureMember& root) {
                auto* g = group(MemberGroup::Loop, "Loop", 2);
                root.addMember(g);
                g->addMember(t.probe("Gain"));
            },
            { "Gain_1 0", "Gain_2 1" } },
        { "band inside channel",
            [](MemberNaming& t, StructureMember& root) {
                // The offsets of nested groups add up: channel 2 contributes 20 and its second
                // band 1, giving 21. In the name the channel comes before the band.
                auto* channel = group(MemberGroup::PerChannel, "Channel", 2, StartDelta(10, 10));
                auto* band = group(MemberGroup::PerBand, "Band", 2);
                root.addMember(channel);
                channel->addMember(band);
                band->addMember(t.probe("Gain"));
            },
            { "Channel_1_Band_1_Gain 10", "Channel_1_Band_2_Gain 11", "Channel_2_Band_1_Gain 20",
                "Channel_2_Band_2_Gain 21" } },
        { "an inner group of the same kind takes the slot",
            [](MemberNaming& t, StructureMember& root) {
                // Naming state is kept per kind, so the inner channel group replaces the outer one
                // and "Outer" disappears from the name.
                auto* outer = group(MemberGroup::PerChannel, "Outer", 1);
                auto* inner = group(MemberGroup::PerChannel, "Inner", 2);
                root.addMember(outer);
                outer->addMember(inner);
                inner->addMember(t.probe("Gain"));
            },
            { "Inner_1_Gain 0", "Inner_2_Gain 1" } },
        { "and keeps the outer enumeration when it sets none",
            [](MemberNaming& t, StructureMember& root) {
                // The inherited text has a single list with one item, so the first inner
                // repetition is named by "A" and the second has no suffix.
                auto* outer = group(MemberGroup::PerChannel, "Outer", 1);
                outer->setEnumerationLists("A");
                auto* inner = group(MemberGroup::PerChannel, "Inner", 2);
                root.addMember(outer);
                outer->addMember(inner);
                inner->addMember(t.probe("Gain"));
            },
            { "Gain_A 0", "Gain 1" } },
        { "siblings after a group see no group",
            [](MemberNaming& t, StructureMember& root) {
                auto* g = group(MemberGroup::PerChannel, "Channel", 1);
                root.addMember(g);
                g->addMember(t.probe("Gain"));
                root.addMember(t.probe("Master", 7));
            },
            { "Channel_1_Gain 0", "Master 7" } },
        { "expansion replaces the SV offset of later members",
            [](MemberNaming& t, StructureMember& root) {
                // The offset becomes 100, so the first id is 100 + 5. The next repetition adds its
                // step of 10 to this replaced offset, giving 110 + 5 = 115.
                auto* g = group(MemberGroup::PerChannel, "Channel", 2, StartDelta(0, 10));
                root.addMember(g);
                g->addMember(new ExpandInfoMember(ExpandInfoMember::SvId, "100"));
                g->addMember(t.probe("Gain", 5));
            },
            { "Channel_1_Gain 105", "Channel_2_Gain 115" } },
        { "and persists into later repetitions, unseen by the group's siblings",
            [](MemberNaming& t, StructureMember& root) {
                auto* g = group(MemberGroup::PerChannel, "Channel", 2, StartDelta(0, 10));
                root.addMember(g);
                // Gain comes before the expansion, so it still gets id 5 in the first repetition.
                // In the second it starts from the offset left behind, 100 + 10, and gets 115.
                // After the group the outer offset applies again, which keeps Master at 7.
                g->addMember(t.probe("Gain", 5));
                g->addMember(new ExpandInfoMember(ExpandInfoMember::SvId, "100"));
                g->addMember(t.probe("Level", 6));
                root.addMember(t.probe("Master", 7));
            },
            { "Channel_1_Gain 5", "Channel_1_Level 106", "Channel_2_Gain 115", "Channel_2_Level 116", "Master 7" } },
        { "expansion of the other offsets, and of nothing past target 3",
            [](MemberNaming& t, StructureMember& root) {
                root.addMember(new ExpandInfoMember(ExpandInfoMember::DaId, "3"));
                root.addMember(new ExpandInfoMember(ExpandInfoMember::IndexX, "4"));
                root.addMember(new ExpandInfoMember(ExpandInfoMember::IndexY, "5"));
                // Target 4 is accepted and ignored: no offset changes and nothing is thrown.
                root.addMember(new ExpandInfoMember(4, "6"));
                root.addMember(t.probe("Gain"));
            },
            { "Gain 0 da 3 x 4 y 5" } },
        { "truncated expansion values: NaN 0, 2.9 2, -1 wraps",
            [](MemberNaming& t, StructureMember& root) {
                // Each expansion replaces the previous offset instead of adding to it: 0 + 1, then
                // 2 + 1, then 4294967295 + 1, which wraps to 0. The failing expression sets the
                // offset to 0 and does not keep the old one, otherwise D would be 0 as well.
                root.addMember(new ExpandInfoMember(ExpandInfoMember::SvId, "nan"));
                root.addMember(t.probe("A", 1));
                root.addMember(new ExpandInfoMember(ExpandInfoMember::SvId, "two point nine"));
                root.addMember(t.probe("B", 1));
                root.addMember(new ExpandInfoMember(ExpandInfoMember::SvId, "-1"));
                root.addMember(t.probe("C", 1));
                root.addMember(new ExpandInfoMember(ExpandInfoMember::SvId, "fails"));
                root.addMember(t.probe("D", 1));
            },
            { "A 1", "B 3", "C 0", "D 1" } },
        { "the count from an expression",
            [](MemberNaming& t, StructureMember& root) {
                auto* g = countedBy(MemberGroup::Loop, "Loop", "NumChans");
                root.addMember(g);
                g->addMember(t.probe("Gain"));
            },
            numbered("Gain_%d %d", 3) },
        { "a failing count expression repeats nothing",
            [](MemberNaming& t, StructureMember& root) {
                auto* g = countedBy(MemberGroup::Loop, "Loop", "fails");
                root.addMember(g);
                g->addMember(t.probe("Gain"));
            },
            {} },
        { "counts are truncated: NaN 0, 2.9 2, 1e300 0",
            [](MemberNaming& t, StructureMember& root) {
                // Three groups in a row, of which only the middle one repeats; NaN and 1e300 count
                // as 0.
                for (const char* expression : { "nan", "two point nine", "huge" }) {
                    auto* g = countedBy(MemberGroup::Loop, "Loop", expression);
                    root.addMember(g);
                    g->addMember(t.probe(expression));
                }
            },
            { "two point nine_1 0", "two point nine_2 1" } },
        { "conditions: false skips, failing and NaN build",
            [](MemberNaming& t, StructureMember& root) {
                // Only a result of 0 leaves the section out. An empty condition counts as having
                // none, and its probe is called "empty" so that it can be recognised in the log.
                const char* conditions[] = { "0", "fails", "nan", "" };
                for (const char* condition : conditions) {
                    auto* section = new IfDefinition(condition);
                    root.addMember(section);
                    section->addMember(t.probe(*condition != 0 ? condition : "empty"));
                }
            },
            { "fails 0", "nan 0", "empty 0" } },
        { "a condition on the group's counter",
            [](MemberNaming& t, StructureMember& root) {
                auto* g = group(MemberGroup::PerChannel, "Channel", 2);
                // The counter a condition sees includes the start number: it is 0 in the first
                // repetition, which is skipped, and 1 in the second, which is built with id 1.
                g->setStartNumber(0);
                root.addMember(g);
                ProbeMember* gain = t.probe("Gain");
                gain->setCondition("Channel");
                g->addMember(gain);
            },
            { "Channel_1_Gain 1" } },
        { "a false group condition builds no repetition",
            [](MemberNaming& t, StructureMember& root) {
                auto* g = group(MemberGroup::PerChannel, "Channel", 2);
                g->setCondition("0");
                root.addMember(g);
                g->addMember(t.probe("Gain"));
            },
            {} },
    };

    // Every case is walked in a structure of its own, and the shared log is emptied first, so
    // neither names nor offsets carry over.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        log->clear();
        FrameworkTest::RecordingBuilder structure;
        c.tree(*this, structure);
        structure.walk();
        EXPECT_EQ(*log, c.expected);
    }
}

TEST_F(MemberNaming, ACountExpressionReadsTheObjectBeingBuilt)
{
    FrameworkTest::TestRoot top;
    auto* object = new VexObject(10, 100, "Mixer");
    top.addChild(object);
    // The attribute's current value of 4 is what the count expression must find. The evaluator's
    // table is empty in this test, so the number can only come from the bound object.
    object->addAttribute(new Attribute<unsigned char>(1, "NumChans", 1, 8, 4));
    root.bind(object);
    auto* loop = countedBy(MemberGroup::Loop, "Loop", "NumChans");
    root.addMember(loop);
    loop->addMember(probe("Gain"));
    EXPECT_EQ(build(), numbered("Gain_%d %d", 4));
}

TEST_F(MemberNaming, TheGroupCounterFollowsTheRepetition)
{
    MemberGroup* g = group(MemberGroup::PerChannel, "Channel", 3);
    root.addMember(g);
    // Only the group's own name is recognised as its variable.
    EXPECT_TRUE(g->hasVariable("Channel"));
    EXPECT_FALSE(g->hasVariable("Band"));
    build();
    // Past the last repetition the index stays at the count.
    EXPECT_EQ(g->getCurrentIndex(), 3u);
    // getVariable does not check the name it is given, so callers have to ask hasVariable first.
    // The value is index plus start number: 3 + 1 = 4.
    EXPECT_EQ(g->getVariable("anything"), VexValue(4.0));
}

TEST_F(MemberNaming, CountsAboveTheLimitAreRefusedWithTheLocation)
{
    struct Case
    {
        const char* expression;
        std::uint32_t stored;
        const char* message;
    };
    // The count -1 is turned into an unsigned 32-bit number before the limit is checked, which is
    // why the message shows 4294967295. An empty expression selects the stored count instead.
    const Case cases[] = {
        { "-1", 0, "Repetition count out of range: 4294967295\n@ LINE : 7" },
        { "", 65537, "Repetition count out of range: 65537\n@ LINE : 7" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        log->clear();
        FrameworkTest::RecordingBuilder structure;
        auto* g = *c.expression != 0 ? countedBy(MemberGroup::PerChannel, "Ch", c.expression)
                                     : group(MemberGroup::PerChannel, "Ch", c.stored);
        g->setSourceLocation("@ LINE : 7");
        structure.addMember(g);
        g->addMember(probe("Gain"));
        FrameworkTest::expectFailure([&] { structure.walk(); }, c.message);
        // The refusal comes before the first repetition, so no probe has been built.
        EXPECT_TRUE(log->empty());
    }

    // The limit itself is still allowed and repeats in full.
    auto* most = group(MemberGroup::Loop, "Loop", MemberGroup::maxCount);
    root.addMember(most);
    most->addMember(probe("Gain"));
    EXPECT_EQ(build().size(), MemberGroup::maxCount);
}

// A group with such a kind can be created and added; the error comes only from the walk. The
// message ends in a line break because the group's source location, which is appended after it, is
// empty.
TEST_F(MemberNaming, AGroupKindAboveFourFailsWhenBuilt)
{
    auto* g = group(7, "Odd", 1);
    root.addMember(g);
    g->addMember(probe("Gain"));
    FrameworkTest::expectFailure([&] { build(); }, "Unknown group type in structure\n");
}

// Kinds run from 0 to 4, so 5 is the first invalid one. Setters and getters alike must refuse it.
TEST(MemberInfo, EveryAccessRefusesAKindAboveFour)
{
    MemberInfo info;
    const std::function<void()> accesses[] = {
        [&] { info.setGroupName(5, "x"); },
        [&] { info.setGroupSpace(5, "x"); },
        [&] { info.setGroupDelimiter(5, "x"); },
        [&] { info.setGroupEnums(5, "x"); },
        [&] { info.setGroupNumber(5, 0, 1); },
        [&] { info.getGroupNumber(5); },
        [&] { info.getGroupName(5); },
    };
    for (const auto& access : accesses) {
        FrameworkTest::expectFailure([&] { access(); }, "Unknown group type in structure");
    }
}

TEST(MemberInfo, NumbersAndEnumerationItems)
{
    MemberInfo info;
    // Kind 2 is the slot, 3 the loop and 4 the member's own name. setGroupNumber takes the kind,
    // the index and the start number; getSlotNumber returns the index without the start number.
    info.setGroupName(2, "Slot");
    info.setGroupEnums(2, " Front L ,R");
    info.setGroupNumber(2, 0, 1);
    EXPECT_EQ(info.getSlotNumber(), 0u);
    info.setGroupName(4, "Gain");
    VexString name;
    info.composeName(name);
    // Blanks of the item are kept; the MemberInfo's own space is a blank.
    EXPECT_EQ(name, "Gain  Front L ");

    // At most 199 characters of an item reach the name; the rest is cut off without an error.
    const std::string longItem(250, 'x');
    info.setGroupEnums(2, "a," + longItem);
    info.setGroupNumber(2, 1, 1);
    info.composeName(name);
    EXPECT_EQ(name, "Gain " + std::string(199, 'x'));

    info.setGroupName(3, "Loop");
    // The name shows index plus start number, so 4 with start 0 stays 4.
    info.setGroupNumber(3, 4, 0);
    EXPECT_EQ(info.getLoopNumber(), 4u);
    // Without enumeration lists the slot goes back to name and number in front of the member:
    // index 1 plus start 1 gives "Slot 2". The blanks are the defaults of MemberInfo.
    info.setGroupEnums(2, "");
    info.setGroupNumber(2, 1, 1);
    info.composeName(name);
    EXPECT_EQ(name, "Slot 2 Gain 4");
}

TEST(MemberInfo, ReferencesExpandThroughTheGroupsTheyName)
{
    MemberInfo info;
    info.setGroupName(0, "Channel");
    info.setGroupName(1, "Band");
    // The underscores are set here because a MemberInfo separates with blanks by default. The
    // numbers set next show as Channel 1, Band 2 and loop pass 3.
    for (std::uint32_t kind : { 0u, 1u }) {
        info.setGroupSpace(kind, "_");
        info.setGroupDelimiter(kind, "_");
    }
    info.setGroupNumber(0, 0, 1);
    info.setGroupNumber(1, 1, 1);
    info.setGroupName(3, "Loop");
    info.setGroupSpace(3, "_");
    info.setGroupNumber(3, 2, 1);

    // A bare name takes every group that is set, a leading "::" takes none, and words before "::"
    // select kinds. Those words are fixed: the loop answers to "number" although its group is
    // called "Loop". Their order does not matter, so "band::channel::" still puts the channel
    // first.
    const std::pair<const char*, const char*> cases[] = {
        { "::da_Gain", "da_Gain" },
        { "da_Gain", "Channel_1_Band_2_da_Gain_3" },
        { "channel::da_Gain", "Channel_1_da_Gain" },
        { "band::channel::da_Gain", "Channel_1_Band_2_da_Gain" },
        { "number::In", "In_3" },
        // A named kind takes part even when unset: its empty number and the
        // default delimiter.
        { "slot::In", " In" },
    };
    for (const auto& [reference, expected] : cases) {
        // Starts with old content to show that the result replaces the text instead of being
        // appended to it.
        VexString out = "stale";
        info.expandReference(out, reference);
        EXPECT_EQ(out, expected) << reference;
    }
}

TEST_F(MemberNaming, SVsAreFoundAgainByIdAndByName)
{
    // The probe's id 0 makes this group hold ids 10 and 20. The second group has step 0 and holds
    // 300 + 2 = 302.
    auto* channel = group(MemberGroup::PerChannel, "Channel", 2, StartDelta(10, 10));
    root.addMember(channel);
    channel->addMember(probe("Gain", 0));
    auto* zeroStep = group(MemberGroup::PerBand, "Band", 1, StartDelta(300, 0));
    root.addMember(zeroStep);
    zeroStep->addMember(probe("Level", 2));

    struct ById
    {
        std::uint16_t id;
        const char* name;
    };
    // 5 lies below the first id, 30 is where a third repetition would be, and 11 falls between two
    // steps. The names found have blanks, because they are composed with the MemberInfo's default
    // separators and not the underscores of built names.
    const ById byId[] = {
        { 10, "Channel 1 Gain" },
        { 20, "Channel 2 Gain" },
        { 5, nullptr },
        { 30, nullptr },
        { 11, nullptr },
        { 302, "Band 1 Level" },
        { 301, nullptr },
    };
    for (const auto& c : byId) {
        // A fresh MemberInfo for each id, so that group names filled in by an earlier search
        // cannot show up in this one's name.
        MemberInfo info;
        const bool found = channel->findSVById(c.id, info) || zeroStep->findSVById(c.id, info);
        EXPECT_EQ(found, c.name != nullptr) << c.id;
        if (found) {
            VexString name;
            info.composeName(name);
            EXPECT_EQ(name, c.name) << c.id;
        }
    }

    struct ByName
    {
        const char* text;
        bool found;
        std::uint32_t id;
    };
    // With two repetitions numbered from 1, both 9 and 0 are out of range. The other failing texts
    // lack the group's prefix or a number after it, or name a member the group does not have.
    const ByName byName[] = {
        { "Channel_2_Gain", true, 20 },
        { "Channel_1_Gain", true, 10 },
        { "Channel_9_Gain", false, 0 },
        { "Channel_0_Gain", false, 0 },
        { "Gain of Channel", false, 0 },
        { "Channel_", false, 0 },
        { "Channel_x_Gain", false, 0 },
        { "Channel_2_Level", false, 0 },
        { "Master", false, 0 },
    };
    for (const auto& c : byName) {
        std::uint32_t id = 0;
        EXPECT_EQ(channel->findSVByName(c.text, id), c.found) << c.text;
        // The id is compared only after a successful search, since it has no expected value
        // otherwise.
        if (c.found) {
            EXPECT_EQ(id, c.id) << c.text;
        }
    }

    // Names shift with the start number and ids do not: Channel_0 was unknown above and now means
    // the first repetition, still with id 10.
    channel->setStartNumber(0);
    std::uint32_t id = 0;
    EXPECT_TRUE(channel->findSVByName("Channel_0_Gain", id));
    EXPECT_EQ(id, 10u);

    // A condition adds neither name nor offset, so the member inside it is found under its bare
    // name and its own id.
    auto* section = new IfDefinition;
    root.addMember(section);
    section->addMember(probe("Mute", 4));
    MemberInfo info;
    EXPECT_TRUE(section->findSVById(4, info));
    EXPECT_FALSE(section->findSVById(5, info));
    EXPECT_TRUE(section->findSVByName("Mute", id));
    EXPECT_EQ(id, 4u);
}
