// The mixer link against same-run baselines: cutting received lines against
// QByteArray::split (alone, and with the dispatcher applying them to the
// models), meter frames against plain Base64 decoding, sending against a raw
// socket, both until the simulated mixer holds the lines; how soon a factory
// recall asked for at some time after connecting leaves, against the same
// recall asked of a link that has long settled; and the event loop's worst
// turn under a flood of received lines taken within the link's budget against
// the whole queue at once.
#include "MixerPeer.h"
#include "SimulatedMixer.h"
#include "core/SystemFileWriter.h"

#include "core/ApplicationFolders.h"
#include "mixer/InstrumentCluster.h"
#include "mixer/MixerChModel.h"
#include "mixer/MixerLineDispatcher.h"
#include "mixer/MixerModel.h"
#include "mixerlink/MeterFrame.h"
#include "mixerlink/MixerConnect.h"
#include "mixerlink/MixerLineSink.h"
#include "presets/Preset.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDeadlineTimer>
#include <QtCore/QElapsedTimer>
#include <QtCore/QEventLoop>
#include <QtCore/QTemporaryDir>
#include <QtCore/QThread>
#include <QtCore/QTimer>
#include <QtNetwork/QTcpSocket>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

using namespace Vorp;
using QuillonBench::MixerPeer;

namespace {

class NoOpSink : public MixerLineSink
{
public:
    void dispatchLine(const QByteArray&) override { }
};

// 10,000 SETD lines of the kinds a mixer reports, in 1460-byte chunks; each
// variant reports other values.
QList<QByteArray> receivedChunks(int variant = 0)
{
    static const char* const paths[] = { "i.%1.mix", "i.%1.eq.b2.gain", "i.%1.dyn.threshold", "i.%1.aux.3.value",
        "i.%1.mute", "a.%1.mix", "f.%1.par2", "i.%1.pan" };
    QByteArray stream;
    for (int i = 0; i < 10000; ++i) {
        const QByteArray path = QString::fromLatin1(paths[i % 8]).arg(i % 20).toLatin1();
        stream += "SETD^" + path + '^' + QByteArray::number(((i + variant) % 997) / 997.0, 'g', 6) + '\n';
    }
    QList<QByteArray> chunks;
    for (int offset = 0; offset < stream.size(); offset += 1460)
        chunks.append(stream.mid(offset, 1460));
    return chunks;
}

// Feeds the chunks of each round to a link past its handshake with the
// peer, on its own thread as the socket thread does, until its sink has
// taken every line; rounds take the variants in turn.
void feedLink(benchmark::State& state, MixerConnect& link, MixerLineSink& sink, const QString& modelWord,
    const QList<QList<QByteArray>>& variants)
{
    link.start();
    if (!MixerPeer::reach(link, modelWord)) {
        state.SkipWithError("the link did not reach the simulated mixer");
        return;
    }
    link.setLineSink(&sink);
    int round = 0;
    for (auto _ : state) {
        const QList<QByteArray>& chunks = variants.at(round++ % variants.size());
        QMetaObject::invokeMethod(
            &link,
            [&] {
                for (const QByteArray& chunk : chunks)
                    link.parseData(chunk);
            },
            Qt::BlockingQueuedConnection);
        QCoreApplication::processEvents();
    }
    state.SetItemsProcessed(state.iterations() * 10000);
}

void BM_ParseData_Link(benchmark::State& state)
{
    MixerPeer peer;
    NoOpSink sink;
    MixerConnect link(QString(), nullptr, peer.linkSettings());
    feedLink(state, link, sink, QStringLiteral("wm16"), { receivedChunks() });
    link.quit();
    link.wait();
}
BENCHMARK(BM_ParseData_Link)->Unit(benchmark::kMicrosecond);

// The same lines cut and applied to the models of a wm24 mixer, each round
// with other values, so every setter stores and announces.
void BM_ParseData_Dispatcher(benchmark::State& state)
{
    MixerPeer peer("wm24");
    Vorp::SystemFileWriter modelFiles;
    MixerModel model(modelFiles, nullptr, peer.linkSettings());
    model.setWmModelString(QStringLiteral("wm24"));
    feedLink(state, *model.mixerLink(), *model.dispatcher(), QStringLiteral("wm24"),
        { receivedChunks(0), receivedChunks(1) });
}
BENCHMARK(BM_ParseData_Dispatcher)->Unit(benchmark::kMicrosecond);

// How long a flood lasts: QUILLON_FLOOD_SECONDS, else 15 s.
int floodSeconds()
{
    const int seconds = qEnvironmentVariableIntValue("QUILLON_FLOOD_SECONDS");
    return seconds > 0 ? seconds : 15;
}

// Applies every line to the next sink and times, on the user-interface
// thread, each stretch of lines that no tick of the loop's timer broke: the
// longest is the most a turn of the loop spent on received lines.
class StretchSink : public MixerLineSink
{
public:
    StretchSink(MixerLineSink& next, const QElapsedTimer& clock)
        : m_next(next)
        , m_clock(clock)
    { }
    void dispatchLine(const QByteArray& line) override
    {
        if (!m_inStretch) {
            m_stretchStart = m_clock.nsecsElapsed();
            m_inStretch = true;
        }
        m_next.dispatchLine(line);
        ++count;
        markerSeen = markerSeen || line == marker;
        worstStretchNs = qMax(worstStretchNs, m_clock.nsecsElapsed() - m_stretchStart);
    }
    // The loop's timer had a turn.
    void tick() { m_inStretch = false; }

    qint64 count = 0;
    // Lines the mixer sends of its own may follow the marker.
    QByteArray marker;
    bool markerSeen = false;
    qint64 worstStretchNs = 0;

private:
    MixerLineSink& m_next;
    const QElapsedTimer& m_clock;
    bool m_inStretch = false;
    qint64 m_stretchStart = 0;
};

// A flood of 100,000 received SETD lines a second, in 1460-byte chunks as the
// socket thread hands them to the link, cut by the link on its thread and
// applied to a wm24 mixer's models. Reports the worst lag of a 1 ms timer on
// the user-interface thread and the longest stretch spent on lines.
void flood(benchmark::State& state, int budgetMs)
{
    constexpr qint64 linesPerSecond = 100000;
    MixerPeer peer("wm24");
    MixerLinkSettings settings = peer.linkSettings();
    settings.handOverBudgetMs = budgetMs;
    Vorp::SystemFileWriter modelFiles;
    MixerModel model(modelFiles, nullptr, settings);
    model.setWmModelString(QStringLiteral("wm24"));
    MixerConnect& link = *model.mixerLink();
    if (!MixerPeer::reach(link, QStringLiteral("wm24"))) {
        state.SkipWithError("the link did not reach the simulated mixer");
        return;
    }
    QElapsedTimer clock;
    clock.start();
    StretchSink sink(*model.dispatcher(), clock);
    link.setLineSink(&sink);

    const QList<QList<QByteArray>> variants = { receivedChunks(0), receivedChunks(1) };
    const int chunksPerRound = variants.front().size();
    const qint64 rounds = linesPerSecond * floodSeconds() / 10000;
    qint64 worstLagNs = 0;
    // Turns over the target: a busy machine delays a few of any run; many
    // are the lines' doing.
    qint64 lagsOver20Ms = 0;
    int iteration = 0;
    bool unfinished = false;
    for (auto _ : state) {
        sink.count = 0;
        // Waiting reports of one path reach the models as the latest alone,
        // so the flood is over once a report sent after it, of a value the
        // flood never sends, is applied.
        const QByteArray marker = "SETD^i.0.mix^0.5" + QByteArray::number(100000 + ++iteration);
        sink.marker = marker;
        sink.markerSeen = false;
        std::atomic<bool> stop { false };
        std::thread feeder([&] {
            // Chunk k of the flood is due at k / (chunks a second).
            const double chunksPerSecond = double(chunksPerRound) * linesPerSecond / 10000;
            const auto start = std::chrono::steady_clock::now();
            qint64 sent = 0;
            const qint64 total = rounds * chunksPerRound;
            while (sent < total && !stop) {
                const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
                const qint64 due = qMin(total, static_cast<qint64>(elapsed * chunksPerSecond));
                for (; sent < due; ++sent) {
                    const QByteArray chunk
                        = variants.at(static_cast<int>((sent / chunksPerRound) % 2)).at(int(sent % chunksPerRound));
                    QMetaObject::invokeMethod(
                        &link, [&link, chunk] { link.parseData(chunk); }, Qt::QueuedConnection);
                }
                std::this_thread::sleep_for(std::chrono::microseconds(200));
            }
            if (!stop)
                QMetaObject::invokeMethod(
                    &link, [&link, marker] { link.parseData(marker + '\n'); }, Qt::QueuedConnection);
        });
        QEventLoop loop;
        QTimer tick;
        tick.setTimerType(Qt::PreciseTimer);
        qint64 last = clock.nsecsElapsed();
        QObject::connect(&tick, &QTimer::timeout, [&] {
            const qint64 now = clock.nsecsElapsed();
            worstLagNs = qMax(worstLagNs, now - last - 1000000);
            lagsOver20Ms += now - last - 1000000 > 20000000 ? 1 : 0;
            last = now;
            sink.tick();
            if (sink.markerSeen)
                loop.quit();
        });
        // However slow the models, the run ends.
        QTimer::singleShot((floodSeconds() + 30) * 1000, &loop, [&] {
            unfinished = true;
            loop.quit();
        });
        // Lines of the set-up are no part of the flood.
        sink.tick();
        tick.start(1);
        loop.exec();
        stop = true;
        feeder.join();
    }
    if (unfinished)
        state.SkipWithError("the marker was not applied within 30 s of the flood's end");
    state.counters["worst_lag_ms"] = static_cast<double>(worstLagNs) / 1e6;
    state.counters["lags_over_20ms"] = static_cast<double>(lagsOver20Ms);
    state.counters["worst_turn_on_lines_ms"] = static_cast<double>(sink.worstStretchNs) / 1e6;
    state.SetItemsProcessed(state.iterations() * rounds * 10000);
    link.setLineSink(model.dispatcher());
}

// The link's own budget.
void BM_Flood_Link(benchmark::State& state)
{
    flood(state, MixerLinkSettings().handOverBudgetMs);
}
BENCHMARK(BM_Flood_Link)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

// Whatever waits is taken in one turn, as before the budget.
void BM_Flood_WholeQueueBaseline(benchmark::State& state)
{
    flood(state, 1000000);
}
BENCHMARK(BM_Flood_WholeQueueBaseline)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

void BM_ParseData_SplitBaseline(benchmark::State& state)
{
    const QList<QByteArray> chunks = receivedChunks();
    for (auto _ : state) {
        QByteArray rest;
        int fields = 0;
        for (const QByteArray& chunk : chunks) {
            rest += chunk;
            QList<QByteArray> lines = rest.split('\n');
            rest = lines.takeLast();
            for (const QByteArray& line : qAsConst(lines))
                fields += line.split('^').size();
        }
        benchmark::DoNotOptimize(fields);
    }
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_ParseData_SplitBaseline)->Unit(benchmark::kMicrosecond);

// A WM24 frame: 20 inputs, 2 player sides, 4 effect returns, 8 aux, 2 masters, 2 line sides.
QList<QByteArray> meterFrames()
{
    QList<QByteArray> frames;
    for (int f = 0; f < 1000; ++f)
        frames.append(SimMixer::SimulatedMixer::wm24MeterFrame(f).toBase64());
    return frames;
}

template <typename Decode> void decodeFrames(benchmark::State& state, Decode decode)
{
    const QList<QByteArray> frames = meterFrames();
    for (auto _ : state) {
        for (const QByteArray& frame : frames)
            benchmark::DoNotOptimize(decode(frame));
    }
    state.SetItemsProcessed(state.iterations() * frames.size());
}

void BM_MeterFrame_Decode(benchmark::State& state)
{
    decodeFrames(state, [](const QByteArray& frame) { return MeterFrame::decode(frame); });
}
BENCHMARK(BM_MeterFrame_Decode)->Unit(benchmark::kMicrosecond);

void BM_MeterFrame_FromBase64Baseline(benchmark::State& state)
{
    decodeFrames(state, [](const QByteArray& frame) { return QByteArray::fromBase64(frame); });
}
BENCHMARK(BM_MeterFrame_FromBase64Baseline)->Unit(benchmark::kMicrosecond);

// 1,000 fader lines of a round, each of its own value, on inputs every
// model has: the link sends only paths the mixer's model has.
QByteArray roundLine(int k, int round)
{
    return "SETD^i." + QByteArray::number(k % 12) + ".mix^0." + QByteArray::number(round * 1000 + k);
}

QList<QByteArray> roundLines(int round)
{
    QList<QByteArray> lines;
    for (int k = 0; k < 1000; ++k)
        lines.append(roundLine(k, round));
    return lines;
}

bool waitUntilHeld(MixerPeer& peer, int round)
{
    const QByteArray last = roundLine(999, round);
    return peer.mixer().waitFor([&](const QList<QByteArray>& received) { return received.contains(last); }, 10000);
}

// Rounds of 1,000 lines, each timed until the simulated mixer holds the last.
template <typename Send, typename Tidy> void sendRounds(benchmark::State& state, MixerPeer& peer, Send send, Tidy tidy)
{
    int round = 0;
    for (auto _ : state) {
        ++round;
        state.PauseTiming();
        const QList<QByteArray> lines = roundLines(round);
        peer.mixer().clearLines();
        state.ResumeTiming();
        send(lines);
        if (!waitUntilHeld(peer, round)) {
            state.SkipWithError("the simulated mixer did not receive the lines");
            break;
        }
        state.PauseTiming();
        tidy();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}

void BM_SendThousandLines_Link(benchmark::State& state)
{
    MixerPeer peer;
    NoOpSink sink;
    MixerConnect link(QString(), nullptr, peer.linkSettings());
    link.setLineSink(&sink);
    link.start();
    if (!MixerPeer::reach(link, QStringLiteral("wm16"))) {
        state.SkipWithError("the link did not reach the simulated mixer");
        return;
    }
    sendRounds(
        state, peer,
        [&](const QList<QByteArray>& lines) {
            for (const QByteArray& line : lines)
                link.appendCommand(line);
        },
        // The echoes handed to the user-interface thread.
        [] { QCoreApplication::processEvents(); });
}
BENCHMARK(BM_SendThousandLines_Link)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_SendThousandLines_RawSocketBaseline(benchmark::State& state)
{
    MixerPeer peer;
    QTcpSocket socket;
    socket.connectToHost(QStringLiteral("127.0.0.1"), peer.port());
    socket.waitForConnected(5000);
    socket.setSocketOption(QAbstractSocket::LowDelayOption, 1);
    socket.write("GET /raw HTTP1.1\n\n");
    socket.waitForReadyRead(5000);
    sendRounds(
        state, peer,
        [&](const QList<QByteArray>& lines) {
            for (const QByteArray& line : lines)
                socket.write(line + '\n');
            socket.flush();
        },
        [&] { socket.readAll(); });
}
BENCHMARK(BM_SendThousandLines_RawSocketBaseline)->Unit(benchmark::kMicrosecond)->UseRealTime();

// "Preset load timedout." lines logged by any thread while it lives.
class RecallTimeoutCount
{
public:
    RecallTimeoutCount()
    {
        s_count.store(0);
        s_previous = qInstallMessageHandler(&RecallTimeoutCount::handle);
    }
    ~RecallTimeoutCount() { qInstallMessageHandler(s_previous); }
    int count() const { return s_count.load(); }

private:
    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& message)
    {
        if (message.contains(QLatin1String("Preset load timedout.")))
            ++s_count;
        else if (type != QtDebugMsg && type != QtWarningMsg && s_previous != nullptr)
            s_previous(type, context, message);
    }
    static inline std::atomic<int> s_count { 0 };
    static inline QtMessageHandler s_previous = nullptr;
};

// A wm16 mixer that reports reverb, reverb, delay and room 200 ms after its
// opening answer, before the application has its preset lists, as a mixer
// written from the protocol alone does. Each round connects a fresh root
// model with the link's own timers, lets the given time pass after the
// handshake (the effect defaults are asked for and answered meanwhile) and
// times a factory recall of one strip until the mixer holds its line.
void BM_FactoryRecallAfterConnect(benchmark::State& state)
{
    const int afterMs = static_cast<int>(state.range(0));
    QTemporaryDir folder;
    const QString previousDataFolder = dataFolder;
    dataFolder = folder.path();
    InstrumentCluster cluster;
    MixerPeer peer;
    QMetaObject::invokeMethod(
        &peer.mixer(),
        [&] {
            peer.mixer().setModelWord("wm16");
            peer.mixer().setFxTypes({ 0, 0, 1, 3 });
            peer.mixer().setFxTypesSent(SimMixer::SimulatedMixer::FxTypesSent::WithOpening, 200);
        },
        Qt::BlockingQueuedConnection);
    MixerLinkSettings settings;
    settings.port = peer.port();
    RecallTimeoutCount timeouts;
    SystemFileWriter modelFiles;
    double worstMs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Preset::forgetReportedLists();
        peer.mixer().clearLines();
        auto model = std::make_unique<MixerModel>(modelFiles, nullptr, settings);
        model->finishLoading(QString(), MixerModel::WM16);
        model->mixerLink()->connectToMixer(QStringLiteral("127.0.0.1"), QStringLiteral("wm16"));
        QDeadlineTimer deadline(10000);
        while (model->isDisconnected() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        if (model->isDisconnected()) {
            state.SkipWithError("the model did not connect to the simulated mixer");
            break;
        }
        QElapsedTimer since;
        since.start();
        while (since.elapsed() < afterMs)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        Preset* preset = model->channelModelAt(0)->preset();
        preset->setSelectedChannelIndex(0);
        QElapsedTimer asked;
        state.ResumeTiming();
        asked.start();
        preset->loadPreset(QStringLiteral("Kick Drum"));
        const bool left = peer.mixer().waitForLine("READPRESET^ch^f:Kick Drum", 10000);
        const double leftMs = asked.nsecsElapsed() / 1e6;
        state.PauseTiming();
        if (!left) {
            state.SkipWithError("the recall never reached the simulated mixer");
            break;
        }
        worstMs = std::max(worstMs, leftMs);
        // The defaults' answers and the recall's are taken before the next round.
        QDeadlineTimer settle(3000);
        while (!settle.hasExpired() && preset->loadPending())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        model.reset();
        QMetaObject::invokeMethod(
            &peer.mixer(), [&] { peer.mixer().closeConnections(); }, Qt::BlockingQueuedConnection);
        state.ResumeTiming();
    }
    state.counters["worst_ms"] = worstMs;
    state.counters["timedout"] = timeouts.count();
    Preset::forgetReportedLists();
    dataFolder = previousDataFolder;
}
BENCHMARK(BM_FactoryRecallAfterConnect)
    ->Arg(0)
    ->Arg(100)
    ->Arg(250)
    ->Arg(1000)
    ->Arg(2500)
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace
