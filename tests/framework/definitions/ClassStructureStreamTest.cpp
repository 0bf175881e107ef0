/*
 * Checks the binary form of an object structure and the lookup of SV names through it. The fixture
 * holds one definition tree; a test builds an object from it, or clones it, then writes structure,
 * SVs or attributes to a memory stream and reads them back. SV and attribute records refer to
 * their definitions by id, so they can only be read through a structure that holds the same tree.
 * Trees are compared by their written bytes, and read positions show that records are consumed to
 * their last byte. The last test compares a structure without name lookup to one with it.
 */
#include "StructureFixture.h"
#include "VersionedStream.h"

#include "definitions/AttributeDefinition.h"
#include "definitions/IfDefinition.h"
#include "definitions/MemberGroup.h"
#include "values/Exceptions.h"

#include "ExpectFailure.h"

using namespace TQ2;
using namespace StructureTest;

namespace {

// Channel_1_Gain (11), Channel_1_Level (12), Channel_2_Gain (21) and
// Channel_2_Level (22), the attribute NumChans (5) and, never built, Spare (30).
class ClassStructureStream : public StructureTestBase
{
protected:
    // The group adds 10 for channel 1 and a further 10 for channel 2, so Gain with id 1 becomes 11
    // and 21, and Level with id 2 becomes 12 and 22.
    ClassStructureStream()
    {
        structure.setSourceLocation("@ LINE : 1");
        structure.StructureMember::setProperty("Category", VexValue(VexString("Mixer")));
        auto* channel = new MemberGroup(
            MemberGroup::PerChannel, 0, "Channel", 2u, StartDelta(10, 10), StartDelta(), StartDelta(), StartDelta());
        channel->setSourceLocation("@ LINE : 2");
        structure.addMember(channel);
        channel->addMember(svDefinition(1, "Gain"));
        channel->addMember(svDefinition(2, "Level"));
        structure.addMember(new AttributeDefinition<unsigned char>(5, "NumChans", 1, 8, 2));
        // The condition is false, so Spare stays a definition in the tree while no SV 30 comes
        // into being. The name lookup test depends on this difference.
        auto* never = new IfDefinition("false");
        structure.addMember(never);
        never->addMember(svDefinition(30, "Spare"));
    }

    // Copies the bytes out, since the stream dies with the call. Two structures count as equal
    // here when these bytes match.
    static std::vector<std::uint8_t> bytesOf(VexObjectStructure& s)
    {
        VexMemoryStream stream;
        s.writeStructure(stream);
        return { stream.data(), stream.data() + stream.size() };
    }

    // The cast to a reference throws std::bad_cast if the object has another kind of structure, so
    // a wrong setup fails at once instead of giving a null pointer.
    static VexObjectStructure& structureOf(VexObject& object)
    {
        return const_cast<VexObjectStructure&>(dynamic_cast<const VexObjectStructure&>(*object.getStructure()));
    }

    VexObjectStructure structure;
};

} // namespace

TEST_F(ClassStructureStream, AStructureReadForAnotherObjectReadsTheFirstOnesSVs)
{
    VexObject* first = build(structure);
    // A value other than the default makes the record of SV 21 differ from the others in more than
    // its ids.
    first->getSV(21, internalRequester)->setVexValue(VexValue(short(-40)), internalRequester, false);

    VexMemoryStream stream;
    structureOf(*first).writeStructure(stream);
    // Declared before the structure that is bound to it, so it is destroyed after it.
    VexObject second(11, 500, "Copy");
    VexObjectStructure read;
    read.readStructure(stream, &second);
    EXPECT_EQ(read.getParentPO(), &second);
    EXPECT_EQ(bytesOf(read), bytesOf(structureOf(*first)));

    VexMemoryStream svs;
    // The order differs from that of the tree. readSv is not told which SV comes next, so the loop
    // below has to use the same order.
    for (std::uint16_t id : { 11, 22, 21 })
        structureOf(*first).writeSv(svs, first->getSV(id, internalRequester));
    for (std::uint16_t id : { 11, 22, 21 }) {
        std::unique_ptr<SVBase> sv(read.readSv(svs));
        const SVBase& original = *first->getSV(id, internalRequester);
        EXPECT_EQ(sv->getId(), id);
        EXPECT_EQ(sv->getDefinition().getId(), original.getDefinition().getId());
        // Compares addresses: the SV must refer to the definition inside the structure that read
        // it, not to the equal one of the first object.
        EXPECT_EQ(dynamic_cast<const DefinitionBase*>(&sv->getDefinition()),
            read.findDefinition(sv->getDefinition().getId()));
        EXPECT_TRUE(sv->getVexValue(internalRequester, false) == original.getVexValue(internalRequester, false));
    }
    EXPECT_EQ(svs.readPosition(), svs.size());

    // Ids that name no SV definition: none at all, or an attribute's.
    for (std::uint32_t definitionId : { 99u, 3u }) {
        // Definition ids are not SV or attribute ids: the definition with id 3 is that of
        // NumChans, whose attribute id is 5.
        VexMemoryStream wrong;
        wrong.writeULong(definitionId);
        wrong.writeUWord(11);
        FrameworkTest::expectFailure(
            [&] { delete read.readSv(wrong); }, "Serialization error : SV definition not found.");
    }

    // A copy bound to no object makes no SV from a record of its ids.
    std::unique_ptr<VexObjectStructure> unbound(structureOf(*first).clone());
    VexMemoryStream one;
    structureOf(*first).writeSv(one, first->getSV(11, internalRequester));
    // The delete frees the SV should the call return one after all, so a failing expectation does
    // not leak it.
    FrameworkTest::expectFailure<OwnerNotSetException>([&] { delete unbound->readSv(one); }, "SV Owner not set");
    // Four bytes of definition id and two of SV id have been read; the value behind them has not.
    EXPECT_EQ(one.readPosition(), 6u);
}

TEST_F(ClassStructureStream, AttributesWithAndWithoutADefinition)
{
    VexObject* object = build(structure);
    VexObjectStructure& own = structureOf(*object);
    AttributeBase* channels = object->getAttribute(5);
    // The value 6 differs from the default 2, so the copy must have taken it from the record.
    channels->setValue(VexValue((unsigned char)6));
    // Made by hand and not from a definition, so its name and value have to travel in the record
    // itself.
    Attribute<int> plain(40, "Plain", 0, 100, 42);

    VexMemoryStream stream;
    own.writeAttribute(stream, channels);
    own.writeAttribute(stream, &plain);
    std::unique_ptr<AttributeBase> first(own.readAttribute(stream));
    std::unique_ptr<AttributeBase> second(own.readAttribute(stream));
    EXPECT_EQ(first->getId(), 5);
    EXPECT_EQ(first->getName(), "NumChans");
    EXPECT_EQ(first->getValueAsString(), "6");
    // Both attributes point to the same definition object; reading makes no copy of it.
    EXPECT_EQ(first->getDefinition(), channels->getDefinition());
    EXPECT_EQ(second->getDefinition(), nullptr);
    EXPECT_EQ(second->getName(), "Plain");
    EXPECT_EQ(second->getValueAsString(), "42");
    EXPECT_EQ(stream.readPosition(), stream.size());

    // Before version 9 the record carries no attribute id of its own.
    const std::uint32_t definitionId = channels->getDefinition()->getId();
    // The fields are laid down by hand in the order the reader takes them. The value 3 is neither
    // the default 2 nor the live attribute's 6, so it can only come from this record.
    FrameworkTest::VersionedStream old(8);
    old.writeUByte(1);
    old.writeULong(definitionId);
    old.writeUWord(5);
    old.writeString("NumChans");
    old.writeUByte(1);
    old.writeUByte(8);
    old.writeUByte(3);
    old.writeULong(0);
    std::unique_ptr<AttributeBase> fromOld(own.readAttribute(old));
    EXPECT_EQ(fromOld->getId(), 5);
    EXPECT_EQ(fromOld->getValueAsString(), "3");
    EXPECT_EQ(old.readPosition(), old.size());

    VexMemoryStream unknown;
    // The id exists but belongs to an SV, so finding a definition is not enough; it must be an
    // attribute's. Nothing follows the id, so the error has to come before the rest of a record is
    // read.
    unknown.writeUByte(1);
    unknown.writeULong(1); // the first SV definition
    FrameworkTest::expectFailure(
        [&] { delete own.readAttribute(unknown); }, "Serialization error : Attribute definition not found.");
}

TEST_F(ClassStructureStream, AClonedStructureEqualsItsOriginal)
{
    std::unique_ptr<VexObjectStructure> copy(structure.clone());
    EXPECT_EQ(bytesOf(*copy), bytesOf(structure));
    EXPECT_FALSE(copy->isNameLookupEnabled());
    EXPECT_EQ(copy->getSourceLocation(), "@ LINE : 1");
    // Counts the direct members only: the group, the attribute and the condition.
    EXPECT_EQ(copy->getMembers().size(), 3u);
    // Cloning does not bind the copy to an object, so asking for its parent throws until one is
    // set.
    FrameworkTest::expectFailure<ParentPoNotSetException>([&] { copy->getParentPO(); }, "PO parent not set.");

    std::unique_ptr<VexObjectStructure> looking = withNameLookup(structure);
    std::unique_ptr<VexObjectStructureBase> lookingCopy(looking->cloneInterface());
    // The interface clone comes back as the base type; this cast throws if the copy lost its full
    // type.
    auto& typed = dynamic_cast<VexObjectStructure&>(*lookingCopy);
    EXPECT_TRUE(typed.isNameLookupEnabled());
    EXPECT_EQ(bytesOf(typed), bytesOf(*looking));

    // The stream form is the tree's followed by the flag.
    std::vector<std::uint8_t> plain = bytesOf(structure);
    std::vector<std::uint8_t> flagged = bytesOf(*looking);
    EXPECT_EQ(plain.back(), 0);
    EXPECT_EQ(flagged.back(), 1);
    plain.pop_back();
    flagged.pop_back();
    EXPECT_EQ(plain, flagged);
}

TEST_F(ClassStructureStream, SVNamesComeFromTheTreeOnlyWithNameLookup)
{
    VexObject* object = build(structure);
    VexObjectStructure& own = structureOf(*object);
    VexString out = "kept";
    // Without name lookup the call leaves the caller's string as it was.
    own.getSvName(21, out);
    EXPECT_EQ(out, "kept");
    EXPECT_FALSE(own.hasSvName("Channel_2_Gain"));
    FrameworkTest::expectFailure<BadSVException>(
        [&] { own.getSvIdByName("Channel_2_Gain"); }, "SV not found. SV name = Channel_2_Gain");

    // Ends the life of the first object before the next one is built; the reference to its
    // structure must not be used from here on.
    vd->deleteChildren();
    std::unique_ptr<VexObjectStructure> looking = withNameLookup(structure);
    object = build(*looking);
    VexObjectStructure& named = structureOf(*object);
    // The SVs are filed by id only; the tree answers their names.
    EXPECT_EQ(describe(*object).front(), "sv 11 Channel 1 Gain g0000 = 0");
    // Lookup takes the name with underscores, while getSvName and describeSv give it with spaces.
    EXPECT_EQ(object->getSVId("Channel_2_Gain", internalRequester, true), 21);
    EXPECT_EQ(named.getSvIdByName("Channel_1_Level"), 12);
    named.getSvName(22, out);
    EXPECT_EQ(out, "Channel 2 Level");
    object->describeSv(11, out);
    EXPECT_EQ(out, "Channel 1 Gain");
    // With name lookup on, an id that has a definition but no SV empties the string instead of
    // leaving the old text.
    named.getSvName(30, out);
    EXPECT_EQ(out, "");

    EXPECT_TRUE(named.hasSvName("Channel_2_Level"));
    EXPECT_FALSE(named.hasSvName("Channel_3_Level"));
    EXPECT_FALSE(named.hasSvName("Volume"));
    // Spare is in the tree but was never built: the object is asked.
    EXPECT_TRUE(named.hasSvName("Spare"));
    // A true answer from hasSvName therefore does not promise an id: getSvIdByName throws for a
    // name whose SV was not built.
    FrameworkTest::expectFailure<BadSVException>(
        [&] { named.getSvIdByName("Spare"); }, "SV not found. SV name = Spare");
    FrameworkTest::expectFailure<BadSVException>(
        [&] { named.getSvIdByName("Channel_3_Level"); }, "SV not found. SV name = Channel_3_Level");
}
