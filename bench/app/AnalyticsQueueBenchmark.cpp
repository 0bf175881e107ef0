#include "core/ApplicationFolders.h"
#include "updates/AppAnalytics.h"
#include "updates/AppAnalyticsPrivate.h"

#include <QtCore/QFile>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QSettings>
#include <QtCore/QTemporaryDir>

#include <benchmark/benchmark.h>

// The analytics queue is saved when the application loses focus and read
// back when it regains it, on the user-interface thread: a full queue of 1000
// hits saved and restored, against the same array turned to JSON text,
// written, read and parsed.
namespace {

constexpr int hits = 1000;

// Settings, data folder and a collector that is never contacted (no event
// loop runs), all in a folder of the run's own.
struct Surroundings
{
    Surroundings()
    {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder.path() + QStringLiteral("/settings"));
        QSettings().setValue(QStringLiteral("Endpoints/AnalyticsUrl"), QStringLiteral("http://127.0.0.1:9/collect"));
        Vorp::dataFolder = folder.path();
    }
    ~Surroundings() { Vorp::dataFolder.clear(); }

    QTemporaryDir folder;
};

void fill(AppAnalytics& analytics)
{
    analytics.setTrackingID(QStringLiteral("XY-000000000-1"));
    for (int i = 0; i < hits; ++i) {
        analytics.sendEvent(QStringLiteral("TimeSpentInSetup"), QStringLiteral("2-10 minutes"),
            QString::number(i) + QStringLiteral(" seconds"));
    }
}

void BM_AnalyticsQueueSaveAndRestore(benchmark::State& state)
{
    Surroundings surroundings;
    AppAnalytics analytics(nullptr, AppAnalyticsOptions {});
    fill(analytics);
    AppAnalytics::Private* queue = analytics.privateObject();
    for (auto _ : state) {
        queue->onApplicationStateChanged(Qt::ApplicationInactive);
        queue->onApplicationStateChanged(Qt::ApplicationActive);
    }
    if (queue->queue().size() != hits)
        state.SkipWithError("the queue did not come back whole");
    // Nothing left to save at the end.
    analytics.setIsAnalyticsAllowed(false);
}
BENCHMARK(BM_AnalyticsQueueSaveAndRestore)->Unit(benchmark::kMillisecond);

void BM_AnalyticsQueueJsonBaseline(benchmark::State& state)
{
    Surroundings surroundings;
    QJsonArray saved;
    {
        AppAnalytics analytics(nullptr, AppAnalyticsOptions {});
        fill(analytics);
        analytics.privateObject()->onApplicationStateChanged(Qt::ApplicationInactive);
        QFile file(AppAnalytics::Private::queueFilePath());
        if (!file.open(QIODevice::ReadOnly)) {
            state.SkipWithError("no queue file");
            return;
        }
        saved = QJsonDocument::fromJson(file.readAll()).array();
        analytics.setIsAnalyticsAllowed(false);
    }
    const QString path = surroundings.folder.path() + QStringLiteral("/plain.json");
    for (auto _ : state) {
        QFile out(path);
        out.open(QIODevice::WriteOnly | QIODevice::Truncate);
        out.write(QJsonDocument(saved).toJson(QJsonDocument::Indented));
        out.close();
        QFile in(path);
        in.open(QIODevice::ReadOnly);
        benchmark::DoNotOptimize(QJsonDocument::fromJson(in.readAll()).array().size());
    }
}
BENCHMARK(BM_AnalyticsQueueJsonBaseline)->Unit(benchmark::kMillisecond);

} // namespace
