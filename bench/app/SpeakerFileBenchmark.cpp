// Restoring a venue of 24 loudspeakers from "speakers.json" (parse, devices
// made, placed), against parsing the same file and making 24 devices of the
// same models.
#include "ParseAndMakeDevices.h"
#include "app/loudspeakerlink/LoadedLoudspeakers.h"

#include "core/QmlEnums.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QEvent>
#include <QtCore/QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using QuillonAppTest::LoadedLoudspeakers;
using Vorp::QmlEnums;
using Vorp::SpeakerModel;

// Full mains, full subs and six monitor pairs: 24 loudspeakers.
std::vector<std::pair<SpeakerModel::DeviceType, int>> venuePlan()
{
    // KWD315 serves the mains, KWD318SB_W the subs and KWD312 the monitors. The order here is the
    // order in which writeVenue places the loudspeakers.
    std::vector<std::pair<SpeakerModel::DeviceType, int>> plan;
    for (int i = 0; i < 4; ++i) {
        plan.emplace_back(SpeakerModel::KWD315, QmlEnums::LeftMain);
        plan.emplace_back(SpeakerModel::KWD315, QmlEnums::RightMain);
    }
    for (int i = 0; i < 2; ++i) {
        plan.emplace_back(SpeakerModel::KWD318SB_W, QmlEnums::LeftSubs);
        plan.emplace_back(SpeakerModel::KWD318SB_W, QmlEnums::RightSubs);
    }
    // The loop counts through the enumerators' integer values, so Monitor1 to Monitor6 must stay
    // consecutive. Six groups of two give 12, which with 8 mains and 4 subs makes the 24 that
    // BM_RestoreSpeakersFile checks for.
    for (int monitor = QmlEnums::Monitor1; monitor <= QmlEnums::Monitor6; ++monitor)
        for (int i = 0; i < 2; ++i)
            plan.emplace_back(SpeakerModel::KWD312, monitor);
    return plan;
}

// Fills the venue through the model and saves it into the folder. The loudspeakers stay in the
// venue afterwards; a caller that wants it empty calls dropVenue.
void writeVenue(LoadedLoudspeakers& loudspeakers, const QString& folder)
{
    Vorp::SpeakersModeModel& speakers = loudspeakers.speakers;
    for (const auto& [type, groupType] : venuePlan()) {
        SpeakerModel* product = nullptr;
        // Finds the catalogue entry by type. The search does not stop at a match, so the last
        // entry of that type is used.
        for (SpeakerModel* entry : speakers.speakerProducts()->deviceList())
            if (entry->type() == type)
                product = entry;
        speakers.newDesignModeSpeaker(product, speakers.groupOfType(groupType), -1);
    }
    speakers.saveSystemData(folder);
}

// The restored models go, outside the timing, so each round starts alike.
void dropVenue(Vorp::SpeakersModeModel& speakers)
{
    // The list is kept before clearVenue empties the venue, because the models still have to be
    // disposed of afterwards.
    const QList<SpeakerModel*> venue = speakers.venueDevices()->deviceList();
    speakers.clearVenue();
    for (SpeakerModel* speaker : venue)
        speaker->dispose();
    // No event loop runs between rounds, so pending deferred deletions are delivered here;
    // otherwise they would pile up from round to round.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The file is written once before the loop, and only loadSystemData is timed.
void BM_RestoreSpeakersFile(benchmark::State& state)
{
    LoadedLoudspeakers loudspeakers;
    QTemporaryDir folder;
    writeVenue(loudspeakers, folder.path());
    for (auto _ : state) {
        loudspeakers.speakers.loadSystemData(folder.path());
        state.PauseTiming();
        if (loudspeakers.speakers.venueDevices()->count() != 24)
            state.SkipWithError("venue not restored");
        dropVenue(loudspeakers.speakers);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_RestoreSpeakersFile)->Unit(benchmark::kMicrosecond);

void BM_ParseAndMakeDevices(benchmark::State& state)
{
    LoadedLoudspeakers loudspeakers;
    QTemporaryDir folder;
    writeVenue(loudspeakers, folder.path());
    const QString path = folder.filePath(QStringLiteral("speakers.json"));
    // The venue was needed only to write the file.
    dropVenue(loudspeakers.speakers);
    std::vector<std::string> models;
    // Repeated models are kept: 8 mains, 4 subs and 12 monitors, so each round makes 24 devices.
    for (const auto& entry : venuePlan())
        models.push_back(SpeakerModel::modelNameOf(entry.first).toStdString());
    QuillonBench::parseAndMakeDevices(state, loudspeakers.information, path, models);
}
BENCHMARK(BM_ParseAndMakeDevices)->Unit(benchmark::kMicrosecond);

} // namespace
