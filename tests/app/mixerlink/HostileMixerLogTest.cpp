#include "CapturedLog.h"
#include "MixerLinkFixture.h"
#include "TestLan.h"

#include <QtNetwork/QTcpServer>
#include <QtNetwork/QTcpSocket>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace MixerLinkTest;

namespace {

// A mixer that refuses, stalls or floods every connection wrote its line on
// each reconnection, without end: 10 to 60 a minute.
class HostileMixerLogTest : public MixerLinkFixture
{
protected:
    void SetUp() override
    {
        MixerLinkFixture::SetUp();
        settings.watchdogMs = 24 * 3600 * 1000;
        settings.headerLimit = 100;
        settings.receiveLimit = 1000;
        settings.reconnectDelayMs = 10000;
    }

    // How many lines of the log hold text.
    static int linesWith(const CapturedLog& log, const QString& text) { return log.messages().filter(text).size(); }
};

// A TCP listener on every address of a LAN host, answering each connection
// with the opening of a wm24.
class Wm24OnEveryAlias
{
public:
    Wm24OnEveryAlias(const QuillonTest::TestLan::Host& host, quint16 port)
    {
        int fd = -1;
        host.run([&] {
            fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
            const int on = 1;
            setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
            sockaddr_in address {};
            address.sin_family = AF_INET;
            address.sin_port = htons(port);
            address.sin_addr.s_addr = htonl(INADDR_ANY);
            if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || listen(fd, 16) != 0) {
                close(fd);
                fd = -1;
            }
        });
        EXPECT_TRUE(fd >= 0 && m_server.setSocketDescriptor(fd));
        QObject::connect(&m_server, &QTcpServer::newConnection, [this] {
            while (QTcpSocket* connection = m_server.nextPendingConnection())
                connection->write("HTTP/1.1 200 OK\r\n\r\nSETS^model^wm24\n");
        });
    }

private:
    QTcpServer m_server;
};

} // namespace

// Each behaviour repeated on every reconnection, 10 s apart, for two minutes:
// a line a minute, the later ones with the count of those not logged.
TEST_F(HostileMixerLogTest, EachHostileBehaviourIsLoggedALineAMinute)
{
    mixer.setSilent(true);
    const struct
    {
        const char* behaviour;
        QByteArray bytes;
        // The connect deadline ends the connection, not the bytes.
        bool stalls;
        QString logged;
    } cases[] = {
        { "stalled handshake", "HTTP/1.1 2", true, QStringLiteral("sent no header and model line within 5000 ms") },
        { "wrong model", "HTTP/1.1 200 OK\r\n\r\nSETS^model^wm24\n", false,
            QStringLiteral("is not the expected wm16") },
        { "bytes without a header", QByteArray(101, 'h'), false, QStringLiteral("without ending its header") },
        { "over-long line", "HTTP/1.1 200 OK\r\n\r\n" + QByteArray(1001, 'z'), false,
            QStringLiteral("sent a line longer than 1000 bytes") },
    };
    for (const auto& c : cases) {
        CapturedLog log;
        startLink();
        link->connectToMixer(QStringLiteral("127.0.0.1"), QStringLiteral("wm16"));
        const qint64 start = clock->now();
        int attempts = 0;
        while (clock->now() - start <= 2 * 60 * 1000) {
            ASSERT_TRUE(mixer.waitForLine("GET /raw HTTP1.1")) << c.behaviour;
            mixer.clearLines();
            QSignalSpy closed(&mixer, &SimMixer::SimulatedMixer::connectionClosed);
            mixer.send(c.bytes);
            if (c.stalls)
                clock->advance(settings.connectDeadlineMs);
            ASSERT_TRUE(closed.wait(5000)) << c.behaviour;
            ++attempts;
            fire(QStringLiteral("reconnect delay"));
        }
        ASSERT_TRUE(mixer.waitForLine("GET /raw HTTP1.1")) << c.behaviour;
        EXPECT_GE(attempts, 8) << c.behaviour;
        const QStringList lines = log.messages().filter(c.logged);
        ASSERT_EQ(lines.size(), 3) << c.behaviour << "\n" << log.messages().join('\n').toStdString();
        EXPECT_TRUE(lines.last().contains(QStringLiteral("more not logged)"))) << lines.last().toStdString();
        link.reset();
        recorder.clear();
        mixer.clearLines();
    }
}

// One host reporting the wrong model from each of its 80 addresses wrote a
// line an address: the limiter counted addresses, not hosts.
TEST_F(HostileMixerLogTest, TheAddressesOfOneHostShareItsLines)
{
    QuillonTest::TestLan lan;
    const QuillonTest::TestLan::Host& host = lan.addHost();
    std::vector<std::string> aliases;
    for (int n = 100; n < 180; ++n)
        aliases.push_back("10.77.0." + std::to_string(n));
    host.addAddresses(aliases);
    Wm24OnEveryAlias wm24(host, settings.port);
    CapturedLog log;
    startLink();
    const QString refused = QStringLiteral("is not the expected wm16");
    const auto refusedAt = [&](const std::string& address) {
        recorder.clear();
        link->connectToMixer(QString::fromStdString(address), QStringLiteral("wm16"));
        // Each address is told to the user, whose choice it was; the next
        // goes once this connection is gone.
        ASSERT_TRUE(recorder.waitFor(QStringLiteral("wrong model %1 wm24 wm16").arg(QString::fromStdString(address))))
            << address;
        ASSERT_TRUE(recorder.waitFor(QStringLiteral("connecting 0"))) << address;
    };
    for (const std::string& alias : aliases)
        refusedAt(alias);
    EXPECT_EQ(linesWith(log, refused), 1) << log.messages().join('\n').toStdString();
    // Another host is told of at once.
    const QuillonTest::TestLan::Host& other = lan.addHost();
    Wm24OnEveryAlias another(other, settings.port);
    refusedAt(other.address());
    EXPECT_EQ(linesWith(log, refused), 2) << log.messages().join('\n').toStdString();
}
