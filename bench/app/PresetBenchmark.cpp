#include "core/SystemFileWriter.h"
#include "mixer/MixerModel.h"
#include "mixerlink/MixerConnect.h"
#include "mixerlink/MixerValueCheck.h"
#include "presets/PresetCh.h"
#include "presets/PresetTemplates.h"

#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

using namespace Vorp;

// A channel recall as the mixer's answer arrives: parse, merge into the
// working object and hand all 36 value lines to a link that drops them (its
// sending is off, so the link's own thread hand-over is not measured),
// against parsing the same bytes alone. And one preset list
// answer fanned out to every preset of a mixer's channels and effects, with
// the channels following their list index, against as many single presets
// refreshed one by one.
namespace {

// Every key of the channel template with a value a mixer would report
// (a switch 0 or 1).
QByteArray fullChannelPreset()
{
    QJsonObject data = QJsonDocument::fromJson(PresetTemplates::text(QStringLiteral("ch"))).object();
    double value = 0.1;
    for (auto it = data.begin(); it != data.end(); ++it, value += 0.0213) {
        const QByteArray key = it.key().toUtf8();
        *it = MixerValueCheck::check(std::string_view(key.constData(), static_cast<std::size_t>(key.size())), value)
                  .value;
    }
    return QJsonDocument(data).toJson(QJsonDocument::Compact);
}

void BM_ChannelRecall(benchmark::State& state)
{
    Vorp::SystemFileWriter modelFiles;
    MixerModel model { modelFiles };
    model.mixerLink()->setShouldSendCommand(false);
    PresetCh preset(modelFiles, &model, nullptr);
    preset.setSelectedChannelIndex(3);
    const QString data = QString::fromUtf8(fullChannelPreset());
    const QString name = QStringLiteral("Kick Drum");
    for (auto _ : state)
        preset.loadPresetFromJsonData(name, data, true);
    if (preset.presetJson().value(QStringLiteral(".gate.depth")).isNull())
        state.SkipWithError("the recall was not merged");
}
BENCHMARK(BM_ChannelRecall)->Unit(benchmark::kMicrosecond);

void BM_ChannelRecall_ParseBaseline(benchmark::State& state)
{
    const QByteArray data = fullChannelPreset();
    for (auto _ : state)
        benchmark::DoNotOptimize(QJsonDocument::fromJson(data));
}
BENCHMARK(BM_ChannelRecall_ParseBaseline)->Unit(benchmark::kMicrosecond);

QStringList listAnswer()
{
    QStringList entries;
    for (const char* name : { "Acoustic 1", "Acoustic 2", "BG Vocals", "Bass Gtr", "Brass 1", "Brass 2", "Drums OH",
             "Electric Gtr", "Female Vocal 1", "Female Vocal 2", "Hi Hat", "Kick Drum", "Male Vocal 1", "Male Vocal 2",
             "Piano", "Snare Drum 1", "Snare Drum 2", "Synthesizer", "Tom Tom", "Vtg Acoustic Gtr", "Vtg Bass Gtr",
             "Vtg Female Vocal", "Vtg Kick Drum", "Vtg Male Vocal", "Vtg Snare Drum" })
        entries.append(QStringLiteral("f:") + QLatin1String(name));
    for (int i = 0; i < 10; ++i)
        entries.append(QStringLiteral("u:Mine %1").arg(i));
    return entries;
}

void BM_ListFanOut(benchmark::State& state)
{
    Vorp::SystemFileWriter modelFiles;
    MixerModel model { modelFiles };
    const QStringList entries = listAnswer();
    const int presets = model.findChildren<Preset*>().size();
    for (auto _ : state)
        model.onPresetNameList(QStringLiteral("ch"), entries);
    state.counters["presets"] = presets;
}
BENCHMARK(BM_ListFanOut)->Unit(benchmark::kMillisecond);

// The split lists handed to eighty presets of no model, one after the other.
void BM_ListFanOut_SingleBaseline(benchmark::State& state)
{
    Vorp::SystemFileWriter files;
    std::vector<std::unique_ptr<PresetCh>> presets;
    for (int i = 0; i < 80; ++i)
        presets.push_back(std::make_unique<PresetCh>(files, nullptr, nullptr));
    QStringList factory;
    QStringList user;
    for (const QString& entry : listAnswer())
        (entry.startsWith(QLatin1String("f:")) ? factory : user).append(entry.mid(2));
    for (auto _ : state) {
        for (const auto& preset : presets) {
            preset->onFactoryPresetNameList(QStringLiteral("ch"), factory);
            preset->onUserPresetNameList(QStringLiteral("ch"), user);
        }
    }
}
BENCHMARK(BM_ListFanOut_SingleBaseline)->Unit(benchmark::kMillisecond);

} // namespace
