// The mixer link against same-run baselines: cutting received lines against
// QByteArray::split (alone, and with the dispatcher applying them to the
// models), meter frames against plain Base64 decoding, and sending against a
// raw socket, both until the simulated mixer holds the lines.
#include "SimulatedMixer.h"

#include "mixer/MixerLineDispatcher.h"
#include "mixer/MixerModel.h"
#include "mixerlink/MeterFrame.h"
#include "mixerlink/MixerConnect.h"
#include "mixerlink/MixerLineSink.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QEventLoop>
#include <QtCore/QThread>
#include <QtCore/QTimer>
#include <QtNetwork/QTcpSocket>

#include <benchmark/benchmark.h>

using namespace Vorp;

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

// Feeds the chunks of each round to a started link on its own thread, as
// the socket thread does, until its sink has taken every line; rounds take
// the variants in turn.
void feedLink(benchmark::State& state, MixerConnect& link, MixerLineSink& sink, MixerConnect::SIMULATE_TYPE type,
    const QList<QList<QByteArray>>& variants)
{
    link.setLineSink(&sink);
    link.start();
    // A simulated mixer has completed its handshake, so every line is cut and handed over.
    link.setSimulateType(type);
    QMetaObject::invokeMethod(
        &link, [] {}, Qt::BlockingQueuedConnection);
    QCoreApplication::processEvents();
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
    link.quit();
    link.wait();
}

void BM_ParseData_Link(benchmark::State& state)
{
    NoOpSink sink;
    MixerConnect link(QString(), nullptr);
    feedLink(state, link, sink, MixerConnect::SIMULATE_WM16, { receivedChunks() });
}
BENCHMARK(BM_ParseData_Link)->Unit(benchmark::kMicrosecond);

// The same lines cut and applied to the models of a wm24 mixer, each round
// with other values, so every setter stores and announces.
void BM_ParseData_Dispatcher(benchmark::State& state)
{
    MixerModel model;
    model.setWmModelString(QStringLiteral("wm24"));
    feedLink(state, *model.mixerLink(), *model.dispatcher(), MixerConnect::SIMULATE_WM24,
        { receivedChunks(0), receivedChunks(1) });
}
BENCHMARK(BM_ParseData_Dispatcher)->Unit(benchmark::kMicrosecond);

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

// The simulated mixer on a thread of its own, as a peer on the network would be.
class MixerPeer
{
public:
    MixerPeer()
    {
        m_mixer.moveToThread(&m_thread);
        m_thread.start();
        QMetaObject::invokeMethod(
            &m_mixer, [this] { m_port = m_mixer.listen() ? m_mixer.port() : 0; }, Qt::BlockingQueuedConnection);
    }
    ~MixerPeer()
    {
        QMetaObject::invokeMethod(
            &m_mixer, [this] { m_mixer.closeConnections(); }, Qt::BlockingQueuedConnection);
        m_thread.quit();
        m_thread.wait();
    }

    quint16 port() const { return m_port; }
    SimMixer::SimulatedMixer& mixer() { return m_mixer; }

    // Lines "SETD^p.<k>^<round>" for k from 0 to 999.
    static QList<QByteArray> lines(int round)
    {
        QList<QByteArray> lines;
        for (int k = 0; k < 1000; ++k)
            lines.append("SETD^p." + QByteArray::number(k) + '^' + QByteArray::number(round));
        return lines;
    }

    bool waitUntilHeld(int round)
    {
        const QByteArray last = "SETD^p.999^" + QByteArray::number(round);
        return m_mixer.waitFor([&](const QList<QByteArray>& received) { return received.contains(last); }, 10000);
    }

private:
    QThread m_thread;
    SimMixer::SimulatedMixer m_mixer;
    quint16 m_port = 0;
};

// Rounds of 1,000 lines, each timed until the simulated mixer holds the last.
template <typename Send, typename Tidy> void sendRounds(benchmark::State& state, MixerPeer& peer, Send send, Tidy tidy)
{
    int round = 0;
    for (auto _ : state) {
        ++round;
        state.PauseTiming();
        const QList<QByteArray> lines = MixerPeer::lines(round);
        peer.mixer().clearLines();
        state.ResumeTiming();
        send(lines);
        if (!peer.waitUntilHeld(round)) {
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
    MixerLinkSettings settings;
    settings.port = peer.port();
    // The pause before the handshake completes is not what is measured.
    settings.handshakeDelayMs = 0;
    NoOpSink sink;
    MixerConnect link(QString(), nullptr, settings);
    link.setLineSink(&sink);
    link.start();
    QEventLoop handshake;
    QObject::connect(&link, &MixerConnect::disconnectedChanged, &handshake, [&](bool disconnected) {
        if (!disconnected)
            handshake.quit();
    });
    QTimer::singleShot(10000, &handshake, &QEventLoop::quit);
    link.connectToMixer(QStringLiteral("127.0.0.1"), QStringLiteral("wm16"));
    handshake.exec();
    if (link.disconnected()) {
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

} // namespace
