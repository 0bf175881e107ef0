/*
 * Checks the facade through which an application sends commands and receives signals, on a
 * recording library instead of a network. Commands go through the facade to the services, and the
 * tests compare the lines written to a connection or the calls recorded on the subscription side.
 * In the other direction, lines are fed to the owner and the tests watch which signals fire and
 * which discovery answers lead to a connection. Two further tests cover the text forms of GUIDs
 * and the fake application that other tests rely on.
 */
#include "facade/AppProducerConsumer.h"
#include "facade/VexlinkCommandResponse.h"
#include "facade/VexlinkMessageSignals.h"
#include "services/SubscriptionSignalSet.h"

#include "../support/ContextTable.h"
#include "../support/FakeApplication.h"
#include "../support/OwnerHarness.h"

#include <gtest/gtest.h>

#include <functional>

using namespace Vexlink3;
using Lines = std::vector<std::string>;

namespace {

// Stands in for the client runner's subscription side: records what
// reaches it.
class RecordingSubscriptions : public ISubscriptionService, public SubscriptionSignalSet
{
public:
    void SendSubscribe(ConnectionHandle, const std::string* path, const std::string*) override
    {
        // A missing path is recorded as "-", which keeps a null pointer apart from an empty path.
        calls.push_back("Subscribe " + (path ? *path : "-"));
    }
    void SendUnsubscribe(ConnectionHandle, const std::string* path) override
    {
        calls.push_back("Unsubscribe " + (path ? *path : "-"));
    }
    void SendListPublishers(ConnectionHandle) override { calls.push_back("ListPublishers"); }
    void SendGetMeters(ConnectionHandle) override { calls.push_back("Meters"); }
    void SetPollingPaused(bool paused) override { calls.push_back(paused ? "Paused" : "Running"); }
    void SetCommandQueuePeriod(std::int32_t ms) override { calls.push_back("Queue " + std::to_string(ms)); }
    void SetPollPeriod(std::int32_t ms) override { calls.push_back("Poll " + std::to_string(ms)); }
    void SetKeepAliveInterval(std::int32_t s) override { calls.push_back("Interval " + std::to_string(s)); }
    void SetKeepAliveTimeout(std::int32_t s) override { calls.push_back("Timeout " + std::to_string(s)); }
    void SendSync(ConnectionHandle, const std::string& json) override { calls.push_back("Sync " + json); }
    void SendEnterFirmwareUpdateMode(ConnectionHandle) override { calls.push_back("Firmware"); }

    // In order of arrival, so a test can compare the sequence as well as the content.
    Lines calls;
};

class Keys : public IInterfaceKeyProvider
{
public:
    std::string GetInterfaceKey(const std::string& name, const std::string& version) override
    {
        return name + "_" + version;
    }
};

// The client's services on the recording runtime, the event service's map
// not handed to the owner, as the client runner wires them.
class FacadeTest : public ::testing::Test
{
protected:
    FacadeTest()
    {
        // These four services make their messages known to the owner. The event service is left
        // out on purpose, and a test below relies on it: an incoming Event line is then answered
        // as unrecognized.
        deviceState.GiveMessageMap(harness.owner);
        modification.GiveMessageMap(harness.owner);
        navigator.GiveMessageMap(harness.owner);
        commands.GiveMessageMap(harness.owner);
    }
    // Runs before the members are destroyed, while the library it names still exists.
    ~FacadeTest() override { CommandQueue::ReleaseLibrary(harness.library); }

    Lines Written(const std::function<void(IVexlinkCommandResponse&, ConnectionHandle)>& call)
    {
        // Each call gets a fresh stream, so the lines returned are those of this one call and
        // nothing from an earlier case.
        const ConnectionHandle connection = harness.library.AddStream();
        call(commands_, connection);
        return harness.library.LinesSentTo(connection);
    }

    // Members are built in this order and destroyed in reverse. The harness comes first because
    // the services take its library, and the two facades come last because they are given the
    // services.
    Vexlink3Test::OwnerHarness harness;
    Vexlink3Test::ContextTable contexts;
    Keys keys;
    RecordingSubscriptions subscriptions;
    DeviceStateService deviceState { harness.library };
    ConsoleModificationService modification { harness.library, &contexts, nullptr, nullptr };
    FolderNavigator navigator { harness.library };
    EventSubscriptionService events { harness.library };
    CommandInterfaceService commands { harness.library, &contexts, nullptr, &keys, nullptr };
    ListDiscovered discovered { harness.library, &contexts, nullptr, nullptr };
    VexlinkCommandResponse commands_ { deviceState, modification, navigator, harness.owner, events, subscriptions,
        commands, discovered };
    VexlinkMessageSignals signals { harness.owner, navigator, subscriptions, deviceState, harness.library, modification,
        commands, events };
};

} // namespace

TEST_F(FacadeTest, OperationsWriteTheirServicesLines)
{
    using Call = std::function<void(IVexlinkCommandResponse&, ConnectionHandle)>;
    // Kept outside the lambdas because the calls take pointers to them; the strings must live
    // until the loop below has run.
    const std::string gain = "Gain", json = "{}", alias = "Quiet", name = "Overload", version = "1.0", mute = "Mute";
    const std::pair<const char*, Call> cases[] = {
        { "Locate^600000", [](auto& f, auto c) { f.SendLocate(c, true); } },
        { "@Locate^0", [](auto& f, auto c) { f.SendLocateReply(c, false); } },
        { "Mute^Off", [](auto& f, auto c) { f.SendMute(c, false); } },
        { "List^Presets", [](auto& f, auto c) { f.SendListPresets(c); } },
        { "cd^/Node", [](auto& f, auto c) { f.SendNavigateFolder(c, "/Node"); } },
        { "ls^/Node", [](auto& f, auto c) { f.SendListFolder(c, "/Node"); } },
        { "Set^/Node/Gain^3", [](auto& f, auto c) { f.SendSet(c, "/Node/Gain", "3", nullptr); } },
        { "Get^/Node/Gain^dB",
            [](auto& f, auto c) {
                const std::string format = "dB";
                f.SendGet(c, "/Node/Gain", &format);
            } },
        { "RMGet^/", [](auto& f, auto c) { f.SendRecursiveMultiGet(c, "/"); } },
        { "Goodbye^Shutdown", [](auto& f, auto c) { f.SendGoodbye(c, GoodbyeShutdown); } },
        { "SubscribeEvent^Overload", [&](auto& f, auto c) { f.SendSubscribeEvent(c, &name); } },
        { "@Event^Overload", [&](auto& f, auto c) { f.SendEventReply(c, &name); } },
        { "AddAlias^Mute^1.0^Quiet", [&](auto& f, auto c) { f.SendAddAlias(c, &mute, &version, &alias, nullptr); } },
        { "Quiet^1^2",
            [&](auto& f, auto c) {
                f.SendCall(c, &alias, { "1", "2" });
            } },
        { "List^Interfaces", [](auto& f, auto c) { f.SendListInterfaces(c); } },
        { "List^Discovered", [](auto& f, auto c) { f.SendListDiscovered(c); } },
    };
    // The whole list is compared, so a call that wrote a second line, or none, would fail as well.
    for (const auto& c : cases)
        EXPECT_EQ(Written(c.second), Lines { c.first }) << c.first;
}

TEST_F(FacadeTest, SubscriptionsAndSettingsReachTheSubscriptionSide)
{
    const ConnectionHandle c = harness.library.AddStream();
    commands_.SendUnsubscribe(c, nullptr);
    commands_.SetPollingPaused(true);
    commands_.SetKeepAliveTimeout(0);
    commands_.SendSync(c, "{}");
    // The null path of SendUnsubscribe shows as "-", and a timeout of 0 is passed on unchanged.
    EXPECT_EQ(subscriptions.calls, (Lines { "Unsubscribe -", "Paused", "Timeout 0", "Sync {}" }));
    // The facade hands these calls over and writes nothing to the connection itself.
    EXPECT_TRUE(harness.library.LinesSentTo(c).empty());
}

TEST_F(FacadeTest, LatencyOfAnUnknownConnectionIsFalse)
{
    std::uint64_t value = 0;
    // The handle was never added to the library as a stream, so there is no connection to take a
    // figure from.
    EXPECT_FALSE(commands_.GetRoundTripCount(ConnectionHandle::Next(), value));
    EXPECT_FALSE(commands_.GetAverageRoundTrip(ConnectionHandle::Next(), value));
}

TEST_F(FacadeTest, SignalsAreTheirOwnersAndUnregisteredOnesNeverFire)
{
    // Pointers are compared: the facade must give out the owner's own signal, since an observer
    // connected to a copy would hear nothing.
    EXPECT_EQ(signals.GetBatchSignal(), harness.owner.GetBatchSignals()->GetBatchSignal());
    EXPECT_EQ(&signals.GetConnectionSignal(), &harness.library.GetConnectionSignal());
    Vexlink3Test::SignalRecorder spare, listPresets, event, mute;
    signals.GetSpareSignal()->Connect(&spare);
    signals.GetListPresetsSignal()->Connect(&listPresets);
    signals.GetEventSignal()->Connect(&event);
    signals.GetMuteSignal()->Connect(&mute);
    // The line comes back whole behind "@Unrecognized^", as the event service's messages were not
    // given to the owner.
    EXPECT_EQ(harness.Ask("Event^Overload^1"), Lines { "@Unrecognized^Event^Overload^1" });
    harness.Ask("List^Presets");
    harness.Ask("Mute^On");
    EXPECT_TRUE(spare.lines.empty());
    EXPECT_TRUE(listPresets.lines.empty());
    EXPECT_TRUE(event.lines.empty());
    // The one signal that does fire shows that the recorders work, so the empty ones above mean
    // silence and not a broken set-up.
    EXPECT_EQ(mute.lines, Lines { "Mute^On" });
}

namespace {

// The runner's side of the GUID lookups: one node may already be known.
class FakeGuidConnection : public IGUIDConnection
{
public:
    ConnectionContext GetConnectionContext(const ConnectionGuid& guid) override
    {
        // The consumer has to tell the two results apart: a context of its own means the node is
        // known, the shared empty one means it is not. Returning the shared one for both would let
        // the "bb" answer below be connected to.
        return guid == known ? ConnectionContext() : SharedEmptyContext();
    }
    ConnectionContext GetConnectionContext(ConnectionHandle) override { return SharedEmptyContext(); }
    ConnectionHandle ConnectToNode(const ConnectionGuid& guid, const Message& disco) override
    {
        // Recorded before the outcome is decided, so failed attempts are listed too. An answer
        // without a port gives an invalid handle, which plays the part of a failed connection.
        connected.push_back(guid.ToString());
        return disco.GetValue("Port") != nullptr ? ConnectionHandle::Next() : ConnectionHandle();
    }
    ConnectionGuid GetLocalGuid() override { return local; }
    std::optional<std::uint32_t> GetDatagramSender() override { return std::nullopt; }
    void StartPolling(const ConnectionGuid&, const std::string*) override { }
    void StopPolling(const ConnectionGuid&, const std::string*) override { }
    void PauseDiscovery(bool) override { }

    ConnectionGuid local;
    ConnectionGuid known;
    Lines connected;
};

class FilteringProducerConsumer : public AppProducerConsumer
{
public:
    bool IsWantedClass(const std::string* classname, const ConnectionGuid&, MessageSignalData&) override
    {
        // An answer that names no class counts as wanted.
        return classname == nullptr || *classname != "Unwanted";
    }
    void OnDiscoReply(const ConnectionGuid& guid, const Message&, ConnectionHandle handle) override
    {
        // Notes whether the handle was valid, so a failed attempt can be told from a connection.
        replies.push_back(guid.ToString() + (handle.IsValid() ? " connected" : " none"));
    }
    void OnNodeDiscovered(ConnectionHandle) override { events.push_back("up"); }
    void OnConnectionClosed(ConnectionHandle) override { events.push_back("down"); }

    Lines replies;
    Lines events;
};

} // namespace

TEST_F(FacadeTest, DiscoveryAnswersBecomeConnectionsOnlyForNewWantedNodes)
{
    FakeGuidConnection guids;
    ASSERT_TRUE(ConnectionGuid::Parse("00000000-0000-0000-0000-0000000000aa", guids.local));
    ASSERT_TRUE(ConnectionGuid::Parse("{00000000-0000-0000-0000-0000000000BB}", guids.known));
    FilteringProducerConsumer consumer;
    // Attach takes no arguments, so the consumer is given what it works with beforehand.
    consumer.SetGUIDConnection(&guids);
    consumer.SetMessageSignals(&signals);
    consumer.SetCommandResponse(&commands_);
    consumer.Attach();
    EXPECT_EQ(consumer.GetCommandResponse(), &commands_);

    const std::string node = "00000000-0000-0000-0000-0000000000cc";
    // Each line has one reason to be ignored. The "cc" node is new and wanted otherwise, so the
    // missing IP or the unwanted class alone must stop it.
    const char* ignored[] = {
        "@Disco^guid^00000000-0000-0000-0000-0000000000aa^ip^10.0.0.2^port^3804", // own answer
        "@Disco^guid^00000000-0000-0000-0000-0000000000bb^ip^10.0.0.2^port^3804", // already connected
        "@Disco^guid^not-a-guid^ip^10.0.0.2^port^3804",
        "@Disco^guid^00000000-0000-0000-0000-0000000000cc^port^3804", // no IP
        "@Disco^guid^00000000-0000-0000-0000-0000000000cc^ip^10.0.0.2^classname^Unwanted",
        "Disco^guid^ip", // a request
    };
    for (const char* line : ignored)
        harness.Ask(line);
    EXPECT_TRUE(guids.connected.empty());
    // Ignored answers are not reported to the application either.
    EXPECT_TRUE(consumer.replies.empty());

    // Without a port the attempt is made and fails, and the application still hears of it. The
    // failure does not block the node: the second answer, with a port, is tried again and
    // connects. The expected lists therefore hold the same GUID twice, first with "none" and then
    // with "connected".
    harness.Ask("@Disco^guid^" + node + "^ip^10.0.0.2");
    harness.Ask("@Disco^guid^" + node + "^ip^10.0.0.2^port^3804^classname^VKTKWD12");
    EXPECT_EQ(guids.connected, (Lines { node, node }));
    EXPECT_EQ(consumer.replies, (Lines { node + " none", node + " connected" }));

    ConnectionResult result;
    // One result type carries both events: connected set gives "up", cleared gives "down".
    result.connected = true;
    harness.library.GetConnectionSignal().Emit(result);
    result.connected = false;
    harness.library.GetConnectionSignal().Emit(result);
    consumer.Detach();
    // After Detach the same signal must no longer reach the consumer, so the list stays at two
    // entries.
    harness.library.GetConnectionSignal().Emit(result);
    EXPECT_EQ(consumer.events, (Lines { "up", "down" }));
}

TEST(ConnectionGuidTest, TextFormsReadBack)
{
    ConnectionGuid guid;
    // Upper case, braces and missing hyphens are accepted on reading, and all four forms are
    // written back in lower case with hyphens and no braces.
    for (const char* text : { "0123abcd-4567-89ef-0123-456789abcdef", "0123ABCD-4567-89EF-0123-456789ABCDEF",
             "{0123abcd-4567-89ef-0123-456789abcdef}", "0123abcd456789ef0123456789abcdef" }) {
        ASSERT_TRUE(ConnectionGuid::Parse(text, guid)) << text;
        EXPECT_EQ(guid.ToString(), "0123abcd-4567-89ef-0123-456789abcdef");
    }
    // Refused are an empty text, one that is too short and one with a character that is no
    // hexadecimal digit.
    for (const char* text : { "", "0123abcd-4567-89ef-0123", "g123abcd-4567-89ef-0123-456789abcdef" })
        EXPECT_FALSE(ConnectionGuid::Parse(text, guid)) << text;
    // Going through the bytes must give an equal GUID.
    EXPECT_EQ(ConnectionGuid::FromBytes(guid.ToBytes()), guid);
}

TEST(FakeApplicationTest, FollowsTheApplicationsContract)
{
    Vexlink3Test::FakeApplication application;
    // Versions are compared by value: 1.0 and 1.00 lead to one key, in which the version is
    // written as 001.00.
    EXPECT_EQ(application.GetInterfaceKey("Mute All", "1.0"), application.GetInterfaceKey("Mute All", "1.00"));
    EXPECT_EQ(application.GetInterfaceKey("Mute All", "1.0"), "Mute All_001.00");
    // The node is given as decimal text; stoi throws if it is not a number. Both ends of the range
    // are allowed.
    const int node = std::stoi(application.GetNode());
    EXPECT_GE(node, 60000);
    EXPECT_LE(node, 65533);
    Lines names;
    for (const MessageSignalMapItem& item : application.GetMap().GetItems())
        names.push_back(item.name);
    // The map keeps its names in order of the names.
    EXPECT_EQ(names,
        (Lines {
            "ack", "enterfirmwareupdatemode", "meters", "paramsync", "publish", "subscribe", "sync", "unsubscribe" }));
    // Found although the map lists the name as "publish", so case does not matter in a lookup.
    EXPECT_EQ(application.GetMap().Find("Publish").signal, application.GetPublishSignal());
}
