/*
 * Tests the tree that structure members form: numbering, lookup by id, parent links, enclosing
 * groups and the property map. Ids do not come from the constructors but from assignIds on the
 * root, so findDefinition is used only after that call. The walk is depth first, and groups and
 * conditions are passed through without taking a number.
 */
#include "definitions/DeviceAbstractionDefinition.h"
#include "definitions/IfDefinition.h"
#include "definitions/MemberGroup.h"
#include "definitions/SVDefinition.h"
#include "definitions/VexObjectStructure.h"

#include <gtest/gtest.h>

using namespace TQ2;

namespace {

// root ── group ── sv(1) ── da(2)
//      │        └─ if ── sv(3)
//      └─ sv(4)
struct Tree
{
    VexObjectStructure root;
    DefinitionBase* first = new SVDefinition<float>;
    DefinitionBase* nested = new DeviceAbstractionDefinition;
    DefinitionBase* inIf = new SVDefinition<int>;
    DefinitionBase* last = new SVDefinition<VexString>;

    // Members are linked in the order in which they are to be numbered; swapping two of these
    // calls would change the ids the tests expect.
    Tree()
    {
        auto* group = new MemberGroup;
        auto* condition = new IfDefinition;
        root.addMember(group);
        group->addMember(first);
        first->addMember(nested);
        group->addMember(condition);
        condition->addMember(inIf);
        root.addMember(last);
    }
};

} // namespace

TEST(DefinitionTree, IdsAreNumberedFromOneInPreOrderAndFoundAgain)
{
    Tree tree;
    // The counter is passed by reference and ends at the next free id: four numbered members take
    // it from 1 to 5, although the tree holds six members below the root.
    std::uint32_t counter = 1;
    tree.root.assignIds(nullptr, counter);

    EXPECT_EQ(counter, 5u);
    const DefinitionBase* expected[] = { tree.first, tree.nested, tree.inIf, tree.last };
    for (std::uint32_t id = 1; id <= 4; ++id) {
        EXPECT_EQ(expected[id - 1]->getId(), id);
        EXPECT_EQ(tree.root.findDefinition(id), expected[id - 1]);
    }
    // Neither 0 nor the next free number finds anything, not even the unnumbered group or
    // condition.
    EXPECT_EQ(tree.root.findDefinition(0), nullptr);
    EXPECT_EQ(tree.root.findDefinition(5), nullptr);
}

TEST(DefinitionTree, IdsRepeatWhenTheTreeIsBoundAgain)
{
    Tree tree;
    std::uint32_t counter = 1;
    tree.root.assignIds(nullptr, counter);
    // Without this reset the second pass would go on from 5 and the last member would get 8.
    counter = 1;
    tree.root.assignIds(nullptr, counter);
    EXPECT_EQ(tree.last->getId(), 4u);
}

TEST(DefinitionTree, MembersKnowTheirParentAndKind)
{
    Tree tree;
    EXPECT_EQ(tree.root.getKind(), 0u);
    EXPECT_EQ(tree.nested->getKind(), 4u);
    EXPECT_EQ(tree.nested->getParent(), tree.first);
    EXPECT_EQ(tree.nested->getParentContext(), tree.first);
    // Only direct members are counted: the group and the last SV.
    EXPECT_EQ(tree.root.getMembers().size(), 2u);
}

TEST(DefinitionTree, MembersKnowTheGroupsAroundThem)
{
    VexObjectStructure root;
    // The second argument, 11 here and 22 below, is the id that isInsideGroup compares. The leaf
    // finds the outer group through the condition in between.
    auto* outer = new MemberGroup(MemberGroup::PerChannel, 11, "Channel", 1u, {}, {}, {}, {});
    auto* section = new IfDefinition;
    auto* inner = new MemberGroup(MemberGroup::PerBand, 22, "Band", 1u, {}, {}, {}, {});
    auto* leaf = new SVDefinition<float>;
    root.addMember(outer);
    outer->addMember(section);
    section->addMember(inner);
    inner->addMember(leaf);

    EXPECT_TRUE(leaf->isInsideGroup(11));
    EXPECT_TRUE(leaf->isInsideGroup(22));
    EXPECT_FALSE(leaf->isInsideGroup(33));
    // A group is not inside itself, and the root is inside nothing.
    EXPECT_FALSE(inner->isInsideGroup(22));
    EXPECT_TRUE(inner->isInsideGroup(11));
    EXPECT_FALSE(root.isInsideGroup(0));
}

// Setting a name twice replaces its value, so one entry remains in the copy, and setProperties
// replaces the whole map instead of merging into it.
TEST(DefinitionTree, PropertiesFallBackOnTheGivenDefault)
{
    MemberGroup member;
    member.setProperty("ref", VexValue(VexString("Gain")));
    member.setProperty("ref", VexValue(VexString("Level")));
    EXPECT_EQ(member.getProperty("ref", VexValue(0)), VexValue(VexString("Level")));
    EXPECT_EQ(member.getProperty("missing", VexValue(7)), VexValue(7));
    std::map<VexString, VexValue> copy;
    member.getProperties(copy);
    EXPECT_EQ(copy.size(), 1u);
    member.setProperties({});
    EXPECT_TRUE(member.getPropertyMap().empty());
}
