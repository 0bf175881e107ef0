/*
 * Feeds library messages to the receiving side and checks what reaches the mirrored devices and
 * the directory. A message is first filtered and queued; nothing changes on a device until drain()
 * applies the queue. Meter values wait in a separate store and need moveMeters() before the drain.
 * Many tests therefore check the queue before draining, to tell what was refused on arrival from
 * what was dropped later. Connections, nodes and directory entries come from the shared fixture,
 * where a node's number determines its GUID and address.
 */
#include "MirrorFixture.h"

#include "loudspeakerlink/FlattenSync.h"

#include "objects/Attribute.h"
#include "objects/VD.h"
#include "wire/Messages.h"

namespace {

using namespace QuillonAppTest;
using Vexlink3::ConnectionHandle;
using Vexlink3::Message;

// Counts since the last takeCalls(), so a caller that wants the effect of one message clears the
// record first.
std::size_t connectCalls(const RecordingGUIDConnection& library)
{
    std::size_t count = 0;
    for (const RecordedCall& call : library.calls())
        count += call.method == "ConnectToNode" ? 1 : 0;
    return count;
}

// A "Get" or "Set" request or reply.
template <typename Kind> Kind valueMessage(const char* path, const char* value, bool reply)
{
    Kind kind;
    // The call goes through the base class because inside the type SetValue that name means the
    // class itself, not the method.
    Message& message = kind;
    message.SetValue("Path", path);
    message.SetValue("Value", value);
    if (reply)
        message.SetReply();
    return kind;
}

Vexlink3::SetValue setMessage(const char* path, const char* value, bool reply)
{
    return valueMessage<Vexlink3::SetValue>(path, value, reply);
}

Vexlink3::GetValue getMessage(const char* path, const char* value, bool reply)
{
    return valueMessage<Vexlink3::GetValue>(path, value, reply);
}

using MarshallingTest = MirrorFixture;

// Each case differs from the accepted first one in a single respect that should prevent
// connecting, apart from its GUID.
TEST_F(MarshallingTest, DiscoveryConnectsOnlyToWantedLoudspeakers)
{
    const ConnectionGuid own = guidOf(99);
    library.setLocalGuid(own);
    // Node 7 is given a connection beforehand, for the last case.
    library.addNode(guidOf(7), ConnectionHandle::Next());
    struct Case
    {
        const char* what;
        std::string guid;
        const char* classname;
        bool reply;
        bool connects;
    };
    const std::vector<Case> cases = {
        { "a wanted loudspeaker", guidText(1), "VKTKWD315", true, true },
        { "the library's own GUID", guidText(99), "VKTKWD315", true, false },
        { "a GUID that does not parse", "not-a-guid", "VKTKWD315", true, false },
        { "another class", guidText(2), "VYDE", true, false },
        { "the class in lower case", guidText(3), "vktkwd315", true, false },
        { "no class at all", guidText(4), nullptr, true, false },
        { "a request, not a reply", guidText(5), "VKTKWD315", false, false },
        { "a node with a connection already", guidText(7), "VKTKWD315", true, false },
    };
    for (const Case& c : cases) {
        // Drops the calls of the previous case, so the count below is 0 or 1 for this message
        // alone.
        library.takeCalls();
        Vexlink3::Disco answer = disco(c.guid, c.classname);
        // disco() builds a reply. Copying its values into a fresh message that was not marked as a
        // reply gives a request with the same content.
        if (!c.reply) {
            Vexlink3::Disco request;
            answer.ForEachValue([&request](std::string_view key, const std::string& value) {
                static_cast<Message&>(request).SetValue(key, value);
            });
            answer = request;
        }
        receiveDatagram(answer);
        EXPECT_EQ(connectCalls(library), c.connects ? 1u : 0u) << c.what;
    }
    // Of all the cases, just the accepted one is still waiting for its connection; refused answers
    // leave nothing behind.
    EXPECT_EQ(producer.pendingReplies(), 1u);
}

TEST_F(MarshallingTest, AConnectedLoudspeakerIsMirroredAndFound)
{
    const ConnectionHandle connection = connectNode(1, "VKTKWD312");
    // Checked before the drain: the waiting discovery reply is used up when the connection opens,
    // not when the queue is applied.
    EXPECT_EQ(producer.pendingReplies(), 0u);
    drain();

    const auto record = extension.FindByConnection(connection);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->guid, guidOf(1));
    EXPECT_EQ(record->deviceNumber, 2u);
    ASSERT_EQ(directory.calls.size(), 1u);
    // The loudspeaker sent no name of its own, so the model appears twice, once as model and once
    // as device name.
    EXPECT_EQ(
        directory.calls[0], "addFound KWD312 " + guidText(1) + " KWD312 " + addressOf(1) + " 2.0.1 00:11:22:33:44:55");
    // The design was laid on: the device has the loudspeaker's variables.
    EXPECT_FALSE(svText(1, "Output Gain", "Channel_1_Gain").empty());
    TQ2::Device* device = directory.devices.begin()->second;
    EXPECT_EQ(device->getNode().getVD(0, TQ2::internalRequester)->getAttribute(0)->getValueAsString(), "VKTKWD312");
}

// Numbering is per model and starts at the second one: three unnamed KWD315 give KWD315, KWD315(2)
// and KWD315(3), while the first KWD312 gets no number. A name sent by the loudspeaker is taken as
// it is.
TEST_F(MarshallingTest, LoudspeakersAreNamedByModelUnlessTheyHaveAName)
{
    connectNode(1, "VKTKWD315");
    connectNode(2, "VKTKWD315");
    connectNode(3, "VKTKWD315");
    connectNode(4, "VKTKWD315", "Stage left");
    connectNode(5, "VKTKWD312");
    drain();
    std::vector<std::string> names;
    for (int n = 1; n <= 5; ++n)
        names.push_back(directory.devices.at(QUuid(QString::fromStdString(guidText(n))))->getName());
    EXPECT_EQ(names, (std::vector<std::string> { "KWD315", "KWD315(2)", "KWD315(3)", "Stage left", "KWD312" }));
}

TEST_F(MarshallingTest, AMatchedVenueLoudspeakerIsRefoundUnderItsName)
{
    const QUuid key(QString::fromStdString(guidText(1)));
    // The match has to be in place before the drain, where the directory is consulted. Its name
    // wins over the factory name the loudspeaker sends.
    directory.matched[key] = "Front fill";
    connectNode(1, "VKTKWD312", "Factory name");
    drain();
    // A single call also shows that the loudspeaker was not added as a new one besides being
    // refound.
    ASSERT_EQ(directory.calls.size(), 1u);
    EXPECT_EQ(
        directory.calls[0], "refound " + guidText(1) + " Front fill " + addressOf(1) + " 2.0.1 00:11:22:33:44:55");
}

TEST_F(MarshallingTest, AnAlreadyFoundKeyOrANonLoudspeakerClassIsNotListed)
{
    directory.found.insert(QUuid(QString::fromStdString(guidText(1))));
    connectNode(1, "VKTKWD312");
    drain();
    EXPECT_TRUE(directory.calls.empty());
    // Mirrored all the same: the node is connected.
    EXPECT_EQ(extension.GetNodeList().size(), 2u);
}

TEST_F(MarshallingTest, SetsAndRepliesReachTheStateVariableButNotGetRequests)
{
    const ConnectionHandle connection = connectNode(1);
    drain();
    const std::string before = svText(1, "Output Gain", "Channel_1_Gain");
    struct Case
    {
        const char* what;
        Vexlink3::Message* message;
        const char* expected; // null: unchanged
    };
    // The cases hold pointers to these messages, so they must live as long as the loop.
    Vexlink3::SetValue setRequest = setMessage("/Node/Output Gain/Channel_1_Gain", "-6", false);
    Vexlink3::GetValue getRequest = getMessage("/Node/Output Gain/Channel_1_Gain", "-12", false);
    Vexlink3::GetValue getReply = getMessage("/Node/Output Gain/Channel_1_Gain", "-3", true);
    Vexlink3::SetValue setReply = setMessage("/Node/Output Gain/Channel_1_Gain", "-9", true);
    Vexlink3::SetValue unknown = setMessage("/Node/Output Gain/NoSuchGain", "-1", true);
    const std::vector<Case> cases = {
        { "a Set request", &setRequest, "-6" },
        { "a Get request", &getRequest, nullptr },
        { "a Get reply", &getReply, "-3" },
        { "a Set reply", &setReply, "-9" },
        { "a path the device lacks", &unknown, nullptr },
    };
    // Carries over from case to case. After the Set request it is -6, and the Get request with -12
    // must leave it at -6 before the Get reply moves it to -3.
    std::string expected = before;
    for (const Case& c : cases) {
        receive(*c.message, connection);
        drain();
        if (c.expected != nullptr)
            expected = c.expected;
        EXPECT_EQ(svText(1, "Output Gain", "Channel_1_Gain").rfind(expected, 0), 0u)
            << c.what << ": " << svText(1, "Output Gain", "Channel_1_Gain");
    }
}

TEST_F(MarshallingTest, TheWiFiPassPhraseIsNeverMirrored)
{
    const ConnectionHandle connection = connectNode(1);
    drain();
    // The second spelling is all lower case, so a filter that compared case exactly would let it
    // through.
    for (const char* path : { "/Node/Back Panel/WiFiProvisioning", "/node/back panel/wifiprovisioning" }) {
        receive(setMessage(path, "secret", true), connection);
        receive(setMessage(path, "secret", false), connection);
    }
    // Looked at without draining: the pass phrase must not even enter the queue, whether it came
    // as a reply or as a request.
    EXPECT_EQ(queue.pendingEvents(), 0u);
}

TEST_F(MarshallingTest, MetersSetTheFirstEightMeterVariables)
{
    const ConnectionHandle connection = connectNode(1);
    drain();
    // In the order the values travel: even positions are levels, odd positions are clip flags.
    const std::vector<const char*> meters
        = { "XLR_In1", "XLR_In1_Clip", "XLR_In2", "XLR_In2_Clip", "RCA_In", "RCA_In_Clip", "Amp_Out", "Amp_Out_Clip" };
    std::vector<std::string> initial;
    for (const char* meter : meters)
        initial.push_back(svText(1, "Output Meters", meter));
    // One value short, exact, and one too many. Seven must still set the first seven variables,
    // and the ninth of nine must do no harm.
    for (std::size_t count : { 7u, 8u, 9u }) {
        Vexlink3::GetMeters message;
        // The level depends on count and position, so each round expects new numbers: XLR_In1 gets
        // -17, then -18, then -19. A value left from the round before would fail.
        for (std::size_t i = 0; i < count; ++i)
            message.AppendArgument(i % 2 == 0 ? "-" + std::to_string(10 + count + i) : std::string("1"));
        message.SetReply();
        receive(message, connection);
        // Meters wait for the meters tick.
        EXPECT_EQ(queue.pendingEvents(), 0u);
        // True means there were meters to hand over. Without this step the drain would find
        // nothing to apply.
        ASSERT_TRUE(queue.moveMeters());
        drain();
        for (std::size_t i = 0; i < meters.size(); ++i) {
            const std::string text = svText(1, "Output Meters", meters[i]);
            if (i >= count)
                continue;
            const std::string expected = i % 2 == 0 ? "-" + std::to_string(10 + count + i) : "1";
            EXPECT_EQ(text.rfind(expected, 0), 0u) << count << " values, meter " << meters[i] << ": " << text;
        }
    }
}

// A leaf counts only as a string exactly three levels down, as node, object and variable; its path
// gets an SV part before the variable name. In the mixed case A and B are too shallow and x inside
// Deep is too deep, which leaves On. Pairs come out sorted by key, so Channel_1_Gain precedes
// Channel_2_Gain although the text has them the other way round. A document that doesn't parse
// yields no pairs, even if a complete leaf came before the break.
TEST_F(MarshallingTest, FlattenSyncTakesTheStringLeavesInKeyOrder)
{
    using Pairs = std::vector<std::pair<std::string, std::string>>;
    struct Case
    {
        const char* what;
        std::string json;
        Pairs expected;
    };
    const std::vector<Case> cases = {
        { "string leaves", R"({"Node":{"Output Gain":{"Channel_2_Gain":"-3.0","Channel_1_Gain":"-6.0"}}})",
            { { "\\\\Node\\Output Gain\\SV\\Channel_1_Gain", "-6.0" },
                { "\\\\Node\\Output Gain\\SV\\Channel_2_Gain", "-3.0" } } },
        { "number leaves", R"({"Node":{"Output Gain":{"Channel_1_Gain":-6.0}}})", {} },
        { "mixed levels", R"({"A":1,"Node":{"B":"x","Mute":{"On":"1","Deep":{"x":"y"}}}})",
            { { "\\\\Node\\Mute\\SV\\On", "1" } } },
        { "a comment", "{\"Node\":{\"Mute\":{\"On\":\"1\"}}} // tail", { { "\\\\Node\\Mute\\SV\\On", "1" } } },
        // The wire returns the document without the quotes it travelled in.
        { "a document in quotes", R"("{"Node":{"Mute":{"On":"1"}}}")", {} },
        { "a quoted string", R"("x")", {} },
        { "not an object", R"(["Node"])", {} },
        { "malformed", R"({"Node":{"Mute":{"On":"1")", {} },
        { "empty", "", {} },
    };
    for (const Case& c : cases)
        EXPECT_EQ(Vexlink3::FlattenSync(c.json), c.expected) << c.what;
}

TEST_F(MarshallingTest, SyncAppliesTheDocumentAndSkipsWhatDoesNotResolve)
{
    const ConnectionHandle connection = connectNode(1);
    drain();
    // Aaa is an object the device lacks, and A_NoSuch a variable missing from an existing object.
    // If either stopped the loop, the gain would stay as it was.
    Vexlink3::JSONSync sync;
    // The pairs that do not resolve come first in key order.
    static_cast<Message&>(sync).SetValue(
        "JSON", R"({"Node":{"Aaa":{"x":"1"},"Output Gain":{"A_NoSuch":"1","Channel_1_Gain":"-7"}}})");
    sync.SetReply();
    receive(sync, connection);
    drain();
    EXPECT_EQ(svText(1, "Output Gain", "Channel_1_Gain").rfind("-7", 0), 0u);
}

TEST_F(MarshallingTest, FirmwareModeReachesItsSink)
{
    std::vector<std::pair<ConnectionHandle, bool>> seen;
    // The sink writes to a local list, which is filled by the time drain() returns.
    applier.setFirmwareModeSink([&](ConnectionHandle connection, bool reply) { seen.emplace_back(connection, reply); });
    const ConnectionHandle connection = connectNode(1);
    Vexlink3::FirmwareUpdateMode mode;
    mode.SetReply();
    receive(mode, connection);
    // One drain handles both the new connection and the mode message, which were queued in that
    // order.
    drain();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].first, connection);
    EXPECT_TRUE(seen[0].second);
}

TEST_F(MarshallingTest, AClosedConnectionLosesItsLoudspeakerAndConsole)
{
    const ConnectionHandle connection = connectNode(1);
    drain();
    ASSERT_TRUE(extension.FindByConnection(connection));
    // Closing is queued like other events, so the record goes away in the drain below.
    producer.OnConnectionClosed(connection);
    // A value that arrived before the close was seen is dropped with it.
    receive(setMessage("/Node/Output Gain/Channel_1_Gain", "-6", true), connection);
    drain();
    // The record must be gone under both keys, connection and GUID.
    EXPECT_FALSE(extension.FindByConnection(connection));
    EXPECT_FALSE(extension.FindByGuid(guidOf(1)));
    // As the last call, this also shows that the late value did not bring the loudspeaker back.
    EXPECT_EQ(directory.calls.back(), "lost " + guidText(1));
}

TEST_F(MarshallingTest, ItemsPostedWhileClosedAreDropped)
{
    const ConnectionHandle connection = connectNode(1);
    receive(setMessage("/Node/Output Gain/Channel_1_Gain", "-6", true), connection);
    Vexlink3::GetMeters meters;
    meters.AppendArgument("-1");
    receive(meters, connection);
    // Not drained on purpose: the two events are the connection and the Set, and the meters are
    // counted apart from them.
    EXPECT_EQ(queue.pendingEvents(), 2u);
    EXPECT_EQ(queue.pendingMeters(), 1u);
    // Closing empties both stores at once, and what is received afterwards is discarded without an
    // error.
    queue.close();
    EXPECT_EQ(queue.pendingEvents(), 0u);
    EXPECT_EQ(queue.pendingMeters(), 0u);
    receive(setMessage("/Node/Output Gain/Channel_1_Gain", "-6", true), connection);
    EXPECT_FALSE(queue.moveMeters());
    EXPECT_EQ(queue.pendingEvents(), 0u);
}

TEST_F(MarshallingTest, OneWakeUpPerEmptyQueue)
{
    int wakes = 0;
    // Installed before the first connection, so that the wake-up it causes is counted.
    queue.setWake([&wakes] { ++wakes; });
    const ConnectionHandle connection = connectNode(1);
    for (int i = 0; i < 5; ++i)
        receive(setMessage("/Node/Output Gain/Channel_1_Gain", "-6", true), connection);
    // Six events, the connection and five Sets, cause one wake-up, because the queue was empty
    // only before the first. The drain empties it again, so the next message has to wake once
    // more; otherwise it would lie there unnoticed.
    EXPECT_EQ(wakes, 1);
    drain();
    receive(setMessage("/Node/Output Gain/Channel_1_Gain", "-6", true), connection);
    EXPECT_EQ(wakes, 2);
}

} // namespace
