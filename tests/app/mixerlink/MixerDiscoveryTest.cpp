/*
 * Exercises mixer discovery from the parsing of one datagram up to the rows and the mixer list of
 * DiscoveredDeviceListModel. The parser and row tests need no network; the LAN tests put
 * responders on hosts of a TestLan, where they answer the probe on port 8088. Time comes from a
 * FakeMixerClock shared through the settings, so a cycle ends when a test advances the clock,
 * while qWaitFor runs the event loop for the real datagrams. Answers gather in found() during a
 * cycle and are reported by deviceList at its end, so rows follow the answers by one cycle.
 */
#include "CapturedLog.h"
#include "FakeMixerClock.h"
#include "MixerDiscoveryResponder.h"
#include "NetworkSandbox.h"
#include "TestLan.h"

#include "mixerlink/DiscoveredDeviceListModel.h"
#include "mixerlink/Network.h"

#include <QtNetwork/QNetworkDatagram>
#include <QtNetwork/QUdpSocket>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace Vorp;
using MixerLinkTest::FakeMixerClock;

// The model word counts only in its exact spelling: WM16 is refused. The probe's own text,
// hellowm-v1!, is refused too, so a probe that comes back is no mixer.
TEST(MixerDiscoveryParseTest, OnlyAnswersNamingAMixerModelCount)
{
    const struct
    {
        QByteArray datagram;
        bool mixer;
        QString model, serial;
    } cases[] = {
        { R"({"model":"wm24","serial":"S1"})", true, "wm24", "S1" },
        { R"({"model":"wm12","name":"Stage","fw":3})", true, "wm12", "" },
        { R"({"model":"wm8","serial":"S2"})", false, "wm8", "S2" },
        { R"({"model":"WM16","serial":"S2"})", false, "WM16", "S2" },
        { R"({"model":16,"serial":7})", false, "", "" },
        { R"(["wm16"])", false, "", "" },
        { "hellowm-v1!", false, "", "" },
        { "", false, "", "" },
        // Serials are short printable texts.
        { "{\"model\":\"wm16\",\"serial\":\"" + QByteArray(64, 'S') + "\"}", true, "wm16", QString(64, 'S') },
        { "{\"model\":\"wm16\",\"serial\":\"" + QByteArray(65, 'S') + "\"}", false, "wm16", QString(65, 'S') },
        { R"({"model":"wm16","serial":"S\u001b[2J"})", false, "wm16", "S\x1b[2J" },
    };
    for (const auto& c : cases) {
        // The old texts show that model and serial are overwritten even when the datagram is
        // refused: a number or an array leaves them empty. A refused wm8 or a serial of 65
        // characters still ends up in info, so the return value alone tells whether the answer
        // counts. The address isn't the parser's to change.
        DeviceInfo info { QStringLiteral("10.0.0.9"), QStringLiteral("old"), QStringLiteral("old") };
        EXPECT_EQ(Network::parseDatagram(c.datagram, info), c.mixer) << c.datagram.constData();
        EXPECT_EQ(info.model, c.model) << c.datagram.constData();
        EXPECT_EQ(info.serial, c.serial) << c.datagram.constData();
        EXPECT_EQ(info.ipAddress, QStringLiteral("10.0.0.9"));
    }
}

namespace {

// With no interface there is no address to probe, and as these tests never advance the clock, rows
// come only from their own calls of onDeviceList.
MixerDiscoverySettings quietSettings(const std::shared_ptr<FakeMixerClock>& clock)
{
    MixerDiscoverySettings settings;
    settings.clock = clock;
    settings.interfaces = [] { return QList<DiscoveryInterface>(); };
    return settings;
}

QMap<QString, DeviceInfo> devices(std::initializer_list<DeviceInfo> list)
{
    QMap<QString, DeviceInfo> map;
    for (const DeviceInfo& device : list)
        map.insert(device.ipAddress, device);
    return map;
}

} // namespace

TEST(DiscoveredDeviceListModelTest, RowsFollowTheCyclesAndMixerListNamesOnlyNewMixers)
{
    DiscoveredDeviceListModel model(quietSettings(std::make_shared<FakeMixerClock>()));
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
    QSignalSpy mixerList(&model, &DiscoveredDeviceListModel::mixerListChanged);
    const DeviceInfo a { "10.0.0.20", "wm24", "S1" };
    const DeviceInfo b { "10.0.0.100", "wm12", "" };

    // Both devices get a row, but only a goes into the mixer list: b has no serial number to be
    // its key there.
    model.onDeviceList(devices({ a, b }));
    ASSERT_EQ(model.rowCount(), 2);
    // Key order of the address text.
    EXPECT_EQ(model.data(0), QVariant(QStringLiteral("10.0.0.100")));
    EXPECT_EQ(model.data(0), model.data(0, DiscoveredDeviceListModel::IPAddress));
    EXPECT_EQ(model.data(1, DiscoveredDeviceListModel::ModelName), QVariant(QStringLiteral("wm24")));
    EXPECT_EQ(model.data(1, DiscoveredDeviceListModel::SerialNumber), QVariant(QStringLiteral("S1")));
    EXPECT_EQ(model.data(model.index(1), DiscoveredDeviceListModel::SerialNumber), QVariant(QStringLiteral("S1")));
    // A role the model doesn't know and a row outside 0 to 1 give an invalid QVariant.
    EXPECT_FALSE(model.data(1, Qt::DisplayRole).isValid());
    EXPECT_FALSE(model.data(2).isValid());
    EXPECT_FALSE(model.data(-1).isValid());
    EXPECT_EQ(model.mixerList(), (QMap<QString, QString> { { "S1", "wm24" } }));
    EXPECT_EQ(model.ipAddresses(), QStringList({ "10.0.0.100", "10.0.0.20" }));
    EXPECT_EQ(inserted.size(), 2);

    // The same devices again leave the rows alone but empty the mixer list, as S1 is no longer
    // new. That is a change, from S1 to nothing, so the signal count goes from 1 to 2.
    model.onDeviceList(devices({ a, b }));
    EXPECT_EQ(model.rowCount(), 2);
    EXPECT_EQ(inserted.size(), 2);
    EXPECT_TRUE(model.mixerList().isEmpty());
    EXPECT_EQ(mixerList.size(), 2);

    // The mixer list was empty and stays empty, so there is no third signal.
    model.onDeviceList(devices({ a, b }));
    EXPECT_EQ(mixerList.size(), 2);

    // Another serial number at the same address is another mixer.
    model.onDeviceList(devices({ { "10.0.0.20", "wm16", "S2" }, b }));
    // The row is taken out and put in again rather than changed in place: one removal, and the
    // third insertion after the first two. The row of b isn't touched.
    EXPECT_EQ(removed.size(), 1);
    EXPECT_EQ(inserted.size(), 3);
    EXPECT_EQ(model.data(1, DiscoveredDeviceListModel::ModelName), QVariant(QStringLiteral("wm16")));
    EXPECT_EQ(model.mixerList(), (QMap<QString, QString> { { "S2", "wm16" } }));

    model.onDeviceList(devices({}));
    EXPECT_EQ(model.rowCount(), 0);
    // One removal from the change of serial number and one for each of the two rows that were
    // left.
    EXPECT_EQ(removed.size(), 3);
    EXPECT_TRUE(model.ipAddresses().isEmpty());
    EXPECT_EQ(model.roleNames().value(DiscoveredDeviceListModel::SerialNumber), QByteArray("serialNumber"));
}

namespace {

// A UDP socket on address:port (0.0.0.0 unless given) made inside a host of
// the test LAN.
int hostUdpSocket(const QuillonTest::TestLan::Host& host, quint16 port, const char* ownAddress = nullptr)
{
    // Stays -1 when the socket can't be bound. Otherwise the descriptor leaves the host's scope,
    // and the caller owns it and uses it outside run().
    int fd = -1;
    host.run([&] {
        fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        const int on = 1;
        // Has to be set before bind: AliasMixers binds port 8088 of one host to the wildcard
        // address and then to each alias, and without this option on all of them the later binds
        // would fail.
        setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        setsockopt(fd, SOL_SOCKET, SO_BROADCAST, &on, sizeof on);
        sockaddr_in address {};
        address.sin_family = AF_INET;
        address.sin_port = htons(port);
        address.sin_addr.s_addr = htonl(INADDR_ANY);
        if (ownAddress != nullptr)
            inet_pton(AF_INET, ownAddress, &address.sin_addr);
        if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
            close(fd);
            fd = -1;
        }
    });
    return fd;
}

// A host that answers the mixer probe as a mixer from each of its alias
// addresses: a probe to the LAN from all of them, one sent to an alias from
// that alias.
class AliasMixers
{
public:
    // The aliases must be on the host before a socket can be bound to them. The wildcard socket is
    // needed as well, because on Linux a socket bound to one unicast address gets no broadcasts.
    AliasMixers(const QuillonTest::TestLan::Host& host, const std::vector<std::string>& aliases)
    {
        host.addAddresses(aliases);
        m_all = adopt(hostUdpSocket(host, 8088), true);
        for (const std::string& alias : aliases)
            m_aliases.push_back(adopt(hostUdpSocket(host, 8088, alias.c_str()), false));
    }

private:
    // Takes over the descriptor. The slot keeps this and the plain socket pointer, so the object
    // must stay where it was built: a move would leave the slots pointing at the old one.
    QUdpSocket* adopt(int descriptor, bool everyAlias)
    {
        auto socket = std::make_unique<QUdpSocket>();
        EXPECT_TRUE(socket->setSocketDescriptor(descriptor));
        QUdpSocket* adopted = socket.get();
        QObject::connect(adopted, &QUdpSocket::readyRead, [this, adopted, everyAlias] {
            // Reads until nothing is pending, since QUdpSocket doesn't emit readyRead for a new
            // datagram while an earlier one is left unread.
            while (adopted->hasPendingDatagrams()) {
                const QNetworkDatagram probe = adopted->receiveDatagram();
                if (probe.data() != "hellowm-v1!")
                    continue;
                // The reply goes out through the socket bound to the alias, which makes the alias
                // its sender address. The local port is 8088 on each of them, so they share the
                // serial number ALIAS8088 and differ only by address.
                for (QUdpSocket* alias : everyAlias ? m_aliases : std::vector<QUdpSocket*> { adopted })
                    alias->writeDatagram(QByteArray(R"({"model":"wm16","serial":"ALIAS)")
                            + QByteArray::number(alias->localPort()) + R"("})",
                        probe.senderAddress(), static_cast<quint16>(probe.senderPort()));
            }
        });
        m_sockets.push_back(std::move(socket));
        return adopted;
    }

    // Owns the sockets that m_all and m_aliases point to. Growing the vector moves the owning
    // pointers, not the sockets, so the plain pointers stay valid.
    std::vector<std::unique_ptr<QUdpSocket>> m_sockets;
    QUdpSocket* m_all = nullptr;
    std::vector<QUdpSocket*> m_aliases;
};

} // namespace

// A test adds its responders and changes the settings first, then builds a model from them and
// moves it on with cycle(). The members are destroyed in reverse order, so the responders go
// before the LAN they are on.
class MixerDiscoveryLanTest : public QuillonTest::NetworkTest
{
protected:
    void SetUp() override
    {
        NetworkTest::SetUp();
        lan = std::make_unique<QuillonTest::TestLan>();
        settings.clock = clock;
    }

    // Gives each responder a host of its own. The tests rely on the order of the calls: the first
    // responder is at 10.77.0.11. A failed ASSERT returns from this helper only, not from the test
    // that called it.
    void addResponder(const QByteArray& answer)
    {
        const QuillonTest::TestLan::Host& host = lan->addHost();
        auto responder = std::make_unique<SimMixer::MixerDiscoveryResponder>(answer);
        const int fd = hostUdpSocket(host, 8088);
        ASSERT_GE(fd, 0);
        ASSERT_TRUE(responder->useSocket(fd));
        responders.push_back(std::move(responder));
    }

    // One discovery cycle: reports the previous one's mixers, probes, and
    // waits until every responder was probed and the mixers among them are read.
    void cycle(DiscoveredDeviceListModel& model, int mixers)
    {
        // Counted before the clock moves, so that the probe sent by this advance is sure to count
        // as a new one.
        std::vector<int> probes;
        for (const auto& responder : responders)
            probes.push_back(responder->probeSenders().size());
        clock->advance(settings.cycleMs);
        for (std::size_t i = 0; i < responders.size(); ++i)
            ASSERT_TRUE(QTest::qWaitFor([&] { return responders[i]->probeSenders().size() > probes[i]; }));
        ASSERT_TRUE(QTest::qWaitFor([&] { return model.network()->found().size() == mixers; }));
    }

    // Shared with the settings, so advancing it here moves the time the model sees.
    std::shared_ptr<FakeMixerClock> clock = std::make_shared<FakeMixerClock>();
    MixerDiscoverySettings settings;
    std::unique_ptr<QuillonTest::TestLan> lan;
    std::vector<std::unique_ptr<SimMixer::MixerDiscoveryResponder>> responders;
};

TEST_F(MixerDiscoveryLanTest, AMixerOnTheLanIsListedAfterItsCycle)
{
    addResponder(R"({"model":"wm16","serial":"S1"})");
    addResponder(R"({"model":"wm24"})");
    addResponder("not json");
    DiscoveredDeviceListModel model(settings);
    QSignalSpy mixerList(&model, &DiscoveredDeviceListModel::mixerListChanged);
    // The first cycle has nothing to report yet: its probe finds two mixers, but the rows stay
    // empty until the second cycle begins. The host that answers without JSON is never among them.
    cycle(model, 2);
    EXPECT_EQ(model.network()->probeAddresses(), QList<QHostAddress>({ QHostAddress("10.77.0.255") }));
    EXPECT_EQ(model.rowCount(), 0);
    cycle(model, 2);
    ASSERT_EQ(model.rowCount(), 2);
    EXPECT_EQ(model.data(0), QVariant(QStringLiteral("10.77.0.11")));
    EXPECT_EQ(model.data(0, DiscoveredDeviceListModel::ModelName), QVariant(QStringLiteral("wm16")));
    EXPECT_EQ(model.data(1, DiscoveredDeviceListModel::SerialNumber), QVariant(QString()));
    EXPECT_EQ(model.mixerList(), (QMap<QString, QString> { { "S1", "wm16" } }));
    EXPECT_EQ(responders[0]->probeSenders().front(), QHostAddress(QStringLiteral("10.77.0.1")));

    // The new answer needs two cycles to show. The next one still reports S1, gathered before: no
    // row changes and the mixer list empties. The one after reports S9 and replaces the row. The
    // list has then changed three times: S1, nothing, S9.
    responders[0]->setAnswer(R"({"model":"wm16","serial":"S9"})");
    QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
    cycle(model, 2);
    EXPECT_TRUE(model.mixerList().isEmpty());
    EXPECT_EQ(removed.size(), 0);
    cycle(model, 2);
    EXPECT_EQ(model.rowCount(), 2);
    EXPECT_EQ(removed.size(), 1);
    EXPECT_EQ(model.mixerList(), (QMap<QString, QString> { { "S9", "wm16" } }));
    EXPECT_EQ(mixerList.size(), 3);
}

TEST_F(MixerDiscoveryLanTest, OneSocketServesEachBroadcastAddress)
{
    // The probing machine gets a second address in the same subnet. The probes must not double:
    // two cycles give the responder two probes, not four.
    ASSERT_EQ(QuillonTest::runCommand({ "ip", "addr", "add", "10.77.0.2/24", "dev", "qlan0" }), 0);
    addResponder(R"({"model":"wm16","serial":"S1"})");
    DiscoveredDeviceListModel model(settings);
    cycle(model, 1);
    EXPECT_EQ(model.network()->probeAddresses().size(), 1);
    cycle(model, 1);
    EXPECT_EQ(responders[0]->probeSenders().size(), 2);
    EXPECT_EQ(model.rowCount(), 1);
}

TEST_F(MixerDiscoveryLanTest, AnswersFromOutsideTheProbingSubnetOrTooLargeAreIgnored)
{
    addResponder(R"({"model":"wm16","serial":"S1"})");
    // The probing address's subnet is 10.77.0.0/29 here; the responder sits at .11.
    settings.interfaces = [] {
        QNetworkAddressEntry entry;
        entry.setIp(QHostAddress(QStringLiteral("10.77.0.1")));
        entry.setNetmask(QHostAddress(QStringLiteral("255.255.255.248")));
        entry.setBroadcast(QHostAddress(QStringLiteral("10.77.0.255")));
        const auto flags = QNetworkInterface::IsUp | QNetworkInterface::IsRunning | QNetworkInterface::CanBroadcast;
        return QList<DiscoveryInterface>({ { "qlan0", 0, true, flags, { entry } } });
    };
    {
        // The block ends this model before the next one is built, so the two never probe at the
        // same time.
        DiscoveredDeviceListModel model(settings);
        cycle(model, 0);
        cycle(model, 0);
        EXPECT_EQ(model.rowCount(), 0);
    }
    // Back to the real interfaces, where the responder is inside the subnet, so that only the size
    // can rule its answer out: it is 30 bytes long and the limit is 20.
    settings.interfaces = &DiscoveryInterface::systemInterfaces;
    settings.answerLimit = 20;
    DiscoveredDeviceListModel model(settings);
    cycle(model, 0);
    cycle(model, 0);
    EXPECT_EQ(model.rowCount(), 0);
}

// One datagram every three seconds from any host kept a cycle open for ever.
TEST_F(MixerDiscoveryLanTest, OnlyMixersAnswersHoldACycleOpen)
{
    addResponder(R"({"model":"wm16","serial":"S1"})");
    addResponder("x");
    DiscoveredDeviceListModel model(settings);
    QSignalSpy lists(model.network(), &Network::deviceList);
    cycle(model, 1);
    for (int round = 1; round <= 7; ++round) {
        const int ignored = model.network()->ignoredAnswers();
        // Each round adds 3000 and 2000 ms, together one cycle of 5000 ms. If the stray datagram
        // in the middle counted, the list would not come at the end of the round.
        clock->advance(3000);
        responders[1]->answerAgain();
        // The clock moves on only after the count of ignored answers has grown.
        ASSERT_TRUE(QTest::qWaitFor([&] { return model.network()->ignoredAnswers() > ignored; }));
        clock->advance(2000);
        ASSERT_TRUE(QTest::qWaitFor([&] { return lists.size() == round + 1; })) << round;
        EXPECT_EQ(lists.last().at(0).value<DeviceInfoMap>().size(), 1) << round;
        // The mixer's answer to the new probe has to be in before the next round, whose list is
        // expected to hold it.
        ASSERT_TRUE(QTest::qWaitFor([&] { return model.network()->found().size() == 1; }));
    }
}

TEST_F(MixerDiscoveryLanTest, ACycleEndsTwiceItsTimeAfterItBegan)
{
    // An empty answer is no mixer, so the first cycle finds none. Each host becomes a mixer later,
    // when its turn comes in the loop.
    for (int i = 0; i < 3; ++i)
        addResponder("");
    DiscoveredDeviceListModel model(settings);
    QSignalSpy lists(model.network(), &Network::deviceList);
    cycle(model, 0);
    for (int i = 0; i < 3; ++i) {
        // Mixers turn up 3000, 6000 and 9000 ms into the cycle and keep it open past its 5000 ms;
        // the one list so far is from the call of cycle() above.
        clock->advance(3000);
        responders[i]->setAnswer(QStringLiteral(R"({"model":"wm16","serial":"S%1"})").arg(i).toUtf8());
        responders[i]->answerAgain();
        ASSERT_TRUE(QTest::qWaitFor([&] { return model.network()->found().size() == i + 1; }));
        EXPECT_EQ(lists.size(), 1);
    }
    // Makes 10000 ms, twice the cycle time. The list comes now, though the last mixer answered
    // only 1000 ms ago.
    clock->advance(1000);
    ASSERT_TRUE(QTest::qWaitFor([&] { return lists.size() == 2; }));
    EXPECT_EQ(lists.last().at(0).value<DeviceInfoMap>().size(), 3);
}

// One host answering the probe from 80 alias addresses took every place of
// a cycle, and in 1 cycle of 8 the real mixer's answer came after them.
TEST_F(MixerDiscoveryLanTest, OneHostsAliasesTakeItsShareAndLeaveTheOthersTheirPlaces)
{
    addResponder(R"({"model":"wm16","serial":"REAL"})");
    std::vector<std::string> aliases;
    for (int n = 100; n < 180; ++n)
        aliases.push_back("10.77.0." + std::to_string(n));
    AliasMixers crowd(lan->addHost(), aliases);
    // Far fewer places than the 80 aliases from .100 to .179, so without a limit for each host
    // they could fill the whole cycle.
    settings.mixersPerCycle = 16;
    MixerLinkTest::CapturedLog log;
    DiscoveredDeviceListModel model(settings);
    QSignalSpy lists(model.network(), &Network::deviceList);
    for (int round = 0; round < 4; ++round) {
        clock->advance(settings.cycleMs);
        ASSERT_TRUE(QTest::qWaitFor([&] { return lists.size() == round + 1; })) << round;
        // The real mixer and the share of the one crowded host, however many of its aliases
        // answer.
        ASSERT_TRUE(QTest::qWaitFor([&] { return model.network()->found().size() == 1 + settings.mixersPerHost; }))
            << round << ": " << model.network()->found().size();
        EXPECT_TRUE(model.network()->found().contains(QStringLiteral("10.77.0.11"))) << round;
    }
    // Every cycle reported the real mixer and the crowd's share.
    ASSERT_EQ(lists.size(), 4);
    // Starts at 1 because the first list was reported before a probe had been answered.
    for (int round = 1; round < 4; ++round) {
        const DeviceInfoMap found = lists.at(round).at(0).value<DeviceInfoMap>();
        EXPECT_EQ(found.size(), 1 + settings.mixersPerHost) << round;
        EXPECT_TRUE(found.contains(QStringLiteral("10.77.0.11"))) << round;
    }
    // A line for each kind of ignored answer of the crowd's host, not one each cycle.
    const QStringList ignored = log.messages().filter(QStringLiteral("Mixer discovery ignores"));
    EXPECT_GE(ignored.size(), 1);
    EXPECT_LE(ignored.size(), 3) << ignored.join('\n').toStdString();
}

TEST(MixerDiscoveryLoopbackTest, NothingIsProbedOnLoopback)
{
    QuillonTest::enterPrivateNetwork();
    auto clock = std::make_shared<FakeMixerClock>();
    MixerDiscoverySettings settings;
    settings.clock = clock;
    DiscoveredDeviceListModel model(settings);
    QSignalSpy lists(model.network(), &Network::deviceList);
    clock->advance(settings.cycleMs);
    // These 5000 ms are real time, not the fake clock's. wait() sees only a signal emitted after
    // it is called, so the list has to come from the event loop and not from within advance().
    ASSERT_TRUE(lists.wait(5000));
    EXPECT_TRUE(model.network()->probeAddresses().isEmpty());
    EXPECT_EQ(model.rowCount(), 0);
}
