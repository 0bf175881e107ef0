/*
 * Builds small object trees with ports, adds wires that give their ports by name or index, and
 * checks the map that collecting the connections yields. A wire is resolved only when connections
 * are collected, so bad names and indexes fail there and not when it is added. The map is keyed by
 * the sink end and holds the source end. The other tests cover the ordering of wire ends, the
 * stream records of wires and ports, and the members and properties a port holds.
 */
#include "TestRoot.h"
#include "VersionedStream.h"

#include "objects/VexObjectPort.h"
#include "objects/Wire.h"
#include "objects/WireEnd.h"
#include "values/Exceptions.h"
#include "values/VexMemoryStream.h"

#include "ExpectFailure.h"

#include <gtest/gtest.h>

using namespace TQ2;
using FrameworkTest::messageOf;
using FrameworkTest::TestRoot;
using FrameworkTest::VersionedStream;

namespace {

// A root with input ports In1 (audio) and In2 (audio and logic), output port
// Out (audio), and a child "Amp" with input A (audio) and output B (logic and audio).
class PortsAndWiresTest : public ::testing::Test
{
protected:
    PortsAndWiresTest()
    {
        // The order of these calls fixes the port indexes that wires use: In1 is 0 and In2 is 1.
        // The second argument is a bit mask of signal types.
        root.addInputPort(VexObjectPort("In1", 1, nullptr));
        root.addInputPort(VexObjectPort("In2", 3, nullptr));
        root.addOutputPort(VexObjectPort("Out", 1, nullptr));
        amp = new VexObject(4, 0, "Amp");
        root.addChild(amp);
        amp->addInputPort(VexObjectPort("A", 1, nullptr));
        amp->addOutputPort(VexObjectPort("B", 3, nullptr));
        root.updateAddress();
    }

    WireMap collect()
    {
        WireMap wires;
        root.collectConnections(wires);
        return wires;
    }

    TestRoot root { 0 };
    VexObject* amp;
};

TEST_F(PortsAndWiresTest, PortsAreFoundByExactName)
{
    EXPECT_EQ(root.getInputPortIndex("In2"), 1u);
    EXPECT_EQ(root.getOutputPort("Out").getType(), 1u);
    EXPECT_EQ(messageOf([&] { root.getInputPortIndex("In3"); }), "Input port not found In3");
    EXPECT_EQ(messageOf([&] { root.getOutputPortIndex("out"); }), "Output port not found out");
}

TEST_F(PortsAndWiresTest, WiresBecomeSinkToSourceEntriesWithTheCommonSignalType)
{
    // Each end is an object name, a port and a flag that is true for an output port. An empty name
    // means the object that holds the wire. This wire runs from root's In2 (index 1) to Amp's A
    // (index 0), so a parent's input port acts as a source for its child.
    root.addWire(Wire("", std::uint32_t(1), false, "Amp", std::uint32_t(0), false));
    root.addWire(Wire("Amp", "B", true, "", "Out", true));
    const WireMap wires = collect();
    ASSERT_EQ(wires.size(), 2u);

    // The key is the sink, with the type both ports share: A has 1 and In2 has 3, so 1 & 3 = 1.
    const WireEnd ampIn(LocalObjectAddress(0, 4), 0, 1 & 3, true);
    ASSERT_EQ(wires.count(ampIn), 1u);
    const WireEnd& fromRoot = wires.at(ampIn);
    EXPECT_EQ(fromRoot.getKind(), WireEnd::InputPort);
    EXPECT_EQ(fromRoot.getObject(), LocalObjectAddress(0, 0));
    EXPECT_EQ(fromRoot.getPortIndex(), 1u);

    const WireEnd rootOut(LocalObjectAddress(0, 0), 0, 1 & 3, false);
    ASSERT_EQ(wires.count(rootOut), 1u);
    const WireEnd& fromAmp = wires.at(rootOut);
    EXPECT_EQ(fromAmp.getKind(), WireEnd::OutputPort);
    EXPECT_EQ(fromAmp.getObject(), LocalObjectAddress(0, 4));
    EXPECT_EQ(fromAmp.getSignalType(), 1u);
}

TEST_F(PortsAndWiresTest, ALaterWireToTheSameSinkWins)
{
    // Both wires end at A with common type 1 (1 & 1, then 3 & 1), so they give the same key. Port
    // index 1 is In2, from the second wire; the first is replaced without an error.
    root.addWires({ Wire("", "In1", false, "Amp", "A", false), Wire("", "In2", false, "Amp", "A", false) });
    const WireMap wires = collect();
    ASSERT_EQ(wires.size(), 1u);
    EXPECT_EQ(wires.begin()->second.getPortIndex(), 1u);
}

TEST_F(PortsAndWiresTest, ChildWiresAreGatheredToo)
{
    auto* inner = new VexObject(5, 0, "Inner");
    amp->addChild(inner);
    inner->addInputPort(VexObjectPort("X", 1, nullptr));
    amp->addWire(Wire("", "A", false, "Inner", "X", false));
    // The fixture updated the addresses before Inner existed, so the new object gets its own call.
    inner->updateAddress();
    EXPECT_EQ(collect().size(), 1u);
}

TEST_F(PortsAndWiresTest, MissingPortsFailWithTheirTexts)
{
    struct Case
    {
        Wire wire;
        const char* text;
    };
    // A bad index gives the bare text, while a bad name is appended to it. Index 2 is past In1,
    // the only input of this root, and index 1 is past B, Amp's only output.
    const Case cases[] = {
        { Wire("", std::uint32_t(2), false, "Amp", std::uint32_t(0), false), "Input port not found" },
        { Wire("Amp", std::uint32_t(1), true, "", std::uint32_t(0), true), "Output port not found" },
        { Wire("", "In1", false, "Amp", "Z", false), "Input port not found Z" },
        // A name that no child has means the object itself.
        { Wire("Nobody", "In1", false, "", "Out2", true), "Output port not found Out2" },
    };
    for (const Case& c : cases) {
        // A fresh tree per row holds a single wire, so the error can come from that wire alone.
        TestRoot other;
        other.addInputPort(VexObjectPort("In1", 1, nullptr));
        other.addOutputPort(VexObjectPort("Out", 1, nullptr));
        auto* child = new VexObject(4, 0, "Amp");
        other.addChild(child);
        child->addInputPort(VexObjectPort("A", 1, nullptr));
        child->addOutputPort(VexObjectPort("B", 1, nullptr));
        other.addWire(c.wire);
        WireMap wires;
        EXPECT_EQ(messageOf([&] { other.collectConnections(wires); }), c.text);
    }
}

TEST(WireTest, RecordRoundTripsFieldByField)
{
    const std::vector<Wire> wires { Wire("Src", "Left", true, "Dest", "Right", false),
        Wire("", std::uint32_t(7), false, "Mix", std::uint32_t(9), true) };
    VexMemoryStream stream(128);
    stream << wires;
    // The target already holds a default wire, so equality afterwards requires that reading
    // replaces the contents instead of appending.
    std::vector<Wire> read { Wire() };
    stream >> read;
    EXPECT_EQ(read, wires);
}

TEST(WireEndTest, OrderIsKindThenTypeThenIndexThenPlace)
{
    const LocalObjectAddress low(0, 1);
    const LocalObjectAddress high(9, 9);
    const DAElementRef first(1, 2, DAParameterIndex(0, 0));
    const DAElementRef second(1, 2, DAParameterIndex(0, 1));
    struct Case
    {
        WireEnd before;
        WireEnd after;
    };
    // Port ends are built from place, index, type and input flag. The first row has the larger
    // place, index and type on the left, yet comes first because inputs sort before outputs. In
    // the second, type 1 beats type 2 despite index 5 against 0. The last shows place compared
    // before element.
    const Case cases[] = {
        { WireEnd(high, 9, 9, true), WireEnd(low, 0, 0, false) },
        { WireEnd(low, 5, 1, false), WireEnd(low, 0, 2, false) },
        { WireEnd(high, 1, 1, true), WireEnd(low, 2, 1, true) },
        { WireEnd(low, 1, 1, true), WireEnd(high, 1, 1, true) },
        { WireEnd(low, first, 1), WireEnd(low, second, 1) },
        { WireEnd(low, second, 1), WireEnd(high, first, 1) },
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(c.before < c.after);
        EXPECT_FALSE(c.after < c.before);
    }
    const WireEnd end(low, 2, 5, true);
    EXPECT_EQ(end.getKind(), WireEnd::InputPort);
    EXPECT_EQ(end.getElement(), DAElementRef());
    EXPECT_EQ(WireEnd(low, 2, 5, false).getKind(), WireEnd::OutputPort);
    EXPECT_EQ(WireEnd().getKind(), WireEnd::DAElement);
}

TEST(VexObjectPortTest, MembersHoldOneSVPerClass)
{
    VexObjectPort port("In1", 1, nullptr);
    port.addSv(3, 4000);
    port.addSv(4, 4001);
    // The second argument, the class, must be unique: id 5 is new, but class 4000 already belongs
    // to id 3. The refused call adds no member.
    EXPECT_THROW(port.addSv(5, 4000), DuplicateSVException);
    EXPECT_EQ(port.getSvIdByClass(4001), 4);
    EXPECT_THROW(port.getSvIdByClass(4002), BadSVException);
    EXPECT_EQ(port.getMembers().size(), 2u);
}

TEST(VexObjectPortTest, PropertiesFallBackToTheDefault)
{
    VexObjectPort port("In1", 1, nullptr);
    EXPECT_EQ(port.getProperty("Gain", VexValue(2.0)).toDouble(), 2.0);
    port.setPropertyValues({ { "Gain", VexValue(5.0) } });
    EXPECT_EQ(port.getProperty("Gain", VexValue(2.0)).toDouble(), 5.0);

    // A copy has its own properties and members, so changing it leaves the original at 5.0 with no
    // members.
    VexObjectPort copy(port);
    copy.setProperty("Gain", VexValue(1.0));
    copy.addSv(1, 1);
    EXPECT_EQ(port.getProperty("Gain", VexValue()).toDouble(), 5.0);
    EXPECT_TRUE(port.getMembers().empty());
}

TEST(VexObjectPortTest, RecordCarriesWhatItsVersionKnows)
{
    VexObjectPort port("In1", 5, nullptr);
    port.setLabel("Input 1");
    port.addSv(3, 4000);
    port.setProperty("Gain", VexValue(5.0));

    struct Case
    {
        int version;
        const char* label;
        std::size_t members;
        std::size_t properties;
    };
    // The label is present above version 5, members above 6 and properties above 7. Version 7
    // therefore yields a label and one member but no property.
    for (const Case& c : { Case { 11, "Input 1", 1, 1 }, Case { 7, "Input 1", 1, 0 }, Case { 6, "Input 1", 0, 0 },
             Case { 5, "", 0, 0 } }) {
        SCOPED_TRACE(c.version);
        VersionedStream stream(c.version);
        // Write only what the reader of that version takes.
        stream.writeString(port.getName());
        if (c.version > 5)
            stream.writeString(port.getLabel());
        stream.writeULong(port.getType());
        // Zero says that no definition follows, so the read succeeds with a null second argument.
        stream.writeUByte(0);
        if (c.version > 6) {
            stream.writeULong(1);
            stream.writeUWord(3);
            stream.writeUWord(4000);
        }
        if (c.version > 7) {
            stream.writeULong(1);
            stream.writeString("Gain");
            VexValue(5.0).write(stream);
        }
        VexObjectPort read;
        read.readFromStream(stream, nullptr);
        EXPECT_EQ(read.getName(), "In1");
        EXPECT_EQ(read.getLabel(), c.label);
        EXPECT_EQ(read.getType(), 5u);
        EXPECT_EQ(read.getDefinition(), nullptr);
        EXPECT_EQ(read.getMembers().size(), c.members);
        std::map<VexString, VexValue> properties;
        read.getProperties(properties);
        EXPECT_EQ(properties.size(), c.properties);
    }

    VexMemoryStream stream(128);
    port.writeToStream(stream);
    VexObjectPort read;
    read.readFromStream(stream, nullptr);
    EXPECT_EQ(read.getLabel(), "Input 1");
    EXPECT_EQ(read.getMembers(), port.getMembers());
    EXPECT_EQ(read.getProperty("Gain", VexValue()).toDouble(), 5.0);
}

TEST(VexObjectPortTest, UnresolvedDefinitionFailsTheRead)
{
    VexMemoryStream stream(64);
    // Name, label and type come first, then 1 to announce a definition and 42 as its id. With a
    // null second argument the id cannot be resolved, and the read throws instead of leaving the
    // definition null.
    stream.writeString("In1");
    stream.writeString("In1");
    stream.writeULong(1);
    stream.writeUByte(1);
    stream.writeULong(42);
    VexObjectPort read;
    EXPECT_EQ(
        messageOf([&] { read.readFromStream(stream, nullptr); }), "Serialization error : Port definition not found.");
}

} // namespace
