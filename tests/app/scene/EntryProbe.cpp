// Runs the entry function as main() does, with no pauses, and reports on
// standard error what a test checks from outside the process: with "context"
// the context properties and whether the QML disk cache is off, then it quits
// as the scene's Qt.quit() does; with
// "shutdown" the steps of taking the application down once networking runs;
// with "stuckshutdown" the same steps, but the teardown after the save never
// ends, as a hung peer or thread would hold it; with "badscene" it loads a
// scene that does not exist; with "baddescriptions" a loudspeaker description
// that does not parse lies among the embedded ones; with "signal NAME" it
// makes a mixer system NAME, moves the master fader once the system is open
// and reports "ready" with the system's folder, then waits for a signal from
// outside, and at its end tells whether anything below the home changed
// after the save on quitting; with "instance" it minimises its window,
// reports "ready" and quits once a later start has brought the window forward.
// Always: the QML warnings seen and the entry function's result.
#include "QmlWarningCount.h"
#include "QuillonResources.h"
#include "SavedFiles.h"
#include "loudspeakerlink/Vexlink3GuiApplication.h"
#include "loudspeakers/LanbusDiscoveryThread.h"
#include "mixer/MasterChModel.h"
#include "mixer/MixerModel.h"
#include "shell/ApplicationMain.h"
#include "shell/LobbySystemListModel.h"
#include "shell/ServiceLocator.h"

#include <QtCore/QDir>
#include <QtCore/QResource>
#include <QtCore/QSet>
#include <QtCore/QSettings>
#include <QtCore/QTimer>
#include <QtGui/QWindow>
#include <QtQml/QQmlApplicationEngine>
#include <QtQml/QQmlContext>

#include <cstdio>
#include <future>
#include <optional>

namespace {

QString describe(const QVariant& value)
{
    if (value.canConvert<QObject*>() && value.userType() == QMetaType::QObjectStar) {
        QObject* object = value.value<QObject*>();
        return object ? QString::fromLatin1(object->metaObject()->className()) : QStringLiteral("null");
    }
    return value.toString();
}

const char* const contextNames[] = { "desktopAvailableWidth", "desktopAvailableHeight", "applicationUpdater",
    "screenInfo", "appVersion", "buildVersion", "showBuild", "appState", "fileService", "speakersModeModel",
    "speakerProducts", "foundSpeakers", "venueDevices", "mainsLeftGroupModel", "mainsRightGroupModel",
    "subsLeftGroupModel", "subsRightGroupModel", "mixerModel", "deviceViewModel", "auxSendModel", "speakersModel",
    "waypostInfo", "kwdFirmware", "latencyReporter", "onBoardingWizard", "discoveredDeviceListModel",
    "lobbyDeviceListModel", "appSettings", "instrumentCluster", "mediaPlayer", "masterAux", "mixOutModel",
    "lanbusDiscoveryThread", "lobbySystemListModel", "appAnalytics", "showTestControls", "splash" };

void report(const char* event)
{
    std::fprintf(stderr, "event %s\n", event);
}

// Reports the steps of the shutdown as they happen, and quits as the scene's
// Qt.quit() does once networking runs.
void reportShutdown(QQmlApplicationEngine& engine)
{
    using Application = Vexlink3::Vexlink3GuiApplication;
    auto* application = qobject_cast<Application*>(QCoreApplication::instance());
    auto* lanbus = engine.rootContext()->contextProperty(QStringLiteral("lanbusDiscoveryThread")).value<QObject*>();
    if (!application || !Vorp::ServiceLocator::instance() || !qobject_cast<Vorp::LanbusDiscoveryThread*>(lanbus)) {
        report("missing");
        return;
    }
    QObject::connect(application, &Application::startingNetworking, &engine, [&engine] {
        report("networking started");
        QTimer::singleShot(0, &engine, [&engine] { emit engine.quit(); });
    });
    QObject::connect(application, &Application::closingVexlink3, [] { report("closing"); });
    QObject::connect(Vorp::ServiceLocator::instance(), &Vorp::ServiceLocator::aboutToQuit, [] { report("saved"); });
    QObject::connect(application, &Application::closingNetworking, [] { report("networking stopped"); });
    QObject::connect(
        qobject_cast<Vorp::LanbusDiscoveryThread*>(lanbus), &Vorp::LanbusDiscoveryThread::finished, lanbus,
        [] { report("lanbus ended"); }, Qt::DirectConnection);
    QObject::connect(application, &QCoreApplication::aboutToQuit, [] { report("event loop ending"); });
}

// A wm16 system of that name, open on the mixer's simulation, with the
// master fader moved: only a save at quitting puts the value in its files.
void prepareForSignal(QQmlApplicationEngine& engine, const QString& systemName)
{
    QQmlContext* context = engine.rootContext();
    auto* systems = qobject_cast<Vorp::LobbySystemListModel*>(
        context->contextProperty(QStringLiteral("lobbySystemListModel")).value<QObject*>());
    auto* mixer
        = qobject_cast<Vorp::MixerModel*>(context->contextProperty(QStringLiteral("mixerModel")).value<QObject*>());
    if (systems == nullptr || mixer == nullptr
        || !systems->createNewSystemAndSync(systemName, QStringLiteral("wm16"))) {
        report("missing");
        return;
    }
    auto* opened = new QTimer(&engine);
    opened->setInterval(10);
    QObject::connect(opened, &QTimer::timeout, &engine, [opened, systems, mixer, systemName] {
        if (!mixer->inOfflineMode() || mixer->busy() || !mixer->channelDataReady() || mixer->systemValuesInFlight())
            return;
        // The simulation may come up after the system asked for it: it is
        // opened again, as choosing it in the lobby would.
        if (systems->currentSystemName() != systemName) {
            systems->setCurrentLobbySystem(systems->systemCount() - 1);
            return;
        }
        if (mixer->systemPath() != systems->systemPath())
            return;
        opened->stop();
        mixer->masterChModel()->setGain(0.625);
        std::fprintf(stderr, "event ready %s\n", qPrintable(mixer->systemPath()));
    });
    opened->start();
}

// The window minimised as a user would leave it; a later start of the
// program must bring it back.
void awaitForward(QQmlApplicationEngine& engine)
{
    auto* window = qobject_cast<QWindow*>(engine.rootObjects().value(0));
    if (window == nullptr) {
        report("missing");
        return;
    }
    QObject::connect(window, &QWindow::windowStateChanged, &engine, [&engine](Qt::WindowState state) {
        if (state == Qt::WindowMinimized) {
            report("ready");
        } else {
            report("forward");
            QTimer::singleShot(0, &engine, [&engine] { emit engine.quit(); });
        }
    });
    window->showMinimized();
}

} // namespace

int main(int argc, char* argv[])
{
    const QByteArray mode = argc > 1 ? QByteArray(argv[1]) : QByteArray();
    int appArgc = 1;
    Vorp::initResources();
    Vorp::StartupOptions options;
    options.splashPauseMs = 0;
    options.networkingDelayMs = 0;
    if (mode == "stuckshutdown")
        options.shutdownLimitMs = 1000;
    // No autosave within the run: only the quit's own save can write the fader.
    // The teardown is watched to its end, however slow a loaded machine makes
    // it (the deadline has a case of its own).
    if (mode == "signal") {
        options.shutdownLimitMs = 120000;
        QSettings settings(QStringLiteral("Corvane"), QStringLiteral("Quillon"));
        settings.setValue(QStringLiteral("autosaveDelayMs"), 24 * 3600 * 1000);
        settings.setValue(QStringLiteral("autosaveCeilingMs"), 24 * 3600 * 1000);
    }
    if (mode == "badscene")
        options.sceneUrl = QUrl(QStringLiteral("qrc:/qml/NoSuchScene.qml"));
    if (mode == "baddescriptions" && !QResource::registerResource(QStringLiteral(QUILLON_BROKEN_DESCRIPTIONS))) {
        std::fprintf(stderr, "the broken description is missing\n");
        return 2;
    }
    // What the user's folders hold once the save on quitting has run.
    std::optional<QuillonAppTest::SavedFiles> atQuit;
    options.beforeSceneLoaded = [](QQmlApplicationEngine& engine) { QmlWarningCount::install(engine); };
    options.afterSceneLoaded = [&](QQmlApplicationEngine& engine) {
        if (mode == "context") {
            for (const char* name : contextNames) {
                const QVariant value = engine.rootContext()->contextProperty(QString::fromLatin1(name));
                std::fprintf(stderr, "context %s=%s\n", name, qPrintable(describe(value)));
            }
            std::fprintf(stderr, "QML_DISABLE_DISK_CACHE=%s\n", qgetenv("QML_DISABLE_DISK_CACHE").constData());
        }
        if (mode == "shutdown" || mode == "stuckshutdown") {
            reportShutdown(engine);
            if (mode == "stuckshutdown") {
                QObject::connect(qobject_cast<Vexlink3::Vexlink3GuiApplication*>(QCoreApplication::instance()),
                    &Vexlink3::Vexlink3GuiApplication::closingNetworking, [] {
                        report("stuck");
                        std::promise<void> never;
                        never.get_future().wait();
                    });
            }
            return;
        }
        if (mode == "instance") {
            awaitForward(engine);
            return;
        }
        if (mode == "signal" && argc > 2) {
            prepareForSignal(engine, QString::fromLocal8Bit(argv[2]));
            // Right after the save on quitting, before the models are torn down.
            QObject::connect(Vorp::ServiceLocator::instance(), &Vorp::ServiceLocator::aboutToQuit,
                [&atQuit] { atQuit = QuillonAppTest::SavedFiles::read(QDir::homePath()); });
            return;
        }
        QTimer::singleShot(0, &engine, [&engine] { emit engine.quit(); });
    };
    const int result = Vorp::runApplication(appArgc, argv, options);
    if (atQuit) {
        // Tearing down and going away write no file and make no folder.
        const QuillonAppTest::SavedFiles atEnd = QuillonAppTest::SavedFiles::read(QDir::homePath());
        std::string changed = QuillonAppTest::changedValues(*atQuit, atEnd);
        const auto entries = [](const QuillonAppTest::SavedFiles& saved) {
            const QStringList all = saved.files() + saved.folders();
            return QSet<QString>(all.begin(), all.end());
        };
        const QSet<QString> before = entries(*atQuit);
        const QSet<QString> after = entries(atEnd);
        for (const QString& entry : (before - after) + (after - before))
            changed += entry.toStdString() + " came or went\n";
        if (changed.empty())
            report("nothing written after the quit save");
        else
            std::fprintf(stderr, "written after the quit save:\n%s", changed.c_str());
    }
    std::fprintf(stderr, "qml warnings %d\nresult %d\n", QmlWarningCount::count(), result);
    return result;
}
