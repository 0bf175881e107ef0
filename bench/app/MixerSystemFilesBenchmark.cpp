// The mixer part of a full wm24 system saved and loaded through the root
// model, against writing and parsing the same JSON objects directly.
#include "core/ApplicationFolders.h"
#include "core/SystemFileWriter.h"
#include "mixer/InstrumentCluster.h"
#include "mixer/MixerChModel.h"
#include "mixer/MixerModel.h"
#include "mixer/PairModel.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QSaveFile>
#include <QtCore/QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>
#include <utility>
#include <vector>

namespace {

using Vorp::InstrumentBase;
using Vorp::MixerChModel;
using Vorp::MixerModel;

// A data folder of its own, a wm24 model saving into its system folder.
struct Wm24System
{
    // Vorp::dataFolder is shared by the whole process, so two of these objects must not live at
    // once: the later one would redirect the earlier, and the first destroyed would clear the path
    // for both. The folder path is set and created before the model exists, and the model gets its
    // type string before finishLoading.
    Wm24System()
    {
        Vorp::dataFolder = data.path();
        folder = data.path() + QStringLiteral("/MySystems/Show");
        QDir().mkpath(folder);
        model = std::make_unique<MixerModel>(fileWriter);
        model->setWmModelString(QStringLiteral("wm24"));
        model->finishLoading(folder, MixerModel::WM24);
    }

    ~Wm24System()
    {
        // Members are destroyed only after this body, so without the reset the model would still
        // exist when dataFolder is cleared.
        model.reset();
        Vorp::dataFolder.clear();
    }

    // Every input used, sends on every aux, two groups and two pairs.
    void fill() const
    {
        for (int i = 0; i < model->numInputs(); ++i) {
            MixerChModel* input = model->channelModelAt(i);
            input->setInstrument(i % 2 == 0 ? InstrumentBase::Female : InstrumentBase::Kick,
                i % 2 == 0 ? InstrumentBase::Vocal : InstrumentBase::Drums);
            input->setGain(0.01 * (i + 1));
            input->setUserName(QStringLiteral("Input %1").arg(i));
            // The levels run from 0 to 0.30 and differ between neighbouring auxes: input 3 on aux
            // 5 gives 8 % 7 = 1, so 0.05.
            for (int k = 0; k < model->numAux(); ++k)
                input->setAuxSendGain(k, 0.05 * ((i + k) % 7), true);
        }
        model->group(2, 4);
        model->group(9, 12);
        // BM_LoadSystemData expects exactly these two pairs, so a change here needs its check
        // changed too.
        model->pair(0, 1);
        model->pair(14, 15);
    }

    // The saved files by name with their objects.
    std::vector<std::pair<QString, QJsonObject>> files() const
    {
        std::vector<std::pair<QString, QJsonObject>> read;
        // Subfolders are not entered. A file that does not parse still gets an entry, with an
        // empty object.
        for (const QString& name : QDir(folder).entryList(QDir::Files, QDir::Name)) {
            QFile file(folder + '/' + name);
            file.open(QIODevice::ReadOnly);
            read.emplace_back(name, QJsonDocument::fromJson(file.readAll()).object());
        }
        return read;
    }

    // Declared first and so destroyed last: the directory is removed from disk after the writer
    // and the model are gone.
    QTemporaryDir data;
    QString folder;
    Vorp::InstrumentCluster cluster;
    // Declared before the model, which is constructed with it, so that it outlives the model.
    Vorp::SystemFileWriter fileWriter;
    std::unique_ptr<MixerModel> model;
};

void BM_SaveSystemData(benchmark::State& state)
{
    Wm24System system;
    system.fill();
    for (auto _ : state)
        system.model->saveSystemData();
    // Counted after the loop, so that reading the files back is not timed.
    state.counters["files"] = static_cast<double>(system.files().size());
}
BENCHMARK(BM_SaveSystemData)->Unit(benchmark::kMicrosecond);

void BM_ToJsonAndSaveFile(benchmark::State& state)
{
    Wm24System system;
    system.fill();
    system.model->saveSystemData();
    // Read once before timing, which leaves serialising and writing as the measured work.
    const auto files = system.files();
    for (auto _ : state)
        for (const auto& [name, object] : files) {
            QSaveFile file(system.folder + '/' + name);
            file.open(QIODevice::WriteOnly);
            file.write(QJsonDocument(object).toJson());
            // QSaveFile writes to a temporary file and replaces the target here; without the
            // commit the new content would be discarded.
            file.commit();
        }
}
BENCHMARK(BM_ToJsonAndSaveFile)->Unit(benchmark::kMicrosecond);

void BM_LoadSystemData(benchmark::State& state)
{
    Wm24System system;
    system.fill();
    system.model->saveSystemData();
    // Each pass loads into the same model, which already holds the filled state.
    for (auto _ : state)
        system.model->loadSystemData(system.folder);
    if (system.model->pairs().size() != 2)
        state.SkipWithError("pairs not restored");
}
BENCHMARK(BM_LoadSystemData)->Unit(benchmark::kMicrosecond);

void BM_ReadAndParseFiles(benchmark::State& state)
{
    Wm24System system;
    system.fill();
    system.model->saveSystemData();
    // Listed before the loop, so the timing covers opening, reading and parsing but no directory
    // scan.
    const QStringList names = QDir(system.folder).entryList(QDir::Files, QDir::Name);
    for (auto _ : state)
        for (const QString& name : names) {
            QFile file(system.folder + '/' + name);
            file.open(QIODevice::ReadOnly);
            benchmark::DoNotOptimize(QJsonDocument::fromJson(file.readAll()));
        }
}
BENCHMARK(BM_ReadAndParseFiles)->Unit(benchmark::kMicrosecond);

} // namespace
