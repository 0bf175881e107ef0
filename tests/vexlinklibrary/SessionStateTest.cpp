/*
 * Drives the closed, waiting and started session states with events and compares what they ask of
 * their node. The states are reached through instance() and receive the delegate with each call,
 * so the current state and the session numbers live in the delegate. RecordingDelegate turns the
 * requested actions into words of one log, which makes their order part of what is checked. Hello
 * and value messages are encoded first, because the states take received messages as bytes.
 */
#include "MessageTestSupport.h"

#include "message/MessageId.h"
#include "messages/SVValueMessages.h"
#include "messages/SessionMessages.h"
#include "nodes/NodeSessionState.h"

using namespace vexlinklibrary;
using namespace vexlinktest;

namespace {

// Records what the states ask of their node, as one text.
class RecordingDelegate : public NodeSessionStateDelegate
{
public:
    explicit RecordingDelegate(const NodeSessionState& start)
        : state(&start)
    { }
    void changeState(const NodeSessionState& next, bool) override
    {
        // The assignment below has to happen here, because a later sendGoodbye prints the name of
        // the state that is current by then.
        log += std::string("->") + next.name() + " ";
        state = &next;
    }
    void sendHello(bool information) override { log += information ? "hello(info) " : "hello(query) "; }
    // The name after the @ tells whether the goodbye came before or after a state change:
    // "->Closed goodbye@Closed" means after.
    void sendGoodbye() override { log += std::string("goodbye@") + state->name() + " "; }
    void sendDiscoInfo(bool information) override { log += information ? "disco(info) " : "disco(query) "; }
    void messageDiscarded() override { log += "discarded "; }
    void transmit(VexlinkMessage& message) override
    {
        // Keeps the header parsed from the encoded bytes, so a test can inspect session number and
        // flags once send has returned.
        transmitted = std::make_unique<MessageHeader>(encoded(message));
        log += "transmit ";
    }
    // Only 0x1111 counts as this side's number. The peer's is 0x2222, so a state that mixed up the
    // two would be noticed.
    bool isOwnSessionNumber(std::uint16_t number) const override { return number == 0x1111; }
    void takeHello(const ByteBuffer&) override { log += "takeHello "; }
    std::uint16_t peerSessionNumber() const override { return 0x2222; }
    void deliver(const ByteBuffer&) override { log += "deliver "; }
    void close() override { log += "close "; }
    void helloAnswered() override { log += "answered "; }
    void sessionEnding() override { log += "ending "; }

    const NodeSessionState* state;
    std::string log;
    std::unique_ptr<MessageHeader> transmitted;
};

// The session number 0x2222 equals the one the delegate reports for the peer. The length is
// updated after the last change to the message and before it is encoded.
ByteBuffer helloBytes(bool information)
{
    Hello hello(sourceA, destinationB, 0x2222, supportedFlags);
    hello.setInformation(information);
    hello.updateMessageLength();
    return encoded(hello);
}

ByteBuffer valueBytes(bool withSession, std::uint16_t session)
{
    MultiSVGet get(sourceA, destinationB, BaseValueGroups());
    if (withSession) {
        // The number and the flag bit 0x0100 go in together, and the other flags are kept. Without
        // withSession the session argument is ignored.
        get.setSessionNumber(session);
        get.setFlags(get.flags() | 0x0100);
    }
    return encoded(get);
}

const NodeSessionState& closed = NodeSessionStateClosed::instance();
const NodeSessionState& waiting = NodeSessionStateWaitForHello::instance();
const NodeSessionState& started = NodeSessionStateStarted::instance();

} // namespace

TEST(NodeSessionState, StateByEventTable)
{
    // One cell of the table: a starting state, an event and the exact log it must leave. An empty
    // log means that the event asks nothing of the node.
    struct Row
    {
        const NodeSessionState* from;
        const char* event;
        std::function<void(const NodeSessionState&, RecordingDelegate&)> run;
        const char* log;
    };
    const auto connected = [](const NodeSessionState& s, RecordingDelegate& d) { s.connected(d); };
    const auto closeRequested = [](const NodeSessionState& s, RecordingDelegate& d) { s.closeRequested(d); };
    const auto keepAliveFailed = [](const NodeSessionState& s, RecordingDelegate& d) { s.keepAliveFailed(d); };
    const auto helloQuery
        = [](const NodeSessionState& s, RecordingDelegate& d) { s.helloReceived(d, helloBytes(false)); };
    const auto helloInfo
        = [](const NodeSessionState& s, RecordingDelegate& d) { s.helloReceived(d, helloBytes(true)); };
    const auto goodbye = [](const NodeSessionState& s, RecordingDelegate& d) { s.goodbyeReceived(d); };
    const auto plain
        = [](const NodeSessionState& s, RecordingDelegate& d) { s.messageReceived(d, valueBytes(false, 0)); };
    const auto ours
        = [](const NodeSessionState& s, RecordingDelegate& d) { s.messageReceived(d, valueBytes(true, 0x1111)); };
    const auto foreign
        = [](const NodeSessionState& s, RecordingDelegate& d) { s.messageReceived(d, valueBytes(true, 0x3333)); };
    // A hello query is answered with hello(info) in closed and waiting, but in started it is only
    // taken. A message with a session number is discarded outside started even when the number is
    // our own, while a plain one is delivered in closed and in started. A foreign number in
    // started brings a goodbye but no state change. Only a requested close in started logs
    // "ending"; a failed keep-alive there goes to closed without it and without a goodbye.
    const Row rows[] = {
        { &closed, "connected", connected, "->WaitForHello disco(info) hello(query) " },
        { &waiting, "connected", connected, "disco(info) hello(query) " },
        { &started, "connected", connected, "->WaitForHello disco(info) hello(query) " },
        { &closed, "closeRequested", closeRequested, "goodbye@Closed " },
        { &waiting, "closeRequested", closeRequested, "->Closed goodbye@Closed " },
        { &started, "closeRequested", closeRequested, "->Closed ending goodbye@Closed " },
        { &closed, "keepAliveFailed", keepAliveFailed, "" },
        { &waiting, "keepAliveFailed", keepAliveFailed, "->Closed " },
        { &started, "keepAliveFailed", keepAliveFailed, "->Closed " },
        { &closed, "hello query", helloQuery, "->Started takeHello hello(info) disco(info) " },
        { &waiting, "hello query", helloQuery, "->Started takeHello hello(info) disco(info) " },
        { &waiting, "hello info", helloInfo, "->Started takeHello answered disco(info) " },
        { &started, "hello query", helloQuery, "takeHello answered " },
        { &closed, "goodbye", goodbye, "close " },
        { &waiting, "goodbye", goodbye, "close " },
        { &started, "goodbye", goodbye, "->Closed close " },
        { &closed, "plain message", plain, "deliver " },
        { &closed, "session message", ours, "discarded " },
        { &waiting, "session message", ours, "discarded " },
        { &started, "plain message", plain, "deliver " },
        { &started, "own session number", ours, "deliver " },
        { &started, "foreign session number", foreign, "discarded goodbye@Started " },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.from->name()) + " / " + row.event);
        // A new delegate for each row keeps the logs apart. It must start from the same state the
        // event is run on, or the names after the @ would be wrong.
        RecordingDelegate delegate(*row.from);
        row.run(*row.from, delegate);
        EXPECT_EQ(delegate.log, row.log);
    }
}

TEST(NodeSessionState, StartedStampsThePeerSessionNumber)
{
    RecordingDelegate delegate(started);
    MultiSVGet get(sourceA, destinationB, BaseValueGroups());
    started.send(delegate, get);
    // Ends the test if nothing was sent, since the next lines dereference the header.
    ASSERT_TRUE(delegate.transmitted);
    EXPECT_EQ(delegate.transmitted->sessionNumber(), 0x2222);
    // Comparing with the mask itself demands both bits, 0x0100 and 0x0020; a test for non-zero
    // would accept either one.
    EXPECT_EQ(delegate.transmitted->flags() & 0x0120, 0x0120);

    RecordingDelegate plain(waiting);
    MultiSVGet other(sourceA, destinationB, BaseValueGroups());
    // Waiting still transmits the message, but leaves it without a session number.
    waiting.send(plain, other);
    EXPECT_FALSE(plain.transmitted->hasSessionNumber());
}
