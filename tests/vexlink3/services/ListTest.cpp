/*
 * Tests how List requests are routed and how the discovery listing is written. The router turns a
 * line into a typed message and passes it to the observer for its option, or answers with an error
 * itself; recorders stand in for those observers. The discovery service is driven directly, with a
 * context table for connected peers and plain C callbacks for version-2 nodes, and its output is
 * compared line by line.
 */
#include "services/DeviceStateService.h"
#include "services/ListCommandRouter.h"
#include "services/ListDiscovered.h"

#include "../support/ContextTable.h"
#include "../support/OwnerHarness.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <cstdlib>
#include <cstring>
#include <regex>

using namespace Vexlink3;
using Lines = std::vector<std::string>;

namespace {

// Records the typed message each option's observer receives.
class TypedRecorder : public ISignalObserver<MessageSignalData>
{
public:
    void OnSignal(MessageSignalData& data) override
    {
        // Flattens the message to its name followed by a |key=value part per field, for example
        // List|ListParam=Aliases, so that one string comparison covers type and content.
        const Message& message = *data.GetMessage();
        std::string text = message.GetName();
        message.ForEachValue(
            [&](std::string_view key, const std::string& value) { text += "|" + std::string(key) + "=" + value; });
        received.push_back(text);
        // Read while the observer runs, so it records the responder as it stood at the time of the
        // call.
        overridden.push_back(data.GetResponder() != nullptr);
    }
    Lines received;
    std::vector<bool> overridden;
};

// The plain callbacks of a program that knows three version-2 nodes.
int g_freed = 0;
// Must pair with malloc, which Copy and ThreeNodes use for all they hand over; the count lets a
// test prove that everything came back.
void FreeCounted(void* memory)
{
    ++g_freed;
    std::free(memory);
}
char* Copy(const char* text)
{
    char* copy = static_cast<char*>(std::malloc(std::strlen(text) + 1));
    std::strcpy(copy, text);
    return copy;
}
// Hands over ten allocations: the array and three strings for each of three nodes. The receiver
// has to free them all through the matching callback.
void ThreeNodes(std::uint32_t* count, CApiNodeInfo** nodes)
{
    *count = 3;
    *nodes = static_cast<CApiNodeInfo*>(std::malloc(3 * sizeof(CApiNodeInfo)));
    for (std::uint16_t i = 0; i < 3; ++i) {
        CApiNodeInfo node;
        node.dhcp = i == 1 ? 1 : 0;
        node.mac = Copy("{00:11:22:33:44:55}");
        node.address = htonl(0xC0A80100u + 10u + i);
        node.port = 3804;
        node.mask = htonl(0xFFFFFF00u);
        node.gateway = htonl(0xC0A80101u);
        node.classname = Copy("V2BOX");
        node.name = Copy(("box" + std::to_string(i)).c_str());
        node.node = static_cast<std::uint16_t>(100 + i);
        // The array is raw malloc memory holding packed records, so a finished record is copied in
        // as bytes.
        std::memcpy(&(*nodes)[i], &node, sizeof node);
    }
}

class ListTest : public ::testing::Test
{
protected:
    ListTest() { router.GiveMessageMap(harness.owner); }
    ~ListTest() override { CommandQueue::ReleaseLibrary(harness.library); }

    Vexlink3Test::OwnerHarness harness;
    Vexlink3Test::ContextTable contexts;
    TypedRecorder aliases, discovered, publishers, presets, replies;
    ListCommandRouter router { nullptr, harness.library, &contexts, &aliases, &discovered, &publishers, &presets,
        &replies };
};

} // namespace

TEST_F(ListTest, OptionsReachTheirServicesAsTypedMessages)
{
    EXPECT_TRUE(harness.Ask("List^Aliases^extra").empty());
    EXPECT_TRUE(harness.Ask("list^interfaces").empty());
    EXPECT_TRUE(harness.Ask("LIST^Discovered").empty());
    EXPECT_TRUE(harness.Ask("List^Publishers").empty());
    EXPECT_TRUE(harness.Ask("List^Presets").empty());
    // Command and option match in any case, the option keeps the spelling it was sent with, and
    // the extra field is dropped. Interfaces shares the observer of Aliases.
    EXPECT_EQ(aliases.received, (Lines { "List|ListParam=Aliases", "List|ListParam=interfaces" }));
    EXPECT_EQ(discovered.received, Lines { "List|ListParam=Discovered" });
    EXPECT_EQ(publishers.received, Lines { "List|ListParam=Publishers" });
    EXPECT_EQ(presets.received, Lines { "List|ListParam=Presets" });
}

TEST_F(ListTest, BadOptionsAreAnsweredWithErrors)
{
    EXPECT_EQ(harness.Ask("List"), Lines { "@Error^List^ListParam missing." });
    EXPECT_EQ(harness.Ask("List^Colours"), Lines { "@Error^List^Colours^Unrecognized list option." });

    DeviceStateService deviceState(harness.library);
    // This constructor takes the device state service where the other takes observers for
    // publishers and presets, so Publishers is unknown to this router.
    ListCommandRouter client(harness.library, &contexts, &aliases, &discovered, &deviceState, &replies);
    MessageSignalData data(harness.peer, true, "List^Publishers", new ListCommand, nullptr);
    // No parser has run on the text, so the field the router reads is set by hand.
    static_cast<Message*>(data.GetMessage())->SetValue("ListParam", "Publishers");
    const std::size_t before = harness.library.LinesSentTo(harness.peer).size();
    client.OnSignal(data);
    EXPECT_EQ(harness.Since(harness.peer, before), Lines { "@Error^List^Publishers^Unrecognized list option." });
}

TEST_F(ListTest, RepliesGoToTheReplyObserverWithTheOverrideCleared)
{
    Vexlink3Test::SignalRecorder after;
    router.GetListSignal()->Connect(&after);
    harness.Ask("@List^Aliases");
    EXPECT_EQ(replies.received.size(), 1u);
    // A line starting with @ is a reply: it reaches this observer with a responder set, and the
    // observer for the option itself sees nothing.
    EXPECT_EQ(replies.overridden, std::vector<bool> { true });
    EXPECT_TRUE(aliases.received.empty());
}

TEST_F(ListTest, DiscoveredListsPeersAndVersionTwoNodes)
{
    ListDiscovered service(harness.library, &contexts, &ThreeNodes, &FreeCounted);
    const ConnectionHandle a = ConnectionHandle::Next(), b = ConnectionHandle::Next();
    contexts.Add(a, nullptr);
    contexts.Add(b, nullptr);
    const std::uint8_t mac[6] = {};
    contexts.SetRemote(a, NetworkInfo("192.168.0.20", 51000, "255.255.255.0", "192.168.0.1", false, mac));
    contexts.SetRemote(b, NetworkInfo("192.168.0.21", 51001, "255.255.255.0", "192.168.0.1", true, mac));

    g_freed = 0;
    MessageSignalData data(harness.peer, true, "List^Discovered", new ListCommandDiscovered, nullptr);
    service.OnSignal(data);
    const Lines lines = harness.library.LinesSentTo(harness.peer);
    // One Begin, two peers, three nodes and one End make seven.
    ASSERT_EQ(lines.size(), 7u);
    std::smatch match;
    // The batch number isn't known beforehand, so it is captured here and must come back in the
    // End line.
    ASSERT_TRUE(std::regex_match(lines[0], match, std::regex("Batch\\^([0-9]+)\\^Begin")));
    EXPECT_EQ(lines[1],
        "@Disco^vexlinkversion^3^ip^192.168.0.20^port^51000^subnetmask^255.255.255.0^gateway^"
        "192.168.0.1^dhcp^Static");
    EXPECT_EQ(lines[2],
        "@Disco^vexlinkversion^3^ip^192.168.0.21^port^51001^subnetmask^255.255.255.0^gateway^"
        "192.168.0.1^dhcp^Dhcp");
    EXPECT_EQ(lines[3],
        "@Disco^vexlinkversion^2^mac^{00:11:22:33:44:55}^ip^192.168.1.10^port^3804^subnetmask^"
        "255.255.255.0^gateway^192.168.1.1^dhcp^Static^node^100^classname^V2BOX^name^box0");
    EXPECT_NE(lines[4].find("^ip^192.168.1.11^"), std::string::npos);
    EXPECT_NE(lines[4].find("^dhcp^Dhcp^"), std::string::npos);
    EXPECT_EQ(lines[6], "Batch^" + match[1].str() + "^End");
    // Three strings for each of three nodes are nine, and the array is the tenth.
    EXPECT_EQ(g_freed, 10);

    const ConnectionHandle asker = harness.library.AddStream();
    service.SendListDiscovered(asker);
    EXPECT_EQ(harness.library.LinesSentTo(asker), Lines { "List^Discovered" });
}

TEST(CApiNodeInfoTest, RecordsArePacked)
{
    CApiNodeInfo nodes[2];
    // The distance between neighbours is the record's size. With eight-byte pointers inside, an
    // unpacked record would be padded to a multiple of 8, which 42 is not.
    EXPECT_EQ(reinterpret_cast<char*>(&nodes[1]) - reinterpret_cast<char*>(&nodes[0]), 42);
}
