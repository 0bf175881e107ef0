/*
 * Runs a consumer on one node against a second node and checks what arrives there. Requests may
 * come from any thread: on the io thread they run at once, from elsewhere they are posted to it in
 * order with copies of their arguments. The tests observe the peer's sink, the trace output or a
 * broadcast socket, and use the io thread itself to hold work back or to touch node state. Other
 * tests cover the queries a caller makes on its own thread, and the timed discovery run.
 */
#include "NodesFixture.h"

#include "consumer/AppConsumer.h"
#include "message/MessageHeader.h"
#include "message/MessageId.h"
#include "messages/SVValueMessages.h"

#include <atomic>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace vexlinklibrary;
using namespace vexlinktest;

namespace {

struct RecordingOwner : ConsumerOwner
{
    void ownerCallA(std::int32_t value) override { calls.push_back("A" + std::to_string(value)); }
    void ownerCallB(std::int32_t value) override { calls.push_back("B" + std::to_string(value)); }
    std::vector<std::string> calls;
};

class ConsumerTest : public NodesTest
{
protected:
    // Builds the consumer only when both nodes have left their starting phase, so that requests
    // find a running session.
    void SetUp() override
    {
        NodesTest::SetUp();
        // A failed ASSERT in the base SetUp leaves only that function, so this one has to stop by
        // itself.
        if (HasFatalFailure())
            return;
        startBoth(false);
        ASSERT_TRUE(bothStarted());
        ASSERT_TRUE(eventually([this] { return !a->nodes->isStartingUp() && !b->nodes->isStartingUp(); }));
        // The context needs the id of the io thread, which is obtained by running a call there. It
        // is what lets the consumer tell a call on that thread from one that must be posted.
        context.set(io, onIo([] { return std::this_thread::get_id(); }));
        // The 7 comes back from ownerValue. The factor 0.01 shortens the consumer's waiting times,
        // so that a period of 2000 ms lasts 20 ms.
        consumer = std::make_unique<AppConsumer>(&owner, a->nodes.get(), 7, &context, 0.01);
    }

    void TearDown() override
    {
        // Posted work refers to the consumer: it goes after the io thread.
        auto keep = std::move(consumer);
        // The local pointer still owns the consumer during this call and releases it when the
        // function returns. It is null if a test has already destroyed the consumer.
        NodesTest::TearDown();
    }

    // Holds the io thread until the returned function is called.
    std::function<void()> holdIoThread()
    {
        // Shared ownership keeps both promises alive after this function returns, and lets the
        // lambdas be copied into std::function. The returned function must be called exactly once:
        // without it the io thread stays blocked, and a second set_value throws.
        auto gate = std::make_shared<std::promise<void>>();
        auto held = std::make_shared<std::promise<void>>();
        io.post([gate, held] {
            held->set_value();
            gate->get_future().wait();
        });
        // Waits until the io thread is inside the blocking work, so whatever is posted after the
        // return stays queued. Called on the io thread itself, this would wait forever.
        held->get_future().wait();
        return [gate] { gate->set_value(); };
    }

    ByteBuffer arrivedAtB(std::uint16_t id) { return arrived(b->sink, id); }

    // Rows share message ids, such as getSV and getSVs, so an old message left in the sink could
    // pass for the one expected next. The lock is needed because the sink is filled on another
    // thread.
    void clearB()
    {
        std::lock_guard<std::mutex> lock(b->sink.mutex);
        b->sink.messages.clear();
    }

    RecordingOwner owner;
    IoContext context;
    std::unique_ptr<AppConsumer> consumer;
    const VexlinkAddressImpl ownA { 0x0A };
    const VexlinkAddressImpl nodeB { 0x0B };
};

} // namespace

TEST_F(ConsumerTest, RequestsFromAnyThreadReachThePeer)
{
    struct Row
    {
        const char* name;
        std::function<void(Consumer&)> call;
        std::uint16_t id;
        // The send rows that go by session expect 0x0004 on top of the default.
        std::uint16_t flags = 0x0120; // by session; a datagram has 0x0100 at most
    };
    const std::uint16_t ids[] = { 1, 2 };
    const std::uint8_t devices[] = { 1, 2 };
    const std::uint8_t blob[] = { 0xAA, 0xBB };
    BaseValueGroups values;
    values.add(SVInfo<std::uint8_t>(1, 1, 2));
    ObjectValueCollection groups;
    groups.add(7, values);
    EventLogInfos log;
    log.add(EventLogInfo());
    VenueTable table(3);
    table.addEntry(1, { 5, "", 2, Preset });
    // Rows that send attributes make two calls, because addAttribute only gathers an attribute on
    // the node and the second call sends what has been gathered.
    const Row rows[] = {
        { "getSV", [&](Consumer& c) { c.getSV(nodeB, 5); }, idMultiSVGet },
        { "setSV text", [&](Consumer& c) { c.setSV(ownA, nodeB, 3, 9, "hi"); }, idMultiSVSet },
        { "setSVPercent", [&](Consumer& c) { c.setSVPercent(ownA, nodeB, 3, 0x4000); }, idMultiSVSetPercent },
        { "subscribe", [&](Consumer& c) { c.subscribe(ownA, nodeB, ids, 2, 50); }, idMultiSVSubscribe },
        { "subscribeAll", [&](Consumer& c) { c.subscribeAll(ownA, nodeB, 1, 0); }, idSVSubscribeAll },
        { "store", [&](Consumer& c) { c.store(nodeB, 0x10, 3); }, idStore },
        { "recall", [&](Consumer& c) { c.recall(nodeB, 0x10, 3); }, idRecallMsg },
        { "getVDList", [&](Consumer& c) { c.getVDList(nodeB); }, idGetVDList },
        { "describeVD", [&](Consumer& c) { c.describeVD(nodeB); }, idDescribeVD },
        { "getVenueTable", [&](Consumer& c) { c.getVenueTable(nodeB); }, idGetVenueTable },
        { "requestEventLog", [&](Consumer& c) { c.requestEventLog(nodeB); }, idRequestEventLog },
        { "locate", [&](Consumer& c) { c.locate(nodeB, 1); }, idLocate },
        { "unsubscribeAll", [&](Consumer& c) { c.unsubscribeAll(ownA, nodeB); }, idSVUnSubscribeAll },
        { "unsubscribe", [&](Consumer& c) { c.unsubscribe(ownA, nodeB, ids, 2); }, idMultiSVUnSubscribe },
        { "subscribePercent", [&](Consumer& c) { c.subscribePercent(ownA, nodeB, { 1 }, 5); },
            idMultiSVSubscribePercent },
        { "subscribeString", [&](Consumer& c) { c.subscribeString(ownA, nodeB, { 1 }); }, idMultiSVSubscribeString },
        { "subscribeEventLog", [&](Consumer& c) { c.subscribeEventLog(nodeB, 3); }, idSubscribeEventLog },
        { "unsubscribeEventLog", [&](Consumer& c) { c.unsubscribeEventLog(nodeB, 3); }, idUnSubscribeEventLog },
        { "sendEventLog", [&](Consumer& c) { c.sendEventLog(nodeB, log); }, idRequestEventLog, 0x0124 },
        { "setStaticAddress", [&](Consumer& c) { c.setStaticAddress(nodeB, 5, "127.0.0.9", "255.0.0.0", "0.0.0.0"); },
            idSetAddress },
        { "setDhcpAddress", [&](Consumer& c) { c.setDhcpAddress(nodeB, 5); }, idSetAddress },
        { "sendVDList", [&](Consumer& c) { c.sendVDList(nodeB, devices, ids, 2); }, idGetVDList, 0x0124 },
        { "getObjectList", [&](Consumer& c) { c.getObjectList(nodeB); }, idGetObjectList },
        { "getSVList", [&](Consumer& c) { c.getSVList(nodeB); }, idGetSVList },
        { "getAttributes", [&](Consumer& c) { c.getAttributes(nodeB); }, idGetAttributes },
        { "getBasicAttributes", [&](Consumer& c) { c.getBasicAttributes(nodeB); }, idGetAttributes },
        { "getSVAttributes", [&](Consumer& c) { c.getSVAttributes(nodeB, 1); }, idMultiSVGetAttributes },
        { "getMultiSVAttributes", [&](Consumer& c) { c.getMultiSVAttributes(nodeB, ids, 2); }, idMultiSVGetAttributes },
        { "addAttribute bytes, sendAttributes",
            [&](Consumer& c) {
                c.addAttribute(nodeB, 1, 8, blob, 2);
                c.sendAttributes(ownA, nodeB);
            },
            idGetAttributes, 0x0124 },
        { "addAttribute, setSVAttributes",
            [&](Consumer& c) {
                c.addAttribute(nodeB, 1, 7, 0.25);
                c.setSVAttributes(ownA, nodeB, 4);
            },
            idMultiSVSetAttributes },
        { "getSVs", [&](Consumer& c) { c.getSVs(nodeB, ids, 2); }, idMultiSVGet },
        { "setSV 32-bit", [&](Consumer& c) { c.setSV(ownA, nodeB, 3, 4, std::int32_t(-1)); }, idMultiSVSet },
        { "setSV 64-bit", [&](Consumer& c) { c.setSV(ownA, nodeB, 3, 10, std::int64_t(-1)); }, idMultiSVSet },
        { "setSV double", [&](Consumer& c) { c.setSV(ownA, nodeB, 3, 7, 0.5); }, idMultiSVSet },
        { "setSV bytes",
            [&](Consumer& c) {
                c.setSV(ownA, nodeB, 3, 12, ByteBuffer { 1, 2 });
            },
            idMultiSVSet },
        { "setSVs", [&](Consumer& c) { c.setSVs(ownA, nodeB, values); }, idMultiSVSet },
        { "sendObjectSVs", [&](Consumer& c) { c.sendObjectSVs(ownA, nodeB, groups); }, idMultiObjectSVSet, 0x0124 },
        { "setSVPercentDatagram", [&](Consumer& c) { c.setSVPercentDatagram(ownA, nodeB, 3, 1); }, idMultiSVSetPercent,
            0x0100 },
        { "setVenueTable", [&](Consumer& c) { c.setVenueTable(nodeB, table); }, idSetVenueTable },
    };
    for (const Row& row : rows) {
        // Each request takes both paths: posted from the test thread, and run directly on the io
        // thread.
        for (const bool fromIoThread : { false, true }) {
            SCOPED_TRACE(std::string(row.name) + (fromIoThread ? " on the io thread" : " from another thread"));
            clearB();
            if (fromIoThread)
                onIo([&] {
                    row.call(*consumer);
                    return 0;
                });
            else
                row.call(*consumer);
            const ByteBuffer message = arrivedAtB(row.id);
            ASSERT_FALSE(message.empty());
            // The mask limits the comparison to the three bits the table describes, so other
            // header flags do not matter.
            EXPECT_EQ(MessageHeader(message).flags() & 0x0124, row.flags);
        }
    }
}

TEST_F(ConsumerTest, OnTheIoThreadARequestRunsBeforeTheCallReturns)
{
    // Adding and counting happen within one piece of io work. Had addAttribute posted its work,
    // that could not run before this lambda returned, and the count would be 0.
    const int pending = onIo([this] {
        consumer->addAttribute(nodeB, 1, 3, std::int32_t(9));
        return static_cast<int>(a->nodes->findNode(nodeB)->pendingAttributes().count());
    });
    EXPECT_EQ(pending, 1);
}

TEST_F(ConsumerTest, PostedRequestsHoldCopiesAndKeepTheirOrder)
{
    // With the io thread held, the calls below are certain to be still queued when the array is
    // changed and deleted.
    auto release = holdIoThread();
    auto* ids = new std::uint16_t[3] { 4, 5, 6 };
    consumer->getSVs(nodeB, ids, 3);
    // If the posted work kept only the pointer, the request could show 99 or freed memory instead
    // of the 4 expected below.
    ids[0] = 99;
    delete[] ids; // the posted work holds its own copy
    consumer->addAttribute(nodeB, 1, 3, std::int32_t(1));
    consumer->addAttribute(nodeB, 2, 9, "two");
    consumer->setAttributes(ownA, nodeB);
    release();
    const ByteBuffer get = arrivedAtB(idMultiSVGet);
    ASSERT_FALSE(get.empty());
    const MultiSVGet request(get);
    ASSERT_EQ(request.count(), 3);
    EXPECT_EQ(request.at(0).id, 4);
    EXPECT_EQ(request.at(2).id, 6);
    const ByteBuffer set = arrivedAtB(idSetAttributes);
    ASSERT_FALSE(set.empty());
    // 27 bytes come before the payload, then 2 for the count, 5 for the 16-bit attribute and 13
    // for the text "two" with its length and terminator, 47 in total. The size fits only if both
    // adds ran before setAttributes.
    EXPECT_EQ(set.size(), 27u + 2 + 5 + 13);
}

TEST_F(ConsumerTest, APostedFailureIsTracedAndTheIoThreadGoesOn)
{
    // 40000 characters take 80000 bytes, more than a 16-bit count can hold. The call itself
    // returns normally, since the text is encoded later on the io thread. The temporary string is
    // gone by then, so the posted work needs its own copy.
    consumer->setSV(ownA, nodeB, 3, 9, std::string(40000, 'x').c_str());
    consumer->getSV(nodeB, 5);
    // Work runs in the order it was posted, so once this request has arrived, the failure before
    // it has already been traced.
    EXPECT_FALSE(arrivedAtB(idMultiSVGet).empty());
    EXPECT_TRUE(traced("request failed: Text too long for its 16-bit count\n"));
}

TEST_F(ConsumerTest, CallerThreadQueries)
{
    // The result is the number of devices known, whatever the capacity passed in. A null buffer
    // with capacity 0 therefore asks for the size needed.
    EXPECT_EQ(consumer->getNodeDevices(nullptr, 0), 1u);
    std::uint16_t exact[1] = { 0 };
    EXPECT_EQ(consumer->getNodeDevices(exact, 1), 1u);
    EXPECT_EQ(exact[0], 0x0B);
    std::uint16_t none[1] = { 0x5555 };
    // With capacity 0 the count is still 1, but the buffer must keep its 0x5555.
    EXPECT_EQ(consumer->getNodeDevices(none, 0), 1u);
    EXPECT_EQ(none[0], 0x5555);

    EXPECT_EQ(consumer->peerSessionNumber(nodeB), 0x2222);
    EXPECT_EQ(consumer->nodeNetworkInfo(nodeB).ipAddress(), ip("127.0.0.3"));
    // An address without a node gives a default record and not a failure.
    EXPECT_EQ(consumer->nodeNetworkInfo(VexlinkAddressImpl(0x33)), NetworkInfoRecord());
    EXPECT_EQ(consumer->ownerValue(), 7);
    consumer->ownerCallA(1);
    consumer->ownerCallB(2);
    EXPECT_EQ(owner.calls, (std::vector<std::string> { "A1", "B2" }));

    char name[4];
    // The name is cut to three characters and a terminator to fit the buffer, while the result
    // still gives the full length of 15.
    EXPECT_EQ(consumer->svClassName(1, name, sizeof name), 15u);
    EXPECT_STREQ(name, "SVC");
    EXPECT_EQ(consumer->svClassName(0x26, nullptr, 0), 10u);
}

TEST_F(ConsumerTest, QueriesWhileSessionsComeAndGo)
{
    std::atomic<bool> done { false };
    // The reader checks no results. It keeps the queries running while sessions are torn down and
    // rebuilt, so that a clash between the two threads can show itself.
    std::thread reader([&] {
        std::uint16_t devices[4];
        while (!done) {
            consumer->nodeDevices();
            consumer->peerSessionNumber(nodeB);
            consumer->nodeNetworkInfo(nodeB);
            consumer->getNodeDevices(devices, 4);
        }
    });
    for (int round = 0; round < 3; ++round) {
        // Stopping and starting run on the io thread, so in this test the queries alone reach the
        // nodes from outside it.
        onIo([this] {
            a->nodes->stop();
            return 0;
        });
        onIo([this] {
            a->nodes->start(a->addressText);
            return 0;
        });
        // An ASSERT would leave the test here with the reader still joinable, and destroying such
        // a thread ends the program.
        EXPECT_TRUE(bothStarted());
    }
    // Must come before the join, because the reader loops until it sees this flag.
    done = true;
    reader.join();
}

TEST_F(ConsumerTest, DiscoveryRunSendsSixQueries)
{
    // The socket is opened before the run starts, so that the first query cannot be missed.
    const int observer = broadcastObserver();
    ASSERT_GE(observer, 0);

    // Query n is sent no earlier than n periods (2000 ms scaled to 20 ms) after
    // the start, and arrives later still.
    const auto period = std::chrono::milliseconds(20);
    // Taken before startDiscovery, so that the measured time can never come out shorter than the
    // real one.
    const auto start = std::chrono::steady_clock::now();
    consumer->startDiscovery();
    int queries = 0;
    for (;;) {
        std::uint8_t data[512];
        // A failing recv is the only way out of this loop, so the observer socket has to stop
        // waiting by itself once the network is quiet.
        const ssize_t count = ::recv(observer, data, sizeof data, 0);
        if (count < 0)
            break;
        const MessageHeader header(ByteBuffer(data, data + count));
        // Other broadcasts reach the socket too. Only discovery messages sent by node A that are
        // not answers are counted.
        if (header.messageId() == idDiscoInfo && header.sourceAddress().device() == 0x0A && !header.isInformation()) {
            ++queries;
            // The counter has already been raised, so the first query must come at least 20 ms
            // after the start and the sixth at least 120 ms.
            EXPECT_GE(std::chrono::steady_clock::now() - start, queries * period) << "query " << queries;
        }
    }
    ::close(observer);
    EXPECT_EQ(queries, 6);

    // A run cut short by the consumer's end is clean.
    consumer->startDiscovery();
    // Destroys the consumer on the io thread while the new run still has queries to send, so
    // leftover timed work must not touch it afterwards.
    onIo([this] {
        consumer.reset();
        return 0;
    });
}

TEST_F(ConsumerTest, AValueAsksForAnAnswerThatReachesTheAsker)
{
    // B answers every MultiSVGet through its own node for A.
    const auto answerer = [this](const ByteBuffer& bytes) {
        const MessageHeader header(bytes);
        // The answer carries the same message id as the request, so the information flag is what
        // tells them apart and keeps B from replying to an answer.
        if (header.messageId() != idMultiSVGet || header.isInformation())
            return;
        const MultiSVGet request(bytes);
        Node* toA = b->nodes->findNode(VexlinkAddressImpl(0x0A));
        toA->sendMultiSVGetInformation(b->ownAddress, request.at(0).id, 3, std::int32_t(0x1234));
    };
    // The handler is installed on the io thread, so that it cannot change while a message is being
    // delivered there.
    onIo([this, answerer] {
        b->sink.onMessage = answerer;
        return 0;
    });
    consumer->getSV(nodeB, 5);
    const ByteBuffer answer = arrived(a->sink, idMultiSVGet);
    ASSERT_FALSE(answer.empty());
    const MultiSVGetInformation information(answer);
    ASSERT_TRUE(information.header().isInformation());
    ASSERT_EQ(information.count(), 1);
    // The value was passed as a 32-bit integer, but type code 3 makes it arrive as an unsigned
    // 16-bit one.
    const auto* value = dynamic_cast<const SVInfo<std::uint16_t>*>(&information.at(0));
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value->id, 5);
    EXPECT_EQ(value->value(), 0x1234);
}

TEST_F(ConsumerTest, StartingAgainMidRunCountsSixAfresh)
{
    const int observer = broadcastObserver();
    ASSERT_GE(observer, 0);
    // Skips other traffic and returns true for each query from node A. False means that recv
    // failed, which the test takes as the end of the run.
    const auto nextQuery = [observer] {
        for (;;) {
            std::uint8_t data[512];
            const ssize_t count = ::recv(observer, data, sizeof data, 0);
            if (count < 0)
                return false;
            const MessageHeader header(ByteBuffer(data, data + count));
            if (header.messageId() == idDiscoInfo && header.sourceAddress().device() == 0x0A && !header.isInformation())
                return true;
        }
    };
    consumer->startDiscovery();
    ASSERT_TRUE(nextQuery());
    ASSERT_TRUE(nextQuery());
    // Two queries of the first run have been seen by now. If the count were carried over, four
    // more would follow; if the old run went on beside the new one, there would be more than six.
    consumer->startDiscovery();
    int afterRestart = 0;
    while (nextQuery())
        ++afterRestart;
    ::close(observer);
    EXPECT_EQ(afterRestart, 6);
}

TEST_F(ConsumerTest, DiscoverAsksOnlyForDevicesWithoutAConnection)
{
    const int observer = broadcastObserver();
    ASSERT_GE(observer, 0);
    // Counts discovery messages addressed to one device until recv fails. This also drains the
    // socket, so the second count starts without leftovers from the first.
    const auto queriesFor = [observer](std::uint16_t device) {
        int seen = 0;
        for (;;) {
            std::uint8_t data[512];
            const ssize_t count = ::recv(observer, data, sizeof data, 0);
            if (count < 0)
                return seen;
            const MessageHeader header(ByteBuffer(data, data + count));
            if (header.messageId() == idDiscoInfo && header.destinationAddress().device() == device)
                ++seen;
        }
    };
    // Node B has a connection, so nothing is sent for it. No node exists for 0x33, so that call
    // sends a single query.
    consumer->discover(nodeB);
    EXPECT_EQ(queriesFor(0x0B), 0);
    consumer->discover(VexlinkAddressImpl(0x33));
    EXPECT_EQ(queriesFor(0x33), 1);
    ::close(observer);
}
