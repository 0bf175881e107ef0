// What a mixer's hostile reports cost the application, through the link's
// own cutting and hand-over into a wm16 mixer's models: the memory kept
// after a flood of distinct effect parameter names against the same number
// of reports of one known name, and the user-interface thread's longest turn
// while a 1 MiB preset list is applied against a list of the usual length.
#include "MixerPeer.h"
#include "core/ApplicationFolders.h"
#include "core/SystemFileWriter.h"
#include "mixer/InstrumentCluster.h"
#include "mixer/MixerLineDispatcher.h"
#include "mixer/MixerModel.h"
#include "mixerlink/MixerConnect.h"
#include "mixerlink/MixerLineSink.h"
#include "presets/Preset.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDeadlineTimer>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTimer>

#include <benchmark/benchmark.h>

#include <malloc.h>
#include <unistd.h>

#include <functional>
#include <memory>

using namespace Vorp;
using QuillonBench::MixerPeer;

namespace {

// Counts the lines the dispatcher has applied.
class CountingSink : public MixerLineSink
{
public:
    explicit CountingSink(MixerLineSink& next)
        : m_next(next)
    { }
    void dispatchLine(const QByteArray& line) override
    {
        if (line == marker) {
            markerSeen = true;
            countAtMarker = count;
        }
        m_next.dispatchLine(line);
        ++count;
    }
    qint64 count = 0;
    // Lines the mixer sends of its own may follow the marker.
    QByteArray marker;
    bool markerSeen = false;
    qint64 countAtMarker = 0;

private:
    MixerLineSink& m_next;
};

// A wm16 root model whose link is past its handshake with a simulated
// mixer, so that every line given to it is cut, handed over and applied as
// a mixer's; the channels' presets have their instrument catalogue and folders.
class SimulatedMixerModel
{
public:
    SimulatedMixerModel()
    {
        m_previousDataFolder = dataFolder;
        dataFolder = m_folder.path();
        Preset::forgetReportedLists();
        model = std::make_unique<MixerModel>(files, nullptr, m_peer.linkSettings());
        model->finishLoading(QString(), MixerModel::WM16);
        reached = MixerPeer::reach(*model->mixerLink(), QStringLiteral("wm16"));
        sink = std::make_unique<CountingSink>(*model->dispatcher());
        model->mixerLink()->setLineSink(sink.get());
    }
    ~SimulatedMixerModel()
    {
        model->mixerLink()->setLineSink(model->dispatcher());
        model.reset();
        Preset::forgetReportedLists();
        dataFolder = m_previousDataFolder;
    }

    // Hands the lines to the link as the socket thread does, in 1460-byte
    // chunks, then a report of another slot as a marker; once the models
    // have applied the marker, returns how many lines they applied before it
    // (-1 when the marker did not come). Waiting reports of one path reach
    // the models as the latest alone, so that can be fewer than were sent.
    qint64 receive(const QByteArray& stream)
    {
        if (!reached)
            return -1;
        const qint64 from = sink->count;
        sink->marker = "SETD^f.1.par1^0." + QByteArray::number(++m_markers);
        sink->markerSeen = false;
        MixerConnect& link = *model->mixerLink();
        const QByteArray whole = stream + sink->marker + '\n';
        // Queued, as the socket thread's reads: the user-interface thread runs on.
        for (int at = 0; at < whole.size(); at += 1460) {
            QMetaObject::invokeMethod(
                &link, [&link, chunk = whole.mid(at, 1460)] { link.parseData(chunk); }, Qt::QueuedConnection);
        }
        QDeadlineTimer deadline(120000);
        while (!sink->markerSeen && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        return sink->markerSeen ? sink->countAtMarker - from : -1;
    }

    // Outlives the model, which writes through it.
    SystemFileWriter files;
    std::unique_ptr<MixerModel> model;
    std::unique_ptr<CountingSink> sink;

    bool reached = false;

private:
    MixerPeer m_peer;
    InstrumentCluster m_cluster;
    QTemporaryDir m_folder;
    QString m_previousDataFolder;
    int m_markers = 0;
};

// Resident memory in bytes, after the allocator has given back what it can.
double residentBytes()
{
    malloc_trim(0);
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.value(1).toDouble() * static_cast<double>(sysconf(_SC_PAGESIZE));
}

// QUILLON_EFFECT_NAMES reports, else 2,000,000.
qint64 reportCount()
{
    const qint64 count = qEnvironmentVariableIntValue("QUILLON_EFFECT_NAMES");
    return count > 0 ? count : 2000000;
}

// Reports of effect slot 0 in batches of 20,000 lines, each line named by
// name(k); the memory kept once all are applied.
void effectReports(benchmark::State& state, const std::function<QByteArray(qint64)>& name)
{
    constexpr qint64 batch = 20000;
    const qint64 total = reportCount();
    for (auto _ : state) {
        state.PauseTiming();
        SimulatedMixerModel mixer;
        // A first batch settles what any traffic allocates once.
        QByteArray warmUp;
        for (qint64 k = 0; k < batch; ++k)
            warmUp += "SETD^f.0.par1^0.5\n";
        if (mixer.receive(warmUp) < 0) {
            state.SkipWithError("the link did not apply the reports");
            return;
        }
        const double before = residentBytes();
        state.ResumeTiming();
        for (qint64 sent = 0; sent < total; sent += batch) {
            QByteArray stream;
            for (qint64 k = sent; k < sent + batch && k < total; ++k)
                stream += "SETD^f.0." + name(k) + '^' + QByteArray::number((k % 997) / 997.0, 'g', 6) + '\n';
            const qint64 applied = mixer.receive(stream);
            if (applied < 0) {
                state.SkipWithError("the link did not apply the reports");
                return;
            }
            // A batch of one name reaches the models as its latest report.
            if (applied < std::min(batch, total - sent))
                state.counters["batches_coalesced"] += 1;
        }
        state.PauseTiming();
        state.counters["kept_mb"] = (residentBytes() - before) / (1024.0 * 1024.0);
        state.counters["cached_names"] = mixer.model->fxParamCache(0).size();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * total);
}

void BM_DistinctEffectNames(benchmark::State& state)
{
    effectReports(state, [](qint64 k) { return "k" + QByteArray::number(k); });
}
BENCHMARK(BM_DistinctEffectNames)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

void BM_DistinctEffectNames_OneNameBaseline(benchmark::State& state)
{
    effectReports(state, [](qint64) { return QByteArrayLiteral("par1"); });
}
BENCHMARK(BM_DistinctEffectNames_OneNameBaseline)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

// "PRESETLIST^fxrev" with as many user names as fit in that many bytes.
QByteArray presetListLine(int bytes)
{
    QByteArray line = "PRESETLIST^fxrev^f:Default Reverb";
    for (int n = 0;; ++n) {
        const QByteArray entry = "^u:Name " + QByteArray::number(n);
        if (line.size() + entry.size() > bytes)
            return line + '\n';
        line += entry;
    }
}

// The line received again and again; the longest stretch the loop's 1 ms
// timer could not run, that is the longest turn spent on the line.
void presetList(benchmark::State& state, const QByteArray& line)
{
    SimulatedMixerModel mixer;
    QElapsedTimer clock;
    clock.start();
    qint64 worstNs = 0;
    for (auto _ : state) {
        QTimer tick;
        tick.setTimerType(Qt::PreciseTimer);
        qint64 last = clock.nsecsElapsed();
        QObject::connect(&tick, &QTimer::timeout, [&] {
            const qint64 now = clock.nsecsElapsed();
            worstNs = std::max(worstNs, now - last);
            last = now;
        });
        tick.start(1);
        if (mixer.receive(line) < 1) {
            state.SkipWithError("the list was not applied");
            return;
        }
        // The turns that follow the line's own.
        QDeadlineTimer settle(20);
        while (!settle.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    state.counters["worst_turn_ms"] = static_cast<double>(worstNs) / 1e6;
    state.counters["line_bytes"] = line.size();
}

void BM_PresetList_OneMebibyte(benchmark::State& state)
{
    // The longest line the link takes.
    presetList(state, presetListLine(MixerLinkSettings().receiveLimit));
}
BENCHMARK(BM_PresetList_OneMebibyte)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

void BM_PresetList_UsualLengthBaseline(benchmark::State& state)
{
    presetList(state, presetListLine(300));
}
BENCHMARK(BM_PresetList_UsualLengthBaseline)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

} // namespace
