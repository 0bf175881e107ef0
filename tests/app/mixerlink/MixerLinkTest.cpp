#include "CapturedLog.h"
#include "MixerLinkFixture.h"

#include "mixerlink/MixerLineHandOver.h"

#include <QtTest/QSignalSpy>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>

using namespace Vorp;
using namespace MixerLinkTest;

namespace {

const QString localhost = QStringLiteral("127.0.0.1");

// Held while the reads of one connection are queued.
std::mutex& readsQueued()
{
    static std::mutex lock;
    return lock;
}

// How many of the test's calls the link's thread has run.
struct LinkThreadCalls
{
    std::mutex lock;
    std::condition_variable ran;
    int count = 0;
};

LinkThreadCalls& linkThreadCalls()
{
    static LinkThreadCalls calls;
    return calls;
}

} // namespace

class MixerLinkTestCase : public MixerLinkFixture
{
protected:
    void SetUp() override
    {
        MixerLinkFixture::SetUp();
        // Long tests move the clock far; only the watchdog tests want it.
        settings.watchdogMs = 24 * 3600 * 1000;
    }

    // Bytes for the link's own receive slot, as its socket thread hands them
    // over. The copy the queued call carries is made inside Qt, whose queue's
    // lock ThreadSanitizer cannot see: a copy made in a closure of ours would
    // be reported as racing with its use on the link's thread.
    void handToLink(const QByteArray& chunk)
    {
        QMetaObject::invokeMethod(link.get(), "parseData", Qt::QueuedConnection, Q_ARG(QByteArray, chunk));
    }

    // The reads of one connection, all queued before the link takes the
    // first, as the socket thread's reads all come before the loss it
    // reports. Queued one by one, a read could follow the link's own drop of
    // the connection and reach the offline simulation that takes over.
    void handToLink(const QList<QByteArray>& reads)
    {
        // The call captures nothing: its closure crosses through Qt's queue,
        // which ThreadSanitizer cannot see, while the lock it waits on is seen.
        std::unique_lock<std::mutex> hold(readsQueued());
        QMetaObject::invokeMethod(
            link.get(), [] { std::lock_guard<std::mutex> queued(readsQueued()); }, Qt::QueuedConnection);
        for (const QByteArray& chunk : reads)
            handToLink(chunk);
    }

    // Returns once the link's thread has run what was queued to it before.
    // Not a blocking queued call: Qt hands that one back through a semaphore
    // ThreadSanitizer cannot see, which then reports the call's arguments on
    // this thread's stack as racing with the stack's next use.
    void waitForLinkThread()
    {
        LinkThreadCalls& calls = linkThreadCalls();
        std::unique_lock<std::mutex> lock(calls.lock);
        const int before = calls.count;
        QMetaObject::invokeMethod(
            link.get(),
            [] {
                LinkThreadCalls& ran = linkThreadCalls();
                {
                    std::lock_guard<std::mutex> count(ran.lock);
                    ++ran.count;
                }
                ran.ran.notify_all();
            },
            Qt::QueuedConnection);
        ASSERT_TRUE(calls.ran.wait_for(lock, std::chrono::seconds(10), [&] { return calls.count > before; }));
    }

    // Sends a marker line (on an input every model has) and waits for its
    // echo: everything the link handed over before it has arrived.
    void settle()
    {
        const QByteArray marker = "SETD^i.7.mix^0.123";
        link->appendCommand(marker);
        ASSERT_TRUE(recorder.waitForLine(marker));
    }
};

TEST_F(MixerLinkTestCase, HandshakeSkipsMetersAndDispatchesEarlierLinesAfterTheModelLineInOrder)
{
    for (const QByteArray& lineEnd : { QByteArray("\n"), QByteArray("\r\n") }) {
        mixer.setLineEnd(lineEnd);
        mixer.setLinesBeforeModel({ "RTA^1^2", "VU2^AAAA", "SETD^i.1.mix^0.3", "VU2^BBBB" });
        mixer.setLinesAfterModel({ "SETD^i.2.mix^0.4" });
        connectAndHandshake();
        ASSERT_TRUE(recorder.waitForLine("SETD^i.2.mix^0.4"));
        EXPECT_EQ(recorder.lines,
            QList<QByteArray>({ "SETD^i.1.mix^0.3", "VU2^BBBB", "SETS^model^wm16", "SETD^i.2.mix^0.4" }));
        EXPECT_TRUE(recorder.inOrder({ "disconnected 0", "model wm16", "connecting 1", "line SETD^i.1.mix^0.3" }));
        EXPECT_TRUE(mixer.waitForLine("GET /raw HTTP1.1"));
        link.reset();
        recorder.clear();
        mixer.clearLines();
    }
}

// A mixer that sends faster than the user-interface thread applies its lines
// is cut off at its bound of waiting bytes, once and with one log line; what
// it had queued still arrives, and the next connection starts afresh.
TEST_F(MixerLinkTestCase, AConnectionOutrunningTheUserInterfaceIsDroppedAndKeepsWhatItQueued)
{
    const auto line = [](char name, int index) {
        return "SETS^i." + QByteArray::number(index) + ".name^" + QByteArray(1000, name);
    };
    settings.handOverPeerBytes = 2 * MixerLineHandOver::cost(line('a', 1)) + 100;
    connectAndHandshake();
    recorder.clear();
    CapturedLog log;
    QSignalSpy closed(&mixer, &SimMixer::SimulatedMixer::connectionClosed);

    // Straight to the link's thread while this thread applies nothing.
    handToLink({ line('a', 1) + '\n', line('b', 2) + '\n', line('c', 3) + '\n', line('d', 4) + '\n' });
    waitForLinkThread();
    ASSERT_TRUE(closed.wait(5000));
    // The lost mixer's simulation takes over after what the mixer queued.
    ASSERT_TRUE(recorder.waitFor(QStringLiteral("offline 1")));
    QList<QByteArray> names = recorder.lines;
    names.erase(
        std::remove_if(names.begin(), names.end(), [](const QByteArray& l) { return !l.startsWith("SETS^i."); }),
        names.end());
    EXPECT_EQ(names, QList<QByteArray>({ line('a', 1), line('b', 2) }));
    const QStringList cutOff = log.messages().filter(QStringLiteral("faster than they are applied"));
    ASSERT_EQ(cutOff.size(), 1);
    EXPECT_TRUE(cutOff.front().contains(QStringLiteral("127.0.0.1:%1").arg(mixer.port())));

    recorder.clear();
    fire(QStringLiteral("reconnect delay"));
    fire(QStringLiteral("handshake delay"));
    ASSERT_TRUE(recorder.waitFor(QStringLiteral("offline 0")));
    ASSERT_TRUE(recorder.waitForLine("SETS^model^wm16"));
    settle();
}

// A mixer whose reports outrun the user-interface thread once made it apply
// every one of them, so that it fell behind by as long as the flood lasted:
// now the models get the latest value of each path, in arrival order, and
// the lines whose order counts keep their place between them.
TEST_F(MixerLinkTestCase, ReportsOutrunningTheModelsReachThemAsTheLatestOfEachPathInPlace)
{
    connectAndHandshake();
    recorder.clear();
    const auto report = [](const char* path, int i) {
        return "SETD^" + QByteArray(path) + '^' + QByteArray::number((i % 999 + 1) / 1000.0);
    };
    QByteArray burst;
    for (int i = 0; i < 500; ++i)
        burst += report("i.1.mix", i) + '\n' + report("i.2.pan", i) + '\n';
    burst += "SETD^i.2.stereoIndex^1\nMSG^[LANBUS].3:T9-1\nSETD^i.2.stereoIndex^0\n";
    for (int i = 500; i < 1000; ++i)
        burst += report("i.2.pan", i) + '\n' + report("i.1.mix", i) + '\n';
    burst += "SETD^i.1.mix^nan\n";
    QList<QByteArray> reads;
    for (int at = 0; at < burst.size(); at += 1460)
        reads.append(burst.mid(at, 1460));

    // Straight to the link's thread while this thread applies nothing.
    handToLink(reads);
    waitForLinkThread();
    settle();
    EXPECT_EQ(recorder.lines,
        QList<QByteArray>({ report("i.1.mix", 499), report("i.2.pan", 499), "SETD^i.2.stereoIndex^1",
            "MSG^[LANBUS].3:T9-1", "SETD^i.2.stereoIndex^0", report("i.2.pan", 999), report("i.1.mix", 999),
            // Refused by the models: it must not stand for the value before it.
            "SETD^i.1.mix^nan", "SETD^i.7.mix^0.123" }));
}

TEST_F(MixerLinkTestCase, HeaderCutAtEveryByteIsNeverDispatched)
{
    const QByteArray stream = "HTTP/1.1 200 OK\r\n\r\nSETS^model^wm16\nSETD^i.0.mix^0.5\n";
    mixer.setSilent(true);
    for (int cut = 0; cut <= stream.size(); ++cut) {
        startLink();
        link->connectToMixer(localhost, QStringLiteral("wm16"));
        ASSERT_TRUE(mixer.waitForLine("GET /raw HTTP1.1"));
        // Chunks exactly as cut, through the link's own receive slot.
        for (const QByteArray& chunk : { stream.left(cut), stream.mid(cut) })
            handToLink(chunk);
        fire(QStringLiteral("handshake delay"));
        ASSERT_TRUE(recorder.waitForLine("SETD^i.0.mix^0.5")) << cut;
        EXPECT_EQ(recorder.lines, QList<QByteArray>({ "SETS^model^wm16", "SETD^i.0.mix^0.5" })) << cut;
        link.reset();
        recorder.clear();
        mixer.clearLines();
    }
}

TEST_F(MixerLinkTestCase, AnotherModelIsDroppedAndRetriedWhileTheExpectedModelIsSimulated)
{
    mixer.setModelWord("wm24");
    startLink();
    link->connectToMixer(localhost, QStringLiteral("wm16"));
    ASSERT_TRUE(recorder.waitFor(QStringLiteral("model wm16")));
    EXPECT_TRUE(recorder.inOrder({ "connecting 0", "simulate 2", "offline 1", "model wm16" }));
    EXPECT_EQ(recorder.count(QStringLiteral("model wm24")), 0);
    mixer.clearLines();
    recorder.clear();
    QSignalSpy closed(&mixer, &SimMixer::SimulatedMixer::connectionClosed);
    fire(QStringLiteral("reconnect delay"));
    EXPECT_TRUE(mixer.waitForLine("GET /raw HTTP1.1"));
    // Dropped again at its model line; the simulation never stopped meanwhile.
    ASSERT_TRUE(closed.wait(5000));
    settle();
    EXPECT_EQ(recorder.count(QStringLiteral("offline 0")), 0);
    EXPECT_TRUE(link->offlineMode());
}

TEST_F(MixerLinkTestCase, APeerThatNeverEndsItsHeaderOrItsLinesIsDropped)
{
    settings.headerLimit = 100;
    settings.receiveLimit = 1000;
    mixer.setSilent(true);
    const QByteArray peer = QStringLiteral("127.0.0.1:%1").arg(mixer.port()).toUtf8();
    struct
    {
        QByteArray bytes;
        QString logged;
        // The lines before the long one are cut first, after the handshake.
        bool handshake;
    } cases[] = {
        { QByteArray(101, 'h'), QStringLiteral("without ending its header"), false },
        // Lines before the model line pile up until the limit.
        { "HTTP/1.1 200 OK\n\n" + QByteArray(900, 'x') + "\n" + QByteArray(200, 'y') + "\n",
            QStringLiteral("cannot cut into lines"), false },
        // One line without its end.
        { "HTTP/1.1 200 OK\n\nSETS^model^wm16\n" + QByteArray(1200, 'z'), QStringLiteral("cannot cut into lines"),
            true },
    };
    for (const auto& c : cases) {
        CapturedLog log;
        startLink();
        link->connectToMixer(localhost, QStringLiteral("wm16"));
        ASSERT_TRUE(mixer.waitForLine("GET /raw HTTP1.1"));
        QSignalSpy closed(&mixer, &SimMixer::SimulatedMixer::connectionClosed);
        mixer.send(c.bytes);
        if (c.handshake)
            fire(QStringLiteral("handshake delay"));
        ASSERT_TRUE(closed.wait(5000)) << c.logged.toStdString();
        EXPECT_TRUE(log.contains(c.logged));
        EXPECT_TRUE(log.contains(QString::fromUtf8(peer)));
        link.reset();
        recorder.clear();
        mixer.clearLines();
    }
}

// The mixer's state arriving while the handshake completes once counted, in
// whole lines, against the cap of one line that cannot be cut; past what is
// kept for applying, it still ends the connection.
TEST_F(MixerLinkTestCase, CompleteLinesDuringTheHandshakeCountAsLinesToApplyNotAsOneUncutLine)
{
    settings.receiveLimit = 1000;
    settings.handOverPeerBytes = 5000;
    mixer.setSilent(true);
    // Each line its own, on a path of its own: waiting for the last must not
    // stop at a look-alike, and a later value of a path replaces the one
    // waiting before it.
    const auto stateLine = [](int i) {
        const QByteArray number = QByteArray::number(i).rightJustified(2, '0');
        return "SETS^i." + number + ".name^" + QByteArray(77, static_cast<char>('a' + i % 26)) + number;
    };
    // 30 lines of 94 bytes fit what is kept; 60 do not.
    for (const int lines : { 30, 60 }) {
        CapturedLog log;
        startLink();
        link->connectToMixer(localhost, QStringLiteral("wm16"));
        ASSERT_TRUE(mixer.waitForLine("GET /raw HTTP1.1"));
        QSignalSpy closed(&mixer, &SimMixer::SimulatedMixer::connectionClosed);
        QList<QByteArray> reads { "HTTP/1.1 200 OK\r\n\r\nSETS^model^wm16\n" };
        QList<QByteArray> state;
        for (int i = 0; i < lines; ++i) {
            state.append(stateLine(i));
            reads.append(state.last() + '\n');
        }
        handToLink(reads);
        waitForLinkThread();
        EXPECT_FALSE(log.contains(QStringLiteral("cannot cut into lines"))) << lines;
        if (lines == 30) {
            fire(QStringLiteral("handshake delay"));
            ASSERT_TRUE(recorder.waitForLine(state.last()));
            EXPECT_EQ(recorder.lines.mid(recorder.lines.indexOf(state.first())), state);
            EXPECT_EQ(closed.count(), 0);
        } else {
            ASSERT_TRUE(closed.wait(5000));
            EXPECT_TRUE(log.contains(QStringLiteral("during the handshake, more than are kept for applying")));
        }
        link.reset();
        recorder.clear();
        mixer.clearLines();
    }
}

TEST_F(MixerLinkTestCase, ALineLongerThanTheLimitIsRefusedInOneReadAsInPieces)
{
    settings.receiveLimit = 1000;
    mixer.setSilent(true);
    const QByteArray rest = "SETD^i.0.mix^0.5\n" + QByteArray(1001, 'z') + "\nSETD^i.1.mix^0.5\n";
    for (int piece : { static_cast<int>(rest.size()), 64, 1 }) {
        CapturedLog log;
        startLink();
        link->connectToMixer(localhost, QStringLiteral("wm16"));
        ASSERT_TRUE(mixer.waitForLine("GET /raw HTTP1.1"));
        QSignalSpy closed(&mixer, &SimMixer::SimulatedMixer::connectionClosed);
        // Reads exactly as cut, through the link's own receive slot.
        handToLink(QByteArray("HTTP/1.1 200 OK\r\n\r\nSETS^model^wm16\n"));
        fire(QStringLiteral("handshake delay"));
        QList<QByteArray> reads;
        for (int at = 0; at < rest.size(); at += piece)
            reads.append(rest.mid(at, piece));
        handToLink(reads);
        ASSERT_TRUE(closed.wait(5000)) << piece;
        // The lines before it are applied; it and all after it are not. The
        // lost mixer's simulation takes over after them with lines of its own.
        ASSERT_TRUE(recorder.waitFor(QStringLiteral("offline 1"))) << piece;
        EXPECT_EQ(recorder.linesBefore(QStringLiteral("offline 1")),
            QList<QByteArray>({ "SETS^model^wm16", "SETD^i.0.mix^0.5" }))
            << piece;
        EXPECT_TRUE(log.contains(QStringLiteral("sent a line longer than 1000 bytes"))) << piece;
        link.reset();
        recorder.clear();
        mixer.clearLines();
    }
}

TEST_F(MixerLinkTestCase, APeerSlowerThanTheDeadlineWithItsHeaderOrModelLineIsDroppedAndTriedAgain)
{
    mixer.setSilent(true);
    const QByteArray peer = QStringLiteral("127.0.0.1:%1").arg(mixer.port()).toUtf8();
    // The header trickling in; then the header whole, but no model line.
    for (const QByteArray& opening :
        { QByteArray("HTTP/1.1 2"), QByteArray("HTTP/1.1 200 OK\r\n\r\nSETD^i.0.mix^1\n") }) {
        CapturedLog log;
        startLink();
        link->connectToMixer(localhost, QStringLiteral("wm16"));
        ASSERT_TRUE(mixer.waitForLine("GET /raw HTTP1.1"));
        ASSERT_TRUE(clock->waitUntilArmed(QStringLiteral("connect deadline")));
        EXPECT_EQ(clock->interval(QStringLiteral("connect deadline")), 5000);
        QSignalSpy closed(&mixer, &SimMixer::SimulatedMixer::connectionClosed);
        mixer.send(opening);
        clock->advance(4999);
        EXPECT_FALSE(closed.wait(100));
        clock->advance(1);
        ASSERT_TRUE(closed.wait(5000)) << opening.constData();
        EXPECT_TRUE(log.contains(
            QStringLiteral("Mixer %1 sent no header and model line within 5000 ms").arg(QString::fromUtf8(peer))));
        mixer.clearLines();
        fire(QStringLiteral("reconnect delay"));
        EXPECT_TRUE(mixer.waitForLine("GET /raw HTTP1.1"));
        link.reset();
        recorder.clear();
        mixer.clearLines();
    }
    // A mixer in time stops the deadline.
    mixer.setSilent(false);
    connectAndHandshake();
    EXPECT_TRUE(clock->waitUntilStopped(QStringLiteral("connect deadline")));
}

TEST_F(MixerLinkTestCase, AWrongModelIsToldOncePerSeriesOfAttempts)
{
    mixer.setModelWord("wm24");
    startLink();
    link->connectToMixer(localhost, QStringLiteral("wm16"));
    const QString told = QStringLiteral("wrong model 127.0.0.1 wm24 wm16");
    ASSERT_TRUE(recorder.waitFor(told));
    ASSERT_TRUE(recorder.waitFor(QStringLiteral("offline 1")));
    int toldAgain = 0;
    for (int attempt = 0; attempt < 2; ++attempt) {
        recorder.clear();
        mixer.clearLines();
        QSignalSpy closed(&mixer, &SimMixer::SimulatedMixer::connectionClosed);
        fire(QStringLiteral("reconnect delay"));
        ASSERT_TRUE(mixer.waitForLine("GET /raw HTTP1.1"));
        ASSERT_TRUE(closed.wait(5000));
        settle();
        toldAgain += recorder.count(told);
    }
    EXPECT_EQ(toldAgain, 0);
    // Chosen again, as another type: a new series.
    link->connectToMixer(localhost, QStringLiteral("wm12"));
    ASSERT_TRUE(recorder.waitFor(QStringLiteral("wrong model 127.0.0.1 wm24 wm12")));
}

TEST_F(MixerLinkTestCase, ASilentPeerIsDroppedByTheWatchdog)
{
    settings.watchdogMs = 8000;
    settings.connectDeadlineMs = 24 * 3600 * 1000;
    mixer.setSilent(true);
    startLink();
    link->connectToMixer(localhost, QStringLiteral("wm16"));
    ASSERT_TRUE(mixer.waitForLine("GET /raw HTTP1.1"));
    QSignalSpy closed(&mixer, &SimMixer::SimulatedMixer::connectionClosed);
    clock->advance(7999);
    EXPECT_FALSE(closed.wait(100));
    clock->advance(1);
    ASSERT_TRUE(closed.wait(5000));
    EXPECT_TRUE(recorder.waitFor(QStringLiteral("connecting 0")));
}

TEST_F(MixerLinkTestCase, AMixerThatFallsSilentAfterTheHandshakeIsDropped)
{
    settings.watchdogMs = 8000;
    settings.keepAliveMs = 60000;
    connectAndHandshake();
    QSignalSpy closed(&mixer, &SimMixer::SimulatedMixer::connectionClosed);
    clock->advance(8000 - settings.handshakeDelayMs);
    ASSERT_TRUE(closed.wait(5000));
    EXPECT_TRUE(recorder.waitFor(QStringLiteral("offline 1")));
}

TEST_F(MixerLinkTestCase, SentSetdLinesAreEchoedExceptVcaAndStereoIndex)
{
    connectAndHandshake();
    recorder.clear();
    const QList<QByteArray> commands = { "SETD^i.4.mute^1", "SETD^i.4.vca^2", "SETD^i.4.stereoIndex^1",
        "SETS^i.4.name^Kick", "MEDIA_PLAY", "SETD^i.5.eq.b1.gain^0.25" };
    for (const QByteArray& command : commands)
        link->appendCommand(command);
    settle();
    EXPECT_EQ(
        recorder.lines, QList<QByteArray>({ "SETD^i.4.mute^1", "SETD^i.5.eq.b1.gain^0.25", "SETD^i.7.mix^0.123" }));
    // The echoes are the link's own: the mixer may not have read the lines yet.
    for (const QByteArray& command : commands)
        EXPECT_TRUE(mixer.waitForLine(command)) << command.constData();
    EXPECT_FALSE(mixer.sawCarriageReturn());
}

TEST_F(MixerLinkTestCase, CommandsWithoutAConnectionBeforeTheHeaderOrWhileSendingIsOffAreDropped)
{
    mixer.setSilent(true);
    startLink();
    link->appendCommand("SETD^i.0.mix^0.1"); // no connection yet
    link->connectToMixer(localhost, QStringLiteral("wm16"));
    ASSERT_TRUE(mixer.waitForLine("GET /raw HTTP1.1"));
    link->appendCommand("SETD^i.0.mix^0.2"); // the header has not come
    mixer.send("HTTP/1.1 200 OK\n\nSETS^model^wm16\n");
    fire(QStringLiteral("handshake delay"));
    ASSERT_TRUE(recorder.waitFor(QStringLiteral("model wm16")));
    link->setShouldSendCommand(false);
    link->appendCommand("SETD^i.0.mix^0.3");
    link->setShouldSendCommand(true);
    link->appendCommand("SETD^i.0.mix^0.4");
    CapturedLog log;
    link->appendCommand("SETS^i.0.name^evil\nSETD^i.0.mix^1");
    settle();
    EXPECT_TRUE(mixer.waitForLine("SETD^i.0.mix^0.4"));
    for (const char* dropped : { "SETD^i.0.mix^0.1", "SETD^i.0.mix^0.2", "SETD^i.0.mix^0.3", "SETD^i.0.mix^1" })
        EXPECT_FALSE(mixer.lines().contains(dropped)) << dropped;
    EXPECT_TRUE(log.contains(QStringLiteral("line break")));
    EXPECT_FALSE(log.contains(QStringLiteral("evil")));
}

TEST_F(MixerLinkTestCase, ASecondRecallWaitsForTheAnswerOrTheTimeOutWhileALaterSetdOvertakesIt)
{
    connectAndHandshake();
    CapturedLog log;
    // The simulated mixer has no such preset and never answers the first recall.
    link->appendCommand("READPRESET^ch^f:Nothing");
    link->appendCommand("READPRESET^ch^f:Kick Drum");
    link->appendCommand("SETD^i.0.mix^0.2");
    link->appendCommand("READPRESET^ch^f:Piano");
    ASSERT_TRUE(mixer.waitForLine("SETD^i.0.mix^0.2"));
    settle();
    EXPECT_TRUE(mixer.lines().contains("READPRESET^ch^f:Nothing"));
    EXPECT_FALSE(mixer.lines().contains("READPRESET^ch^f:Kick Drum"));
    fire(QStringLiteral("preset recall time-out"));
    ASSERT_TRUE(mixer.waitForLine("READPRESET^ch^f:Kick Drum"));
    EXPECT_TRUE(log.contains(QStringLiteral("Preset load timedout.")));
    // The answer to the second recall lets the third go, without the clock.
    ASSERT_TRUE(mixer.waitForLine("READPRESET^ch^f:Piano"));
    EXPECT_TRUE(std::any_of(recorder.lines.begin(), recorder.lines.end(),
        [](const QByteArray& line) { return line.startsWith("READPRESET^ch^f:Kick Drum^{"); }));
    const QList<QByteArray> received = mixer.lines();
    EXPECT_LT(received.indexOf("SETD^i.0.mix^0.2"), received.indexOf("READPRESET^ch^f:Kick Drum"));
}

TEST_F(MixerLinkTestCase, ARecallWaitingOnALostConnectionIsNotSentOnTheNext)
{
    connectAndHandshake();
    link->appendCommand("READPRESET^ch^f:Nothing");
    link->appendCommand("READPRESET^ch^f:Piano");
    ASSERT_TRUE(mixer.waitForLine("READPRESET^ch^f:Nothing"));
    settle();
    mixer.closeConnections();
    ASSERT_TRUE(recorder.waitFor(QStringLiteral("offline 1")));
    mixer.clearLines();
    recorder.clear();
    fire(QStringLiteral("reconnect delay"));
    fire(QStringLiteral("handshake delay"));
    ASSERT_TRUE(recorder.waitFor(QStringLiteral("offline 0")));
    link->appendCommand("READPRESET^ch^f:Bass Gtr");
    ASSERT_TRUE(mixer.waitForLine("READPRESET^ch^f:Bass Gtr"));
    EXPECT_FALSE(mixer.lines().contains("READPRESET^ch^f:Piano"));
}

// A lost mixer's peer that accepts the connection and stalls in its header
// once showed the link connected for each wait and dropped the edits made
// meanwhile: the simulation now stands in until the mixer's model line.
TEST_F(MixerLinkTestCase, APeerStallingInItsHeaderLeavesTheSimulationAnsweringUntilItsModelLine)
{
    connectAndHandshake();
    mixer.closeConnections();
    ASSERT_TRUE(recorder.waitFor(QStringLiteral("offline 1")));
    mixer.setSilent(true);
    mixer.clearLines();
    recorder.clear();
    for (int attempt = 0; attempt < 2; ++attempt) {
        QSignalSpy closed(&mixer, &SimMixer::SimulatedMixer::connectionClosed);
        fire(QStringLiteral("reconnect delay"));
        ASSERT_TRUE(mixer.waitForLine("GET /raw HTTP1.1"));
        mixer.send("HTTP/1.1 200");
        const QByteArray edit = "SETD^i.3.mix^0.4" + QByteArray::number(attempt);
        link->appendCommand(edit);
        ASSERT_TRUE(recorder.waitForLine(edit));
        fire(QStringLiteral("connect deadline"));
        ASSERT_TRUE(closed.wait(5000));
        mixer.clearLines();
    }
    settle();
    EXPECT_EQ(recorder.count(QStringLiteral("offline 0")), 0);
    EXPECT_EQ(recorder.count(QStringLiteral("disconnected 1")), 0);
    EXPECT_TRUE(link->offlineMode());
    // The stalls did not restart the time the lost mixer had to come back.
    EXPECT_EQ(clock->starts(QStringLiteral("offline")), 1);

    // It answers at last: the simulation ends at its model line, and what
    // the models give once they heard of it reaches it.
    fire(QStringLiteral("reconnect delay"));
    ASSERT_TRUE(mixer.waitForLine("GET /raw HTTP1.1"));
    mixer.send("HTTP/1.1 200 OK\r\n\r\nSETS^model^wm16\n");
    ASSERT_TRUE(recorder.waitFor(QStringLiteral("offline 0")));
    EXPECT_FALSE(link->offlineMode());
    link->appendCommand("SETD^i.3.mix^0.5");
    ASSERT_TRUE(mixer.waitForLine("SETD^i.3.mix^0.5"));
}

// Commands the models gave before they heard that a mixer answers were
// given for the simulation (the default recalls of its effect types, the
// values those bring): the mixer must not get them before the user chose to
// send or to receive.
TEST_F(MixerLinkTestCase, CommandsGivenBeforeTheModelsHeardOfTheMixerNeverReachIt)
{
    startLink();
    link->setSimulateType(MixerConnect::SIMULATE_WM16);
    ASSERT_TRUE(recorder.waitFor(QStringLiteral("offline 1")));
    mixer.setSilent(true);
    link->connectToMixer(localhost, QStringLiteral("wm16"));
    ASSERT_TRUE(mixer.waitForLine("GET /raw HTTP1.1"));
    recorder.clear();
    CapturedLog log;
    // The model line reaches the link while this thread, the models', has
    // not yet heard of it.
    handToLink(QByteArray("HTTP/1.1 200 OK\r\n\r\nSETS^model^wm16\n"));
    waitForLinkThread();
    link->appendCommand("READPRESET^fxrev^f:Default Reverb");
    link->appendCommand("SETD^f.0.par1^0.5");
    ASSERT_TRUE(recorder.waitFor(QStringLiteral("offline 0")));
    fire(QStringLiteral("handshake delay"));
    settle();
    for (const char* stale : { "READPRESET^fxrev^f:Default Reverb", "SETD^f.0.par1^0.5" })
        EXPECT_FALSE(mixer.lines().contains(stale)) << stale;
    // Nor did the simulation answer them.
    EXPECT_FALSE(recorder.lines.contains("SETD^f.0.par1^0.5"));
    EXPECT_TRUE(log.contains(QStringLiteral("commands given before the application heard of it are not sent")));
}

TEST_F(MixerLinkTestCase, KeepAliveSendsAliveAndTheSnapshotQuery)
{
    connectAndHandshake();
    mixer.clearLines();
    fire(QStringLiteral("keep-alive"));
    ASSERT_TRUE(mixer.waitForLine("SNAPSHOTLIST^Default"));
    EXPECT_EQ(mixer.lines().mid(0, 2), QList<QByteArray>({ "ALIVE", "SNAPSHOTLIST^Default" }));
}

// A mixer back within the offline window is a report: how long it was away
// does not decide what it gets, the root model's answer does. Nothing it
// reports in its window is taken; after a Receive its whole state is asked
// for and compared with what the system holds; with no answer, or a report
// that differs, its settings are held after the window too (its lists are
// not), until the user answers.
TEST_F(MixerLinkTestCase, AMixerBackWithinTheOfflineWindowIsMetAsTheModelAnswered)
{
    using Policy = MixerConnect::ReturnPolicy;
    const struct
    {
        Policy policy;
        bool heldAfterWindow;
    } cases[] = { { Policy::Ask, true }, { Policy::Send, false }, { Policy::Compare, true } };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "policy " << static_cast<int>(c.policy));
        connectAndHandshake();
        link->setReturnPolicy(c.policy);
        // The system's value, which the mixer back reports otherwise.
        link->appendCommand("SETD^i.1.mix^0.4");
        ASSERT_TRUE(mixer.waitForLine("SETD^i.1.mix^0.4"));
        recorder.clear();
        mixer.closeConnections();
        ASSERT_TRUE(recorder.waitFor(QStringLiteral("offline 1")));
        EXPECT_TRUE(clock->isArmed(QStringLiteral("offline")));
        EXPECT_FALSE(link->disconnected());
        mixer.clearLines();
        fire(QStringLiteral("reconnect delay"));
        ASSERT_TRUE(recorder.waitFor(QStringLiteral("receive 0")));
        EXPECT_TRUE(recorder.inOrder({ "offline 0", "receive 0" }));
        EXPECT_FALSE(clock->isArmed(QStringLiteral("offline")));
        fire(QStringLiteral("handshake delay"));
        ASSERT_TRUE(recorder.waitFor(QStringLiteral("connecting 1")));
        EXPECT_EQ(mixer.lines().contains("INIT"), c.policy == Policy::Compare);
        mixer.send("SETD^i.1.mix^0.9\nPRESETLIST^ch^f:A\n");
        ASSERT_TRUE(recorder.waitForLine("PRESETLIST^ch^f:A"));
        EXPECT_FALSE(recorder.lines.contains("SETD^i.1.mix^0.9"));
        fire(QStringLiteral("all-commands window"));
        ASSERT_TRUE(recorder.waitFor(QStringLiteral("all commands")));
        EXPECT_EQ(recorder.count(QStringLiteral("compared 1")), c.policy == Policy::Compare ? 1 : 0);
        mixer.send("SETD^i.1.mix^0.8\nPRESETLIST^ch^f:B\n");
        ASSERT_TRUE(recorder.waitForLine("PRESETLIST^ch^f:B"));
        EXPECT_EQ(recorder.lines.contains("SETD^i.1.mix^0.8"), !c.heldAfterWindow);
        // The user's answer: the mixer's reports are taken again.
        link->setReturnPolicy(Policy::Send);
        mixer.send("SETD^i.1.mix^0.7\n");
        EXPECT_TRUE(recorder.waitForLine("SETD^i.1.mix^0.7"));
        link.reset();
        recorder.clear();
        recorder.lines.clear();
    }
}

// The user chose another mixer while one was connected: once it answered,
// its loss is a loss like any other, and its return is met as the user
// answered, not as a first connection.
TEST_F(MixerLinkTestCase, AMixerChosenInsteadOfAnotherIsMetAsAReturnWhenItComesBack)
{
    connectAndHandshake();
    SimMixer::SimulatedMixer other;
    ASSERT_TRUE(other.listen(QHostAddress(QStringLiteral("127.0.0.2")), settings.port));
    recorder.clear();
    link->connectToMixer(QStringLiteral("127.0.0.2"), QStringLiteral("wm16"));
    ASSERT_TRUE(recorder.waitFor(QStringLiteral("offline 1")));
    EXPECT_FALSE(clock->isArmed(QStringLiteral("offline"))) << "leaving a mixer is no loss";
    fire(QStringLiteral("reconnect delay"));
    ASSERT_TRUE(recorder.waitFor(QStringLiteral("offline 0")));
    EXPECT_EQ(recorder.count(QStringLiteral("receive 0")), 0) << "a first connection goes as the user chose";
    fire(QStringLiteral("handshake delay"));
    ASSERT_TRUE(recorder.waitFor(QStringLiteral("connecting 1")));

    recorder.clear();
    other.closeConnections();
    ASSERT_TRUE(recorder.waitFor(QStringLiteral("offline 1")));
    EXPECT_TRUE(clock->isArmed(QStringLiteral("offline")));
    fire(QStringLiteral("reconnect delay"));
    EXPECT_TRUE(recorder.waitFor(QStringLiteral("receive 0")));
}

// A system opened offline, then the mixer found before the simulation named
// its effect slots: they are named before the mixer answers, so the slots
// are there while the mixer's own reports wait for the user's answer.
TEST_F(MixerLinkTestCase, AMixerAnsweringBeforeTheSimulationNamedItsSlotsFindsThemNamed)
{
    startLink();
    link->setSimulateType(MixerConnect::SIMULATE_WM16);
    ASSERT_TRUE(recorder.waitFor(QStringLiteral("model wm16")));
    ASSERT_TRUE(clock->isArmed(QStringLiteral("simulation start")));
    link->onOfflineTimerTimeout(); // the root model's "the application's state is the valid one"
    link->connectToMixer(localhost, QStringLiteral("wm16"));
    ASSERT_TRUE(recorder.waitFor(QStringLiteral("offline 0")));
    EXPECT_FALSE(clock->isArmed(QStringLiteral("simulation start")));
    const QList<QByteArray> named = recorder.linesBefore(QStringLiteral("offline 0"));
    for (const char* line : { "SETD^f.0.fxtype^0", "SETD^f.1.fxtype^1", "SETD^f.2.fxtype^2", "SETD^f.3.fxtype^3" })
        EXPECT_TRUE(named.contains(line)) << line;
}

// The user chose a simulation (another system offline) while a mixer was
// connected: the mixer is not stood in for while its lines keep coming. Its
// connection goes, the simulation answers, and the next connection's model
// line ends the simulation again.
TEST_F(MixerLinkTestCase, ASimulationAskedForAfterALiveHandshakeDropsTheConnection)
{
    connectAndHandshake();
    fire(QStringLiteral("all-commands window"));
    ASSERT_TRUE(recorder.waitFor(QStringLiteral("all commands")));
    recorder.clear();
    QSignalSpy closed(&mixer, &SimMixer::SimulatedMixer::connectionClosed);
    link->setSimulateType(MixerConnect::SIMULATE_WM16);
    ASSERT_TRUE(recorder.waitFor(QStringLiteral("offline 1")));
    ASSERT_TRUE(closed.count() > 0 || closed.wait(5000));
    EXPECT_EQ(mixer.connectionCount(), 0);
    EXPECT_TRUE(link->offlineMode());
    // Lines the mixer sent after the switch reach nobody; the simulation
    // answers the models.
    link->appendCommand("SETD^i.2.mix^0.3");
    ASSERT_TRUE(recorder.waitForLine("SETD^i.2.mix^0.3"));
    mixer.clearLines();
    fire(QStringLiteral("reconnect delay"));
    ASSERT_TRUE(mixer.waitForLine("GET /raw HTTP1.1"));
    ASSERT_TRUE(recorder.waitFor(QStringLiteral("offline 0")));
    EXPECT_FALSE(mixer.lines().contains("SETD^i.2.mix^0.3"));
}

TEST_F(MixerLinkTestCase, AMixerBackAfterTheOfflineWindowTakesTheApplicationsStateThroughTheSyncFilter)
{
    connectAndHandshake();
    // The user sent the system.
    link->setReturnPolicy(MixerConnect::ReturnPolicy::Send);
    fire(QStringLiteral("all-commands window"));
    ASSERT_TRUE(recorder.waitFor(QStringLiteral("all commands")));
    mixer.setRefusing(true);
    mixer.closeConnections();
    ASSERT_TRUE(clock->waitUntilArmed(QStringLiteral("reconnect delay")));
    const int reconnections = clock->starts(QStringLiteral("reconnect delay"));
    clock->advance(settings.offlineMs);
    // The reconnection tried meanwhile was refused and is due again.
    ASSERT_TRUE(QTest::qWaitFor([&] { return clock->starts(QStringLiteral("reconnect delay")) > reconnections; }));
    ASSERT_TRUE(mixer.setRefusing(false));
    recorder.clear();
    fire(QStringLiteral("reconnect delay"));
    ASSERT_TRUE(recorder.waitFor(QStringLiteral("receive 0")));
    fire(QStringLiteral("handshake delay"));
    ASSERT_TRUE(recorder.waitFor(QStringLiteral("connecting 1")));
    mixer.send("SETD^i.1.mix^0.9\nMSG^[LANBUS].3:ABC\nVU2^AAAA\nPRESETLIST^ch^f:A\n");
    ASSERT_TRUE(recorder.waitForLine("PRESETLIST^ch^f:A"));
    EXPECT_EQ(recorder.linesAfter(QStringLiteral("connecting 1")),
        QList<QByteArray>({ "MSG^[LANBUS].3:ABC", "PRESETLIST^ch^f:A" }));
    fire(QStringLiteral("all-commands window"));
    ASSERT_TRUE(recorder.waitFor(QStringLiteral("all commands")));
    EXPECT_TRUE(recorder.inOrder({ "connecting 1", "connecting 0", "all commands" }));
    mixer.sendLine("SETD^i.1.mix^0.8");
    ASSERT_TRUE(recorder.waitForLine("SETD^i.1.mix^0.8"));
}

TEST_F(MixerLinkTestCase, AfterTheRootModelsOfflineSignalTheNextMixerTakesTheApplicationsState)
{
    startLink();
    link->onOfflineTimerTimeout(); // the root model's "the mixer was away too long"
    link->connectToMixer(localhost, QStringLiteral("wm16"));
    ASSERT_TRUE(recorder.waitFor(QStringLiteral("receive 0")));
    fire(QStringLiteral("handshake delay"));
    ASSERT_TRUE(recorder.waitFor(QStringLiteral("connecting 1")));
    EXPECT_TRUE(recorder.inOrder({ "receive 0", "disconnected 0", "model wm16", "connecting 1" }));
}

TEST_F(MixerLinkTestCase, ANewAddressDisconnectsFirstAndConnectsAfterTheLoss)
{
    connectAndHandshake();
    link->connectToMixer(localhost, QStringLiteral("wm16")); // unchanged: nothing happens
    SimMixer::SimulatedMixer second;
    ASSERT_TRUE(second.listen(QHostAddress(QStringLiteral("127.0.0.2")), mixer.port()));
    link->connectToMixer(QStringLiteral("127.0.0.2"), QStringLiteral("wm16"));
    ASSERT_TRUE(recorder.waitFor(QStringLiteral("connecting 0")));
    EXPECT_TRUE(QTest::qWaitFor([&] { return mixer.connectionCount() == 0; }));
    fire(QStringLiteral("reconnect delay"));
    ASSERT_TRUE(second.waitForLine("GET /raw HTTP1.1"));
}

TEST_F(MixerLinkTestCase, LanBusLinesArePacedByTheirLengthAndStopWhenAsked)
{
    connectAndHandshake();
    CapturedLog log;
    bool stop = false;
    link->sendLanBusLines(
        4, QStringLiteral("wm16"), { QStringLiteral("Stage"), QStringLiteral("Secr3tPass"), 2 }, [&] { return stop; });
    const QByteArray first = "LANBUS^0:\xC2\x80wm16:0\xC2\x81Stage,Secr3tPass,wpa";
    ASSERT_TRUE(mixer.waitForLine(first));
    ASSERT_TRUE(clock->waitUntilArmed(QStringLiteral("LanBus pacing")));
    EXPECT_EQ(clock->interval(QStringLiteral("LanBus pacing")), first.size() * settings.lanBusMsPerByte);
    for (int bus = 1; bus < 6; ++bus) {
        fire(QStringLiteral("LanBus pacing"));
        const QByteArray prefix = "LANBUS^" + QByteArray::number(bus) + ":";
        ASSERT_TRUE(mixer.waitFor([&](const QList<QByteArray>& lines) {
            return std::any_of(
                lines.begin(), lines.end(), [&](const QByteArray& line) { return line.startsWith(prefix); });
        })) << bus;
    }
    ASSERT_TRUE(recorder.waitFor(QStringLiteral("lanbus done")));
    EXPECT_FALSE(clock->isArmed(QStringLiteral("LanBus pacing")));

    recorder.clear();
    link->sendLanBusLines(
        4, QStringLiteral("wm16"), { QStringLiteral("Stage"), QStringLiteral("Secr3tPass"), 2 }, [&] { return stop; });
    stop = true;
    fire(QStringLiteral("LanBus pacing"));
    ASSERT_TRUE(recorder.waitFor(QStringLiteral("lanbus done")));
    settle();
    int lanBusLines = 0;
    for (const QByteArray& line : mixer.lines())
        lanBusLines += line.startsWith("LANBUS^");
    EXPECT_EQ(lanBusLines, 7);
    for (const QString& message : log.messages())
        EXPECT_FALSE(message.contains(QLatin1String("Secr3tPass"))) << message.toStdString();
}

TEST_F(MixerLinkTestCase, WhatIsQueuedAtCloseStillReachesTheMixer)
{
    connectAndHandshake();
    for (int i = 0; i < 200; ++i)
        link->appendCommand("SETD^i.0.mix^" + QByteArray::number(i));
    link.reset();
    EXPECT_TRUE(mixer.waitForLine("SETD^i.0.mix^199"));
    EXPECT_EQ(mixer.parameters().value("i.0.mix"), QByteArray("199"));
}

TEST_F(MixerLinkTestCase, TheInstanceIsTheLatestLink)
{
    EXPECT_EQ(MixerConnect::instance(), nullptr);
    startLink();
    EXPECT_EQ(MixerConnect::instance(), link.get());
    link.reset();
    EXPECT_EQ(MixerConnect::instance(), nullptr);
    EXPECT_EQ(MixerConnect::simulateTypeForModel(QStringLiteral("wm24")), MixerConnect::SIMULATE_WM24);
    EXPECT_EQ(MixerConnect::simulateTypeForModel(QStringLiteral("WM24")), MixerConnect::SIMULATE_NONE);
}

// An owner cuts every signal of the link before deleting it, maybe before its
// thread has even started: the thread must still make its timers, or the work
// already queued for it meets none.
TEST_F(MixerLinkTestCase, ALinkWhoseSignalsWereCutBeforeItStartedStillMakesItsTimers)
{
    link = std::make_unique<Vorp::MixerConnect>(QString(), nullptr, settings);
    link->disconnect();
    link->onOfflineTimerTimeout();
    link->start();
    waitForLinkThread();
    EXPECT_TRUE(link->isRunning());
}
