#include "TestRoot.h"

#include "definitions/FromInputDefinition.h"
#include "definitions/ToOutputDefinition.h"
#include "objects/DALayout.h"
#include "values/Exceptions.h"

#include "ExpectFailure.h"

#include <gtest/gtest.h>

using namespace TQ2;
using FrameworkTest::messageOf;
using FrameworkTest::TestRoot;

namespace {

// An object with audio inputs a and b, a logic input l, and audio outputs x and y.
class DALayoutTest : public ::testing::Test
{
protected:
    DALayoutTest()
    {
        root.addInputPort(VexObjectPort("a", 1, nullptr));
        root.addInputPort(VexObjectPort("b", 1, nullptr));
        root.addInputPort(VexObjectPort("l", 2, nullptr));
        root.addOutputPort(VexObjectPort("x", 1, nullptr));
        root.addOutputPort(VexObjectPort("y", 1, nullptr));
    }

    void from(DALayout& layout, const char* port, std::uint32_t type = 1)
    {
        const FromInputDefinition member(port, type);
        layout.addElement(port, &member, DAParameterIndex());
    }
    void to(DALayout& layout, const char* port, std::uint32_t type = 1)
    {
        const ToOutputDefinition member(port, type);
        layout.addElement(port, &member, DAParameterIndex());
    }
    static WireEnd input(std::uint32_t index, std::uint32_t type = 1)
    {
        return WireEnd(LocalObjectAddress(), index, type, true);
    }
    static WireEnd output(std::uint32_t index, std::uint32_t type = 1)
    {
        return WireEnd(LocalObjectAddress(), index, type, false);
    }

    TestRoot root;
    WireMap wires;
};

TEST_F(DALayoutTest, SinglePathWiresEachSinkToTheOpenSource)
{
    DALayout layout(DALayout::SinglePath);
    from(layout, "b");
    to(layout, "y");
    layout.apply(root, wires);
    ASSERT_EQ(wires.size(), 1u);
    EXPECT_EQ(wires.begin()->first.getPortIndex(), 1u);
    EXPECT_EQ(wires.begin()->first.getKind(), WireEnd::OutputPort);
    EXPECT_EQ(wires.begin()->second.getPortIndex(), 1u);
    EXPECT_EQ(wires.begin()->second.getKind(), WireEnd::InputPort);
}

TEST_F(DALayoutTest, SinglePathOfOneElementOrAnUnknownTypeEntersNothing)
{
    DALayout lone(DALayout::SinglePath);
    from(lone, "a");
    lone.apply(root, wires);
    DALayout other(2);
    from(other, "a");
    to(other, "x");
    other.apply(root, wires);
    DALayout empty(DALayout::Auto);
    empty.apply(root, wires);
    EXPECT_TRUE(wires.empty());
}

TEST_F(DALayoutTest, SinglePathOrderErrorsKeepEarlierWires)
{
    DALayout twice(DALayout::SinglePath);
    from(twice, "a");
    from(twice, "b");
    EXPECT_EQ(messageOf([&] { twice.apply(root, wires); }), "Error in Single Path");

    DALayout sinkFirst(DALayout::SinglePath);
    to(sinkFirst, "x");
    from(sinkFirst, "a");
    EXPECT_EQ(messageOf([&] { sinkFirst.apply(root, wires); }), "Error in Single Path");

    DALayout partly(DALayout::SinglePath);
    from(partly, "a");
    to(partly, "x");
    to(partly, "y");
    EXPECT_EQ(messageOf([&] { partly.apply(root, wires); }), "Error in Single Path");
    EXPECT_EQ(wires.size(), 1u);
}

TEST_F(DALayoutTest, AutoPairsSourcesAndSinksInOrderOrEntersNothing)
{
    DALayout layout(DALayout::Auto);
    from(layout, "a");
    from(layout, "b");
    to(layout, "x");
    to(layout, "y");
    layout.apply(root, wires);
    ASSERT_EQ(wires.size(), 2u);
    EXPECT_EQ(wires.at(output(0)).getPortIndex(), 0u);
    EXPECT_EQ(wires.at(output(1)).getPortIndex(), 1u);

    WireMap untouched;
    DALayout uneven(DALayout::Auto);
    from(uneven, "a");
    to(uneven, "x");
    to(uneven, "y");
    EXPECT_EQ(messageOf([&] { uneven.apply(root, untouched); }), "Error in auto layout");
    EXPECT_TRUE(untouched.empty());
}

TEST_F(DALayoutTest, PortsMustExistAndShareATypeBit)
{
    struct Case
    {
        const char* port;
        std::uint32_t type;
        const char* text;
    };
    for (const Case& c : { Case { "l", 1, "Port does not match layout type" },
             Case { "c", 1, "Input port not found c" }, Case { "l", 0xFFFFFFFF, "no exception" } }) {
        DALayout layout(DALayout::Auto);
        from(layout, c.port, c.type);
        to(layout, "x");
        WireMap map;
        EXPECT_EQ(messageOf([&] { layout.apply(root, map); }), c.text);
    }
}

TEST_F(DALayoutTest, ElementsKeepTheirOwnMemberCopies)
{
    DALayout layout(DALayout::SinglePath);
    from(layout, "a", 5);
    const DALayout copy = layout;
    ASSERT_EQ(copy.getElements().size(), 1u);
    EXPECT_NE(copy.getElements()[0].getDefinition(), layout.getElements()[0].getDefinition());
    EXPECT_EQ(copy.getElements()[0].getKind(), 11u);
    EXPECT_EQ(DALayoutElement("none", nullptr, DAParameterIndex()).getKind(), DALayoutElement::NoKind);
}

} // namespace
