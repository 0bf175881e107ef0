#include "RecordingGUIDConnection.h"

#include "wire/Messages.h"

#include <gtest/gtest.h>

using QuillonAppTest::RecordedCall;
using QuillonAppTest::RecordingGUIDConnection;
using Vexlink3::ConnectionGuid;
using Vexlink3::ConnectionHandle;

namespace {

// A bad text fails the test without stopping it, since a function that returns a value cannot use
// the fatal assertions.
ConnectionGuid guidOf(const char* text)
{
    ConnectionGuid guid;
    EXPECT_TRUE(ConnectionGuid::Parse(text, guid)) << text;
    return guid;
}

const char* const NodeText = "00000000-0000-0000-0000-0000000000cc";

} // namespace

TEST(RecordingGUIDConnectionTest, RecordsPollingAndDiscoveryCalls)
{
    RecordingGUIDConnection nodes;
    const ConnectionGuid node = guidOf(NodeText);
    const std::string gain = "/Node/Gain";
    nodes.StartPolling(node, nullptr);
    nodes.StopPolling(node, &gain);
    nodes.PauseDiscovery(true);

    // These calls concern a node or discovery as a whole, so their connection is the default
    // handle. The null name becomes no value.
    EXPECT_EQ(nodes.calls(),
        (std::vector<RecordedCall> { { "StartPolling", ConnectionHandle(), { NodeText, std::nullopt } },
            { "StopPolling", ConnectionHandle(), { NodeText, "/Node/Gain" } },
            { "PauseDiscovery", ConnectionHandle(), { "true" } } }));
}

TEST(RecordingGUIDConnectionTest, ContextsAreTheScriptedOnesAndThoseOfOpenedConnections)
{
    RecordingGUIDConnection nodes;
    const ConnectionGuid added = guidOf("00000000-0000-0000-0000-0000000000aa");
    // A fresh handle, so it cannot be mistaken for the default one.
    const ConnectionHandle addedConnection = ConnectionHandle::Next();
    nodes.addNode(added, addedConnection);
    EXPECT_EQ(nodes.GetConnectionContext(added).connection.connection, addedConnection);
    EXPECT_EQ(nodes.GetConnectionContext(addedConnection).guid, added);
    EXPECT_TRUE(nodes.GetConnectionContext(ConnectionHandle::Next()).IsNull());

    // Unscripted, a connection opens and the node has a context; scripted
    // null, nothing opens.
    Vexlink3::Disco disco;
    static_cast<Vexlink3::Message&>(disco).SetValue("IP", "10.0.0.5");
    const ConnectionGuid node = guidOf(NodeText);
    const ConnectionHandle opened = nodes.ConnectToNode(node, disco);
    ASSERT_TRUE(opened.IsValid());
    EXPECT_EQ(nodes.GetConnectionContext(node).connection.connection, opened);
    const ConnectionGuid other = guidOf("00000000-0000-0000-0000-0000000000dd");
    // An invalid handle as the scripted answer makes the next attempt fail, and the failed node
    // must gain no context.
    nodes.scriptConnectToNode(ConnectionHandle());
    EXPECT_FALSE(nodes.ConnectToNode(other, disco).IsValid());
    EXPECT_TRUE(nodes.GetConnectionContext(other).IsNull());

    const std::vector<RecordedCall> calls = nodes.calls();
    // Five context lookups and two connection attempts. Adding a node and scripting an answer are
    // not recorded, so the first attempt follows three lookups and sits at index 3.
    ASSERT_EQ(calls.size(), 7u);
    EXPECT_EQ(calls[3], (RecordedCall { "ConnectToNode", ConnectionHandle(), { NodeText, "ip=10.0.0.5" } }));
}
