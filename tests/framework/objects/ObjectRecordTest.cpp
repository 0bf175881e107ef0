/*
 * Writes objects and nodes to streams and reads them back, both whole and damaged. The fixture
 * fills a source device with values, ports, a wire, rights and a venue entry, and its helpers turn
 * a node into bytes and bytes into a node. Some tests compare what comes back, others cut or alter
 * the bytes, or put a record together by hand, and check which error is raised and what the reader
 * is left holding. The stream's version decides which trailing fields are read, so bytes and
 * version have to agree.
 */
#include "FixtureDevice.h"
#include "HexBytes.h"
#include "MutationOutcomes.h"
#include "ObjectRecordEntry.h"
#include "VersionedStream.h"

#include "objects/Attribute.h"
#include "objects/User.h"
#include "objects/VenueTable.h"
#include "objects/VexObjectSettings.h"
#include "values/Exceptions.h"
#include "values/VexMemoryStream.h"

#include <gtest/gtest.h>

#include <random>

using namespace TQ2;
using FrameworkTest::FixtureClasses;
using FrameworkTest::makeFixtureDevice;
using FrameworkTest::RecordFactory;
using FrameworkTest::VersionedStream;

namespace {

// Copies the bytes, so the result stays valid after the stream is gone.
ByteString bytesOf(const VexMemoryStream& stream)
{
    return ByteString(stream.data(), stream.data() + stream.size());
}

class ObjectRecordTest : public ::testing::Test
{
protected:
    // Gives the source something to lose in many parts of its record; values left at their
    // defaults couldn't show whether they were read or merely created.
    ObjectRecordTest()
    {
        VD* vd = source->getNode().getNodeVD();
        VexObject* peq = vd->getChild(FixtureClasses::PeqId, internalRequester);
        peq->getSV(1, internalRequester)->setVexValue(VexValue(short(1)), internalRequester, false);
        peq->setProperty("Rate", VexValue(2.0));
        peq->addInputPort(VexObjectPort("In", 1, nullptr));
        peq->addOutputPort(VexObjectPort("Out", 3, nullptr));
        peq->getOutputPort("Out").addSv(1, 4000);
        peq->addWire(Wire("", "In", false, "", "Out", true));
        // Session 6 gets one right on the object and one on SV 1. The round trip checks the second
        // by asking as that session.
        peq->getObjectRights().setSessionRights(Session(6), RightReach);
        peq->getObjectRights().setSvRights(Session(6), 1, RightReadSV);
        vd->setAttribute(6, VexString("5"), internalRequester);
        source->getNode().getVenueTable().addEntry(1, VenueTableEntry(std::uint16_t(2), 0, 2));
    }

    static ByteString write(Node& node)
    {
        VexMemoryStream stream(4096);
        node.writeToStream(stream);
        return bytesOf(stream);
    }
    // Version 11 is the default because records from write are complete for it; the tests of older
    // versions have to cut them first.
    static void read(Node& node, const ByteString& bytes, int version = 11)
    {
        VersionedStream stream(version);
        stream.write(bytes.data(), static_cast<unsigned>(bytes.size()));
        node.readFromStream(stream);
    }

    FixtureClasses classes;
    RecordFactory factory;
    // Declared last, so it is built after classes and factory and destroyed before them.
    std::unique_ptr<Device> source = makeFixtureDevice(1, 1000);
};

TEST_F(ObjectRecordTest, NodeRoundTripComesBackEqual)
{
    const ByteString bytes = write(source->getNode());
    // Starts with address 0 and another name, so the 1000 and the "Node" found below must come
    // from the record.
    Device copy(2, 0, 0, "Copy");
    read(copy.getNode(), bytes);
    const ByteString again = write(copy.getNode());
    std::size_t at = 0;
    // Stops at the first byte that differs or at the end of the shorter record. So at is never
    // beyond either size, and the substr calls in the message can't throw.
    while (at < bytes.size() && at < again.size() && bytes[at] == again[at])
        ++at;
    EXPECT_EQ(at, bytes.size()) << "the records part at byte " << at << ": "
                                << FrameworkTest::hexBytes(bytes.substr(at, 24)) << " against "
                                << FrameworkTest::hexBytes(again.substr(at, 24));
    // Needed beside the check above, which would also pass if the second record repeated the first
    // and then went on.
    EXPECT_EQ(again.size(), bytes.size());

    Node& node = copy.getNode();
    EXPECT_EQ(node.getNodeAddress(), 1000);
    VD* vd = node.getNodeVD();
    EXPECT_EQ(vd->getName(), "Node");
    // The VD is its own parent, so code that climbs through parents needs to stop there.
    EXPECT_EQ(vd->getParentPO(), vd);
    EXPECT_EQ(vd->getAttribute(6)->getValueAsString(), "5");
    // Asked of the VD by id although the shelf lies three levels below it, as its path shows: the
    // VD finds objects deeper than its direct children.
    VexObject* shelf = vd->getChild(FixtureClasses::ShelfId, internalRequester);
    EXPECT_EQ(VexObject::getObjectPath(shelf), "\\\\Node\\Peq\\Band 1\\Shelf");
    VexObject* peq = vd->getChild(FixtureClasses::PeqId, internalRequester);
    EXPECT_EQ(peq->getSVId("Bypass", internalRequester, true), 1);
    EXPECT_EQ(peq->getSV(1, internalRequester)->getVexValue(internalRequester, false).toDouble(), 1.0);
    EXPECT_EQ(peq->getProperty("Rate", VexValue()).toDouble(), 2.0);
    EXPECT_EQ(peq->getOutputPort("Out").getMembers().size(), 1u);
    EXPECT_EQ(peq->getWires().size(), 1u);
    EXPECT_TRUE(peq->hasSV(1, InternalAddress(6)));
    EXPECT_EQ(peq->getAddress().deviceAddress, 1000);
    EXPECT_TRUE(peq->getLayouts().empty());
    EXPECT_NE(node.getVenueTable().getEntries(1), nullptr);
}

TEST_F(ObjectRecordTest, ReadingReplacesTheVDsANodeHeld)
{
    const ByteString bytes = write(source->getNode());
    auto target = makeFixtureDevice(3, 5);
    Node& node = target->getNode();
    // The record has no VD 4, so "Amp" disappears only if reading drops what the node held before.
    node.addVD(createVD(4, FixtureClasses::NodeClass, "Amp"));
    read(node, bytes);
    std::vector<unsigned char> ids;
    node.getVDIds(ids, internalRequester);
    EXPECT_EQ(ids, std::vector<unsigned char> { 0 });
    EXPECT_FALSE(node.hasVDByName("Amp", internalRequester, true));
}

// The record of an object without attributes, ports, children, DAs or
// bindings (whose records change with the version), cut to what a reader of
// an older version expects.
class OlderRecordTest : public ObjectRecordTest
{
protected:
    // Removes bytes from the end. That gives a valid older record only when dropped covers whole
    // trailing fields, and it must not exceed the length of the record.
    ByteString recordFor(VexObject& object, std::size_t dropped)
    {
        VexMemoryStream stream(1024);
        object.writeToStream(stream);
        const ByteString full = bytesOf(stream);
        return ByteString(full.begin(), full.end() - static_cast<std::ptrdiff_t>(dropped));
    }
    // Measures the rights and the address by writing them, so the cuts follow their real size.
    static std::size_t tailSize(VexObject& object)
    {
        VexMemoryStream stream(64);
        object.getObjectRights().writeToStream(stream);
        object.getAddress().writeToStream(stream);
        return stream.size();
    }
};

TEST_F(OlderRecordTest, OlderVersionsReadOnlyTheFieldsTheyKnew)
{
    std::unique_ptr<VexObject> shelf(createProcessingObject(9, FixtureClasses::ShelfClass, "Shelf", true));
    // A nonzero address lets a read one be told from the 0 expected when the version has none.
    shelf->setAddress(NetObjectAddress(1000, 0, 9));
    shelf->setProperty("Rate", VexValue(2.0));
    shelf->getObjectRights().setSessionRights(Session(6), RightReach);
    struct Case
    {
        int version;
        std::size_t dropped;
        std::size_t properties;
        // Stands for the address too, since both came with the same version.
        bool rights;
    };
    const std::size_t tail = tailSize(*shelf);
    VexMemoryStream properties(64);
    // Repeats the property block as the object writes it, a count, the name and the value, to
    // learn its size.
    properties.writeULong(1);
    properties.writeString("Rate");
    VexValue(2.0).write(properties);
    // The shelf has no wires, so their part is a bare count of 4 bytes. A version 5 reader gets
    // the record without that count and without the tail, and still finds one property; for
    // version 3 the property block goes too.
    const std::size_t propertiesAndWires = properties.size() + 4;
    // Properties came with version 4, wires with 6, rights and address with 8.
    for (const Case& c : { Case { 3, tail + propertiesAndWires, 0, false }, Case { 5, tail + 4, 1, false },
             Case { 7, tail, 1, false }, Case { 11, 0, 1, true } }) {
        SCOPED_TRACE(c.version);
        const ByteString record = recordFor(*shelf, c.dropped);
        VersionedStream stream(c.version);
        stream.write(record.data(), static_cast<unsigned>(record.size()));
        VexObject object(std::uint16_t(0));
        object.readFromStreamFor(stream, source.get());
        // One more byte must not be there: the read has to use up the cut record exactly, neither
        // stopping early nor leaving a rest.
        EXPECT_THROW(stream.readUByte(), VexStreamReadException);
        std::map<VexString, VexValue> read;
        object.getProperties(read);
        EXPECT_EQ(read.size(), c.properties);
        EXPECT_EQ(object.hasRights(InternalAddress(6), RightReach), c.rights);
        EXPECT_EQ(object.getAddress().deviceAddress, c.rights ? 1000 : 0);
        EXPECT_EQ(object.getName(), "Shelf");
    }
}

TEST_F(ObjectRecordTest, ALaterVDOfTheSameIdReplacesTheEarlier)
{
    // Built by hand to get two VDs with the same id into one record. The order is the node's
    // address and class id, the venue table and the number of VDs, then for each VD its class id
    // followed by its own record.
    VexMemoryStream stream(4096);
    stream.writeUWord(1000);
    stream.writeUWord(FixtureClasses::NodeClass);
    VenueTable().writeToStream(stream);
    stream.writeULong(2);
    std::unique_ptr<VD> earlier(createVD(3, FixtureClasses::NodeClass, "Earlier"));
    // A child in the earlier VD alone shows below whether the two were merged or one replaced the
    // other.
    earlier->addChild(createProcessingObject(8, FixtureClasses::ShelfClass, "Inside", true));
    std::unique_ptr<VD> later(createVD(3, FixtureClasses::NodeClass, "Later"));
    for (VD* vd : { earlier.get(), later.get() }) {
        stream.writeUWord(vd->getClassId());
        vd->writeToStream(stream);
    }
    Device device(2, 0, 0, "Copy");
    device.getNode().readFromStream(stream);
    EXPECT_EQ(device.getNode().getVD(3, internalRequester)->getName(), "Later");
    EXPECT_FALSE(device.getNode().hasVDByName("Earlier", internalRequester, true));
    EXPECT_FALSE(device.getNode().getVD(3, internalRequester)->hasChild(8, internalRequester));
}

TEST_F(ObjectRecordTest, AFailedChildLeavesNothingBehind)
{
    const ByteString bytes = write(source->getNode());
    // Cut inside the record of the deepest object.
    for (std::size_t cut : { bytes.size() - 200, bytes.size() / 2, bytes.size() - 1 }) {
        Device copy(2, 0, 0, "Copy");
        const ByteString part(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(cut));
        EXPECT_THROW(read(copy.getNode(), part), VexStreamReadException);
        // The VD being read when the bytes ran out must not stay filed in the node.
        EXPECT_FALSE(copy.getNode().hasVD(0, internalRequester));
    }
}

TEST_F(ObjectRecordTest, DuplicateChildIdsInARecordAreRefused)
{
    VD* vd = source->getNode().getNodeVD();
    VexMemoryStream stream(4096);
    vd->getChild(FixtureClasses::PeqId, internalRequester)->writeToStream(stream);
    ByteString bytes = bytesOf(stream);
    // The record lists Band 1 (id 4) below Peq; the reader's VD already holds
    // an object of that id elsewhere.
    Device copy(2, 0, 0, "Copy");
    VD* target = createVD(0, FixtureClasses::NodeClass, "Node");
    copy.getNode().addVD(target);
    target->addChild(createProcessingObject(FixtureClasses::BandId, FixtureClasses::ShelfClass, "Elsewhere", true));
    auto* peq = createProcessingObject(std::uint16_t(FixtureClasses::PeqClass));
    // Sets the parent without adding the object to it. The read can then find the clash in the
    // target VD, while the object still belongs to the test, which deletes it at the end.
    peq->setParentPO(target);
    VexMemoryStream again(4096);
    again.write(bytes.data(), static_cast<unsigned>(bytes.size()));
    EXPECT_THROW(peq->readFromStream(again), BadObjectException);
    // The refused record must neither replace the object that was there nor leave the deeper Shelf
    // filed in the VD.
    EXPECT_EQ(target->getChild(FixtureClasses::BandId, internalRequester)->getName(), "Elsewhere");
    EXPECT_FALSE(target->hasChild(FixtureClasses::ShelfId, internalRequester));
    delete peq;
}

TEST_F(ObjectRecordTest, SeededMutationsOnlyRaiseFrameworkErrors)
{
    const ByteString node = write(source->getNode());
    VexMemoryStream objectStream(4096);
    source->getNode().getNodeVD()->getChild(FixtureClasses::PeqId, internalRequester)->writeToStream(objectStream);
    const ByteString object = bytesOf(objectStream);

    // The fixed seed gives the same damage in each run, so a round that fails can be repeated.
    std::mt19937 random(20261213);
    FrameworkTest::MutationOutcomes outcomes;
    for (int round = 0; round < 400; ++round) {
        // Even rounds damage the node record and odd ones the object record, 200 of each.
        const bool whole = round % 2 == 0;
        ByteString bytes = whole ? node : object;
        const int changes = 1 + static_cast<int>(random() % 4);
        for (int i = 0; i < changes; ++i) {
            // Needs at least one byte, as the remainder by 0 is undefined; the check at the end of
            // the loop sees to that.
            const std::size_t at = random() % bytes.size();
            switch (random() % 3) {
            case 0:
                bytes[at] = static_cast<std::uint8_t>(random());
                break;
            case 1:
                // Moves all later bytes forward by one, so the fields behind it are read from
                // shifted positions.
                bytes.erase(bytes.begin() + static_cast<std::ptrdiff_t>(at));
                break;
            default:
                // Keeps the first at bytes; with at 0 the record becomes empty.
                bytes.resize(at);
                break;
            }
            // Ends the changes but not the round: the empty record is still read.
            if (bytes.empty())
                break;
        }
        outcomes.run(
            [&] {
                if (whole)
                    FrameworkTest::readNodeRecord(bytes.data(), bytes.size());
                else
                    FrameworkTest::readObjectRecord(bytes.data(), bytes.size());
            },
            round);
    }
    outcomes.expectBoth();
    // The node record the damage starts from reads cleanly.
    EXPECT_NO_THROW(FrameworkTest::readNodeRecord(node.data(), node.size()));
}

// Uses no fixture, as both reads have to fail before any class is needed.
TEST(ObjectRecordEmpty, EmptyInputIsAFrameworkError)
{
    EXPECT_THROW(FrameworkTest::readNodeRecord(nullptr, 0), VexStreamReadException);
    EXPECT_THROW(FrameworkTest::readObjectRecord(nullptr, 0), VexStreamReadException);
}

} // namespace

// Reading a record replaces names and ids: the device's revision moves, also
// when the record fails halfway.
TEST_F(ObjectRecordTest, ReadingANodeRecordMovesTheRevision)
{
    const ByteString bytes = write(source->getNode());
    Device copy(2, 0, 0, "Copy");
    std::uint64_t before = copy.getRevision();
    read(copy.getNode(), bytes);
    EXPECT_NE(copy.getRevision(), before);

    // Taken again, so the last check sees the movement caused by the failed read alone.
    before = copy.getRevision();
    EXPECT_THROW(read(copy.getNode(), ByteString(bytes.begin(), bytes.begin() + bytes.size() / 2)), TQ2Exception);
    EXPECT_NE(copy.getRevision(), before);
}
