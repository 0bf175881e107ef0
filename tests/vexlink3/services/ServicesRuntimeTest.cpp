/*
 * Puts a device's services on a running transport and talks to them through real sockets. Packets
 * go from the runtime to the owner, which hands each message to the service whose map it was
 * given, or to the discovery responder through its signal. SetUp builds and connects the parts;
 * Start then attaches the owner and opens the transports for the address a test wants. One test
 * uses TCP over loopback, the other UDP between two hosts of a test network.
 */
#include "owner/VexlinkLibraryOwner.h"
#include "services/CommandInterfaceService.h"
#include "services/DeviceStateService.h"
#include "services/DiscoResponder.h"
#include "services/ListCommandRouter.h"
#include "transport/VexlinkLibraryImpl.h"

#include "../support/ContextTable.h"
#include "../support/Peer.h"
#include "../support/UdpProbe.h"
#include "NetworkSandbox.h"
#include "TestLan.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace Vexlink3;
using Lines = std::vector<std::string>;

namespace {

constexpr std::uint16_t Port = 3804;

class Provider : public IAppDiscoInfoProvider, public IInterfaceKeyProvider, public IMessageMapLocator
{
public:
    std::string GetClassname() override { return "VKTKWD12"; }
    std::string GetName() override { return "stage-left"; }
    std::string GetNode() override { return "42"; }
    std::string GetDeviceState() override { return "Running"; }
    std::array<std::uint8_t, 16> GetGuid() override { return {}; }
    std::string GetFirmwareVersion() override { return "1.2.3"; }
    std::string GetInterfaceKey(const std::string& name, const std::string& version) override
    {
        // Mute All in version 1.0 gives the key Mute All_1.0.
        return name + "_" + version;
    }
    // Null until SetUp has built the owner.
    ICombineMessageSignalMaps* GetMessageMap() override { return owner; }

    VexlinkLibraryOwner* owner = nullptr;
};

class MuteAll : public ICommandInterface
{
public:
    std::string GetInterfaceName() override { return "Mute All"; }
    std::string GetInterfaceVersion() override { return "1.0"; }
    // Has nothing to do: the peer's answer to an alias call comes from the service.
    void Execute(const std::vector<MessageField>&) override { }
};

// A device's services on a live runtime: the owner, the discovery
// responder, device state, command interfaces and the List router.
class ServicesRuntimeTest : public QuillonTest::NetworkTest
{
protected:
    void SetUp() override
    {
        QuillonTest::NetworkTest::SetUp();
        // A fatal failure in the base SetUp returns from that function alone, so it has to be
        // checked here before building on it.
        if (HasFatalFailure())
            return;
        RuntimeOptions options;
        options.consolePort = 0;
        // Returns at once, so waits made through this hook cost the test no time.
        options.wait = [](std::chrono::milliseconds) {};
        runtime = std::make_unique<VexlinkLibraryImpl>(options);
        owner = std::make_unique<VexlinkLibraryOwner>(nullptr, nullptr);
        provider.owner = owner.get();
        deviceState = std::make_unique<DeviceStateService>(*runtime);
        commands = std::make_unique<CommandInterfaceService>(*runtime, &contexts, nullptr, &provider, &provider);
        // The router passes List requests on to the two services built above, so they must exist
        // first.
        router = std::make_unique<ListCommandRouter>(
            *runtime, &contexts, commands.get(), nullptr, deviceState.get(), nullptr);
        commands->RegisterInterface(&muteAll);
        deviceState->GiveMessageMap(*owner);
        commands->GiveMessageMap(*owner);
        router->GiveMessageMap(*owner);
    }

    void Start(const NetworkInfo& info, int transports)
    {
        // The owner is attached and the responder connected before the runtime starts, so the
        // first packet already finds both.
        owner->Attach(info, runtime.get(), transports);
        responder = std::make_unique<DiscoResponder>(*runtime, *owner->GetDiscoSignal(), info, provider);
        // A failure here leaves this function but not the test that called it.
        ASSERT_TRUE(runtime->Start(info, transports));
    }

    void TearDown() override
    {
        // The owner leaves only once no packet can reach it any more.
        if (runtime)
            CommandQueue::ReleaseLibrary(*runtime);
        if (runtime)
            runtime->Stop();
        if (owner)
            owner->Detach();
        responder.reset();
    }

    Provider provider;
    MuteAll muteAll;
    Vexlink3Test::ContextTable contexts;
    std::unique_ptr<VexlinkLibraryImpl> runtime;
    std::unique_ptr<VexlinkLibraryOwner> owner;
    std::unique_ptr<DeviceStateService> deviceState;
    std::unique_ptr<CommandInterfaceService> commands;
    std::unique_ptr<ListCommandRouter> router;
    std::unique_ptr<DiscoResponder> responder;
};

} // namespace

TEST_F(ServicesRuntimeTest, TcpPeerDiscoversAndCallsAnAlias)
{
    Start(NetworkInfo(0x7F000001u, Port), TransportTcp);
    Vexlink3Test::Peer peer(Port);
    peer.Write("Disco^ip^classname\n");
    EXPECT_EQ(peer.ReadLine(), "@Disco^ip^127.0.0.1^classname^VKTKWD12");
    // Three requests in one write must be answered in the order sent.
    peer.Write("AddAlias^Mute All^1.0^Quiet\nQuiet^1\nList^Interfaces^x\n");
    EXPECT_EQ(peer.ReadLine(), "@AddAlias^Mute All^1.0^Quiet");
    EXPECT_EQ(peer.ReadLine(), "@Quiet^^1");
    EXPECT_EQ(peer.ReadLine().find("Batch^"), 0u);
    EXPECT_EQ(peer.ReadLine(), "@List^Interfaces^Mute All^1.0");

    Vexlink3Test::Peer second(Port);
    // The alias was added on the first connection and is unknown on this one. The error leaves the
    // connection usable for the next request.
    second.Write("Quiet^1\nList\n");
    EXPECT_EQ(second.ReadLine(), "@Error^Quiet^1^\"Alias not found.\"");
    EXPECT_EQ(second.ReadLine(), "@Error^List^ListParam missing.");
}

TEST_F(ServicesRuntimeTest, UdpRequestsAreAnsweredByBroadcastOnTheLan)
{
    QuillonTest::TestLan lan;
    const QuillonTest::TestLan::Host& device = lan.addHost();
    const QuillonTest::TestLan::Host& requester = lan.addHost();
    // Sockets belong to the host whose run call opens them, so the service listens as the device
    // and the probe sends as the requester.
    device.run([&] { Start(NetworkInfo(device.address(), Port, "255.255.255.0", "", false, nullptr), TransportUdp); });
    requester.run([&] {
        Vexlink3Test::UdpProbe probe;
        probe.SendTo(device.address(), "Disco^ip\n");
        probe.SendTo(device.address(), "Disco^node\n");
        // A reply, not a request: it must add nothing to what is told.
        probe.SendTo(device.address(), "@Disco^ip^1.2.3.4\n");
        probe.SendTo(device.address(), "Disco^classname\n");
        // One requester has at most one answer waiting: what it asks for
        // while one waits joins that answer.
        std::string told;
        // Three facts with two carets each make six, however they are spread over datagrams.
        while (std::count(told.begin(), told.end(), '^') < 6) {
            std::optional<Vexlink3Test::UdpProbe::Datagram> answer = probe.Receive();
            ASSERT_TRUE(answer);
            EXPECT_EQ(answer->destination, "255.255.255.255");
            EXPECT_EQ(answer->sender, device.address());
            ASSERT_EQ(answer->bytes.rfind("@Disco^", 0), 0u);
            // Cuts the 6 characters of @Disco and the final newline: 15 bytes of @Disco^node^42
            // with its newline leave the 8 of ^node^42.
            told += answer->bytes.substr(6, answer->bytes.size() - 7);
        }
        EXPECT_EQ(told, "^ip^" + device.address() + "^node^42^classname^VKTKWD12");
    });
}
