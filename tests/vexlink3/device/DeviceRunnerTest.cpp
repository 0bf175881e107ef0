/*
 * Runs the device runner over a recording library with a small folder tree and one connected peer.
 * A test first calls Start with the port it wants, then sends lines as the peer through Ask and
 * compares the pieces that come back, or makes requests through the runner and reads the recorded
 * lines. Start builds the tree before it reports the peer, and that report draws an identity
 * request, which stays in flight until a test answers it. The port matters: on 23 the runner acts
 * as a console with prompts.
 */
#include "device/RunFolderNavigator.h"
#include "wire/Messages.h"

#include "../support/PacketFeeder.h"
#include "../support/RecordingLibrary.h"

#include <gtest/gtest.h>

using namespace Vexlink3;
using Lines = std::vector<std::string>;

namespace {

const char* const PeerGuid = "00000000-0000-0000-0000-0000000000ee";

// A command interface that is only there to be listed, so Execute has nothing to do.
class OnlyInterface : public ICommandInterface
{
public:
    std::string GetInterfaceName() override { return "Dimmer"; }
    std::string GetInterfaceVersion() override { return "2.0"; }
    void Execute(const std::vector<MessageField>&) override { }
};

// The device runner on the recording runtime with a small tree
// (/Node/Output Gain/Gain), a peer connected; the runtime's port is the
// test's.
class DeviceRunnerTest : public ::testing::Test
{
protected:
    // A failed ASSERT in here leaves this helper alone, not the test that called it.
    void Start(std::uint16_t port, std::vector<ICommandInterface*> interfaces = {})
    {
        library.Start(NetworkInfo("10.0.0.1", port, "255.255.255.0", "", false, nullptr), 0);
        runner = std::make_unique<RunFolderNavigator>(
            nullptr, library, CVexlink3DLLCallbacks(), interfaces, nullptr, nullptr, nullptr, nullptr);
        ASSERT_TRUE(runner->GetFolderNavigator(library));
        ASSERT_TRUE(runner->GetVexlinkLibraryOwner());
        ASSERT_TRUE(runner->AttachCallbacks());
        ASSERT_TRUE(runner->StartFolderNavigator("10.0.0.1", port, library));
        FolderModel& model = *runner->GetFolderModel();
        // Tree changes are made under the model's mutex. It is recursive, so a model method that
        // locks it again on this thread does not block.
        std::lock_guard<std::recursive_mutex> tree(model.GetMutex());
        model.AddFolderPath("Node", "", nullptr);
        Folder* node = model.FindFolder("Node", nullptr);
        model.AddFolderPath("Output Gain", "", node);
        Parameter gain(nullptr, nullptr, "Gain", "0.0", nullptr, true);
        node->FindChild("Output Gain")->InsertParameter(gain, nullptr);
        peer = library.AddStream();
        Report(peer, true);
    }
    ~DeviceRunnerTest() override
    {
        // The runner is null when Start was never called.
        if (runner)
            runner->Stop();
    }

    void Report(ConnectionHandle c, bool connected)
    {
        ConnectionResult result;
        result.connection = c;
        result.connected = connected;
        library.GetConnectionSignal().Emit(result);
    }

    // What one line from the peer brings back, piece by piece as sent.
    Lines Ask(const std::string& line, ConnectionHandle from = ConnectionHandle())
    {
        const ConnectionHandle c = from.IsValid() ? from : peer;
        // Clears what was sent earlier, so the pieces returned come from this line. They are not
        // filtered by connection: anything sent elsewhere meanwhile is included too.
        library.TakeSent();
        Vexlink3Test::FeedSignal(library.GetPacketSignal(), c, line + "\n");
        Lines pieces;
        for (const auto& sent : library.TakeSent())
            pieces.push_back(sent.bytes);
        return pieces;
    }

    Vexlink3Test::RecordingLibrary library;
    std::unique_ptr<RunFolderNavigator> runner;
    ConnectionHandle peer;
};

} // namespace

TEST_F(DeviceRunnerTest, ConsoleOnPort23PromptsAfterEveryMessageButGoodbye)
{
    // The cases run in order and share one current folder. "cd^Output Gain" is resolved from
    // /Node, where the first case went, and the Get path is resolved from the root after "cd^/". A
    // failed ls and a cd to a parameter both leave the folder as it was and bring only the prompt.
    Start(23);
    struct Case
    {
        const char* line;
        Lines pieces;
    };
    const Case cases[] = {
        { "cd^/Node", { "/Node/> " } },
        { "cd^Output Gain/Gain", { "/Node/> " } }, // a parameter: the folder stays
        { "cd^Output Gain", { "/Node/Output Gain/> " } },
        { "ls^/nowhere", { "/Node/Output Gain/> " } },
        { "cd^/", { "/> " } },
        { "Get^Node/Output Gain/Gain", { "@Get^Node/Output Gain/Gain^^0.0\n", "/> " } },
        { "Goodbye^Shutdown", {} },
    };
    for (const Case& step : cases)
        EXPECT_EQ(Ask(step.line), step.pieces) << step.line;
}

TEST_F(DeviceRunnerTest, RecursiveListingIsFramedByItsByteCount)
{
    Start(3804);
    const Lines pieces = Ask("rls^/Node");
    ASSERT_EQ(pieces.size(), 3u);
    // The count is that of the text piece alone, the same in both frame lines: 40 bytes of text
    // give "TextBlock^Begin^40" and "TextBlock^End^40".
    const std::string size = std::to_string(pieces[1].size());
    EXPECT_EQ(pieces[0], "TextBlock^Begin^" + size + "\n");
    EXPECT_NE(pieces[1].find("Gain"), std::string::npos);
    EXPECT_EQ(pieces[2], "TextBlock^End^" + size + "\n");
    // No prompt off the console port; ls lists the current folder (the root).
    const Lines listing = Ask("ls");
    ASSERT_EQ(listing.size(), 3u);
    EXPECT_NE(listing[1].find("Node"), std::string::npos);
    // A plain ls goes one level deep, so Gain, two levels below Node, must not appear.
    EXPECT_EQ(listing[1].find("Gain"), std::string::npos);
}

TEST_F(DeviceRunnerTest, AnIncomingPeerIsAskedWhoItIsAndFoundByGuidUntilItCloses)
{
    library.TakeSent();
    Start(3804);
    EXPECT_EQ(library.LinesSentTo(peer), Lines { "Disco^IP^Port^SubnetMask^Gateway^Dhcp^Guid" });
    ConnectionGuid guid;
    ConnectionGuid::Parse(PeerGuid, guid);
    Ask(std::string("@Disco^Guid^") + PeerGuid + "^IP^10.0.0.9^Port^3804^SubnetMask^255.255.255.0^Gateway^^Dhcp^Dhcp");
    // The guid becomes known through the peer's answer, so this lookup depends on the line above.
    // Closing the connection removes the context for both kinds of lookup, by guid and by handle.
    const ConnectionContext context = runner->GetConnectionContext(guid);
    EXPECT_EQ(context.connection.connection, peer);
    EXPECT_TRUE(context.connection.remote.IsDhcpEnabled());
    Report(peer, false);
    EXPECT_TRUE(runner->GetConnectionContext(guid).IsNull());
    EXPECT_TRUE(runner->GetConnectionContext(peer).IsNull());
}

TEST_F(DeviceRunnerTest, RepliesReleaseTheDevicesHeldRequests)
{
    Start(3804);
    // Until this answer the identity request fills the peer's one place in flight, and the Get for
    // /a would be held.
    Ask("@Disco^Guid^" + std::string(PeerGuid)); // the identity request is answered
    IVexlinkCommandResponse& commands = *runner->GetVexlinkCommandResponse();
    library.TakeSent();
    commands.SendGet(peer, "/a", nullptr);
    commands.SendGet(peer, "/b", nullptr);
    EXPECT_EQ(library.LinesSentTo(peer), Lines { "Get^/a" });
    Ask("@Get^/a^1");
    // The reply to /a sent /b, so nothing is held and /b is now in flight. The request for /c then
    // waits behind it, and the closing below has to clear both the held request and the one in
    // flight.
    EXPECT_EQ(CommandQueue::GetHeldRequests(peer).size(), 0u);
    commands.SendGet(peer, "/c", nullptr);
    Report(peer, false);
    EXPECT_TRUE(CommandQueue::GetHeldRequests(peer).empty());
    EXPECT_FALSE(CommandQueue::IsInFlight(peer));
}

TEST_F(DeviceRunnerTest, InterfaceKeysAndDefaultCommandInterfaces)
{
    Start(3804);
    // A key is the name in lower case, a colon and the version with two digits on each side of the
    // point: 12.5 becomes 12.50 and 1.0 becomes 01.00. An empty or non-numeric version counts as
    // 0.
    const std::pair<std::pair<const char*, const char*>, const char*> keys[] = {
        { { "Mute All", "1.0" }, "mute all:01.00" },
        { { "X", "" }, "x:00.00" },
        { { "X", "abc" }, "x:00.00" },
        { { "Eq", "12.5" }, "eq:12.50" },
    };
    for (const auto& key : keys)
        EXPECT_EQ(runner->GetInterfaceKey(key.first.first, key.first.second), key.second) << key.second;
    Lines answer = Ask("List^Interfaces");
    std::string all;
    // The answer may come in several pieces, so they are joined before the search.
    for (const std::string& piece : answer)
        all += piece;
    for (const char* name : { "RunFolderNavigator", "Mute All", "Flatten" })
        EXPECT_NE(all.find(name), std::string::npos) << name;
}

TEST_F(DeviceRunnerTest, AProgramsOwnInterfacesReplaceTheDefaults)
{
    OnlyInterface dimmer;
    Start(3804, { &dimmer });
    std::string all;
    for (const std::string& piece : Ask("List^Interfaces"))
        all += piece;
    EXPECT_NE(all.find("Dimmer"), std::string::npos);
    for (const char* name : { "RunFolderNavigator", "Mute All", "Flatten" })
        EXPECT_EQ(all.find(name), std::string::npos) << name;
}

TEST_F(DeviceRunnerTest, ConnectsOnlyToHostsOfItsNetwork)
{
    Start(3804);
    ConnectionGuid guid;
    ConnectionGuid::Parse(PeerGuid, guid);
    for (const char* ip : { "10.0.0.255", "224.0.0.1", "8.8.8.8", "0.0.0.0" }) {
        Disco disco;
        static_cast<Message&>(disco).SetValue("IP", ip);
        static_cast<Message&>(disco).SetValue("Port", "3804");
        EXPECT_FALSE(runner->ConnectToNode(guid, disco).IsValid()) << ip;
    }
    // A refused attempt must leave no context behind.
    EXPECT_TRUE(runner->GetConnectionContext(guid).IsNull());
    Disco disco;
    static_cast<Message&>(disco).SetValue("IP", "10.0.0.7");
    static_cast<Message&>(disco).SetValue("Port", "3804");
    const ConnectionHandle c = runner->ConnectToNode(guid, disco);
    ASSERT_TRUE(c.IsValid());
    // The context is found by guid as soon as the attempt is made, before a success is reported.
    EXPECT_EQ(runner->GetConnectionContext(guid).connection.connection, c);
}
