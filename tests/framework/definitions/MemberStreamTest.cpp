/*
 * Checks how structure members are written to a stream and read back, from three sides: round
 * trips, fixed byte strings that pin the layout, and streams put together by hand for older
 * versions and bad input. kindCases supplies filled members with a function that turns their own
 * fields into one line of text, so an original and its copy can be compared as strings.
 * withCommonPart adds the data that does not depend on the kind. The same table feeds both the
 * round-trip test and the one that cuts a stream at each length, so a new row is covered by both.
 */
#include "HexBytes.h"
#include "VersionedStream.h"
#include "definitions/BindingDefinition.h"
#include "definitions/DAParameterValueDefinition.h"
#include "definitions/DAReferenceDefinition.h"
#include "definitions/DeviceAbstractionDefinition.h"
#include "definitions/EnumDefinition.h"
#include "definitions/ExpandInfoMember.h"
#include "definitions/FromDADefinition.h"
#include "definitions/FromInputDefinition.h"
#include "definitions/IfDefinition.h"
#include "definitions/InputDefinition.h"
#include "definitions/LayoutDADefinition.h"
#include "definitions/LayoutDefinition.h"
#include "definitions/MemberGroup.h"
#include "definitions/OutputDefinition.h"
#include "definitions/PropertyInstanceDefinition.h"
#include "definitions/ToDADefinition.h"
#include "definitions/ToOutputDefinition.h"
#include "definitions/VexObjectDefinition.h"
#include "values/Exceptions.h"
#include "values/StreamOperators.h"
#include "values/VexMemoryStream.h"

#include "ExpectFailure.h"
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <sstream>

using namespace TQ2;
using FrameworkTest::hexBytes;

namespace {

std::string text(const StartDelta& numbering)
{
    return std::to_string(numbering.start) + "/" + std::to_string(numbering.step);
}

// One member kind: a filled member and its own fields as one line.
struct KindCase
{
    std::uint32_t kind;
    // Returns a new member on each call; the caller has to give it an owner, either a unique_ptr
    // or a parent through addMember.
    std::function<StructureMember*()> make;
    std::function<std::string(StructureMember&)> fields;
};

// Wraps a function on a concrete type so that rows of different types fit one table. T has to be
// named by the caller, since it cannot be deduced from a lambda, and it may be a base class:
// DAPortElementDefinition serves kinds 14 and 15.
template <typename T> std::function<std::string(StructureMember&)> fieldsOf(std::function<std::string(T&)> f)
{
    // Casting to a reference throws std::bad_cast on a mismatch, so a copy of the wrong class ends
    // the test instead of comparing unrelated fields.
    return [f](StructureMember& member) { return f(dynamic_cast<T&>(member)); };
}

// Prints both the type id and the type name, because a definition can be built from either one;
// the one that was not given has to survive the stream as well. The brackets keep an empty type
// name visible.
std::string daFields(DeviceAbstractionDefinition& d)
{
    std::ostringstream out;
    out << d.getDaId() << ' ' << d.getTypeId() << ' ' << d.getName() << " [" << d.getTypeName() << ']';
    return out.str();
}

std::string referenceFields(DAReferenceDefinition& d)
{
    return daFields(d) + " " + d.getReference() + " " + std::to_string(d.isReferenceScript());
}

std::string daPortFields(DAPortElementDefinition& d)
{
    std::ostringstream out;
    out << d.getDaName() << ' ' << d.getPortName() << ' ' << d.getPortOffset() << ' ' << d.getXScript() << ' '
        << d.getYScript();
    return out.str();
}

// Neighbouring numbers differ, as in StartDelta(1, 2) to StartDelta(7, 8), so reading two of them
// in the wrong order changes the printed line. Kinds 4 and 5 have two rows, one with a type number
// and one with a type name.
std::vector<KindCase> kindCases()
{
    return {
        { 1,
            [] {
                auto* g = new MemberGroup(
                    2, 9, "Slot", "NumSlots", StartDelta(1, 2), StartDelta(3, 4), StartDelta(5, 6), StartDelta(7, 8));
                g->setEnumerationLists("A,B|C");
                g->setStartNumber(0);
                // Space and delimiter differ from each other and from the "_" a group has by
                // default, so losing or swapping them would show.
                g->setSpace(" ");
                g->setDelimiter("-");
                return g;
            },
            fieldsOf<MemberGroup>([](MemberGroup& g) {
                std::ostringstream out;
                out << g.getGroupKind() << ' ' << g.getGroupId() << ' ' << g.getName() << ' '
                    << text(g.getSvIdNumbering()) << ' ' << text(g.getDaIdNumbering()) << ' '
                    << text(g.getIndexXNumbering()) << ' ' << text(g.getIndexYNumbering()) << ' ' << g.getCount() << ' '
                    << g.getCountExpression() << ' ' << g.getEnumerationLists() << ' ' << g.hasEnumerationLists() << ' '
                    << g.getStartNumber() << " [" << g.getSpace() << "] " << g.getDelimiter();
                return out.str();
            }) },
        { 2, [] { return new IfDefinition("A > 1"); }, [](StructureMember&) { return std::string(); } },
        { 4, [] { return new DeviceAbstractionDefinition(3, 121, "da_Gain"); },
            fieldsOf<DeviceAbstractionDefinition>(daFields) },
        { 4, [] { return new DeviceAbstractionDefinition(4, "SystemSources", "da_In"); },
            fieldsOf<DeviceAbstractionDefinition>(daFields) },
        { 5, [] { return new DAReferenceDefinition(5, 107, "da_Ref", "'da_' .. id", true); },
            fieldsOf<DAReferenceDefinition>(referenceFields) },
        { 5, [] { return new DAReferenceDefinition(6, "Peq", "da_Ref", "da_Gain", false); },
            fieldsOf<DAReferenceDefinition>(referenceFields) },
        { 13, [] { return new LayoutDADefinition("da_Gain", "in", "out", 2, 3, "x + 1", "y"); },
            fieldsOf<LayoutDADefinition>([](LayoutDADefinition& d) {
                std::ostringstream out;
                out << d.getDaName() << ' ' << d.getInPort() << ' ' << d.getOutPort() << ' ' << d.getInPortOffset()
                    << ' ' << d.getOutPortOffset() << ' ' << d.getXScript() << ' ' << d.getYScript();
                return out.str();
            }) },
        { 14, [] { return new ToDADefinition("da_Gain", "in", 7, "1", "2"); },
            fieldsOf<DAPortElementDefinition>(daPortFields) },
        { 15, [] { return new FromDADefinition("::da_Gain", "out", 8, "", "NumChans"); },
            fieldsOf<DAPortElementDefinition>(daPortFields) },
        { 6, [] { return new VexObjectDefinition(321, "Mixer"); },
            fieldsOf<VexObjectDefinition>(
                [](VexObjectDefinition& d) { return std::to_string(d.getClassId()) + " " + d.getName(); }) },
        { 7, [] { return new BindingDefinition("Gain", "da", "Level", true, false, DAParameterIndex(3, 4), "x*2"); },
            fieldsOf<BindingDefinition>([](BindingDefinition& d) {
                std::ostringstream out;
                // The two flags are printed without a gap: raw copy on and on change off gives
                // "10", and a swap would give "01".
                out << d.getSvName() << ' ' << d.getDaName() << ' ' << d.getParameterName() << ' ' << d.isRawCopy()
                    << d.isOnChange() << ' ' << d.getElementIndex().x << ',' << d.getElementIndex().y << ' '
                    << d.getScript();
                return out.str();
            }) },
        { 8, [] { return new InputDefinition("In", 5); }, fieldsOf<InputDefinition>([](InputDefinition& d) {
             return d.getName() + " " + std::to_string(d.getPortType());
         }) },
        { 9, [] { return new OutputDefinition("Out", PortDefinition::anyType); },
            fieldsOf<OutputDefinition>(
                [](OutputDefinition& d) { return d.getName() + " " + std::to_string(d.getPortType()); }) },
        { 10, [] { return new LayoutDefinition(LayoutDefinition::Auto); },
            fieldsOf<LayoutDefinition>([](LayoutDefinition& d) { return std::to_string(d.getLayoutType()); }) },
        { 11, [] { return new FromInputDefinition("In", 2); },
            fieldsOf<FromInputDefinition>(
                [](FromInputDefinition& d) { return d.getName() + " " + std::to_string(d.getPortType()); }) },
        { 12, [] { return new ToOutputDefinition("Out", 8); }, fieldsOf<ToOutputDefinition>([](ToOutputDefinition& d) {
             return d.getName() + " " + std::to_string(d.getPortType());
         }) },
        { 16, [] { return new EnumDefinition("Label", true); }, fieldsOf<EnumDefinition>([](EnumDefinition& d) {
             return d.getText() + " " + std::to_string(d.isExpression());
         }) },
        { 21, [] { return new ExpandInfoMember(ExpandInfoMember::IndexY, "NumChans * 2"); },
            fieldsOf<ExpandInfoMember>([](ExpandInfoMember& d) {
                return std::to_string(d.getValue()) + " " + std::to_string(d.getTarget()) + " " + d.getExpression();
            }) },
        // The typed kinds in one of their types; every type in the typed tests.
        { 19, [] { return new DAParameterValueDefinition<VexString>("da", "p", DAParameterIndex(1, 2), "v", "s"); },
            fieldsOf<DAParameterValueDefinitionBase>([](DAParameterValueDefinitionBase& d) {
                // Goes through the untyped base, so the line covers names, index and script but
                // not the value "v"; GoldenBytes pins value bytes for a percent and a short.
                return d.getDaName() + " " + d.getParameterName() + " " + std::to_string(d.getIndex().x) + ","
                    + std::to_string(d.getIndex().y) + " " + std::to_string(d.hasScript()) + " " + d.getScript();
            }) },
        { 20, [] { return new PropertyInstanceDefinition<unsigned char>("channels", 2, "NumChans"); },
            fieldsOf<PropertyInstanceDefinitionBase>([](PropertyInstanceDefinitionBase& d) {
                return d.getName() + " " + std::to_string(d.hasScript()) + " " + d.getScript();
            }) },
    };
}

// Fills what every member carries: properties, a Condition, a location and a child.
StructureMember* withCommonPart(StructureMember* member)
{
    member->setProperty("ref", VexValue(VexString("Shared")));
    member->setProperty("Width", VexValue(2.5));
    member->setCondition("NumChans > 1");
    member->setSourceLocation("@ LINE : 12");
    auto* child = new EnumDefinition("Child", false);
    child->setSourceLocation("@ LINE : 13");
    member->addMember(child);
    return member;
}

// Writes the member and reads it from the same stream without rewinding, so the stream should be
// fresh. The caller owns the copy.
std::unique_ptr<StructureMember> roundTrip(StructureMember& member, VexMemoryStream& stream)
{
    StructureMember::writeMember(stream, &member);
    std::unique_ptr<StructureMember> copy(StructureMember::readMember(stream));
    // Bytes left over would do no harm to a lone member, but inside a list of children they would
    // be taken for the start of the next one.
    EXPECT_EQ(stream.readPosition(), stream.size());
    return copy;
}

// The bytes of the common part of a member without properties and children.
void writeBareCommonPart(VexStream& stream, std::uint32_t kind, std::uint32_t children)
{
    // The order is kind, property count, condition, child count. The location text, which
    // otherwise follows the condition, is left out, so the result suits only streams of version 1
    // or 2.
    stream.writeULong(kind);
    stream.writeULong(0);
    stream << VexString("");
    stream.writeULong(children);
}

} // namespace

// A failed ASSERT leaves the whole test, so later rows are not checked after it; the trace names
// the kind that was being tested.
TEST(MemberStream, EveryKindRoundTripsFieldByField)
{
    for (const auto& c : kindCases()) {
        SCOPED_TRACE(c.kind);
        std::unique_ptr<StructureMember> original(withCommonPart(c.make()));
        ASSERT_EQ(original->getKind(), c.kind);
        VexMemoryStream stream;
        std::unique_ptr<StructureMember> copy = roundTrip(*original, stream);

        ASSERT_EQ(copy->getKind(), c.kind);
        EXPECT_EQ(c.fields(*copy), c.fields(*original));
        EXPECT_EQ(copy->getPropertyMap(), original->getPropertyMap());
        EXPECT_EQ(copy->getCondition(), "NumChans > 1");
        EXPECT_EQ(copy->getSourceLocation(), "@ LINE : 12");
        ASSERT_EQ(copy->getMembers().size(), 1u);
        auto& child = dynamic_cast<EnumDefinition&>(*copy->getMembers()[0]);
        EXPECT_EQ(child.getText(), "Child");
        EXPECT_EQ(child.getSourceLocation(), "@ LINE : 13");
        // The parent is not part of the written bytes, so reading has to link each child to the
        // new member.
        EXPECT_EQ(child.getParent(), copy.get());
    }
}

// Pins that readFromStream treats the two collections differently: children are appended after the
// existing ones, while properties are replaced.
TEST(MemberStream, ReadingKeepsTheChildrenAlreadyThere)
{
    IfDefinition source;
    source.addMember(new EnumDefinition("New", false));
    VexMemoryStream stream;
    // writeToStream leaves out the kind number that writeMember puts first, so it pairs with
    // readFromStream on an object whose class is already known.
    source.writeToStream(stream);

    IfDefinition target;
    target.addMember(new EnumDefinition("Old", false));
    // The source has no properties, so a stream with a count of 0 must still clear this one.
    target.setProperty("stale", VexValue(1));
    target.readFromStream(stream);
    ASSERT_EQ(target.getMembers().size(), 2u);
    EXPECT_EQ(dynamic_cast<EnumDefinition&>(*target.getMembers()[1]).getText(), "New");
    EXPECT_TRUE(target.getPropertyMap().empty());
}

// Round trips cannot notice a change made alike in writing and reading; comparing with fixed bytes
// does. Numbers are stored with the high byte first, so 10 is 00 00 00 0A and the short -2 is FF
// FE. Texts are a four-byte length and then the characters: "Ch" is 00 00 00 02 43 68.
TEST(MemberStream, GoldenBytes)
{
    struct Case
    {
        const char* label;
        std::function<StructureMember*()> make;
        // Compared as exact text with single blanks, so each piece of a split literal but the last
        // ends with a blank.
        const char* bytes;
    };
    // The kind comes first and reads in hex, so 13 is kind 19 and 14 is kind 20. For these typed
    // kinds the value type follows as one byte before the common part. The percent 50.0 is stored
    // as a double: 40 49 gives 1.5625 times 2 to the power of 5.
    const Case cases[] = {
        { "group",
            [] { return new MemberGroup(0, 7, "Ch", 2, StartDelta(10, 10), StartDelta(), StartDelta(), StartDelta()); },
            "00 00 00 01 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 " // kind, properties, texts, children
            "00 00 00 00 00 00 00 07 00 00 00 02 43 68 " // group kind, id, "Ch"
            "00 00 00 0A 00 00 00 0A 00 00 00 00 00 00 00 01 " // SV and DA numbering
            "00 00 00 00 00 00 00 01 00 00 00 00 00 00 00 01 " // x and y numbering
            "00 00 00 02 00 00 00 00 00 00 00 00 00 " // count, expression, lists, flag
            "00 00 00 01 00 00 00 01 5F 00 00 00 01 5F" }, // start number, space, delimiter
        { "binding with a property and a condition",
            [] {
                auto* binding = new BindingDefinition("G", "D", "P", true, false, DAParameterIndex(1, 2), "");
                binding->setProperty("r", VexValue(VexString("x")));
                binding->setCondition("c");
                return binding;
            },
            "00 00 00 07 00 00 00 01 00 00 00 01 72 09 00 00 00 01 78 " // kind, one property "r" = text "x"
            "00 00 00 01 63 00 00 00 00 00 00 00 00 " // condition "c", location, children
            "00 00 00 01 47 00 00 00 01 44 00 00 00 01 50 " // SV, DA and parameter names
            "01 00 00 00 00 01 00 00 00 02 00 00 00 00" }, // raw copy, on change, index, script
        { "a percent parameter value carries a Float64",
            [] { return new DAParameterValueDefinition<VexPercent>("D", "P", DAParameterIndex(1, 2), VexPercent(50)); },
            "00 00 00 13 7E " // kind, value type
            "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 " // properties, texts, children
            "00 00 00 01 44 00 00 00 01 50 00 00 00 01 00 00 00 02 " // DA, parameter, index
            "40 49 00 00 00 00 00 00 00 00 00 00 00" }, // 50.0, no script, empty script
        { "a reference: the definition's fields, then its own",
            [] { return new DAReferenceDefinition(1, 2, "N", "R", true); },
            "00 00 00 05 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 " // kind, common part
            "00 00 00 01 00 00 00 02 00 00 00 01 4E 00 00 00 00 " // id, type, name, type name
            "00 00 00 01 52 01" }, // reference, as a script
        { "a LayoutDA", [] { return new LayoutDADefinition("D", "I", "O", 1, 2, "X", "Y"); },
            "00 00 00 0D 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 " // kind, common part
            "00 00 00 01 44 00 00 00 01 49 00 00 00 01 4F " // DA, ports
            "00 00 00 01 00 00 00 02 00 00 00 01 58 00 00 00 01 59" }, // offsets, scripts
        { "a property instance", [] { return new PropertyInstanceDefinition<short>("N", -2, "S"); },
            "00 00 00 14 02 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 " // kind, type, common part
            "00 00 00 01 4E 01 00 00 00 01 53 FF FE" }, // name, flag, script, value
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        std::unique_ptr<StructureMember> member(c.make());
        VexMemoryStream stream;
        StructureMember::writeMember(stream, member.get());
        EXPECT_EQ(hexBytes(stream), c.bytes);
    }
}

TEST(MemberStream, OlderStreamsLackLocationsAndGroupSpacing)
{
    // A conditional section with one group inside, as version 1 wrote it: no
    // location texts, no group space or delimiter.
    FrameworkTest::VersionedStream stream(1);
    // Kind 2 has no fields of its own, so the group follows right after the child count of 1.
    writeBareCommonPart(stream, 2, 1);
    writeBareCommonPart(stream, 1, 0);
    stream.writeULong(3);
    stream.writeULong(4);
    stream << VexString("Loop");
    // Fills the four start and step pairs in turn: SV 0/1, DA 2/3, x 4/5 and y 6/7.
    for (int i = 0; i < 8; ++i)
        stream.writeULong(i);
    stream.writeULong(5);
    stream << VexString("") << VexString("");
    stream.writeUByte(0);
    // The start number is the last field in version 1, and 0 differs from the default of 1.
    stream.writeULong(0);

    std::unique_ptr<StructureMember> section(StructureMember::readMember(stream));
    EXPECT_EQ(stream.readPosition(), stream.size());
    EXPECT_EQ(section->getSourceLocation(), "");
    auto& group = dynamic_cast<MemberGroup&>(*section->getMembers().at(0));
    EXPECT_EQ(group.getName(), "Loop");
    EXPECT_EQ(text(group.getIndexYNumbering()), "6/7");
    EXPECT_EQ(group.getCount(), 5u);
    EXPECT_EQ(group.getStartNumber(), 0u);
    // Without bytes in the stream both texts keep the same "_" that a new group writes in
    // GoldenBytes.
    EXPECT_EQ(group.getSpace(), "_");
    EXPECT_EQ(group.getDelimiter(), "_");

    // Version 2 reads the spacing but still no location.
    FrameworkTest::VersionedStream second(2);
    writeBareCommonPart(second, 16, 0);
    second << VexString("Label");
    second.writeUByte(1);
    std::unique_ptr<StructureMember> entry(StructureMember::readMember(second));
    EXPECT_EQ(second.readPosition(), second.size());
    EXPECT_TRUE(dynamic_cast<EnumDefinition&>(*entry).isExpression());
}

TEST(MemberStream, UnknownKindsAndTypesAreReadErrors)
{
    struct Case
    {
        const char* label;
        std::function<void(VexStream&)> write;
    };
    // Kinds 3, 17, 19 and 20 are followed by a value type, so an unknown type there has to be an
    // error just like an unknown kind.
    const Case cases[] = {
        { "kind 0 among the children", [](VexStream& s) { s.writeULong(0); } },
        { "kind 22", [](VexStream& s) { s.writeULong(22); } },
        { "type 13 before kind 3",
            [](VexStream& s) {
                s.writeULong(3);
                s.writeUByte(13);
            } },
        { "type 13 before kind 17",
            [](VexStream& s) {
                s.writeULong(17);
                s.writeUByte(13);
            } },
        { "type 13 before kind 19",
            [](VexStream& s) {
                s.writeULong(19);
                s.writeUByte(13);
            } },
        { "type 13 before kind 20",
            [](VexStream& s) {
                s.writeULong(20);
                s.writeUByte(13);
            } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // A section with two children: an enumeration entry, then the bad one.
        VexMemoryStream stream;
        // Starts at the property count, without a kind, because the bytes go to readFromStream.
        stream.writeULong(0);
        stream << VexString("") << VexString("");
        // Announces both children, so the reader goes on to the bad one after the good one.
        stream.writeULong(2);
        StructureMember::writeMember(stream, std::make_unique<EnumDefinition>("First", false).get());
        c.write(stream);

        IfDefinition section;
        FrameworkTest::expectFailure<VexStreamReadException>(
            [&] { section.readFromStream(stream); }, "Stream read error");
        // What was read before stays in the tree.
        EXPECT_EQ(section.getMembers().size(), 1u);
    }
}

// Every length below the full size has to throw, 0 included; the full size is left out since that
// stream is complete.
TEST(MemberStream, AStreamCutAnywhereFailsCleanly)
{
    IfDefinition root;
    withCommonPart(&root);
    // One tree with all rows puts cuts inside the fields of each listed kind, and inside its
    // properties, texts and child.
    for (const auto& c : kindCases())
        root.addMember(withCommonPart(c.make()));
    VexMemoryStream whole;
    StructureMember::writeMember(whole, &root);

    for (unsigned length = 0; length < whole.size(); ++length) {
        VexMemoryStream cut;
        cut.write(whole.data(), length);
        // The delete frees the tree should a cut stream be read without an error; the length then
        // names the cut.
        EXPECT_THROW(delete StructureMember::readMember(cut), VexStreamReadException) << length;
    }
}
