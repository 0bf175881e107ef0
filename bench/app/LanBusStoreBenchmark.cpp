// 1,000 property changes of one LanBus input, each rewriting the device's
// record in the per-device store, against QSaveFile writes of the same compact
// record.
//
// 5,000 fader reports of the mixer (QUILLON_STORE_REPORTS) through the line
// dispatcher for an input with a LanBus device while the store is full (256
// devices, 512 files): the device stored, or refused by the full store. The
// baseline adds one listing of the store's folder a report, as the admission
// check once made for a refused device.
//
// A flood of the same reports, 30,000 lines a second for QUILLON_FLOOD_SECONDS
// (else 10 s), for a stored and for a refused device, applied as fast as the
// thread can with the event loop turning every 1,000 lines: "behind_s" is how
// long after the flood's end the thread would still be applying it.
//
// The flood as a mixer sends it: 300 LanBus devices reported over the
// inputs of a wm12, wm16 or wm24 with an empty store (which takes 256 and
// refuses the rest, so every input ends with a refused device), then fader
// reports on all inputs in turn.
#include "core/ApplicationFolders.h"
#include "core/SystemFileWriter.h"
#include "mixer/MixerChModel.h"
#include "mixer/MixerLineDispatcher.h"
#include "mixer/MixerModel.h"
#include "mixer/MixerSystemFiles.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QJsonDocument>
#include <QtCore/QSaveFile>
#include <QtCore/QTemporaryDir>

#include <QtCore/QCoreApplication>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <functional>

namespace {

constexpr int changes = 1000;

void BM_WriteChannelProperty(benchmark::State& state)
{
    QTemporaryDir data;
    Vorp::dataFolder = data.path();
    QDir().mkpath(data.path() + QStringLiteral("/lanbus"));
    Vorp::SystemFileWriter files;
    Vorp::MixerModel model { files };
    model.finishLoading(QString(), Vorp::MixerModel::WM16);
    Vorp::MixerChModel* input = model.channelModelAt(3);
    input->setDeviceId(QStringLiteral("T9-001"));
    model.writeChannelData(3);
    for (auto _ : state)
        for (int i = 0; i < changes; ++i)
            model.writeChannelProperty(3, QStringLiteral("gain"), i / double(changes));
    Vorp::dataFolder.clear();
}
BENCHMARK(BM_WriteChannelProperty)->Unit(benchmark::kMillisecond);

void BM_SaveFileOfTheRecord(benchmark::State& state)
{
    QTemporaryDir data;
    Vorp::SystemFileWriter files;
    Vorp::MixerModel model { files };
    model.finishLoading(QString(), Vorp::MixerModel::WM16);
    QJsonObject record = Vorp::MixerSystemFiles::channelRecord(*model.channelModelAt(3));
    const QString path = data.path() + QStringLiteral("/T9-001.json");
    for (auto _ : state)
        for (int i = 0; i < changes; ++i) {
            record.insert(QStringLiteral("gain"), i / double(changes));
            QSaveFile file(path);
            if (!file.open(QIODevice::WriteOnly)) {
                state.SkipWithError("record not written");
                return;
            }
            file.write(QJsonDocument(record).toJson(QJsonDocument::Compact));
            file.commit();
        }
}
BENCHMARK(BM_SaveFileOfTheRecord)->Unit(benchmark::kMillisecond);

int reportCount()
{
    const int reports = qEnvironmentVariableIntValue("QUILLON_STORE_REPORTS");
    return reports > 0 ? reports : 5000;
}

constexpr int fullStore = 256;

// The mixer's fader report i of an input, each with another value.
QByteArray faderReport(int input, int i)
{
    return "SETD^i." + QByteArray::number(input) + ".mix^" + QByteArray::number((i % 1000 + 1) / 1001.0);
}

enum Device
{
    Stored,
    Refused
};

// A wm16 model whose input 1 has a LanBus device, its store full.
class FullStore
{
public:
    explicit FullStore(Device device)
    {
        Vorp::dataFolder = m_data.path();
        QDir().mkpath(folder());
        const int others = device == Stored ? fullStore - 1 : fullStore;
        for (int i = 0; i < others; ++i)
            for (const char* extension : { ".json", ".preset" }) {
                QFile file(folder() + QStringLiteral("/T9-%1").arg(i) + QLatin1String(extension));
                if (file.open(QIODevice::WriteOnly))
                    file.write("{}");
            }
        model.finishLoading(QString(), Vorp::MixerModel::WM16);
        Vorp::MixerChModel* input = model.channelModelAt(1);
        input->setDeviceId(QStringLiteral("RVBi-BENCH"));
        model.writeChannelData(1);
        model.writeChannelPresetData(1);
    }
    ~FullStore() { Vorp::dataFolder.clear(); }

    QString folder() const { return m_data.path() + QStringLiteral("/lanbus"); }
    bool holdsDevice() const { return QFile::exists(folder() + QStringLiteral("/RVBi-BENCH.json")); }

    void report(int i) { model.dispatcher()->dispatchLine(faderReport(1, i)); }

    // The reports, each listing the folder first when asked.
    void report(int count, bool listEach)
    {
        const QDir store(folder());
        for (int i = 0; i < count; ++i) {
            if (listEach)
                benchmark::DoNotOptimize(
                    store.entryList({ QStringLiteral("*.json"), QStringLiteral("*.preset") }, QDir::Files).size());
            report(i);
        }
    }

    Vorp::SystemFileWriter files;
    Vorp::MixerModel model { files };

private:
    QTemporaryDir m_data;
};

void runReports(benchmark::State& state, bool listEach)
{
    const Device device = static_cast<Device>(state.range(0));
    FullStore store(device);
    if (store.holdsDevice() != (device == Stored)) {
        state.SkipWithError("the store does not hold what the case needs");
        return;
    }
    const int reports = reportCount();
    for (auto _ : state)
        store.report(reports, listEach);
    state.SetLabel(device == Stored ? "device stored" : "device refused");
    state.SetItemsProcessed(state.iterations() * reports);
}

void BM_ReportsWithFullStore(benchmark::State& state)
{
    runReports(state, false);
}
BENCHMARK(BM_ReportsWithFullStore)->Arg(Stored)->Arg(Refused)->Unit(benchmark::kMillisecond);

void BM_ReportsListingTheStoreEachTime(benchmark::State& state)
{
    runReports(state, true);
}
BENCHMARK(BM_ReportsListingTheStoreEachTime)->Arg(Refused)->Unit(benchmark::kMillisecond);

constexpr int floodLinesPerSecond = 30000;

int floodSeconds()
{
    const int seconds = qEnvironmentVariableIntValue("QUILLON_FLOOD_SECONDS");
    return seconds > 0 ? seconds : 10;
}

// The flood's lines, report(i) applying line i, with the event loop turning
// every 1,000 lines.
void runFlood(benchmark::State& state, const std::function<void(int)>& report)
{
    const int lines = floodLinesPerSecond * floodSeconds();
    double behind = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < lines; ++i) {
            if (i % 1000 == 0)
                QCoreApplication::processEvents();
            report(i);
        }
        QCoreApplication::processEvents();
        const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
        behind = std::max(behind, spent.count() - floodSeconds());
    }
    state.counters["behind_s"] = std::max(0.0, behind);
    state.SetItemsProcessed(state.iterations() * lines);
}

void BM_FloodWithFullStore(benchmark::State& state)
{
    const Device device = static_cast<Device>(state.range(0));
    FullStore store(device);
    if (store.holdsDevice() != (device == Stored)) {
        state.SkipWithError("the store does not hold what the case needs");
        return;
    }
    runFlood(state, [&store](int i) { store.report(i); });
    state.SetLabel(device == Stored ? "device stored" : "device refused");
}
BENCHMARK(BM_FloodWithFullStore)->Arg(Stored)->Arg(Refused)->Iterations(1)->Unit(benchmark::kMillisecond);

constexpr int reportedDevices = 300;

void BM_FloodWithRefusedDevices(benchmark::State& state)
{
    QTemporaryDir data;
    Vorp::dataFolder = data.path();
    Vorp::SystemFileWriter files;
    Vorp::MixerModel model { files };
    model.finishLoading(QString(), static_cast<int>(state.range(0)));
    Vorp::MixerLineDispatcher& mixer = *model.dispatcher();
    const int inputs = model.numInputs();
    for (int i = 0; i < reportedDevices; ++i)
        mixer.dispatchLine("MSG^[LANBUS]." + QByteArray::number(i % inputs) + ":T9-" + QByteArray::number(i));
    const QStringList records = QDir(data.path() + QStringLiteral("/lanbus")).entryList({ QStringLiteral("*.json") });
    if (records.size() != fullStore || records.contains(QStringLiteral("T9-%1.json").arg(reportedDevices - 1))) {
        state.SkipWithError("the store did not take 256 devices and refuse the rest");
    } else {
        runFlood(state, [&mixer, inputs](int i) { mixer.dispatchLine(faderReport(i % inputs, i)); });
        state.SetLabel(QStringLiteral("%1 inputs, each with a refused device").arg(inputs).toStdString());
    }
    Vorp::dataFolder.clear();
}
BENCHMARK(BM_FloodWithRefusedDevices)
    ->Arg(Vorp::MixerModel::WM12)
    ->Arg(Vorp::MixerModel::WM16)
    ->Arg(Vorp::MixerModel::WM24)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

} // namespace
