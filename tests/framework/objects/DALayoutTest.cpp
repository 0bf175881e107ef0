/*
 * Builds layouts from source and sink elements, applies them to an object and inspects the
 * resulting wire map. In that map the key is the sink and the value is the source feeding it. A
 * single path connects neighbouring elements as it goes, while an auto layout collects both sides
 * and pairs them by position. The first half uses only the object's own ports; the second adds
 * device abstractions, whose parameters can serve as ends too, and checks addresses, indices and
 * signal types.
 */
#include "TestRoot.h"

#include "definitions/DAParameterDefinition.h"
#include "definitions/DeviceAbstractionInterface.h"
#include "definitions/FromDADefinition.h"
#include "definitions/FromInputDefinition.h"
#include "definitions/LayoutDADefinition.h"
#include "definitions/ToDADefinition.h"
#include "definitions/ToOutputDefinition.h"
#include "objects/DALayout.h"
#include "objects/DeviceAbstraction.h"
#include "values/Exceptions.h"

#include "ExpectFailure.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>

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
        // Port indices follow the order of adding and count separately for each side: a, b, l are
        // inputs 0, 1, 2 and x, y are outputs 0, 1.
        root.addInputPort(VexObjectPort("a", 1, nullptr));
        root.addInputPort(VexObjectPort("b", 1, nullptr));
        root.addInputPort(VexObjectPort("l", 2, nullptr));
        root.addOutputPort(VexObjectPort("x", 1, nullptr));
        root.addOutputPort(VexObjectPort("y", 1, nullptr));
    }

    void from(DALayout& layout, const char* port, std::uint32_t type = 1)
    {
        // The definition dies when the helper returns, which works because the layout keeps its
        // own copy.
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
        // The last argument picks the side. Seen from inside the object, an input port is a source
        // and an output port is a sink.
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
    // Both ports have index 1, so a lookup that ignored the name and fell back to port 0 would
    // show.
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
    // The ports are the same kind that a valid layout uses, so the unknown layout type alone keeps
    // the map empty. No exception is expected.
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
    // A second source while the first is still open is an error, and so is a sink with no source
    // before it.
    DALayout twice(DALayout::SinglePath);
    from(twice, "a");
    from(twice, "b");
    EXPECT_EQ(messageOf([&] { twice.apply(root, wires); }), "Error in Single Path");

    DALayout sinkFirst(DALayout::SinglePath);
    to(sinkFirst, "x");
    from(sinkFirst, "a");
    EXPECT_EQ(messageOf([&] { sinkFirst.apply(root, wires); }), "Error in Single Path");

    // The sink x uses up the source a, which leaves y with nothing to connect to. The wire from a
    // to x was entered before the error and stays, which gives the count of 1.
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
    // The first source meets the first sink and the second meets the second: a feeds x, b feeds y.
    ASSERT_EQ(wires.size(), 2u);
    EXPECT_EQ(wires.at(output(0)).getPortIndex(), 0u);
    EXPECT_EQ(wires.at(output(1)).getPortIndex(), 1u);

    WireMap untouched;
    // One source cannot serve two sinks here. Unlike a single path, an auto layout checks the
    // counts before it enters anything, so the map stays empty.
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
    // Types are compared as bit masks. Port l has type 2: asking for 1 shares no bit and fails,
    // while 0xFFFFFFFF includes bit 2 and passes. "no exception" is the text the helper returns
    // when nothing was thrown.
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
    // Copying a layout also copies the definitions behind its elements, so the two layouts do not
    // depend on each other's lifetime.
    EXPECT_NE(copy.getElements()[0].getDefinition(), layout.getElements()[0].getDefinition());
    EXPECT_EQ(copy.getElements()[0].getKind(), 11u);
    // An element without a definition is allowed and reports that it has no kind.
    EXPECT_EQ(DALayoutElement("none", nullptr, DAParameterIndex()).getKind(), DALayoutElement::NoKind);
}

} // namespace

namespace {

// Input port parameters carry type 4 and output port parameters type 8, so
// that each end shows whose type it took.
struct PortTypes : DeviceAbstractionInterface
{
    PortTypes(std::uint32_t inputs)
        : DeviceAbstractionInterface(50 + inputs, "Ports")
    {
        // With two inputs this yields parameters 1 "in1" and 2 "in2"; the output is parameter 10
        // in either case.
        for (std::uint32_t i = 0; i < inputs; ++i)
            addParameterDefinition(new DAInPortDefinition<VexString>(
                1 + i, "in" + std::to_string(i + 1), 0, 4, "", "", "", 2, 1, VexString(), VexString()));
        addParameterDefinition(
            new DAOutPortDefinition<VexString>(10, "out", 0, 8, "", "", "", 2, 1, VexString(), VexString()));
    }
};

// The root (object 1 of VD 2) owns DA "G" (id 7, one input port) and DA "M"
// (id 8, two input ports); its child "Sub" (object 5) enters G by reference
// under id 9, and a DA "Lone" (id 3) has no parent object.
class DALayoutDAEnds : public DALayoutTest
{
protected:
    DALayoutDAEnds()
    {
        root.addChild(sub);
        // The addresses give the wire ends their object ids, 1 for the root and 5 for Sub, which
        // the expected texts rely on.
        root.setAddress(NetObjectAddress(0, 2, 1));
        sub->setAddress(NetObjectAddress(0, 2, 5));
        root.addDeviceAbstraction(7, "G", g, true);
        g->setParentPO(&root);
        root.addDeviceAbstraction(8, "M", m, true);
        m->setParentPO(&root);
        // Lone is deliberately given no parent object, so that resolving its address fails later
        // on.
        root.addDeviceAbstraction(3, "Lone", lone, true);
        sub->addDeviceAbstraction(9, "G", g, false);
    }

    void via(DALayout& layout, const char* da, const char* in, const char* out, const DAParameterIndex& index)
    {
        // One element names both sides of the DA, so it acts as a sink for what comes before and
        // as a source for what follows. The index applies to both sides.
        const LayoutDADefinition member(da, in, out, 0, 0, "", "");
        layout.addElement(da, &member, index);
    }
    void toDA(DALayout& layout, const char* da, const char* port, const DAParameterIndex& index = {})
    {
        const ToDADefinition member(da, port, 0, "", "");
        layout.addElement(da, &member, index);
    }
    void fromDA(DALayout& layout, const char* da, const char* port, const DAParameterIndex& index = {})
    {
        const FromDADefinition member(da, port, 0, "", "");
        layout.addElement(da, &member, index);
    }
    static std::string text(const WireEnd& end)
    {
        std::ostringstream out;
        out << end.getKind() << " " << end.getObject().objectId << " " << end.getElement().daId << "/"
            << end.getElement().parameterId << "[" << end.getElement().index.x << "," << end.getElement().index.y
            << "] " << end.getPortIndex() << " " << end.getSignalType();
        return out.str();
    }
    std::vector<std::string> entered() const
    {
        std::vector<std::string> out;
        // The wires come out in the order of the map's keys, not in the order in which they were
        // entered.
        for (const auto& wire : wires)
            out.push_back(text(wire.first) + " <- " + text(wire.second));
        return out;
    }

    // Declared before the DAs that are built from them, because members are initialised in order
    // of declaration.
    PortTypes oneInput { 1 };
    PortTypes twoInputs { 2 };
    VexObject* sub = new VexObject(5, 100, "Sub");
    DeviceAbstraction* g = new DeviceAbstraction(7, "G", oneInput, nullptr);
    DeviceAbstraction* m = new DeviceAbstraction(8, "M", twoInputs, nullptr);
    DeviceAbstraction* lone = new DeviceAbstraction(3, "Lone", oneInput, nullptr);
};

} // namespace

TEST_F(DALayoutDAEnds, SinglePathThroughADAWiresItsInputAndCarriesItsOutput)
{
    DALayout layout(DALayout::SinglePath);
    from(layout, "a");
    // Three elements give two wires: a feeds G's in1, which closes the open source, and G's out
    // then becomes the new one and feeds x.
    via(layout, "G", "in1", "out", DAParameterIndex(1, 0));
    to(layout, "x");
    layout.apply(root, wires);
    // Kind, object, DA/parameter[index], port index, signal type: the DA's
    // input side carries the output's type 8, its output side the input's 4.
    EXPECT_EQ(entered(),
        (std::vector<std::string> { "1 1 0/0[0,0] 0 1 <- 2 1 7/10[1,0] 0 4", "2 1 7/1[1,0] 0 8 <- 0 1 0/0[0,0] 0 1" }));
}

TEST_F(DALayoutDAEnds, UnnamedPortsTakeTheDAsOnlyPortOfTheirSide)
{
    // Sources in order are G's out, G's out at index (1,0) and a; sinks are M's in2, G's in1 at
    // (1,0) and G's in1. Paired by position, the element that passes through G feeds itself, and a
    // feeds G's plain input. Only the ends of that passing element have their signal types
    // swapped; the others show their own port's type.
    DALayout layout(DALayout::Auto);
    fromDA(layout, "G", "");
    toDA(layout, "M", "in2");
    // An empty port name is accepted because G has just one input and one output. M has two
    // inputs, so its port had to be named.
    via(layout, "G", "", "", DAParameterIndex(1, 0));
    toDA(layout, "G", "");
    from(layout, "a");
    layout.apply(root, wires);
    EXPECT_EQ(entered(),
        (std::vector<std::string> { "2 1 7/1[0,0] 0 4 <- 0 1 0/0[0,0] 0 1", "2 1 8/2[0,0] 0 4 <- 2 1 7/10[0,0] 0 8",
            "2 1 7/1[1,0] 0 8 <- 2 1 7/10[1,0] 0 4" }));
}

TEST_F(DALayoutDAEnds, ADAHeldByReferenceGivesItsOwnersAddress)
{
    DALayout layout(DALayout::SinglePath);
    fromDA(layout, "G", "out", DAParameterIndex(1, 0));
    toDA(layout, "G", "in1");
    WireMap map;
    // Sub finds G by name in its own list, but the address is built from G's parent object, which
    // is the root.
    layout.apply(*sub, map);
    ASSERT_EQ(map.size(), 1u);
    // The ends name G where it lives: object 1, DA 7, not Sub's id 9.
    EXPECT_EQ(text(map.begin()->first), "2 1 7/1[0,0] 0 4");
    EXPECT_EQ(text(map.begin()->second), "2 1 7/10[1,0] 0 8");
}

TEST_F(DALayoutDAEnds, DAEndsThatCannotBeResolvedFail)
{
    struct Case
    {
        const char* label;
        // The lambdas call the fixture's helpers, so they are tied to the running test.
        std::function<void(DALayout&)> add;
        const char* message;
    };
    const Case cases[] = {
        { "two inputs, none named", [&](DALayout& l) { toDA(l, "M", ""); }, "Ambiguous DA param" },
        { "two inputs through", [&](DALayout& l) { via(l, "M", "", "out", {}); }, "Ambiguous DA param" },
        { "missing parameter", [&](DALayout& l) { toDA(l, "G", "in9"); }, "Control not found. Control ID = 0" },
        { "missing DA", [&](DALayout& l) { toDA(l, "Other", ""); }, "Missing device abstraction. Id = 0" },
        { "DA without parent", [&](DALayout& l) { toDA(l, "Lone", ""); }, "PO parent not set." },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        DALayout layout(DALayout::Auto);
        c.add(layout);
        // Supplies a source for the sink under test. In the case that passes through M this makes
        // two sources for one sink, yet the ambiguous port is reported first, so ends are resolved
        // before the counts are compared.
        from(layout, "a");
        WireMap map;
        EXPECT_EQ(messageOf([&] { layout.apply(root, map); }), c.message);
    }
}
