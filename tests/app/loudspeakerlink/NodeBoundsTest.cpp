#include "MirrorFixture.h"

#include "wire/Messages.h"

#include <QtCore/QStringList>

#include <algorithm>
#include <chrono>
#include <optional>

namespace {

using namespace QuillonAppTest;

QStringList* capturedWarnings = nullptr;

void captureWarning(QtMsgType type, const QMessageLogContext&, const QString& text)
{
    if (type == QtWarningMsg && capturedWarnings != nullptr)
        capturedWarnings->append(text);
}

// The warnings logged while it lives.
class CapturedWarnings
{
public:
    CapturedWarnings()
        : m_previous(qInstallMessageHandler(captureWarning))
    {
        capturedWarnings = &lines;
    }
    ~CapturedWarnings()
    {
        qInstallMessageHandler(m_previous);
        capturedWarnings = nullptr;
    }

    QStringList lines;

private:
    QtMessageHandler m_previous;
};

class NodeBoundsTest : public MirrorFixture
{
protected:
    // A value from the node, as the library hands it over.
    void setValue(ConnectionHandle connection, int value)
    {
        Vexlink3::SetValue set;
        Vexlink3::Message& message = set;
        message.SetValue("Path", "/Node/Output Gain/Channel_1_Gain");
        message.SetValue("Value", std::to_string(-value));
        message.SetReply();
        receive(set, connection);
    }
};

// 1,000 fake nodes once opened 1,000 connections, each leaving a device
// until shutdown.
TEST_F(NodeBoundsTest, NodesPastTheBoundAreNotConnectedAndGoneNodesLeaveNoDevice)
{
    directory.keepsDevices = false;
    CapturedWarnings warnings;
    std::vector<ConnectionHandle> connections;
    for (int n = 1; n <= 1000; ++n) {
        connections.push_back(connectNode(n));
        drain();
    }
    EXPECT_EQ(producer.connectedNodes(), 256u);
    EXPECT_EQ(extension.GetNodeList().size(), 257u) << "the nodes and the application's own record";
    EXPECT_EQ(applier.deviceCount(), 256u);
    EXPECT_EQ(warnings.lines.filter(QStringLiteral("most allowed")).size(), 1);

    // A node that goes makes room for the next; its device goes with it.
    producer.OnConnectionClosed(connections.front());
    drain();
    EXPECT_EQ(applier.deviceCount(), 255u);
    const ConnectionHandle late = connectNode(2000);
    drain();
    EXPECT_EQ(producer.connectedNodes(), 256u);
    EXPECT_EQ(directory.calls.back().rfind("addFound KWD312 " + guidText(2000), 0), 0u);
    setValue(late, 7);
    drain();
    EXPECT_EQ(svText(2000, "Output Gain", "Channel_1_Gain").rfind("-7", 0), 0u);

    for (int n = 1; n < 256; ++n)
        producer.OnConnectionClosed(connections[static_cast<std::size_t>(n)]);
    drain();
    EXPECT_EQ(applier.deviceCount(), 1u);
}

// One host announcing 300 nodes once took every place: a loudspeaker on
// another host, found later, was never connected.
TEST_F(NodeBoundsTest, OneAddressTakesNoMoreThanItsShareOfThePlaces)
{
    CapturedWarnings warnings;
    const std::string crowded = "10.0.9.9";
    const auto served = [this](int n) {
        const std::string added = "addFound KWD312 " + guidText(n);
        return std::any_of(directory.calls.begin(), directory.calls.end(),
            [&](const std::string& call) { return call.rfind(added, 0) == 0; });
    };
    std::vector<ConnectionHandle> crowd;
    for (int n = 1; n <= 300; ++n)
        crowd.push_back(connectNode(n, "VKTKWD312", nullptr, crowded));
    drain();
    EXPECT_EQ(producer.connectedNodes(), 4u);
    EXPECT_EQ(
        warnings.lines.filter(QStringLiteral("10.0.9.9 are connected, the most allowed from one address")).size(), 1);

    connectNode(1000);
    connectNode(1001);
    drain();
    EXPECT_TRUE(served(1000));
    EXPECT_TRUE(served(1001));
    EXPECT_EQ(producer.connectedNodes(), 6u);

    // A node of the crowded host that goes leaves room for one more of it.
    producer.OnConnectionClosed(crowd.front());
    connectNode(301, "VKTKWD312", nullptr, crowded);
    connectNode(302, "VKTKWD312", nullptr, crowded);
    drain();
    EXPECT_TRUE(served(301));
    EXPECT_FALSE(served(302));
    EXPECT_EQ(producer.connectedNodes(), 6u);
}

// The library connects to the port a discovery answer announces and reads
// its text loosely: "12abc" reached port 12 of the announced host, whatever
// service runs there. Any port number is the node's choice, 0 meaning the
// protocol's own.
TEST_F(NodeBoundsTest, AnAnnouncementWhosePortIsNoPortNumberIsNotConnected)
{
    CapturedWarnings warnings;
    const struct
    {
        const char* port;
        bool connects;
    } cases[] = { { "3804", true }, { "4000", true }, { "0", true }, { "65535", true }, { "65536", false },
        { "70000", false }, { "-1", false }, { "+80", false }, { "12abc", false }, { " 3804", false }, { "", false },
        { "000000000003804", false }, { "3804\x1b[2J", false } };
    int node = 0;
    int refused = 0;
    for (const auto& c : cases) {
        ++node;
        Vexlink3::Disco answer = disco(guidText(node), "VKTKWD312", nullptr, addressOf(node));
        answer.RemoveValue("Port");
        static_cast<Vexlink3::Message&>(answer).SetValue("Port", c.port);
        library.takeCalls();
        receiveDatagram(answer);
        // A node answers every discovery cycle: refused, it is logged once.
        receiveDatagram(answer);
        const std::vector<RecordedCall> calls = library.takeCalls();
        const bool connected = std::any_of(
            calls.begin(), calls.end(), [](const RecordedCall& call) { return call.method == "ConnectToNode"; });
        EXPECT_EQ(connected, c.connects) << c.port;
        refused += c.connects ? 0 : 1;
    }
    EXPECT_EQ(warnings.lines.filter(QStringLiteral("not a port number")).size(), refused)
        << warnings.lines.join('\n').toStdString();
    EXPECT_TRUE(warnings.lines.filter(QStringLiteral("announces the port \"12abc\"")).size() == 1);

    // A legitimate node still connects after them.
    connectNode(100);
    drain();
    EXPECT_EQ(directory.calls.back().rfind("addFound KWD312 " + guidText(100), 0), 0u);
}

// One host answering for 300 ids from its own address, or claiming 80
// alias addresses, took every place; four answers claiming a real
// loudspeaker's address made it appear four times and refused its own.
TEST_F(NodeBoundsTest, AnswersAreCountedByTheirSenderNotByTheAddressTheyClaim)
{
    CapturedWarnings warnings;
    const std::string host = "10.0.9.9";
    const std::string loudspeaker = "10.0.9.16";
    // An empty sender: the answer arrives outside any datagram or connection.
    const auto connects = [this](const Vexlink3::Disco& answer, const std::optional<std::string>& sender) {
        library.takeCalls();
        if (sender)
            receiveDatagram(answer, *sender);
        else
            receive(answer);
        const std::vector<RecordedCall> calls = library.takeCalls();
        return std::count_if(
            calls.begin(), calls.end(), [](const RecordedCall& call) { return call.method == "ConnectToNode"; });
    };
    long connected = 0;
    for (int n = 1; n <= 300; ++n)
        connected += connects(disco(guidText(n), "VKTKWD312", nullptr, "10.0.9." + std::to_string(100 + n % 80)), host);
    EXPECT_EQ(connected, 0) << "answers claiming the host's alias addresses";
    for (int n = 301; n <= 304; ++n)
        connected += connects(disco(guidText(n), "VKTKWD315", nullptr, loudspeaker), host);
    EXPECT_EQ(connected, 0) << "answers claiming the loudspeaker's address";
    for (int n = 401; n <= 700; ++n)
        connected += connects(disco(guidText(n), "VKTKWD312", nullptr, host), host);
    EXPECT_EQ(connected, 4) << "answers from the host's own address: its share";
    EXPECT_EQ(connects(disco(guidText(901), "VKTKWD312", nullptr, "10.0.9.17"), std::string()), 1)
        << "another host, from its own address";
    EXPECT_EQ(connects(disco(guidText(902), "VKTKWD312", nullptr, "10.0.9.18"), std::nullopt), 0) << "no known sender";

    // The loudspeaker's own answer connects it, once, under its own name.
    const ConnectionHandle own = ConnectionHandle::Next();
    library.scriptConnectToNode(own);
    receiveDatagram(disco(guidText(305), "VKTKWD315", nullptr, loudspeaker));
    producer.OnNodeDiscovered(own);
    drain();
    EXPECT_EQ(directory.calls.back().rfind("addFound KWD315 " + guidText(305) + " KWD315 " + loudspeaker, 0), 0u)
        << directory.calls.back();
    EXPECT_EQ(warnings.lines.filter(QStringLiteral("answer from 10.0.9.9")).size(), 1)
        << warnings.lines.join('\n').toStdString();
}

// A host with 80 alias addresses, answering from each, took every place:
// each alias passed as a host of its own. The system learns an alias's
// link-layer address when it answers or, at the latest, as its connection
// opens.
TEST_F(NodeBoundsTest, AliasesOfOneHostShareItsShare)
{
    CapturedWarnings warnings;
    const std::string crowdLink = "02:00:00:00:00:01";
    const auto alias = [](int n) { return "10.0.9." + std::to_string(100 + n); };
    const auto callsNamed = [this](const char* method) {
        std::vector<ConnectionHandle> handles;
        for (const RecordedCall& call : library.takeCalls())
            if (call.method == method)
                handles.push_back(call.connection);
        return handles;
    };
    const auto served = [this](int n) {
        return std::any_of(directory.calls.begin(), directory.calls.end(),
            [&](const std::string& call) { return call.rfind("addFound KWD312 " + guidText(n), 0) == 0; });
    };

    // Unknown as they answer: all connect, and those past the host's share
    // close unseen as their connections open.
    std::vector<ConnectionHandle> opening;
    for (int n = 1; n <= 6; ++n) {
        opening.push_back(ConnectionHandle::Next());
        library.scriptConnectToNode(opening.back());
        receiveDatagram(disco(guidText(n), "VKTKWD312", nullptr, alias(n)));
    }
    EXPECT_EQ(producer.pendingReplies(), 6u);
    for (int n = 1; n <= 8; ++n)
        library.scriptLinkAddress(Vexlink3::ParseIPv4(alias(n)), crowdLink);
    library.takeCalls();
    for (const ConnectionHandle connection : opening)
        producer.OnNodeDiscovered(connection);
    drain();
    EXPECT_EQ(producer.connectedNodes(), 4u);
    EXPECT_EQ(producer.pendingReplies(), 0u);
    EXPECT_EQ(callsNamed("Disconnect"), std::vector<ConnectionHandle>(opening.begin() + 4, opening.end()));
    EXPECT_TRUE(served(4));
    EXPECT_FALSE(served(5));
    EXPECT_FALSE(served(6));

    // Known as it answers: no connection is opened.
    library.scriptConnectToNode(ConnectionHandle::Next());
    receiveDatagram(disco(guidText(7), "VKTKWD312", nullptr, alias(7)));
    EXPECT_TRUE(callsNamed("ConnectToNode").empty());
    // Its addresses share the host's lines.
    EXPECT_EQ(warnings.lines.filter(QStringLiteral("nodes of its host (link address 02:00:00:00:00:01)")).size(), 1)
        << warnings.lines.join('\n').toStdString();

    // Another host's node connects; one of the crowd's going leaves room for
    // one more of it.
    connectNode(1000);
    producer.OnConnectionClosed(opening.front());
    connectNode(8, "VKTKWD312", nullptr, alias(8));
    drain();
    EXPECT_TRUE(served(1000));
    EXPECT_TRUE(served(8));
    EXPECT_EQ(producer.connectedNodes(), 5u);
}

// Two kinds of bad answer, alternated by one host, once wrote 396,042 lines
// in a minute: each kind was logged "once in a row".
TEST_F(NodeBoundsTest, RefusalsAreLoggedAFewLinesAMinuteBySenderWhateverTheirReason)
{
    CapturedWarnings warnings;
    auto now = std::chrono::steady_clock::time_point();
    Vexlink3::GuiAppProducerConsumer limited(
        queue, 256, 4, Vexlink3::SenderLogLimit(std::chrono::minutes(1), 2, [&now] { return now; }));
    limited.SetGUIDConnection(&library);
    const auto answerFrom = [&](const std::string& sender, const char* port) {
        Vexlink3::Disco answer = disco(guidText(1), "VKTKWD312", nullptr, sender);
        answer.RemoveValue("Port");
        static_cast<Vexlink3::Message&>(answer).SetValue("Port", port);
        library.scriptDatagramSender(Vexlink3::ParseIPv4(sender));
        Vexlink3::MessageSignalData data(ConnectionHandle(), false, "Disco", answer.Clone(), nullptr);
        limited.OnSignal(data);
        library.scriptDatagramSender(std::nullopt);
    };
    for (int i = 0; i < 1000; ++i)
        answerFrom("10.0.9.9", i % 2 == 0 ? "70000" : "-1");
    EXPECT_EQ(warnings.lines.size(), 1);

    // An interval later the sender's next refusal is logged, with the count
    // of those that were not.
    now += std::chrono::minutes(1);
    answerFrom("10.0.9.9", "70000");
    ASSERT_EQ(warnings.lines.size(), 2);
    EXPECT_TRUE(warnings.lines.last().contains(QStringLiteral("999 more refusals")))
        << warnings.lines.last().toStdString();

    // Past the senders tracked, the others share one line.
    for (int host = 20; host < 120; ++host)
        answerFrom("10.0.9." + std::to_string(host), "-1");
    EXPECT_EQ(warnings.lines.size(), 4) << warnings.lines.join('\n').toStdString();
}

// Answers of one host at the bound, while loudspeakers came and went, wrote
// the bound's line each time it was reached again: 97-113 a minute.
TEST_F(NodeBoundsTest, TheBoundReachedAgainAndAgainIsLoggedALineAMinuteByHost)
{
    CapturedWarnings warnings;
    std::vector<ConnectionHandle> nodes;
    for (int n = 1; n <= 256; ++n)
        nodes.push_back(connectNode(n));
    drain();
    for (int round = 0; round < 50; ++round) {
        // From another of its addresses each time.
        const std::string alias = "10.0.9." + std::to_string(round + 10);
        library.scriptLinkAddress(Vexlink3::ParseIPv4(alias), std::string("02:00:00:00:00:09"));
        receiveDatagram(disco(guidText(5000 + round), "VKTKWD312", nullptr, alias));
        producer.OnConnectionClosed(nodes[static_cast<std::size_t>(round)]);
        connectNode(1000 + round);
        drain();
    }
    EXPECT_EQ(producer.connectedNodes(), 256u);
    EXPECT_EQ(warnings.lines.filter(QStringLiteral("the most allowed; further nodes")).size(), 1)
        << warnings.lines.join('\n').toStdString();
}

// A node flooding each of its connections past the queue's bound wrote a
// line a connection.
TEST_F(NodeBoundsTest, ANodeFloodingConnectionAfterConnectionIsLoggedALineAMinute)
{
    CapturedWarnings warnings;
    for (int connection = 1; connection <= 3; ++connection) {
        const ConnectionHandle flooding = connectNode(connection, "VKTKWD312", nullptr, addressOf(1));
        for (int i = 0; i < 4100; ++i)
            setValue(flooding, i % 10);
        drain();
        producer.OnConnectionClosed(flooding);
        drain();
    }
    const QStringList lines = warnings.lines.filter(QStringLiteral("sends faster than it is applied"));
    ASSERT_EQ(lines.size(), 1) << warnings.lines.join('\n').toStdString();
    EXPECT_TRUE(lines.front().contains(QString::fromStdString(addressOf(1)))) << lines.front().toStdString();
}

// A placed loudspeaker keeps the device of its node while the node is away.
TEST_F(NodeBoundsTest, AHeldDeviceStaysAfterItsNodeGoes)
{
    const ConnectionHandle connection = connectNode(1);
    setValue(connection, 3);
    producer.OnConnectionClosed(connection);
    drain();
    EXPECT_EQ(applier.deviceCount(), 1u);
    EXPECT_EQ(svText(1, "Output Gain", "Channel_1_Gain").rfind("-3", 0), 0u);
}

// One node's flood waits within its bound; the others' events still pass.
TEST(MarshalQueueBoundTest, OnlyThePeerPastItsBoundLosesEvents)
{
    Vexlink3::MarshalQueue queue(Vexlink3::MarshalQueue::Wake(), 10);
    queue.open();
    const auto flooding = Vexlink3::ConnectionHandle::Next();
    const auto quiet = Vexlink3::ConnectionHandle::Next();
    const auto item = [](Vexlink3::MarshalItem::Kind kind, Vexlink3::ConnectionHandle connection) {
        Vexlink3::MarshalItem made;
        made.kind = kind;
        made.connection = connection;
        return made;
    };
    // The first item dropped is told, for the caller to log.
    int told = 0;
    for (int i = 0; i < 50; ++i)
        told += queue.post(item(Vexlink3::MarshalItem::Kind::Value, flooding));
    for (int i = 0; i < 50; ++i)
        told += queue.postMeters(item(Vexlink3::MarshalItem::Kind::Meters, flooding));
    for (int i = 0; i < 5; ++i)
        told += queue.post(item(Vexlink3::MarshalItem::Kind::Value, quiet));
    told += queue.post(item(Vexlink3::MarshalItem::Kind::NodeClosed, flooding));
    EXPECT_EQ(queue.pendingOf(flooding), 10u);
    EXPECT_EQ(queue.pendingOf(quiet), 5u);
    EXPECT_EQ(queue.pendingEvents(), 16u) << "ten values, five values, the close";
    EXPECT_EQ(queue.pendingMeters(), 0u);
    EXPECT_EQ(told, 1);

    Vexlink3::MarshalItem taken;
    while (queue.take(taken)) { }
    EXPECT_EQ(queue.pendingOf(flooding), 0u);
    queue.post(item(Vexlink3::MarshalItem::Kind::Value, flooding));
    EXPECT_EQ(queue.pendingEvents(), 1u);
}

} // namespace
