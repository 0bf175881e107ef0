// Steady editing: one value changed before each autosave of a wm24 system
// with eight loudspeakers and a LanBus microphone on one input, the system's
// whole save (the autosave's call) on the user-interface thread. "files" is
// how many files each save wrote (replaced or made anew), counted from their
// stamps outside the timing. The baseline writes one mixer input's file with
// QSaveFile, the least a save of one changed value writes.
#include "SceneEngine.h"

#include "core/FileStamp.h"
#include "core/QmlEnums.h"
#include "core/SystemFileWriter.h"
#include "loudspeakers/SpeakerListModel.h"
#include "loudspeakers/SpeakerModel.h"
#include "loudspeakers/SpeakersModeModel.h"
#include "mixer/InstrumentCluster.h"
#include "mixer/MixerChModel.h"
#include "mixer/MixerModel.h"
#include "shell/LobbySystemDataModel.h"
#include "shell/LobbySystemListModel.h"
#include "shell/ServiceLocator.h"

#include "app/support/StartedFramework.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDirIterator>
#include <QtCore/QFile>
#include <QtCore/QHash>
#include <QtCore/QSaveFile>

#include <benchmark/benchmark.h>

namespace {

using Vorp::InstrumentBase;
using Vorp::MixerChModel;
using Vorp::QmlEnums;
using Vorp::SpeakerModel;

// An input in no group or pair.
constexpr int lanBusInput = 17;

enum Edit
{
    MixerInput,
    Loudspeaker,
    LanBusInput
};

class EditedSystem
{
public:
    EditedSystem()
    {
        objects.waypostInformation().loadDeviceDescriptions();
        openSystem();
        placeLoudspeakers();
        fillMixer();
        save();
    }

    // One value of the kind edited, another each round.
    void edit(Edit kind, int round)
    {
        const double value = 0.2 + 0.01 * (round % 50);
        Vorp::MixerModel& mixer = objects.mixerModel();
        switch (kind) {
        case MixerInput:
            mixer.channelModelAt(round % 12)->setGain(value);
            break;
        case Loudspeaker: {
            const QList<SpeakerModel*> loudspeakers = objects.speakersModel().venueDevices()->deviceList();
            loudspeakers.at(round % loudspeakers.size())->setGain(value);
            break;
        }
        case LanBusInput:
            mixer.channelModelAt(lanBusInput)->setGain(value);
            break;
        }
    }

    // The autosave's save of the whole system.
    void save() { objects.locator()->saveSystem(); }

    // Every file of the run's home (the data folder, the shows, the
    // settings), by path, with its stamp.
    QHash<QString, Vorp::FileStamp> stamps() const
    {
        QHash<QString, Vorp::FileStamp> all;
        QDirIterator files(home.home.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            const QString path = files.next();
            all.insert(path, Vorp::FileStamp::of(path));
        }
        return all;
    }

    QString folder() const { return Vorp::dataFolder + QStringLiteral("/MySystems/Stage"); }
    bool ready() { return objects.mixerModel().holdsSystem() && objects.speakersModel().venueDevices()->count() == 8; }

    // Outlives the models: the last save on their way out reads the loudspeakers.
    QuillonAppTest::StartedFramework framework;
    QuillonBench::TemporaryHome home;
    Vorp::SceneObjects objects { nullptr };

private:
    void openSystem()
    {
        Vorp::LobbySystemListModel* list = Vorp::LobbySystemListModel::instance(
            &objects.mixerModel(), &objects.speakersModel(), objects.fileWriter());
        list->createNewSystem(QStringLiteral("Stage"));
        list->editingLobbySystem()->setSystemType(QStringLiteral("VKT KWD300 SPEAKERS ONLY"));
        list->addSystemToExistingList(false);
        list->setCurrentLobbySystem(list->rowCount() - 1);
    }

    // Two mains, two subs and four monitors.
    void placeLoudspeakers()
    {
        Vorp::SpeakersModeModel& speakers = objects.speakersModel();
        const std::pair<SpeakerModel::DeviceType, int> places[]
            = { { SpeakerModel::KWD315, QmlEnums::LeftMain }, { SpeakerModel::KWD315, QmlEnums::RightMain },
                  { SpeakerModel::KWD318SB_W, QmlEnums::LeftSubs }, { SpeakerModel::KWD318SB_W, QmlEnums::RightSubs },
                  { SpeakerModel::KWD312, QmlEnums::Monitor1 }, { SpeakerModel::KWD312, QmlEnums::Monitor2 },
                  { SpeakerModel::KWD312, QmlEnums::Monitor3 }, { SpeakerModel::KWD312, QmlEnums::Monitor4 } };
        for (const auto& [type, group] : places)
            for (SpeakerModel* product : speakers.speakerProducts()->deviceList())
                if (product->type() == type) {
                    speakers.newDesignModeSpeaker(product, speakers.groupOfType(group), -1);
                    break;
                }
    }

    // Every input used with sends on every aux, two groups, two pairs, and a
    // LanBus microphone on one input.
    void fillMixer()
    {
        Vorp::MixerModel& mixer = objects.mixerModel();
        mixer.setWmModelString(QStringLiteral("wm24"));
        mixer.finishLoading(folder(), Vorp::MixerModel::WM24);
        for (int i = 0; i < mixer.numInputs(); ++i) {
            MixerChModel* input = mixer.channelModelAt(i);
            input->setInstrument(i % 2 == 0 ? InstrumentBase::Female : InstrumentBase::Kick,
                i % 2 == 0 ? InstrumentBase::Vocal : InstrumentBase::Drums);
            input->setUserName(QStringLiteral("Input %1").arg(i));
            for (int k = 0; k < mixer.numAux(); ++k)
                input->setAuxSendGain(k, 0.05 * ((i + k) % 7), true);
        }
        mixer.group(2, 4);
        mixer.group(9, 12);
        mixer.pair(0, 1);
        mixer.pair(14, 15);
        MixerChModel* microphone = mixer.channelModelAt(lanBusInput);
        microphone->setDeviceId(QStringLiteral("T9-BENCH"));
        microphone->setLanBusDevice(true);
        mixer.writeChannelData(lanBusInput);
        mixer.writeChannelPresetData(lanBusInput);
    }

    Vorp::InstrumentCluster m_cluster;
};

EditedSystem* g_system = nullptr;

// Made once and gone with the application object: the saved-systems list is
// one per process, and so is the framework.
EditedSystem& editedSystem()
{
    if (g_system == nullptr) {
        g_system = new EditedSystem;
        qAddPostRoutine([] {
            delete g_system;
            g_system = nullptr;
        });
    }
    return *g_system;
}

int filesWritten(const QHash<QString, Vorp::FileStamp>& before, const QHash<QString, Vorp::FileStamp>& after)
{
    int written = 0;
    for (auto it = after.cbegin(); it != after.cend(); ++it)
        written += before.value(it.key()) != it.value() ? 1 : 0;
    return written;
}

void BM_AutosaveAfterOneEdit(benchmark::State& state)
{
    EditedSystem& system = editedSystem();
    if (!system.ready()) {
        state.SkipWithError("the system did not open");
        return;
    }
    const Edit kind = static_cast<Edit>(state.range(0));
    // Another value each round, across the runs Google Benchmark makes.
    static int round = 0;
    long long written = 0;
    for (auto _ : state) {
        state.PauseTiming();
        system.edit(kind, ++round);
        const QHash<QString, Vorp::FileStamp> before = system.stamps();
        state.ResumeTiming();
        system.save();
        state.PauseTiming();
        written += filesWritten(before, system.stamps());
        state.ResumeTiming();
    }
    static const char* const labels[] = { "mixer input", "loudspeaker", "LanBus input" };
    state.SetLabel(labels[kind]);
    state.counters["files"] = benchmark::Counter(static_cast<double>(written), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_AutosaveAfterOneEdit)->Arg(MixerInput)->Arg(Loudspeaker)->Arg(LanBusInput)->Unit(benchmark::kMicrosecond);

void BM_SaveFileOfOneInput(benchmark::State& state)
{
    EditedSystem& system = editedSystem();
    QFile saved(system.folder() + QStringLiteral("/ch3"));
    if (!saved.open(QIODevice::ReadOnly)) {
        state.SkipWithError("the input's file was not saved");
        return;
    }
    const QByteArray bytes = saved.readAll();
    for (auto _ : state) {
        QSaveFile file(saved.fileName());
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
            state.SkipWithError("the input's file was not written");
            return;
        }
    }
}
BENCHMARK(BM_SaveFileOfOneInput)->Unit(benchmark::kMicrosecond);

} // namespace
