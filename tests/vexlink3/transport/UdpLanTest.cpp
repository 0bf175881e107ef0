/*
 * Runs the UDP transport on a small test LAN, with the runtime started inside the device host and
 * a bare probe socket in the peer host or in the test's own namespace. A test calls StartOnDevice
 * once the device's adapters are as it wants them, sends from one side, and checks text, sender,
 * destination or interface on the other. Incoming datagrams show up as offers in the shared events
 * object, which must be waited for because delivery runs apart from the test body.
 */
#include "transport/VexlinkLibraryImpl.h"

#include "../support/Addresses.h"
#include "../support/LanTest.h"
#include "../support/RuntimeEvents.h"
#include "../support/UdpProbe.h"

#include <boost/asio/post.hpp>
#include <gtest/gtest.h>

#include <future>
#include <optional>

using namespace Vexlink3;
using Vexlink3Test::Port;
using Vexlink3Test::RuntimeEvents;

namespace {

using Probe = Vexlink3Test::UdpProbe;

std::vector<std::uint8_t> Bytes(const std::string& text)
{
    return std::vector<std::uint8_t>(text.begin(), text.end());
}

class UdpLanTest : public Vexlink3Test::LanTest
{
protected:
    void SetUpOnLan() override
    {
        device = &lan->addHost();
        peer = &lan->addHost();
        runtime = std::make_unique<VexlinkLibraryImpl>(TestRuntimeOptions());
        events = std::make_unique<RuntimeEvents>(*runtime);
    }

    // The runtime is still null if set-up ended before SetUpOnLan created it, and TearDown runs
    // even then.
    void TearDown() override
    {
        if (runtime)
            runtime->Stop();
    }

    // Starts the runtime inside the device host, UDP only.
    void StartOnDevice()
    {
        // The result is carried out of the lambda because a fatal assertion inside it would return
        // from the lambda alone.
        bool started = false;
        device->run([&] {
            started = runtime->Start(
                NetworkInfo(device->address(), Port, "255.255.255.0", "", false, nullptr), TransportUdp);
        });
        ASSERT_TRUE(started);
    }

    const QuillonTest::TestLan::Host* device = nullptr;
    const QuillonTest::TestLan::Host* peer = nullptr;
    // Declared before events, which is built on a reference to it, so that events is destroyed
    // first.
    std::unique_ptr<VexlinkLibraryImpl> runtime;
    std::unique_ptr<RuntimeEvents> events;
};

} // namespace

TEST_F(UdpLanTest, ReceivesLimitedAndSubnetBroadcastsAndDropsOtherSubnets)
{
    StartOnDevice();
    // A second address outside the device's subnet on the peer's adapter.
    ASSERT_EQ(peer->runCommand({ "ip", "addr", "add", "10.88.0.5/24", "dev", "eth0" }), 0);
    // The datagrams that must be dropped go first. Had one of them got through, it would sit ahead
    // of the two expected offers and break the checks by index below.
    peer->run([] {
        Probe fromOutside("10.88.0.5", 3900);
        fromOutside.SendTo("255.255.255.255", "Disco^Outside");
        Probe probe;
        // An empty datagram must not become an offer either.
        probe.SendTo("255.255.255.255", "");
        probe.SendTo("255.255.255.255", "Disco^Limited");
        probe.SendTo("10.77.0.255", "Disco^Subnet");
    });
    ASSERT_TRUE(events->WaitFor([&] { return events->offers.size() >= 2; }));
    // The wait ends at two or more offers, so the exact count is checked separately.
    ASSERT_EQ(events->offers.size(), 2u);
    EXPECT_EQ(events->offers[0].bytes, "Disco^Limited");
    EXPECT_EQ(events->offers[1].bytes, "Disco^Subnet");
    EXPECT_FALSE(events->offers[0].isStream);
    // A datagram carries the one shared UDP handle as its connection, not a handle of its sender.
    EXPECT_EQ(events->offers[0].connection, runtime->GetUdpHandle());
}

TEST_F(UdpLanTest, AnswerInsideADeliveryGoesToTheSenderElseEveryone)
{
    StartOnDevice();
    // Runs during the delivery, when a send on the shared UDP handle goes back to the sender of
    // the packet being handled.
    events->consume = [this](const Packet& packet) {
        runtime->Send(packet.connection, Bytes("@Disco^name^Device"));
        return 0;
    };
    peer->run([&] {
        Probe probe;
        probe.SendTo(device->address(), "Disco^Name");
        std::optional<Probe::Datagram> answer = probe.Receive();
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->bytes, "@Disco^name^Device");
        EXPECT_EQ(answer->destination, peer->address());
        EXPECT_EQ(answer->sender, device->address());

        // Outside a delivery (once it has returned) the same send is a
        // limited broadcast.
        std::promise<void> delivered;
        // The answer can reach the probe while the delivery is still returning. Waiting for a
        // handler posted to the same service lets the delivery finish, so the next send has no
        // sender to go back to.
        boost::asio::post(runtime->GetIoService(), [&delivered] { delivered.set_value(); });
        delivered.get_future().wait();
        runtime->Send(runtime->GetUdpHandle(), Bytes("Disco^Later"));
        std::optional<Probe::Datagram> later = probe.Receive();
        ASSERT_TRUE(later);
        EXPECT_EQ(later->bytes, "Disco^Later");
        EXPECT_EQ(later->destination, "255.255.255.255");

        runtime->SendDatagram(Bytes("Disco^Subnet"), 0);
        std::optional<Probe::Datagram> subnet = probe.Receive();
        ASSERT_TRUE(subnet);
        EXPECT_EQ(subnet->destination, "10.77.0.255");
    });
}

TEST_F(UdpLanTest, BroadcastsLeaveOnTheChosenAdapterOnly)
{
    // The device gets a second adapter whose far end "qside" is here, and its
    // default route moves there: an unpinned broadcast would leave on it.
    const std::string here = "/proc/" + std::to_string(getpid()) + "/task/" + std::to_string(gettid()) + "/ns/net";
    // The path names this thread's namespace by its task id, since network namespaces belong to
    // threads. The commands run inside the device, so the far end of the pair has to be handed
    // over explicitly.
    for (const std::vector<std::string>& argv : std::vector<std::vector<std::string>> {
             { "ip", "link", "add", "eth1", "type", "veth", "peer", "name", "qside", "netns", here },
             { "ip", "addr", "add", "10.99.0.2/24", "dev", "eth1" }, { "ip", "link", "set", "eth1", "up" },
             { "ip", "route", "replace", "default", "via", "10.99.0.1" } })
        ASSERT_EQ(device->runCommand(argv), 0);
    // This is the gateway address the device's new default route points to.
    ASSERT_EQ(QuillonTest::runCommand({ "ip", "addr", "add", "10.99.0.1/24", "dev", "qside" }), 0);
    ASSERT_EQ(QuillonTest::runCommand({ "ip", "link", "set", "qside", "up" }), 0);

    StartOnDevice();
    Probe broadcasts; // every interface of this namespace
    runtime->SendDatagram(Bytes("Disco^Pinned"), 0xFFFFFFFFu);
    std::optional<Probe::Datagram> seen = broadcasts.Receive();
    ASSERT_TRUE(seen);
    EXPECT_EQ(seen->bytes, "Disco^Pinned");
    // The test LAN's interface as seen from here, not the one the default route would choose.
    EXPECT_EQ(seen->interfaceName, "qlan0");
    EXPECT_EQ(seen->sender, device->address());
    // A unicast over the second adapter after it: had the broadcast left
    // there too, it would arrive first on that link.
    device->run([] {
        Probe sender("10.99.0.2", 3901);
        sender.SendTo("10.99.0.1", "Sentinel");
    });
    std::optional<Probe::Datagram> next = broadcasts.Receive();
    ASSERT_TRUE(next);
    EXPECT_EQ(next->bytes, "Sentinel");
    EXPECT_EQ(next->interfaceName, "qside");
}
