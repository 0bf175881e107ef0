#include "ApplicationMain.h"

#include "OnBoardingWizard.h"
#include "QmlRegistrations.h"
#include "SceneObjects.h"
#include "core/ApplicationFolders.h"
#include "core/ApplicationFonts.h"
#include "core/DisplayLossWatch.h"
#include "core/Endpoints.h"
#include "core/LocalOnlyNetworkAccess.h"
#include "core/LogMessageHandler.h"
#include "core/NotificationReceiver.h"
#include "core/QDebugStream.h"
#include "core/QuitOnSignals.h"
#include "core/SettingsFiles.h"
#include "core/ShutdownDeadline.h"
#include "core/SingleInstance.h"
#include "loudspeakerlink/Vexlink3GuiApplication.h"
#include "updates/AppAnalytics.h"

#include "FrameworkStartStop.h"

#include <QtCore/QThread>
#include <QtGui/QFont>
#include <QtGui/QPixmap>
#include <QtGui/QScreen>
#include <QtGui/QStyleHints>
#include <QtQml/QQmlApplicationEngine>
#include <QtQml/QQmlContext>
#include <QtWidgets/QSplashScreen>

#include <exception>
#include <iostream>

namespace Vorp {

namespace {

// Qt Quick sizes its texture atlas after the window (2048 x 1024 for a
// 1366 x 768 screen), and under a software renderer the whole atlas stays
// resident, 8 MB. The scene's images are small icons: atlases of 512 x 512
// hold them, and Qt opens another when one is full. A size set from outside
// stays.
void limitTextureAtlas()
{
    for (const char* side : { "QSG_ATLAS_WIDTH", "QSG_ATLAS_HEIGHT" })
        if (!qEnvironmentVariableIsSet(side))
            qputenv(side, "512");
}

} // namespace

void printShuttingDown()
{
    std::cout << "Shutting down" << std::endl;
}

int runApplication(int& argc, char** argv, const StartupOptions& options)
{
    QCoreApplication::setAttribute(Qt::AA_EnableHighDpiScaling, true);
    limitTextureAtlas();
    // The scene's QML is compiled into the program; only Qt's own controls
    // would still go through the run-time cache, and a cache file cut short
    // (by a full disk) crashed the QML engine at every start until deleted by
    // hand. Compiling those few at start costs no measurable time.
    qputenv("QML_DISABLE_DISK_CACHE", "1");
    // Outlives everything below: it watches their teardown.
    ShutdownDeadline deadline { std::chrono::milliseconds(options.shutdownLimitMs) };
    Vexlink3::Vexlink3GuiApplication application(argc, argv, printShuttingDown);
    QCoreApplication::setOrganizationName(QStringLiteral("Corvane"));
    QCoreApplication::setApplicationName(QStringLiteral("Quillon"));
    // Before the first settings object, which reads (and later writes) the
    // stores' files whatever they are; the domain is a setting already.
    SettingsFiles::setAsideUnusable({ { QCoreApplication::organizationName(), QCoreApplication::applicationName() },
        { QStringLiteral("CorvanePro"), QStringLiteral("KWDConnect") } });
    QCoreApplication::setOrganizationDomain(Endpoints::organizationDomain());
    QCoreApplication::setApplicationVersion(QStringLiteral("1.1.3"));
    // One instance per data folder: a later start brings this one forward and ends.
    SingleInstance singleInstance;
    if (!singleInstance.claim()) {
        TQ2::shutdown();
        return 0;
    }

    QPixmap splashPixmap(QStringLiteral(":/Icons/Splashscreen.png"));
    splashPixmap = splashPixmap.scaled(int(splashPixmap.width() * 0.7), int(splashPixmap.height() * 0.7),
        Qt::KeepAspectRatio, Qt::SmoothTransformation);
    QSplashScreen splash(splashPixmap);
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    splash.move(available.width() / 2 - splash.width() / 2, available.height() / 2 - splash.height() / 2);
    splash.show();
    QCoreApplication::processEvents();

    qInstallMessageHandler(logMessageHandler);
    QDebugStream coutRedirection(std::cout);
    QDebugStream cerrRedirection(std::cerr);
    // Once the application object has opened the display and the log is ours.
    DisplayLossWatch displayLoss;

    makeApplicationFolders();
    SceneObjects objects(&application);
    // After the locator's save on closing.
    QObject::connect(&application, &Vexlink3::Vexlink3GuiApplication::closingVexlink3, [&deadline] { deadline.arm(); });
    registerQmlTypes();

    LocalOnlyNetworkAccessManagerFactory localOnly;
    QQmlApplicationEngine engine;
    engine.setNetworkAccessManagerFactory(&localOnly);
    objects.locator()->setEngine(&engine);
    OnBoardingWizard::instance();
    QQmlContext* context = engine.rootContext();
    context->setContextProperty(QStringLiteral("desktopAvailableWidth"), available.width());
    context->setContextProperty(QStringLiteral("desktopAvailableHeight"), available.height());
    objects.setContextProperties(context);

    // The scene asks for Helvetica; the embedded font stands in for it.
    installApplicationFonts();
    QFont font = QGuiApplication::font();
    font.setFamily(QStringLiteral("Helvetica"));
    font.setStyle(QFont::StyleNormal);
    QApplication::setFont(font);

    objects.applicationState().readWapSettings();
    objects.applicationState().readSystemSettings();
    objects.applicationState().resumeCurrentFile();
    context->setContextProperty(QStringLiteral("splash"), &splash);

    QThread::msleep(static_cast<unsigned long>(options.splashPauseMs));
    try {
        objects.waypostInformation().loadDeviceDescriptions();
    } catch (const std::exception& error) {
        qCritical("The loudspeaker descriptions did not load: %s", error.what());
        TQ2::shutdown();
        return 1;
    }

    if (options.beforeSceneLoaded)
        options.beforeSceneLoaded(engine);
    engine.load(QUrl(options.sceneUrl.toString(), QUrl::TolerantMode));
    if (engine.rootObjects().isEmpty()) {
        // No event loop, so no quit: the framework the application object
        // started is released here.
        TQ2::shutdown();
        return 0;
    }

    QObject* root = engine.rootObjects().first();
    singleInstance.setWindow(qobject_cast<QWindow*>(root));
    QObject::connect(
        root, SIGNAL(screenChanged(QScreen*)), &objects.screenInfo(), SLOT(onCurrentScreenChanged(QScreen*)));
    // Once the scene is up, meter subscriptions follow the setting.
    QObject::connect(&objects.applicationState(), &ApplicationState::subscribeMetersChanged, &objects.speakersModel(),
        &SpeakersModeModel::toggleAllDeviceSubscriptions);
    QObject::connect(&engine, SIGNAL(quit()), &application, SLOT(quit()));

    objects.lanbusDiscoveryThread().start(QThread::InheritPriority);
    NotificationReceiver notificationReceiver;
    notificationReceiver.setGcmSenderId(Endpoints::pushSenderId());
    notificationReceiver.init();
    application.StartNetworking(options.networkingDelayMs);
    QGuiApplication::styleHints()->setStartDragDistance(1);
    QGuiApplication::styleHints()->setStartDragTime(10);
    objects.appAnalytics()->setSendInterval(5000);
    objects.appAnalytics()->sendPlatformData();

    if (options.afterSceneLoaded)
        options.afterSceneLoaded(engine);
    // Installed only now: a quit asked for before the event loop runs would be lost.
    const QuitOnSignals quitOnSignals;
    displayLoss.arm();
    const int result = QCoreApplication::exec();

    objects.deleteLocator();
    return result;
}

} // namespace Vorp
