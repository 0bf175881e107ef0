// 1,000 property changes of one LanBus input, each rewriting the device's
// record in the per-device store, against QSaveFile writes of the same compact
// record.
#include "core/ApplicationFolders.h"
#include "mixer/MixerChModel.h"
#include "mixer/MixerModel.h"
#include "mixer/MixerSystemFiles.h"

#include <QtCore/QDir>
#include <QtCore/QJsonDocument>
#include <QtCore/QSaveFile>
#include <QtCore/QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

constexpr int changes = 1000;

void BM_WriteChannelProperty(benchmark::State& state)
{
    QTemporaryDir data;
    Vorp::dataFolder = data.path();
    QDir().mkpath(data.path() + QStringLiteral("/lanbus"));
    Vorp::MixerModel model;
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
    Vorp::MixerModel model;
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

} // namespace
