// The saved-systems list read from an index of none and of 20,000 systems,
// as the start reads it, against parsing the same index: the list must stay
// linear in its entries (one duplicate check and no folder each).
#include "shell/RecordingLobbySystemModels.h"

#include "core/ApplicationFolders.h"
#include "core/JsonFile.h"
#include "core/SystemFileWriter.h"
#include "shell/LobbySystemListModel.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonObject>
#include <QtCore/QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// A data folder whose index holds count systems as the application writes them.
struct SavedSystems
{
    explicit SavedSystems(int count)
    {
        Vorp::dataFolder = data.path();
        QJsonArray systems;
        for (int n = 1; n <= count; ++n)
            systems.append(QJsonObject { { "systemName", QStringLiteral("New System %1").arg(n) },
                { "systemType", "TESSALY Wm16" }, { "systemTypeIndex", 2 }, { "venueType", "NONE" },
                { "venueTypeIndex", 0 }, { "genre", "" }, { "date", "Dec-15-2026, 10:00:000 PM" },
                { "venueLoaded", false } });
        index = Vorp::LobbySystemListModel::mySystemsFolder() + QStringLiteral("/mySystems.json");
        QDir().mkpath(Vorp::LobbySystemListModel::mySystemsFolder());
        text = QJsonDocument(QJsonObject { { "lobbySystems", systems } }).toJson();
        restore();
    }
    ~SavedSystems() { Vorp::dataFolder.clear(); }

    // The list writes its index on going: each run starts from the same one.
    void restore() const
    {
        QFile file(index);
        if (file.open(QIODevice::WriteOnly))
            file.write(text);
    }

    QTemporaryDir data;
    QString index;
    QByteArray text;
};

void BM_ParseIndex(benchmark::State& state)
{
    const SavedSystems saved(static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(Vorp::JsonFile::read(saved.index));
    state.counters["bytes"] = static_cast<double>(saved.text.size());
}

void BM_LoadSavedSystems(benchmark::State& state)
{
    const SavedSystems saved(static_cast<int>(state.range(0)));
    QuillonAppTest::RecordingLobbySystemModels models;
    Vorp::SystemFileWriter files;
    for (auto _ : state) {
        auto list = std::make_unique<Vorp::LobbySystemListModel>(&models, files);
        benchmark::DoNotOptimize(list->systemCount());
        state.PauseTiming();
        list.reset();
        saved.restore();
        state.ResumeTiming();
    }
    const int folders = static_cast<int>(
        QDir(Vorp::LobbySystemListModel::mySystemsFolder()).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size());
    if (folders != 0)
        state.SkipWithError("the start made system folders");
}

} // namespace

// The test run's index is smaller (QUILLON_SAVED_SYSTEMS): its figures mean nothing there.
const int savedSystems = qEnvironmentVariableIsSet("QUILLON_SAVED_SYSTEMS")
    ? qEnvironmentVariableIntValue("QUILLON_SAVED_SYSTEMS")
    : 20000;

BENCHMARK(BM_ParseIndex)->Arg(0)->Arg(savedSystems)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadSavedSystems)->Arg(0)->Arg(savedSystems)->Unit(benchmark::kMillisecond);
