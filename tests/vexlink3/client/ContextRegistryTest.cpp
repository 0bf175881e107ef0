/*
 * Drives the connection registry by hand, on a recording library instead of sockets. Tests ask for
 * a connection, then play the connection reports and Disco replies that would follow, and move the
 * clock by changing a member. The hooks write what the registry asks for into counters and lists
 * of the fixture, which the assertions read together with the library's recorded disconnects.
 * Covered are the addresses it will connect to, lookup by connection and by GUID, probing of
 * silent connections, and the limit on log lines.
 */
#include "client/ConnectionContextRegistry.h"
#include "owner/IVexlinkLibraryOwner.h"
#include "wire/Conversions.h"
#include "wire/Messages.h"

#include "../support/Addresses.h"
#include "../support/RecordingLibrary.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>

using namespace Vexlink3;
using Lines = std::vector<std::string>;
using Vexlink3Test::NodeGuid;

namespace {

// The registry on the recording runtime started on 10.0.0.1/24, with a
// hand-set clock and its hooks recorded.
class ContextRegistryTest : public ::testing::Test
{
protected:
    ContextRegistryTest()
    {
        library.Start(NetworkInfo("10.0.0.1", 3804, "255.255.255.0", "10.0.0.254", false, nullptr), 0);
        ConnectionGuid::Parse(NodeGuid, node);
    }

    ConnectionContextRegistry::Hooks MakeHooks()
    {
        ConnectionContextRegistry::Hooks hooks;
        hooks.sendDiscoRequest = [this](ConnectionHandle c, const std::vector<int>& keys) {
            // Only the number of requested keys is kept, enough to tell how many probes went out
            // and how much each asked.
            probes.push_back({ c, keys.size() });
        };
        hooks.replyArrived = [this](ConnectionHandle) { ++released; };
        hooks.removeFromQueue = [this](ConnectionHandle) { ++forgotten; };
        hooks.removePollEntry = [this](const std::string& guid) { polls.push_back(guid); };
        hooks.now = [this] { return now; };
        hooks.log = [this](const std::string& text) { logged.push_back(text); };
        hooks.linkAddress = [this](std::uint32_t peer) {
            const auto found = linkAddresses.find(peer);
            // An empty optional stands for a peer whose host is not known.
            return found != linkAddresses.end() ? std::optional<std::string>(found->second) : std::nullopt;
        };
        return hooks;
    }

    // A null port leaves the field out altogether, which the registry treats differently from a
    // port of "0".
    static Disco Answer(const std::string& ip, const std::string* port)
    {
        Disco disco;
        Message& message = disco;
        message.SetValue("IP", ip);
        if (port != nullptr)
            message.SetValue("Port", *port);
        return disco;
    }

    void Report(ConnectionHandle c, bool connected)
    {
        ConnectionResult result;
        result.connection = c;
        result.connected = connected;
        registry.OnConnection(result);
    }

    // The peer connects and closes at once, times over.
    void Churn(const std::string& peer, int times)
    {
        for (int i = 0; i < times; ++i) {
            ConnectionResult result;
            // A fresh handle each round makes every pair a separate connection, so n rounds give n
            // connects and n disconnects.
            result.connection = ConnectionHandle::Next();
            result.remote = NetworkInfo(peer, 3804, "255.255.255.0", "", false, nullptr);
            result.connected = true;
            registry.OnConnection(result);
            result.connected = false;
            registry.OnConnection(result);
        }
    }

    // A reply line on the connection, as the message observer gets it.
    void Receive(ConnectionHandle c, Message* message)
    {
        message->SetReply();
        MessageSignalData data(c, true, "", message, nullptr);
        registry.OnMessage(data);
    }

    Vexlink3Test::RecordingLibrary library;
    double now = 1000;
    std::vector<std::pair<ConnectionHandle, std::size_t>> probes;
    int released = 0;
    int forgotten = 0;
    Lines polls;
    Lines logged;
    // What the neighbour table knows, by peer.
    std::map<std::uint32_t, std::string> linkAddresses;
    ConnectionGuid node;
    // Declared last: the hooks reach the members above through this, so those must exist before
    // the registry and outlive it.
    ConnectionContextRegistry registry { library, MakeHooks() };
};

} // namespace

TEST_F(ContextRegistryTest, ConnectsOnlyToUnicastHostsOfTheOwnNetwork)
{
    const std::string port = "3804";
    for (const char* ip : { "0.0.0.0", "255.255.255.255", "10.0.0.255", "224.0.0.1", "127.0.0.1", "10.0.1.5", "8.8.8.8",
             "not an address" })
        EXPECT_FALSE(registry.ConnectToNode(node, Answer(ip, &port)).IsValid()) << ip;
    EXPECT_FALSE(registry.ConnectToNode(node, Answer("10.0.0.5", nullptr)).IsValid());
    EXPECT_TRUE(registry.GetConnectionContexts().empty());

    const std::string zero = "0";
    const ConnectionHandle c = registry.ConnectToNode(node, Answer("10.0.0.5", &zero));
    ASSERT_TRUE(c.IsValid());
    // The context can be found by GUID as soon as the connect has begun, before any result is
    // reported.
    const ConnectionContext opening = registry.GetConnectionContext(node);
    EXPECT_FALSE(opening.IsNull());
    EXPECT_EQ(opening.connection.connection, c);
    EXPECT_EQ(opening.connection.remote.GetPort(), 0);
    // A failed connect removes the context and the node.
    Report(c, false);
    EXPECT_TRUE(registry.GetConnectionContext(node).IsNull());
    EXPECT_EQ(polls, Lines { NodeGuid });
}

TEST_F(ContextRegistryTest, IncomingConnectionIsAskedAndRegisteredButNeverFoundByGuid)
{
    const ConnectionHandle incoming = ConnectionHandle::Next();
    // The registry did not open this connection, so it has to ask the peer who it is; hence a
    // probe right away.
    Report(incoming, true);
    ASSERT_EQ(probes.size(), 1u);
    EXPECT_EQ(probes[0].second, 8u);

    auto* answer = new Disco;
    Message& message = *answer;
    for (const auto& field :
        std::vector<std::pair<const char*, const char*>> { { "IP", "10.0.0.9" }, { "Port", "51000" },
            { "SubnetMask", "255.255.255.0" }, { "Gateway", "10.0.0.254" }, { "Dhcp", "DHCP" }, { "Guid", NodeGuid } })
        message.SetValue(field.first, field.second);
    // The reply fills in the context: GUID, port 51000 and the DHCP flag all come from its fields.
    Receive(incoming, answer);
    const ConnectionContext context = registry.GetConnectionContext(incoming);
    EXPECT_EQ(context.guid, node);
    EXPECT_EQ(context.connection.remote.GetPort(), 51000);
    EXPECT_TRUE(context.connection.remote.IsDhcpEnabled());
    // The GUID is known now, yet a lookup by it stays empty; only the lookup by handle finds an
    // incoming connection.
    EXPECT_TRUE(registry.GetConnectionContext(node).IsNull());
    EXPECT_EQ(released, 1);

    // 100 seconds of silence is far past both limits, yet an incoming connection is neither probed
    // again nor closed.
    now += 100;
    registry.Sweep(10, 25);
    EXPECT_EQ(probes.size(), 1u);
    EXPECT_TRUE(library.Disconnected().empty());
}

TEST_F(ContextRegistryTest, SilentClientConnectionsAreProbedThenClosed)
{
    const std::string port = "3804";
    const ConnectionHandle c = registry.ConnectToNode(node, Answer("10.0.0.5", &port));
    Report(c, true);
    struct Case
    {
        double silence;
        std::size_t probes;
        bool closed;
    };
    // Probe counts are running totals. With limits 10 and 25, nothing happens at 9.5; at exactly
    // 10 the first probe goes out; at exactly 25 a second goes out and the connection stays; at
    // 25.5 it is closed without another probe.
    const Case cases[] = { { 9.5, 0, false }, { 10, 1, false }, { 25, 2, false }, { 25.5, 2, true } };
    const double start = now;
    for (const Case& step : cases) {
        now = start + step.silence;
        registry.Sweep(10, 25);
        EXPECT_EQ(probes.size(), step.probes) << step.silence;
        EXPECT_EQ(!library.Disconnected().empty(), step.closed) << step.silence;
    }
    EXPECT_EQ(library.Disconnected().size(), 1u);

    // An answer resets the silence; a refresh does too.
    Report(c, false);
    const ConnectionHandle again = registry.ConnectToNode(node, Answer("10.0.0.5", &port));
    Report(again, true);
    // The answer arrives at 20 and the refresh at 40, so the sweep at 49 sees a silence of 9,
    // below the probe limit, and the total stays at 2.
    now += 20;
    Receive(again, new Disco);
    now += 20;
    registry.Refresh();
    now += 9;
    registry.Sweep(10, 25);
    EXPECT_EQ(probes.size(), 2u);
}

TEST_F(ContextRegistryTest, AnotherGuidMovesTheContextToThatNode)
{
    const std::string port = "3804";
    const ConnectionHandle c = registry.ConnectToNode(node, Answer("10.0.0.5", &port));
    Report(c, true);
    auto* answer = new Disco;
    // The connection was opened for one GUID but the peer reports another, so the context must be
    // filed under the reported one.
    static_cast<Message&>(*answer).SetValue("Guid", "00000000-0000-0000-0000-0000000000dd");
    Receive(c, answer);
    ConnectionGuid other;
    ConnectionGuid::Parse("00000000-0000-0000-0000-0000000000dd", other);
    EXPECT_TRUE(registry.GetConnectionContext(node).IsNull());
    EXPECT_EQ(registry.GetConnectionContext(other).connection.connection, c);
    Report(c, false);
    EXPECT_TRUE(registry.GetConnectionContext(other).IsNull());
    // The close removes the polls of the GUID the context has now, not of the one it was opened
    // for.
    EXPECT_EQ(polls, Lines { "00000000-0000-0000-0000-0000000000dd" });
    EXPECT_EQ(forgotten, 1);
}

// A host answering discovery 50-100 times a second and closing each
// connection at once wrote two lines a connection, 10,100 in a minute.
TEST_F(ContextRegistryTest, ConnectionEventsAreLoggedALineAMinuteByPeerAndKind)
{
    // 5000 connects and 5000 disconnects: the first of each kind is logged and 4999 of each are
    // only counted.
    Churn("10.0.0.7", 5000);
    ASSERT_EQ(logged.size(), 2u);
    // rfind with position 0 matches at the start alone, which makes this a prefix test.
    EXPECT_EQ(logged[0].rfind("Remote connected.\n", 0), 0u) << logged[0];
    EXPECT_EQ(logged[1].rfind("Remote disconnected.\n", 0), 0u) << logged[1];
    // Another peer is told of at once.
    Churn("10.0.0.8", 100);
    EXPECT_EQ(logged.size(), 4u);
    // A minute on, each kind once more, with the count of those untold.
    now += 60;
    // The new event is told in its own right, so the count in the line covers only the 4999
    // withheld before it.
    Churn("10.0.0.7", 1);
    ASSERT_EQ(logged.size(), 6u);
    EXPECT_EQ(logged[4].rfind("Remote connected. (4999 more not logged)\n", 0), 0u) << logged[4];
    EXPECT_EQ(logged[5].rfind("Remote disconnected. (4999 more not logged)\n", 0), 0u) << logged[5];
    EXPECT_NE(logged[5].find("IP Address: 10.0.0.7"), std::string::npos) << logged[5];
}

// One host churning connections from 80 addresses of its interface wrote two
// lines an address: the limiter counted addresses, not hosts.
TEST_F(ContextRegistryTest, TheAddressesOfOneHostShareItsConnectionLines)
{
    for (int n = 10; n < 90; ++n)
        linkAddresses[ParseIPv4("10.0.0." + std::to_string(n))] = "02:00:00:00:00:01";
    // 80 addresses with 3 rounds each make 240 events of a kind. One is logged, which leaves the
    // 239 expected at the end.
    for (int n = 10; n < 90; ++n)
        Churn("10.0.0." + std::to_string(n), 3);
    ASSERT_EQ(logged.size(), 2u);
    EXPECT_NE(logged[0].find("IP Address: 10.0.0.10"), std::string::npos) << logged[0];
    // Another host, and an address whose host is unknown, are each told of.
    linkAddresses[ParseIPv4("10.0.0.90")] = "02:00:00:00:00:02";
    Churn("10.0.0.90", 3);
    Churn("10.0.0.91", 3);
    EXPECT_EQ(logged.size(), 6u);
    // A minute on, one line of a kind for the whole host.
    now += 60;
    // Any address of the host will do: the withheld count belongs to the host, not to 10.0.0.55.
    Churn("10.0.0.55", 1);
    ASSERT_EQ(logged.size(), 8u);
    EXPECT_EQ(logged[6].rfind("Remote connected. (239 more not logged)\n", 0), 0u) << logged[6];
}
