/*
 * Tests what child objects, ports, layouts and enumeration entries ask of a builder when a member
 * tree is walked. A test hangs members below the builder, and build() walks the tree and returns
 * the recorded call lines, in which containers show as a begin and an end around what they hold.
 * The evaluator answers expressions and notes who asked. Further tests exclude categories through
 * settings, make a call throw in mid-walk, and check the texts that elements give of themselves.
 */
#include "RecordingBuilder.h"
#include "TableEvaluator.h"
#include "definitions/EnumDefinition.h"
#include "definitions/FromInputDefinition.h"
#include "definitions/IfDefinition.h"
#include "definitions/InputDefinition.h"
#include "definitions/LayoutDefinition.h"
#include "definitions/MemberGroup.h"
#include "definitions/OutputDefinition.h"
#include "definitions/ToOutputDefinition.h"
#include "definitions/VexObjectDefinition.h"
#include "objects/VexObjectSettings.h"
#include "values/TQ2Exception.h"

#include "ExpectFailure.h"
#include <gtest/gtest.h>

#include <stdexcept>

using namespace TQ2;
using Calls = std::vector<std::string>;

namespace {

// The result is a bare pointer that the caller hands to the builder or a parent member. Members
// inside get names such as Channel_1_In, with repetitions counted from 1.
MemberGroup* channels(std::uint32_t count)
{
    return new MemberGroup(
        MemberGroup::PerChannel, 0, "Channel", count, StartDelta(), StartDelta(), StartDelta(1, 1), StartDelta());
}

// Answers the same member, so a location can be set inside an addMember call. The type is the base
// class, so keep the derived pointer for later use.
StructureMember* at(StructureMember* member, const char* location)
{
    member->setSourceLocation(location);
    return member;
}

class StructuralMembers : public testing::Test
{
protected:
    // Returns a copy of the recorded lines. A test that builds more than once clears builder.calls
    // in between to see one walk alone.
    Calls build()
    {
        builder.walk();
        return builder.calls;
    }

    // The tests do not hand this to the builder; it takes effect by existing and so has to live as
    // long as the walks.
    FrameworkTest::TableEvaluator evaluator;
    FrameworkTest::RecordingBuilder builder;
};

} // namespace

TEST_F(StructuralMembers, AChildObjectIsOpenedAroundItsChildren)
{
    MemberGroup* group = channels(2);
    builder.addMember(group);
    auto* mixer = new VexObjectDefinition(300, "Mixer");
    mixer->addMember(new EnumDefinition("inside", false));
    group->addMember(mixer);

    EXPECT_EQ(build(),
        (Calls { "buildChildObject(begin, Channel_1_Mixer)", "addEnumValue(inside)",
            "buildChildObject(end, Channel_1_Mixer)", "buildChildObject(begin, Channel_2_Mixer)",
            "addEnumValue(inside)", "buildChildObject(end, Channel_2_Mixer)" }));
    EXPECT_EQ(builder.callers.front(), mixer);
}

TEST_F(StructuralMembers, PortsAreNamedInTheirGroupsOrGlobally)
{
    MemberGroup* group = channels(2);
    builder.addMember(group);
    auto* in = new InputDefinition("In", 1);
    in->addMember(new EnumDefinition("member", false));
    group->addMember(in);
    // The leading "::" drops the group prefix. Both repetitions then build a port named plainly
    // "In", which is why that pair of lines is expected twice.
    group->addMember(new InputDefinition("::In", 1));
    group->addMember(new OutputDefinition("Out", PortDefinition::anyType));

    EXPECT_EQ(build(),
        (Calls { "buildInputPort(begin, Channel_1_In)", "addEnumValue(member)", "buildInputPort(end, Channel_1_In)",
            "buildInputPort(begin, In)", "buildInputPort(end, In)", "buildOutputPort(begin, Channel_1_Out)",
            "buildOutputPort(end, Channel_1_Out)", "buildInputPort(begin, Channel_2_In)", "addEnumValue(member)",
            "buildInputPort(end, Channel_2_In)", "buildInputPort(begin, In)", "buildInputPort(end, In)",
            "buildOutputPort(begin, Channel_2_Out)", "buildOutputPort(end, Channel_2_Out)" }));
}

TEST_F(StructuralMembers, ALayoutHoldsItsElementsInOrder)
{
    auto* layout = new LayoutDefinition(LayoutDefinition::SinglePath);
    layout->addMember(new FromInputDefinition("In", 1));
    // A name qualified with the group's, here in lower case, ends up with the same prefix as the
    // plain "In" above: Channel_1_Out.
    layout->addMember(new ToOutputDefinition("channel::Out", 1));
    MemberGroup* group = channels(1);
    builder.addMember(group);
    group->addMember(layout);

    EXPECT_EQ(build(),
        (Calls {
            "buildLayout(begin)", "addFromInput(Channel_1_In)", "addToOutput(Channel_1_Out)", "buildLayout(end)" }));
}

TEST_F(StructuralMembers, EnumerationEntriesArePlainOrEvaluated)
{
    // "Level" is used twice below: as an expression it gives 3, as plain text it stays "Level".
    // "fails" gets no entry here; its label comes out empty and the walk goes on.
    evaluator.table = { { "Level", VexValue(3.0) }, { "Name", VexValue(VexString("Mic")) } };
    for (const auto& [text, isExpression] : { std::pair("Off", false), std::pair("Level", true),
             std::pair("Name", true), std::pair("fails", true), std::pair("Level", false) })
        builder.addMember(new EnumDefinition(text, isExpression));

    EXPECT_EQ(build(),
        (Calls {
            "addEnumValue(Off)", "addEnumValue(3)", "addEnumValue(Mic)", "addEnumValue()", "addEnumValue(Level)" }));
    // Ends the test on failure, since front() needs an entry. The first to ask is member 1,
    // because the plain "Off" at 0 needs no evaluation.
    ASSERT_FALSE(evaluator.asked.empty());
    EXPECT_EQ(evaluator.asked.front().second, builder.getMembers()[1].get());
}

TEST_F(StructuralMembers, ExcludedBuildNumbersSkipTheirSubtree)
{
    auto* mixer = new VexObjectDefinition(300, "Mixer");
    mixer->addMember(new EnumDefinition("inside child", false));
    builder.addMember(mixer);
    auto* in = new InputDefinition("In", 1);
    in->addMember(new EnumDefinition("inside port", false));
    builder.addMember(in);
    auto* layout = new LayoutDefinition(0);
    layout->addMember(new FromInputDefinition("In", 1));
    layout->addMember(new ToOutputDefinition("Out", 1));
    builder.addMember(layout);
    // Excluded members do not even evaluate their Condition.
    mixer->setCondition("asked?");

    struct Case
    {
        std::vector<InstantiationCategory> excluded;
        Calls calls;
        // False just where Children is excluded, since the mixer is the one member with a
        // Condition. The test gives that Condition no entry in the table, and the expected calls
        // build the mixer all the same.
        bool conditionAsked = true;
    };
    // Excluding a category removes its members together with what lies below them. Without
    // InputPorts the layout still keeps addFromInput(In), while without Layouts both layout
    // elements go although their own categories are not excluded.
    const Case cases[] = {
        { {},
            { "buildChildObject(begin, Mixer)", "addEnumValue(inside child)", "buildChildObject(end, Mixer)",
                "buildInputPort(begin, In)", "addEnumValue(inside port)", "buildInputPort(end, In)",
                "buildLayout(begin)", "addFromInput(In)", "addToOutput(Out)", "buildLayout(end)" } },
        { { InstantiationCategory::Children, InstantiationCategory::LayoutToOutputs },
            { "buildInputPort(begin, In)", "addEnumValue(inside port)", "buildInputPort(end, In)", "buildLayout(begin)",
                "addFromInput(In)", "buildLayout(end)" },
            false },
        { { InstantiationCategory::InputPorts, InstantiationCategory::EnumEntries },
            { "buildChildObject(begin, Mixer)", "buildChildObject(end, Mixer)", "buildLayout(begin)",
                "addFromInput(In)", "addToOutput(Out)", "buildLayout(end)" } },
        { { InstantiationCategory::Layouts, InstantiationCategory::OutputPorts },
            { "buildChildObject(begin, Mixer)", "addEnumValue(inside child)", "buildChildObject(end, Mixer)",
                "buildInputPort(begin, In)", "addEnumValue(inside port)", "buildInputPort(end, In)" } },
        { { InstantiationCategory::LayoutFromInputs },
            { "buildChildObject(begin, Mixer)", "addEnumValue(inside child)", "buildChildObject(end, Mixer)",
                "buildInputPort(begin, In)", "addEnumValue(inside port)", "buildInputPort(end, In)",
                "buildLayout(begin)", "addToOutput(Out)", "buildLayout(end)" } },
    };
    for (const auto& c : cases) {
        VexObjectSettings settings;
        InstantiationFilter filter;
        for (auto category : c.excluded)
            filter.setFiltered(category, true);
        settings.setInstantiationFilter(filter);
        builder.useSettings(&settings);
        builder.calls.clear();
        evaluator.asked.clear();
        EXPECT_EQ(build(), c.calls);
        EXPECT_EQ(evaluator.asked.size(), c.conditionAsked ? 1u : 0u);
        // The settings live inside this loop pass, so the builder must let go of their address
        // before they are destroyed.
        builder.useSettings(nullptr);
    }
}

TEST_F(StructuralMembers, AFailureCarriesOneLocationLinePerMemberOnTheWay)
{
    MemberGroup* group = channels(1);
    builder.addMember(at(group, "@ LINE : 1"));
    auto* port = new OutputDefinition("Out", 1);
    group->addMember(at(port, "@ LINE : 2"));
    // The conditional section records no call of its own, yet its location line still appears in
    // the failure text.
    auto* section = new IfDefinition;
    port->addMember(at(section, "@ LINE : 3"));
    auto* mixer = new VexObjectDefinition(300, "Mixer");
    section->addMember(at(mixer, "@ LINE : 4"));
    mixer->addMember(at(new EnumDefinition("boom", false), "@ LINE : 5"));

    // Throws at the innermost member, so the exception climbs through five members and each adds
    // its line, 5 first and 1 last. The line is recorded before this hook runs, which is why the
    // failing call is in the list below.
    builder.onCall = [](const std::string& line) {
        if (line == "addEnumValue(boom)")
            throw TQ2Exception("failed");
    };
    FrameworkTest::expectFailure(
        [&] { build(); }, "failed\n@ LINE : 5\n@ LINE : 4\n@ LINE : 3\n@ LINE : 2\n@ LINE : 1");
    // What was built before the failure stays built; nothing closes.
    EXPECT_EQ(builder.calls,
        (Calls { "buildOutputPort(begin, Channel_1_Out)", "buildChildObject(begin, Channel_1_Mixer)",
            "addEnumValue(boom)" }));

    builder.calls.clear();
    // An exception of a foreign type passes through with its text unchanged; no location lines are
    // added.
    builder.onCall = [](const std::string& line) {
        if (line == "addEnumValue(boom)")
            throw std::runtime_error("not ours");
    };
    FrameworkTest::expectFailure<std::runtime_error>([&] { build(); }, "not ours");
}

TEST(LayoutElements, DescribeThemselvesWithTheirType)
{
    // The text uses the name given to describe, not the "x" of the definition, and leaves out the
    // index (3, 4). In the next check anyType shows as the largest 32-bit number.
    EXPECT_EQ(ToOutputDefinition("x", 1).describe("Out", DAParameterIndex(3, 4)), "To output : Out Type : 1");
    EXPECT_EQ(FromInputDefinition("x", PortDefinition::anyType).describe("In", DAParameterIndex()),
        "From input : In Type : 4294967295");
    EXPECT_EQ(LayoutDefinition(0).describe("Layout", DAParameterIndex()), "Layout");

    // The 2 stands for a number beyond the named types, which must give a text as well.
    const std::pair<std::uint32_t, const char*> names[] = { { 0, "Single Path" }, { 1, "Auto" }, { 2, "Unknown" } };
    for (const auto& [type, name] : names)
        EXPECT_EQ(LayoutDefinition::getLayoutTypeName(type), name);
}
