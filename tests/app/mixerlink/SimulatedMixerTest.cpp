#include "SimulatedMixer.h"
#include "NetworkSandbox.h"

#include <QtNetwork/QTcpSocket>
#include <QtTest/QTest>

#include <gtest/gtest.h>

using SimMixer::SimulatedMixer;

// The simulated mixer that the link's tests (and later the mixer models')
// talk to, driven here through a plain socket.
class SimulatedMixerTest : public QuillonTest::NetworkTest
{
protected:
    void SetUp() override
    {
        NetworkTest::SetUp();
        ASSERT_TRUE(mixer.listen());
        socket.connectToHost(QStringLiteral("127.0.0.1"), mixer.port());
        ASSERT_TRUE(socket.waitForConnected(5000));
        socket.write("GET /raw HTTP1.1\n\n");
        ASSERT_TRUE(readUntil("SETS^model^wm16\n"));
    }

    void send(const QByteArray& lines)
    {
        socket.write(lines);
        socket.flush();
    }

    // Reads until the text has arrived; what came is kept in received.
    bool readUntil(const QByteArray& text)
    {
        return QTest::qWaitFor([&] {
            received += socket.readAll();
            return received.contains(text);
        });
    }

    SimulatedMixer mixer;
    QTcpSocket socket;
    QByteArray received;
};

TEST_F(SimulatedMixerTest, KeepsItsParametersReportsThemAndReplaysThemOnInit)
{
    EXPECT_TRUE(received.startsWith("HTTP/1.1 200 OK\r\n\r\n"));
    mixer.setReportBack(true);
    send("SETD^i.1.mix^0.5\nSETS^i.1.name^Kick\nSETD^i.1.mix^0.6\n");
    ASSERT_TRUE(readUntil("SETD^i.1.mix^0.6\n"));
    EXPECT_TRUE(received.contains("SETS^i.1.name^Kick\n"));
    EXPECT_EQ(mixer.parameters().value("i.1.mix"), QByteArray("0.6"));
    received.clear();
    send("INIT\n");
    ASSERT_TRUE(readUntil("SETS^i.1.name^Kick\n"));
    EXPECT_EQ(received, QByteArray("SETD^i.1.mix^0.6\nSETS^i.1.name^Kick\n"));
    EXPECT_EQ(mixer.lines().front(), QByteArray("GET /raw HTTP1.1"));
    EXPECT_TRUE(mixer.waitForLine("INIT"));
}

TEST_F(SimulatedMixerTest, AnswersPresetRequestsFromTheFactoryPresetsAndItsUserPresets)
{
    send("WRITEPRESET^fxcho^u:Mine^{\".par1\":0.5}\nRENAMEPRESET^fxcho^Mine^Ours\nPRESETLIST^fxcho\n");
    ASSERT_TRUE(readUntil("^u:Ours\n"));
    EXPECT_TRUE(received.contains("PRESETLIST^fxcho^f:Add Density^f:Alien Encounter^f:Ambience^f:Broken Piano"
                                  "^f:Default Chorus^f:Wide Stereo^u:Ours\n"));
    send("READPRESET^fxcho^u:Ours\nREADPRESET^fxcho^f:Default Chorus\n");
    ASSERT_TRUE(readUntil("READPRESET^fxcho^f:Default Chorus^{"));
    EXPECT_TRUE(received.contains("READPRESET^fxcho^u:Ours^{\".par1\":0.5}\n"));
    received.clear();
    send("DELETEPRESET^fxcho^Ours\nPRESETLIST^fxcho\n");
    ASSERT_TRUE(readUntil("^f:Wide Stereo\n"));
}

TEST_F(SimulatedMixerTest, ScriptsCrlfSplitOutputClosingAndRefusal)
{
    mixer.setLineEnd("\r\n");
    mixer.setChunkSize(3);
    mixer.sendLine("SETD^i.2.mute^1");
    ASSERT_TRUE(readUntil("SETD^i.2.mute^1\r\n"));
    mixer.closeConnections();
    ASSERT_TRUE(QTest::qWaitFor([&] { return socket.state() == QAbstractSocket::UnconnectedState; }));
    ASSERT_TRUE(mixer.setRefusing(true));
    socket.connectToHost(QStringLiteral("127.0.0.1"), mixer.port());
    EXPECT_FALSE(socket.waitForConnected(5000));
    EXPECT_EQ(socket.error(), QAbstractSocket::ConnectionRefusedError);
    ASSERT_TRUE(mixer.setRefusing(false));
    socket.abort();
    socket.connectToHost(QStringLiteral("127.0.0.1"), mixer.port());
    EXPECT_TRUE(socket.waitForConnected(5000));
}

// A LanBus microphone wakes when its input's phantom power comes back after
// being off, never on a plain switch-on or on another input; each LanBus
// line puts its announcement on its own bus.
TEST_F(SimulatedMixerTest, LanBusDevicesLockOnAsTheirPowerReturnsAndBusesCarryTheirAnnouncement)
{
    mixer.setLanBusDevice(3, "T9-001");
    QList<QPair<int, QByteArray>> announced;
    QObject::connect(&mixer, &SimulatedMixer::lanBusAnnounced, [&](int bus, const QByteArray& announcement) {
        announced.append({ bus, announcement });
    });
    send("SETD^hw.3.phantom^1\nSETD^hw.2.phantom^0\nSETD^hw.2.phantom^1\nSETD^i.3.phantom^0\nSETD^i.3.phantom^1\n"
         "SETD^hw.3.phantom^0\nSETD^hw.3.gain^0.5\nSETD^hw.3.phantom^1\nSETD^hw.3.phantom^1\n"
         "LANBUS^0:\xC2\x80wm16:0\xC2\x81Stage,,open\nLANBUS^3:\xC2\x80wm16:3\xC2\x81St^age,p:w,wpa\n"
         "LANBUS^x:\xC2\x80wm16:4\xC2\x81Stage,,open\nLANBUS^5:wm16:5\nSNAPSHOTLIST^end\n");
    // Answered last, so every answer before it has come.
    ASSERT_TRUE(readUntil("SNAPSHOTLIST^end\n"));
    EXPECT_EQ(received.mid(received.indexOf("MSG^")), QByteArray("MSG^[LANBUS].3:T9-001\nSNAPSHOTLIST^end\n"));
    EXPECT_EQ(announced, (QList<QPair<int, QByteArray>> { { 0, "wm16:0" }, { 3, "wm16:3" } }));
}

// A mixer reports the types of its effects on every connection: right after
// its model line, or once the application has its effects' preset lists; the
// types are parameters, so INIT replays them too.
TEST_F(SimulatedMixerTest, EffectTypesComeWithTheOpeningOrAfterThePresetLists)
{
    mixer.setFxTypes({ 0, 0, 1, 3 });
    const QByteArray types = "SETD^f.0.fxtype^0\nSETD^f.1.fxtype^0\nSETD^f.2.fxtype^1\nSETD^f.3.fxtype^3\n";
    const auto open = [&] {
        socket.abort();
        received.clear();
        socket.connectToHost(QStringLiteral("127.0.0.1"), mixer.port());
        EXPECT_TRUE(socket.waitForConnected(5000));
        send("GET /raw HTTP1.1\n\n");
    };
    open();
    ASSERT_TRUE(readUntil("SETD^f.3.fxtype^3\n"));
    EXPECT_TRUE(received.endsWith("SETS^model^wm16\n" + types));

    mixer.setFxTypesSent(SimulatedMixer::FxTypesSent::AfterPresetLists);
    open();
    send("PRESETLIST^fxrev\nPRESETLIST^fxdel\nPRESETLIST^fxcho\nPRESETLIST^ch\nSNAPSHOTLIST^a\n");
    ASSERT_TRUE(readUntil("SNAPSHOTLIST^a\n"));
    EXPECT_FALSE(received.contains("fxtype"));
    send("PRESETLIST^fxroom\nPRESETLIST^fxrev\nSNAPSHOTLIST^b\n");
    ASSERT_TRUE(readUntil("SNAPSHOTLIST^b\n"));
    const int roomList = received.indexOf("PRESETLIST^fxroom^");
    EXPECT_EQ(received.indexOf(types), received.indexOf('\n', roomList) + 1);
    EXPECT_EQ(received.count("fxtype"), 4);

    received.clear();
    send("INIT\n");
    ASSERT_TRUE(readUntil(types));
}
