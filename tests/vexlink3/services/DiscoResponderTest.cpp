/*
 * Drives DiscoResponder through the owner's Disco signal and reads its answers from the recording
 * library. A request on the harness's stream connection is answered at once, while one on the udp
 * handle is queued and sent by a timer after a drawn delay. The timer runs on a manual clock, so a
 * test must advance the clock and then poll the io service before a tick takes effect. The timer
 * exists only while answers wait and for one more tick, which makes HasTimer a sign of queued
 * work.
 */
#include "services/DiscoResponder.h"

#include "../support/ManualTimerSource.h"
#include "../support/OwnerHarness.h"

#include <gtest/gtest.h>

using namespace Vexlink3;
using Lines = std::vector<std::string>;
using std::chrono::milliseconds;

namespace {

// Gives fixed facts, so the expected answers can be written out as literals.
class FixedProvider : public IAppDiscoInfoProvider
{
public:
    std::string GetClassname() override { return "VKTKWD12"; }
    std::string GetName() override { return "stage-left"; }
    std::string GetNode() override { return "42"; }
    std::string GetDeviceState() override { return "Running"; }
    std::array<std::uint8_t, 16> GetGuid() override
    {
        // The bytes differ from each other, so a swapped group would show: the answer prints them
        // in this order as 00112233-4455-6677-8899-aabbccddeeff.
        return { 0x00, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88, 0x99, 0xaa, 0xbb, 0xcc, 0xdd, 0xee, 0xff };
    }
    std::string GetFirmwareVersion() override { return "1.2.3"; }
};

// The responder on the owner's Disco signal, its timer on a hand-driven
// clock; the recording runtime's io service runs the ticks when polled.
class DiscoResponderTest : public ::testing::Test
{
protected:
    // Static because it is the default argument of the constructor, where no object exists yet.
    static NetworkInfo DeviceInfo()
    {
        // 0x00 and 0x0f check that a byte below 0x10 keeps its leading zero, as in
        // "00:1b:2c:a0:0f:ee".
        const std::uint8_t mac[6] = { 0x00, 0x1b, 0x2c, 0xa0, 0x0f, 0xee };
        return NetworkInfo("192.168.1.20", 3804, "255.255.255.0", "192.168.1.1", false, mac);
    }

    // The network facts are a parameter so that a derived fixture can run with fewer of them.
    explicit DiscoResponderTest(const NetworkInfo& info = DeviceInfo())
        : responder(harness.library, *harness.owner.GetDiscoSignal(), info, provider)
    {
        // Set before any request is made, because the responder creates its timer when the first
        // delayed answer is queued.
        responder.SetTimerFactory(
            [this] { return std::make_unique<Timer>(std::make_unique<Vexlink3Test::ManualTimerSource>(time)); });
        // A fixed delay makes the first tick fall at exactly 37 ms.
        responder.SetDelaySource([] { return 37u; });
    }

    void Advance(milliseconds step)
    {
        time->Advance(step);
        Poll();
    }
    void Poll()
    {
        // An io service that has run out of work stays stopped, and a later poll would return
        // without running anything until it is restarted.
        harness.library.GetIoService().restart();
        harness.library.GetIoService().poll();
    }

    Vexlink3Test::OwnerHarness harness;
    FixedProvider provider;
    // Needs the library's io service, so it is declared after the harness.
    std::shared_ptr<Vexlink3Test::ManualTime> time
        = std::make_shared<Vexlink3Test::ManualTime>(harness.library.GetIoService());
    DiscoResponder responder;
    // Never added to the library as a stream, unlike the harness's peer; its requests are answered
    // with the delay.
    ConnectionHandle udp = ConnectionHandle::Next();
};

} // namespace

TEST_F(DiscoResponderTest, TcpRequestIsAnsweredAtOnceInRequestOrder)
{
    EXPECT_EQ(harness.Ask("Disco^ip^classname"), Lines { "@Disco^ip^192.168.1.20^classname^VKTKWD12" });
    // An answer sent at once never enters the queue, so no timer was made.
    EXPECT_FALSE(responder.HasTimer());
}

TEST_F(DiscoResponderTest, EveryFieldHasItsValue)
{
    // Names come back in lower case and in the order asked. Bogus is left out without an error,
    // and a request with nothing known is answered by a bare "@Disco".
    EXPECT_EQ(harness.Ask("Disco^VexlinkVersion^FirmwareVersion^Name^MAC^Node^DeviceState^Port^Guid^SubnetMask^"
                          "Gateway^Dhcp^Bogus"),
        Lines { "@Disco^vexlinkversion^03.00.00^firmwareversion^1.2.3^name^stage-left^mac^{00:1b:2c:a0:0f:ee}^node^42^"
                "devicestate^Running^port^3804^guid^00112233-4455-6677-8899-aabbccddeeff^subnetmask^255.255.255.0^"
                "gateway^192.168.1.1^dhcp^Static" });
    EXPECT_EQ(harness.Ask("Disco^Bogus"), Lines { "@Disco" });
}

TEST_F(DiscoResponderTest, ReceivedReplyDrawsNothing)
{
    // Tried on the stream and on the udp handle; on the latter an answer would be delayed, so the
    // missing timer is the proof.
    EXPECT_TRUE(harness.Ask("@Disco^ip^1.2.3.4").empty());
    harness.Ask("@Disco^ip^1.2.3.4", udp);
    EXPECT_FALSE(responder.HasTimer());
}

TEST_F(DiscoResponderTest, UdpAnswersLeaveAfterTheDelayThenTenMillisecondsApart)
{
    int draws = 0;
    // Replaces the fixture's source with one that counts, to show when a new delay is drawn.
    responder.SetDelaySource([&] {
        ++draws;
        return 37u;
    });
    harness.Ask("Disco^ip", udp);
    harness.Ask("Disco^node", udp);
    // The second request joins the running timer, so the delay is drawn for the queue and not for
    // the request.
    EXPECT_EQ(draws, 1);
    EXPECT_EQ(time->PendingPeriod(), milliseconds(37));

    // One millisecond short of the delay, so nothing may have left.
    Advance(milliseconds(36));
    EXPECT_TRUE(harness.library.LinesSentTo(udp).empty());
    Advance(milliseconds(1));
    EXPECT_EQ(harness.library.LinesSentTo(udp), Lines { "@Disco^ip^192.168.1.20" });

    // A request while answers wait draws no new delay.
    harness.Ask("Disco^port", udp);
    EXPECT_EQ(draws, 1);
    Advance(milliseconds(9));
    EXPECT_EQ(harness.library.LinesSentTo(udp).size(), 1u);
    // Completes the ten milliseconds, so the second answer leaves at 47 ms; the next step sends
    // the third at 57 ms.
    Advance(milliseconds(1));
    Advance(milliseconds(10));
    EXPECT_EQ(
        harness.library.LinesSentTo(udp), (Lines { "@Disco^ip^192.168.1.20", "@Disco^node^42", "@Disco^port^3804" }));

    // One tick later the timer is released, and the next request draws again.
    EXPECT_TRUE(responder.HasTimer());
    // The tick at 67 ms finds the queue empty and gives the timer up.
    Advance(milliseconds(10));
    EXPECT_FALSE(responder.HasTimer());
    EXPECT_FALSE(time->HasPendingWait());
    harness.Ask("Disco^ip", udp);
    EXPECT_EQ(draws, 2);
}

TEST_F(DiscoResponderTest, DefaultDelayIsBelowTwoHundredMilliseconds)
{
    // A second responder on the same signal that keeps its default delay source; the fixture's
    // responder hears the same requests and answers too.
    DiscoResponder plain(harness.library, *harness.owner.GetDiscoSignal(), DeviceInfo(), provider);
    for (int i = 0; i < 50; ++i) {
        // A new clock for each round, so the wait read below belongs to this round's timer.
        auto ownTime = std::make_shared<Vexlink3Test::ManualTime>(harness.library.GetIoService());
        plain.SetTimerFactory(
            [&] { return std::make_unique<Timer>(std::make_unique<Vexlink3Test::ManualTimerSource>(ownTime)); });
        responder.SetTimerFactory(
            [&] { return std::make_unique<Timer>(std::make_unique<Vexlink3Test::ManualTimerSource>(time)); });
        harness.Ask("Disco^ip", udp);
        ASSERT_TRUE(ownTime->PendingPeriod().has_value());
        EXPECT_LT(*ownTime->PendingPeriod(), milliseconds(200));
        // Passes any delay below the limit and sends the answer; the ten milliseconds after it let
        // the timer be released.
        ownTime->Advance(milliseconds(200));
        Poll();
        ownTime->Advance(milliseconds(10));
        Poll();
        // The fixture's responder has queued an answer to the same request, so it is emptied as
        // well before the next round.
        time->Advance(milliseconds(200));
        Poll();
        time->Advance(milliseconds(10));
        Poll();
        // The next round needs a new timer made by its own factory, so going on with an old one
        // would measure nothing.
        ASSERT_FALSE(plain.HasTimer());
    }
}

TEST_F(DiscoResponderTest, ARequestDrawsEachFactOnce)
{
    std::string request = "Disco";
    // Repeats of a name, in upper or lower case, add nothing: over 1,500 fields shrink to guid and
    // ip, in the order they first appear.
    for (int i = 0; i < 1550; ++i)
        request += "^Guid";
    request += "^ip^IP^guid";
    EXPECT_EQ(harness.Ask(request), Lines { "@Disco^guid^00112233-4455-6677-8899-aabbccddeeff^ip^192.168.1.20" });
}

TEST_F(DiscoResponderTest, WaitingAnswersAreBoundedOldestFirstAndOnePerSender)
{
    // Lowered so that five senders are enough to overflow the queue.
    harness.library.limits.pendingDiscoveryAnswers = 3;
    // Senders 1 to 5 ask in turn; the fourth and fifth push out the first two.
    const char* const wanted[] = { "Node", "Port", "Name", "Classname", "DeviceState" };
    for (std::uint32_t sender = 1; sender <= 5; ++sender) {
        // The five share one udp handle, so the sender number is what tells them apart.
        harness.library.SetDatagramSender(sender);
        harness.Ask(std::string("Disco^") + wanted[sender - 1], udp);
        EXPECT_LE(responder.GetPendingCount(), 3u);
    }
    // A sender with an answer waiting gets that one answer, telling more.
    harness.library.SetDatagramSender(4);
    // Sender 4 still has its classname answer waiting, so ip is added to that one and the count
    // stays at 3.
    harness.Ask("Disco^IP", udp);
    EXPECT_EQ(responder.GetPendingCount(), 3u);
    // Two answers were dropped but only one line is logged for the overflow.
    EXPECT_EQ(harness.library.Logs(), Lines { "Discovery answers dropped: more than 3 wait to be sent." });

    Advance(milliseconds(37));
    Advance(milliseconds(10));
    Advance(milliseconds(10));
    // Senders 3, 4 and 5 are left, in the order they asked; the added field did not move sender 4
    // back.
    EXPECT_EQ(harness.library.LinesSentTo(udp),
        (Lines {
            "@Disco^name^stage-left", "@Disco^classname^VKTKWD12^ip^192.168.1.20", "@Disco^devicestate^Running" }));

    // Once the queue has emptied, the next flood is logged again.
    Advance(milliseconds(10));
    EXPECT_FALSE(responder.HasTimer());
    // Four senders against a limit of three drop one answer, which gives the second log line.
    for (std::uint32_t sender = 1; sender <= 4; ++sender) {
        harness.library.SetDatagramSender(sender);
        harness.Ask("Disco^Node", udp);
    }
    EXPECT_EQ(harness.library.Logs().size(), 2u);
}

// Runs the same fixture with only an address and a port known.
class ClientDiscoResponderTest : public DiscoResponderTest
{
protected:
    ClientDiscoResponderTest()
        : DiscoResponderTest(NetworkInfo(ParseIPv4("10.0.0.5"), 3804))
    { }
};

TEST_F(ClientDiscoResponderTest, MissingNetworkFactsAnswerZeros)
{
    // Facts that were not given still get their field, filled with zeros in the usual format, and
    // dhcp reads Static.
    EXPECT_EQ(harness.Ask("Disco^MAC^SubnetMask^Gateway^Dhcp"),
        Lines { "@Disco^mac^{00:00:00:00:00:00}^subnetmask^0.0.0.0^gateway^0.0.0.0^dhcp^Static" });
}
