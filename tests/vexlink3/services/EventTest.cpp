/*
 * Checks event subscriptions as protocol text: request lines go through the harness's owner and
 * message map to the event service, and the lines it sends are read back from a recording library.
 * A connection has at most one event unanswered, so newer data waits for the peer's reply. A test
 * must therefore play both sides, raising events for the program and answering them for the peer,
 * before the next event can leave.
 */
#include "services/EventSubscriptionService.h"

#include "../support/OwnerHarness.h"

#include <gtest/gtest.h>

using namespace Vexlink3;
using Lines = std::vector<std::string>;

namespace {

// The event service with its map handed to the owner, which the runners do
// not do; a subscriber answers or not as the test says.
class EventTest : public ::testing::Test
{
protected:
    EventTest()
    {
        service.GiveMessageMap(harness.owner);
        service.RegisterEvent(&name);
    }
    // Runs before the members are destroyed, so the library still exists when the command queue
    // lets go of it.
    ~EventTest() override { CommandQueue::ReleaseLibrary(harness.library); }

    // The peer's reply, releasing the command queue as the runner does.
    Lines Answer(const std::string& line, ConnectionHandle from)
    {
        const std::size_t before = Sent(from).size();
        harness.Ask(line, from);
        service.OnReplyArrived(from);
        return harness.Since(from, before);
    }
    Lines Answer(const std::string& line) { return Answer(line, harness.peer); }

    void Raise(const std::string& data) { service.RaiseEvent(&name, &data); }
    Lines Sent(ConnectionHandle connection) { return harness.library.LinesSentTo(connection); }

    Vexlink3Test::OwnerHarness harness;
    EventSubscriptionService service { harness.library };
    std::string name = "Overload";
};

} // namespace

TEST_F(EventTest, DataRaisedWhileUnansweredIsSentOnceAsTheNewest)
{
    ASSERT_EQ(harness.Ask("SubscribeEvent^Overload"), Lines { "@SubscribeEvent^Overload" });
    Raise("1");
    Raise("2");
    Raise("3");
    // Index 0 is the reply to the subscription, so events start at 1.
    EXPECT_EQ(harness.Since(harness.peer, 1), Lines { "Event^Overload^1" });
    EXPECT_EQ(Answer("@Event^Overload"), Lines { "Event^Overload^3" });
    // The second reply finds nothing recorded and ends the exchange.
    EXPECT_TRUE(Answer("@Event^Overload").empty());
    // Three lines are out by now: the subscription reply, 1 and 3. With the exchange ended, 4
    // leaves without waiting.
    Raise("4");
    EXPECT_EQ(harness.Since(harness.peer, 3), Lines { "Event^Overload^4" });
}

TEST_F(EventTest, RecordedEmptyDataIsResentWithoutData)
{
    harness.Ask("SubscribeEvent^Overload");
    Raise("");
    // The line ends after the name, with no trailing caret for the empty data.
    EXPECT_EQ(Answer("@Event^Overload"), Lines { "Event^Overload" });
}

TEST_F(EventTest, SubscriptionRepliesAndRefusals)
{
    struct Case
    {
        const char* request;
        const char* reply;
    };
    // Names match by exact case when subscribing, yet unsubscribing from an unknown name is
    // accepted.
    const Case cases[] = {
        { "SubscribeEvent^overload", "@Error^SubscribeEvent^overload^Event name not found" },
        { "SubscribeEvent", "@SubscribeEvent" },
        { "UnsubscribeEvent^Unknown", "@UnsubscribeEvent^Unknown" },
        { "SubscribeEvent^Overload", "@SubscribeEvent^Overload" },
        { "SubscribeEvent^Overload", "@SubscribeEvent^Overload" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(harness.Ask(c.request), Lines { c.reply }) << c.request;
    // Subscribed twice: still one event per raise.
    const std::size_t before = Sent(harness.peer).size();
    Raise("1");
    EXPECT_EQ(harness.Since(harness.peer, before), Lines { "Event^Overload^1" });
}

TEST_F(EventTest, SubscribersReceiveInHandleOrderAndNothingAfterTheirEnd)
{
    const ConnectionHandle second = harness.library.AddStream();
    // The higher handle subscribes first, so the order checked below can't come from the order of
    // subscription.
    harness.Ask("SubscribeEvent^Overload", second);
    harness.Ask("SubscribeEvent^Overload");
    ASSERT_LT(harness.peer, second);
    harness.library.TakeSent();

    Raise("1");
    const std::vector<Vexlink3Test::RecordingLibrary::Sent> sent = harness.library.TakeSent();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].connection, harness.peer);
    EXPECT_EQ(sent[1].connection, second);

    ConnectionResult ended;
    ended.connection = second;
    ended.connected = false;
    harness.library.GetConnectionSignal().Emit(ended);
    // Two replies finish the exchange of the first raise; otherwise 2 would wait.
    Answer("@Event^Overload");
    Answer("@Event^Overload");
    harness.library.TakeSent();
    Raise("2");
    EXPECT_EQ(Sent(second), Lines {});
    EXPECT_EQ(Sent(harness.peer), Lines { "Event^Overload^2" });
}

TEST_F(EventTest, OutgoingRequestsAndReply)
{
    const std::string other = "Clip";
    const ConnectionHandle a = harness.library.AddStream();
    service.SendEventReply(a, &other);
    service.SendSubscribeEvent(a, &other);
    EXPECT_EQ(Sent(a), (Lines { "@Event^Clip", "SubscribeEvent^Clip" }));
    const ConnectionHandle b = harness.library.AddStream();
    // A separate stream keeps this apart from the unanswered request on a; a null name leaves the
    // bare command.
    service.SendUnsubscribeEvent(b, nullptr);
    EXPECT_EQ(Sent(b), Lines { "UnsubscribeEvent" });
}
