// Opening a saved loudspeaker system of 16 and of 64 loudspeakers as the
// start-up does: made current in the saved-systems list, its file restored
// into the models, with the main window shown, to the window's next frame.
// The baseline is what no opening can avoid: parsing the same file and
// making the same loudspeakers' devices. Leaving the system again (to an
// empty one) is outside the timing.
#include "ParseAndMakeDevices.h"
#include "SceneEngine.h"

#include "core/AppSettings.h"
#include "core/QmlEnums.h"
#include "loudspeakers/SpeakerListModel.h"
#include "loudspeakers/SpeakerModel.h"
#include "loudspeakers/SpeakersModeModel.h"
#include "shell/LobbySystemDataModel.h"
#include "shell/LobbySystemListModel.h"

#include "FrameworkStartStop.h"
#include "laws/TundraControlLaws.h"
#include "laws/VantorControlLaws.h"
#include "laws/vqmControlLaws.h"
#include "objects/Device.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QEventLoop>
#include <QtCore/QTimer>
#include <QtQuick/QQuickWindow>
#include <algorithm>

#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using Vorp::QmlEnums;
using Vorp::SpeakerModel;

const QString speakersOnly = QStringLiteral("VKT KWD300 SPEAKERS ONLY");

// The groups filled in turn, two loudspeakers at a time: mains, subs, then
// the monitors; past 28 the groups hold more than the page has slots for.
std::vector<std::pair<SpeakerModel::DeviceType, int>> venuePlan(int count)
{
    std::vector<std::pair<SpeakerModel::DeviceType, int>> groups { { SpeakerModel::KWD315, QmlEnums::LeftMain },
        { SpeakerModel::KWD315, QmlEnums::RightMain }, { SpeakerModel::KWD318SB_W, QmlEnums::LeftSubs },
        { SpeakerModel::KWD318SB_W, QmlEnums::RightSubs } };
    for (int monitor = QmlEnums::Monitor1; monitor <= QmlEnums::Monitor8; ++monitor)
        groups.emplace_back(SpeakerModel::KWD312, monitor);
    std::vector<std::pair<SpeakerModel::DeviceType, int>> plan;
    for (std::size_t next = 0; static_cast<int>(plan.size()) < count; ++next) {
        plan.push_back(groups[next % groups.size()]);
        if (static_cast<int>(plan.size()) < count)
            plan.push_back(groups[next % groups.size()]);
    }
    return plan;
}

// The main window shown over the application's models, with an empty
// loudspeaker system and one of 16 and one of 64 loudspeakers saved.
class OpenSystemScene
{
public:
    OpenSystemScene()
    {
        TQ2::initialize();
        TQ2::registerTundraControlLaws();
        TQ2::registerVantorControlLaws();
        TQ2::registerVqmControlLaws();
        Vorp::SceneObjects& objects = scene.objects;
        objects.waypostInformation().loadDeviceDescriptions();
        // A later start: no onboarding over the work area.
        objects.appSettings().setShowSystemOnBoarding(false);
        objects.appSettings().setShowSpeakerOnBoarding(false);
        objects.appSettings().setShowMixerOnBoarding(false);
        m_empty = addSystem(QStringLiteral("Empty"), 0);
        for (int count : { 16, 64 })
            m_rows[count] = addSystem(name(count), count);
        systems()->setCurrentLobbySystem(m_empty);
        // The scene's first making compiles it: outside every timing.
        if (createWindow() != nullptr)
            nextFrame([this] { m_window->show(); });
        destroyWindow();
    }

    ~OpenSystemScene() { TQ2::shutdown(); }

    // The main window made and shown; null when the scene did not load.
    QQuickWindow* createWindow()
    {
        QQmlComponent component(&scene.engine, QUrl(QStringLiteral("qrc:/qml/main.qml")));
        m_root.reset(component.create());
        m_window = qobject_cast<QQuickWindow*>(m_root.get());
        return m_window;
    }
    void destroyWindow()
    {
        m_root.reset();
        m_window = nullptr;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    Vorp::LobbySystemListModel* systems()
    {
        return Vorp::LobbySystemListModel::instance(
            &scene.objects.mixerModel(), &scene.objects.speakersModel(), scene.objects.fileWriter());
    }
    int row(int count) const { return m_rows.at(count); }
    QQuickWindow* window() const { return m_window; }
    int emptyRow() const { return m_empty; }
    static QString folder(int count) { return Vorp::dataFolder + QStringLiteral("/MySystems/") + name(count); }
    static QString name(int count) { return QStringLiteral("Stage %1").arg(count); }

    // Runs change, then the event loop until the window has drawn the result.
    template <typename Change> void nextFrame(Change change)
    {
        QEventLoop frame;
        QObject::connect(m_window, &QQuickWindow::frameSwapped, &frame, &QEventLoop::quit);
        QTimer::singleShot(10000, &frame, &QEventLoop::quit);
        change();
        m_window->update();
        frame.exec();
    }

    QuillonBench::SceneEngine scene;

private:
    int addSystem(const QString& name, int loudspeakers)
    {
        Vorp::LobbySystemListModel* list = systems();
        list->createNewSystem(name);
        list->editingLobbySystem()->setSystemType(speakersOnly);
        list->addSystemToExistingList(false);
        const int row = list->rowCount() - 1;
        list->setCurrentLobbySystem(row);
        Vorp::SpeakersModeModel& speakers = scene.objects.speakersModel();
        for (const auto& [type, groupType] : venuePlan(loudspeakers)) {
            SpeakerModel* product = nullptr;
            for (SpeakerModel* entry : speakers.speakerProducts()->deviceList())
                if (entry->type() == type)
                    product = entry;
            speakers.newDesignModeSpeaker(product, speakers.groupOfType(groupType), -1);
        }
        speakers.saveSystemData();
        return row;
    }

    int m_empty = -1;
    std::map<int, int> m_rows;
    std::unique_ptr<QObject> m_root;
    QQuickWindow* m_window = nullptr;
};

OpenSystemScene* g_scene = nullptr;

// Made on first use and gone with the application object, whose objects the
// scene uses to the end.
OpenSystemScene& openSystemScene()
{
    if (g_scene == nullptr) {
        g_scene = new OpenSystemScene;
        qAddPostRoutine([] {
            delete g_scene;
            g_scene = nullptr;
        });
    }
    return *g_scene;
}

// The main window made and drawn once, with the system of count
// loudspeakers opened on the way; false when the scene did not load. Kept
// apart so that a profiler can collect this part alone.
__attribute__((noinline)) bool startToFirstFrame(OpenSystemScene& scene, int count)
{
    if (scene.createWindow() == nullptr)
        return false;
    scene.nextFrame([&] {
        if (count > 0)
            scene.systems()->setCurrentLobbySystem(scene.row(count));
        scene.window()->show();
    });
    return true;
}

// From making the main window to its first frame, as the start-up does,
// with the saved system of range(0) loudspeakers opened on the way (0: the
// empty one stays current): the difference is what opening adds to a start.
void BM_StartToFirstFrame(benchmark::State& state)
{
    OpenSystemScene& scene = openSystemScene();
    const int count = static_cast<int>(state.range(0));
    for (auto _ : state) {
        if (!startToFirstFrame(scene, count)) {
            state.SkipWithError("the scene did not load");
            return;
        }
        state.PauseTiming();
        // A venue restores no more loudspeakers than its groups hold (28);
        // the larger file measures what the rest costs to read and drop.
        const bool opened = scene.scene.objects.speakersModel().venueDevices()->count() == std::min(count, 28);
        scene.destroyWindow();
        scene.systems()->setCurrentLobbySystem(scene.emptyRow());
        if (!opened) {
            state.SkipWithError("the system did not open");
            return;
        }
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StartToFirstFrame)->Arg(0)->Arg(16)->Arg(64)->Unit(benchmark::kMillisecond);

void BM_ParseAndMakeDevices(benchmark::State& state)
{
    OpenSystemScene& scene = openSystemScene();
    const int count = static_cast<int>(state.range(0));
    const QString path = OpenSystemScene::folder(count) + QStringLiteral("/speakers.json");
    std::vector<std::string> models;
    for (const auto& entry : venuePlan(count))
        models.push_back(SpeakerModel::modelNameOf(entry.first).toStdString());
    QuillonBench::parseAndMakeDevices(state, scene.scene.objects.waypostInformation(), path, models);
}
BENCHMARK(BM_ParseAndMakeDevices)->Arg(16)->Arg(64)->Unit(benchmark::kMillisecond);

} // namespace
