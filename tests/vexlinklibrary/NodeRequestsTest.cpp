/*
 * Checks what a node puts on the wire for each kind of request, by sending from A and reading what
 * B's sink recorded. SetUp brings both instances to a started session; request() then runs a send
 * on the io thread and waits for the matching message id. Most tables compare payload bytes or
 * sizes, and the flags tell whether a message went through the session or as a datagram. Cases
 * where nothing may be sent use a marker message, since absence alone cannot be waited for.
 */
#include "NodesFixture.h"

#include "message/MessageHeader.h"
#include "message/MessageId.h"
#include "nodes/Ipv4Text.h"

using namespace vexlinklibrary;
using namespace vexlinktest;

namespace {

class NodeRequestsTest : public NodesTest
{
protected:
    void SetUp() override
    {
        NodesTest::SetUp();
        // A failed ASSERT in the base SetUp just returns from that function, so without this check
        // the code would go on with no io thread and wait forever in onIo.
        if (HasFatalFailure())
            return;
        // Without announcements, and once the start-up bursts are over, a
        // closed session stays closed (nothing rediscovers the peer).
        startBoth(false);
        ASSERT_TRUE(bothStarted());
        ASSERT_TRUE(eventually([this] { return !a->nodes->isStartingUp() && !b->nodes->isStartingUp(); }));
    }

    // Runs a request on A's node for B, then waits for B to receive a message
    // with the id; returns it (empty when none came).
    ByteBuffer request(const std::function<void(Node&)>& send, std::uint16_t id)
    {
        {
            // An earlier message with the same id would otherwise be taken for the answer. The
            // lock must be released before onIo, because the io thread takes it to record messages
            // and would block while this thread waits for it.
            std::lock_guard<std::mutex> lock(b->sink.mutex);
            b->sink.messages.clear();
        }
        onIo([&] {
            send(*a->nodes->findNode(VexlinkAddressImpl(0x0B)));
            return 0;
        });
        // Waits up to the default deadline of eventually() and gives an empty buffer when that
        // passes.
        return arrived(b->sink, id);
    }

    // Sends a marker after the request; true when the request's id did not
    // arrive before the marker (on one session, order is kept).
    bool sendsNothing(const std::function<void(Node&)>& send, std::uint16_t id)
    {
        // Both sends run in one io task, so the marker goes out right behind the request. Because
        // the marker is itself a GetSVList, the helper cannot be used to test for that id.
        const ByteBuffer marker = request(
            [&send](Node& node) {
                send(node);
                node.sendGetSVList(VexlinkAddressImpl(0x0B));
            },
            idGetSVList);
        std::lock_guard<std::mutex> lock(b->sink.mutex);
        // A marker that did not arrive proves nothing, so it counts as a failure rather than as
        // silence.
        return !marker.empty()
            && std::none_of(b->sink.messages.begin(), b->sink.messages.end(),
                [id](const ByteBuffer& m) { return MessageHeader(m).messageId() == id; });
    }

    const VexlinkAddressImpl nodeB { 0x0B };
    const VexlinkAddressImpl ownA { 0x0A };
};

} // namespace

TEST_F(NodeRequestsTest, SessionRequestsArriveWithTheirPayload)
{
    struct Row
    {
        const char* name;
        std::function<void(Node&)> send;
        std::uint16_t id;
        std::string payload;
    };
    const VexlinkAddressImpl b3(0x0B, 3, 0x010203);
    // The payload column holds the bytes after the header, high byte first. For "set float", 00 01
    // is the count, 00 03 the id, 06 the type code and 3F 80 00 00 the value 1.0 as a four-byte
    // float.
    const Row rows[] = {
        { "locate", [&](Node& n) { n.sendLocate(nodeB, 9); }, idLocate, "00 09 00 03 00 0B 5E" },
        { "get VD list", [](Node& n) { n.sendGetVDList(); }, idGetVDList, "00 02 00 00" },
        { "VD list pairs up to the shorter list",
            [&](Node& n) {
                // Two ids against one value give a count of 00 01 and the single entry 02, 01 00;
                // the id 3 has no partner and is left out.
                n.sendGetVDListInformation(nodeB, { 2, 3 }, { 0x0100 });
            },
            idGetVDList, "00 02 00 00 00 01 02 01 00" },
        { "describe", [&](Node& n) { n.sendDescribeVD(nodeB); }, idDescribeVD, "00 09 00 02 00 00 00 02 00 00 00" },
        { "object list", [&](Node& n) { n.sendGetObjectListInformation(b3, { 66051 }, { 7 }); }, idGetObjectList,
            "00 01 00 01 02 03 00 07" },
        { "SV list",
            [&](Node& n) {
                // The same pairing applies here: 0x10 goes with 0x0203, and 0x11 is left out.
                n.sendGetSVListInformation(b3, { 0x10, 0x11 }, { 0x0203 });
            },
            idGetSVList, "00 01 00 10 02 03" },
        { "basic attributes", [&](Node& n) { n.sendGetBasicAttributes(nodeB); }, idGetAttributes,
            "00 03 00 00 00 01 00 02" },
        { "get SV", [&](Node& n) { n.sendMultiSVGet(nodeB, std::uint16_t(5)); }, idMultiSVGet, "00 01 00 05" },
        { "set float", [&](Node& n) { n.sendMultiSVSet(ownA, nodeB, 3, 6, 1.0); }, idMultiSVSet,
            "00 01 00 03 06 3F 80 00 00" },
        { "set with code 13 sends an empty list",
            [&](Node& n) { n.sendMultiSVSet(ownA, nodeB, 3, 13, std::int32_t(1)); }, idMultiSVSet, "00 00" },
        { "subscribe all, option bit", [&](Node& n) { n.sendSVSubscribeAll(ownA, nodeB, true, false); },
            idSVSubscribeAll, "00 0A 00 00 00 00 01 00 32 00 01" },
        { "subscribe all, type bit", [&](Node& n) { n.sendSVSubscribeAll(ownA, nodeB, false, true); }, idSVSubscribeAll,
            "00 0A 00 00 00 00 05 00 32 00 00" },
        { "SV attributes", [&](Node& n) { n.sendMultiSVGetAttributes(nodeB, std::uint16_t(7)); },
            idMultiSVGetAttributes, "00 01 00 07 00 09 00 00 00 01 00 02 00 03 00 04 00 05 00 06 00 07 00 0A" },
        { "unsubscribe", [&](Node& n) { n.sendMultiSVUnSubscribe(ownA, nodeB, { 4 }); }, idMultiSVUnSubscribe,
            "00 0A 00 00 00 00 00 01 00 04 00 04" },
        { "store", [](Node& n) { n.sendStore(0x10, 3); }, idStore, "03 00 10 00 02 00 00 00" },
        { "recall", [](Node& n) { n.sendRecall(0x10, 3); }, idRecallMsg, "03 00 10 00 02 00 00 00" },
        { "event log", [](Node& n) { n.sendSubscribeEventLog(3); }, idSubscribeEventLog, "FF FF 00 00 00 03" },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const ByteBuffer message = request(row.send, row.id);
        ASSERT_FALSE(message.empty());
        const MessageHeader header(message);
        // Both bits are set on messages sent through a session. The session number is the
        // receiver's, so A's messages carry the 0x2222 that startBoth gave to B.
        EXPECT_EQ(header.flags() & 0x0120, 0x0120);
        EXPECT_EQ(header.sessionNumber(), 0x2222);
        EXPECT_EQ(hex(ByteBuffer(message.begin() + header.headerLength(), message.end())), hex(bytes(row.payload)));
    }
}

TEST_F(NodeRequestsTest, PendingAttributesAreSentOnce)
{
    // No attribute has been added yet, so there is nothing to send and no empty message goes out.
    EXPECT_TRUE(sendsNothing([&](Node& n) { n.sendSetAttributes(ownA, nodeB); }, idSetAttributes));
    const ByteBuffer sent = request(
        [&](Node& n) {
            n.addAttribute(1, 3, std::int32_t(7));
            n.addAttribute(2, 9, STRING("x"));
            n.addAttribute(3, 6, 0.5);
            n.sendSetAttributes(ownA, nodeB);
        },
        idSetAttributes);
    ASSERT_FALSE(sent.empty());
    // 27 bytes of header with session number, then a two-byte count. Each attribute has a two-byte
    // id and a type byte: code 3 adds a two-byte value (5), the string a length, "x" and a zero
    // unit (9), the float four bytes (7).
    EXPECT_EQ(sent.size(), 27u + 2 + 5 + 9 + 7);
    // Sending empties the pending list. The multi-SV request that follows therefore finds nothing
    // to send either.
    EXPECT_EQ(onIo([this] { return a->nodes->findNode(VexlinkAddressImpl(0x0B))->pendingAttributes().count(); }), 0);
    EXPECT_TRUE(sendsNothing([&](Node& n) { n.sendMultiSVSetAttributes(ownA, nodeB, 4); }, idMultiSVSetAttributes));
}

TEST_F(NodeRequestsTest, RequestsWithoutASessionFallBackToDatagrams)
{
    onIo([this] {
        a->nodes->findNode(VexlinkAddressImpl(0x0B))->close(false);
        return 0;
    });
    // The rows are meaningful just when A has really dropped the connection; before that a request
    // could still go through the session.
    ASSERT_TRUE(eventually([this] { return !a->nodes->findNode(VexlinkAddressImpl(0x0B))->isConnected(); }));
    struct Row
    {
        const char* name;
        std::function<void(Node&)> send;
        std::uint16_t id;
        std::size_t payloadBytes;
    };
    NetworkInfoRecord record(false, ip("10.0.0.9"), 0xFF000000, 0);
    // Sizes are counted after the header: 2 + 2 * 23 is a count and 23 two-byte ids. The last row
    // has the same 4 leading bytes as the plain VD list request, then a count (2), one id (1) and
    // one value (2).
    const Row rows[] = {
        { "attributes ask 23 ids", [](Node& n) { n.sendGetAttributes(); }, idGetAttributes, 2 + 2 * 23 },
        { "VD list asked by datagram", [](Node& n) { n.sendGetVDList(); }, idGetVDList, 4 },
        { "set address", [&](Node& n) { n.sendSetAddress(5, record); }, idSetAddress, 5 + 22 },
        { "VD list to the directed broadcast", [&](Node& n) { n.sendGetVDListInformation(nodeB, { 1 }, { 2 }); },
            idGetVDList, 4 + 5 },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const ByteBuffer message = request(row.send, row.id);
        ASSERT_FALSE(message.empty());
        const MessageHeader header(message);
        EXPECT_EQ(header.flags() & 0x0120, 0);
        EXPECT_EQ(message.size() - header.headerLength(), row.payloadBytes);
    }
}

TEST_F(NodeRequestsTest, UnguaranteedSetCarriesTheSessionNumberWithoutTheConnectionFlag)
{
    const ByteBuffer message
        = request([&](Node& n) { n.sendMultiSVSetPercentDatagram(ownA, nodeB, 1, 0x8000); }, idMultiSVSetPercent);
    ASSERT_FALSE(message.empty());
    const MessageHeader header(message);
    // Of the two session bits just 0x0100 is set: the header has the number field, but the message
    // is not marked as sent over the connection.
    EXPECT_EQ(header.flags() & 0x0120, 0x0100);
    EXPECT_EQ(header.sessionNumber(), 0x2222);
}

TEST(Ipv4Text, FourPartsOrNothing)
{
    struct Row
    {
        const char* text;
        bool accepted;
        std::uint32_t address;
    };
    // Empty parts are skipped, so "1..2.3.4" still has four. A part above 255 is not refused: 300
    // is 0x12C and the result ends in its low byte 2C.
    const Row rows[] = {
        { "192.168.1.20", true, 3232235796u },
        { "1..2.3.4", true, 0x01020304 },
        { "1.2.3.300", true, 0x0102032C },
        { "1.2.3", false, 0 },
        { "1.2.3.4.5", false, 0 },
        { "", false, 0 },
    };
    for (const Row& row : rows) {
        // Refused rows expect 0 afterwards, so the parser must not leave a half-built address in
        // the output.
        std::uint32_t address = 0;
        EXPECT_EQ(parseIpv4Text(row.text, address), row.accepted) << row.text;
        EXPECT_EQ(address, row.address) << row.text;
    }
}

TEST_F(NodeRequestsTest, SetAddressWithBadTextSendsNothing)
{
    EXPECT_TRUE(sendsNothing([](Node& n) { n.sendSetAddress(5, "1.2.3", "255.0.0.0", "0.0.0.0"); }, idSetAddress));
    EXPECT_TRUE(traced("SetAddress refused: an address text does not have four parts\n"));
    // The same call with three complete texts does send, which shows that the silence above came
    // from the bad text.
    const ByteBuffer sent
        = request([](Node& n) { n.sendSetAddress(5, "127.0.0.9", "255.0.0.0", "127.0.0.1"); }, idSetAddress);
    ASSERT_FALSE(sent.empty());
}
