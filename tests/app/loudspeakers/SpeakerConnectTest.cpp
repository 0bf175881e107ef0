/*
 * Runs a SpeakerConnect link against a local TCP server that plays the loudspeaker. Commands are
 * given as soon as the link is made, before the server has accepted it, and must arrive as text
 * lines in the order of the calls. A link ends either through stop and wait or by itself when
 * nobody listens at the port.
 */
#include "loudspeakers/SpeakerConnect.h"

#include "NetworkSandbox.h"

#include <QtNetwork/QTcpServer>
#include <QtNetwork/QTcpSocket>

#include <gtest/gtest.h>

namespace {

using Vorp::SpeakerConnect;

class SpeakerConnectTest : public QuillonTest::NetworkTest
{
protected:
    // Short waits: every wait here ends on an event long before its bound.
    static SpeakerConnect::Waits waitsFor(quint16 port)
    {
        SpeakerConnect::Waits waits;
        waits.port = port;
        waits.connectMs = 2000;
        return waits;
    }
};

TEST_F(SpeakerConnectTest, QueuedCommandsArriveAsLines)
{
    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
    SpeakerConnect link(QStringLiteral("127.0.0.1"), waitsFor(server.serverPort()));
    link.setGain(0.123456789);
    link.setMute(true);
    link.setMute(false);
    ASSERT_TRUE(server.waitForNewConnection(10000));
    QTcpSocket* peer = server.nextPendingConnection();
    QByteArray lines;
    // TCP keeps no line borders: one read may bring half a line or all three, so newlines are
    // counted, not reads.
    while (lines.count('\n') < 3 && peer->waitForReadyRead(10000))
        lines += peer->readAll();
    // The gain is rounded to six decimals: 0.123456789 becomes 0.123457.
    EXPECT_EQ(lines,
        "@set^//Node/Output Gain/Channel_1_Gain^0.123457\n"
        "@set^//Node/Output Gain/Channel_1_Mute^On\n"
        "@set^//Node/Output Gain/Channel_1_Mute^Off\n");
    // What the loudspeaker sends is read and dropped.
    peer->write("ok\n");
    peer->flush();
    EXPECT_FALSE(link.connectionFinished());
    link.stop();
    link.wait();
    EXPECT_TRUE(link.connectionFinished());
}

TEST_F(SpeakerConnectTest, NoLoudspeakerEndsTheLink)
{
    // The system picks a free port for the probe, which gives it up at the end of the block, so
    // the link finds no listener there.
    quint16 unused = 0;
    {
        QTcpServer probe;
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
        unused = probe.serverPort();
    }
    SpeakerConnect link(QStringLiteral("127.0.0.1"), waitsFor(unused));
    link.setGain(0.5);
    ASSERT_TRUE(link.wait(10000));
    EXPECT_TRUE(link.connectionFinished());
}

} // namespace
