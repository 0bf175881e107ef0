/*
 * Builds the application's models, connects them and hands them to the QML scene. The constructor
 * first makes the members, each from ones made before it, and then joins their signals: firmware
 * events go to the firmware model, changes of the loudspeaker lists lead to a new automatch check,
 * and edits lead to the autosave. Setting the context properties is a separate step, which gives
 * the scene its names for these objects. On the way out the discovery thread is stopped first,
 * while the models it works on still exist.
 */
#include "SceneObjects.h"

#include "LobbySystemListModel.h"
#include "OnBoardingWizard.h"
#include "core/ApplicationFolders.h"
#include "core/Endpoints.h"
#include "loudspeakerlink/Vexlink3GuiApplication.h"
#include "loudspeakers/SpeakerListModel.h"
#include "mixer/LanBusDeviceStore.h"
#include "mixerlink/MixerConnect.h"
#include "updates/AppAnalytics.h"
#include "updates/ApplicationUpdater.h"

#include <QtCore/QCoreApplication>
#include <QtQml/QQmlContext>

namespace Vorp {

namespace {

// The link's own default times go in and the resulting ones replace them; the silence time becomes
// the watchdog. The call to AppSettings is static because m_appSettings is declared after
// m_mixerModel and is not yet built when the mixer model needs these values.
MixerLinkSettings mixerLinkSettings()
{
    MixerLinkSettings link;
    const AppSettings::MixerLinkTimes times = AppSettings::mixerLinkTimes({ link.keepAliveMs, link.watchdogMs });
    link.keepAliveMs = times.keepAliveMs;
    link.watchdogMs = times.silenceMs;
    return link;
}

// The parent decides how long a single instance lives: it goes with the application object, not
// with SceneObjects. The result is null only when there is neither an argument nor a
// QCoreApplication, and then no parent deletes the instance.
QObject* singleInstanceParent(Vexlink3::Vexlink3GuiApplication* application)
{
    return application ? static_cast<QObject*>(application) : QCoreApplication::instance();
}

} // namespace

// Members are built in the order the header declares them, whatever the order written here. The
// order matters: m_kwdFirmware asks m_speakersModel for its list, and m_autosave reads its two
// times from m_appSettings and takes the locator. Destruction runs backwards, so a locator still
// alive then makes its last save after m_autosave has gone, but while the file service, the
// application state, the models and m_files it writes through still exist.
SceneObjects::SceneObjects(Vexlink3::Vexlink3GuiApplication* application)
    : m_waypostInformation(&m_deviceFactory, nullptr)
    , m_mixerModel(m_files, nullptr, mixerLinkSettings())
    , m_speakersModel(&m_waypostInformation, m_files)
    , m_fileService(&m_speakersModel, m_files)
    , m_applicationState(&m_speakersModel, &m_fileService)
    , m_locator(std::make_unique<ServiceLocator>(
          &m_mixerModel, application, &m_speakersModel, &m_applicationState, &m_fileService, m_files))
    , m_lobbySystemListModel(LobbySystemListModel::instance(&m_mixerModel, &m_speakersModel, m_files))
    , m_deviceViewModel(&m_mixerModel)
    , m_auxSendsModel(&m_mixerModel)
    , m_masterAux(&m_mixerModel, &m_speakersModel)
    , m_mixOutsModel(&m_mixerModel, &m_speakersModel)
    , m_lanbusDiscoveryThread(&m_mixerModel, &m_speakersModel)
    , m_kwdFirmware(m_speakersModel.firmwareSpeakerList(), application)
    , m_lobbyDeviceListModel(&m_discoveredDeviceListModel)
    , m_appAnalytics(AppAnalytics::instance(singleInstanceParent(application)))
    , m_autosave(m_locator.get(), m_appSettings.autosaveDelayMs(), m_appSettings.autosaveCeilingMs())
    , m_application(application)
{
    // The ID is in place before a change of the mixer list can send an event.
    m_appAnalytics->setTrackingID(Endpoints::analyticsTrackingId());
    QObject::connect(&m_discoveredDeviceListModel, &DiscoveredDeviceListModel::mixerListChanged, m_appAnalytics,
        &AppAnalytics::sendUniqueMixerEvents);

    QObject::connect(
        &m_mixerModel, &MixerModel::selectedAuxIndexChanged, &m_mediaPlayer, &MediaPlayer::setSelectedAuxIndex);
    // A new venue is a changed list for everything that follows the list.
    QObject::connect(&m_fileService, &FileService::venueChanged, &m_speakersModel, &SpeakersModeModel::changedList);
    // Null in tests that run without the networking application; the models are then still built
    // and joined to each other.
    if (application) {
        using Application = Vexlink3::Vexlink3GuiApplication;
        // The start of the exit: quitSlot has the file writer save, the writer's shut signal runs
        // the locator's teardown, and that emits aboutToQuit, on which the firmware job and the
        // autosave stop.
        QObject::connect(application, &Application::closingVexlink3, m_locator.get(), &ServiceLocator::quitSlot);
        // Discovered and lost loudspeakers reach the lists through this.
        application->setSpeakerDirectory(m_speakersModel.speakerDirectory());
        // The reporter reads the library's statistics while networking runs.
        application->setLatencyReporter(&m_latencyReporter);
        QObject::connect(
            application, &Application::gotFirmwareUpdateInfo, &m_kwdFirmware, &KWDFirmware::updateFirmwareInfo);
        QObject::connect(application, &Application::stopFirmwareUpdate, &m_kwdFirmware, &KWDFirmware::cancelled);
        // Progress and completion are both queued, so they run from the event loop and not inside
        // the code that reports them. Queued calls to one receiver keep their order, so a
        // completion does not overtake progress reported before it from the same thread. If one
        // were made direct, that would no longer hold.
        QObject::connect(
            application, &Application::FWUPDTProgress, &m_kwdFirmware, &KWDFirmware::progress, Qt::QueuedConnection);
        QObject::connect(
            application, &Application::FWUPDTCompleted, &m_kwdFirmware, &KWDFirmware::completed, Qt::QueuedConnection);
    }
    QObject::connect(m_locator.get(), &ServiceLocator::aboutToQuit, &m_kwdFirmware, &KWDFirmware::cancelled);
    m_speakersModel.setCheckCountHolder(&m_kwdFirmware);
    // Queued, so the firmware model gets the count only after the code that changed the selection
    // has returned to the event loop.
    QObject::connect(&m_speakersModel, &SpeakersModeModel::checkCountChanged, &m_kwdFirmware,
        &KWDFirmware::setCheckCount, Qt::QueuedConnection);
    // Both lists matter to the match, the venue's and that of the loudspeakers found. A change
    // that emits two of these signals runs the check twice, so the check must bear being repeated.
    for (SpeakerListModel* list : { m_speakersModel.venueDevices(), m_speakersModel.foundSpeakers() }) {
        QObject::connect(
            list, &SpeakerListModel::NotifyModelChanged, &m_speakersModel, &SpeakersModeModel::recheckAutomatch);
        QObject::connect(
            list, &SpeakerListModel::NotifyListChanged, &m_speakersModel, &SpeakersModeModel::recheckAutomatch);
        QObject::connect(list, &SpeakerListModel::countChanged, &m_speakersModel, &SpeakersModeModel::recheckAutomatch);
    }
    QObject::connect(
        &m_speakersModel, &SpeakersModeModel::changedList, &m_speakersModel, &SpeakersModeModel::recheckAutomatch);
    // One venueChanged reaches the check twice: first through changedList, which the connection
    // made further up emits, and then directly through this one.
    QObject::connect(
        &m_fileService, &FileService::venueChanged, &m_speakersModel, &SpeakersModeModel::recheckAutomatch);
    // The signal comes from the discovery thread's object. Queuing makes the update run in the
    // thread the model lives in, so the lists are not changed from another one.
    QObject::connect(&m_lanbusDiscoveryThread, &LanbusDiscoveryThread::updateSpeakerView, &m_speakersModel,
        &SpeakersModeModel::updateFromLanbus, Qt::QueuedConnection);
    // Only the venue's list marks the system changed. Loudspeakers that merely appear on the
    // network or drop off it change the other list and leave nothing to save.
    QObject::connect(m_speakersModel.venueDevices(), &SpeakerListModel::NotifyListChanged, &m_applicationState,
        &ApplicationState::setModelDirty);
    QObject::connect(m_speakersModel.venueDevices(), &SpeakerListModel::NotifyModelChanged, &m_applicationState,
        &ApplicationState::setModelDirty);

    // Edits of the loudspeakers and of the mixer reach the disk soon after.
    QObject::connect(&m_applicationState, &ApplicationState::modelChanged, &m_autosave, &SystemAutosave::changed);
    if (MixerConnect* link = m_mixerModel.mixerLink())
        QObject::connect(link, &MixerConnect::settingQueued, &m_autosave, &SystemAutosave::changed);
    // The LanBus store's waiting records are written by the same save.
    QObject::connect(
        &m_mixerModel.lanBusStore(), &LanBusDeviceStore::recordWaiting, &m_autosave, &SystemAutosave::changed);
    // By then the writer has made its last save, so a delayed one still waiting has nothing left
    // to do.
    QObject::connect(m_locator.get(), &ServiceLocator::aboutToQuit, &m_autosave, &SystemAutosave::cancel);
}

SceneObjects::~SceneObjects()
{
    // The thread is joined before the models it uses go.
    m_lanbusDiscoveryThread.setFinishedExecution(true);
    // The flag and quit() both have to come before wait(), which has no time limit and blocks
    // until the thread's run() has returned.
    m_lanbusDiscoveryThread.quit();
    m_lanbusDiscoveryThread.wait();
    // The directory belongs to m_speakersModel, which goes right after this body, so the
    // application must not keep the pointer. The application object itself must still be alive
    // here.
    if (m_application)
        m_application->setSpeakerDirectory(nullptr);
}

// Call before the scene is loaded, so that its bindings find the names at their first evaluation.
// The context does not own the objects, so this SceneObjects must outlive the scene.
void SceneObjects::setContextProperties(QQmlContext* context)
{
    m_applicationState.setMixerModel(&m_mixerModel);
    ApplicationUpdater* applicationUpdater = ApplicationUpdater::instance(downloadsFolder + QStringLiteral("/Updates"),
        Endpoints::updateFeedTestUrl().toString(), Endpoints::updateFeedReleaseUrl().toString());

    // The names are what the scene files use, so a renamed one fails only at run time. Each
    // pointer is stored as a plain QObject*, which QML takes as an object whatever its class. The
    // loudspeaker model appears under two names, speakersModeModel and speakersModel. The null
    // object in showTestControls reads as null in QML, so a condition on it is false.
    const std::pair<const char*, QVariant> properties[] = {
        { "applicationUpdater", QVariant::fromValue<QObject*>(applicationUpdater) },
        { "screenInfo", QVariant::fromValue<QObject*>(&m_screenInfo) },
        { "appVersion", QStringLiteral("Version: 1.1.3") },
        { "buildVersion", QStringLiteral("Build: 1") },
        { "showBuild", false },
        { "appState", QVariant::fromValue<QObject*>(&m_applicationState) },
        { "fileService", QVariant::fromValue<QObject*>(&m_fileService) },
        { "speakersModeModel", QVariant::fromValue<QObject*>(&m_speakersModel) },
        { "speakerProducts", QVariant::fromValue<QObject*>(m_speakersModel.speakerProducts()) },
        { "foundSpeakers", QVariant::fromValue<QObject*>(m_speakersModel.foundSpeakers()) },
        { "venueDevices", QVariant::fromValue<QObject*>(m_speakersModel.venueDevices()) },
        { "mainsLeftGroupModel", QVariant::fromValue<QObject*>(m_speakersModel.mainsLeftGroup()) },
        { "mainsRightGroupModel", QVariant::fromValue<QObject*>(m_speakersModel.mainsRightGroup()) },
        { "subsLeftGroupModel", QVariant::fromValue<QObject*>(m_speakersModel.subsLeftGroup()) },
        { "subsRightGroupModel", QVariant::fromValue<QObject*>(m_speakersModel.subsRightGroup()) },
        { "mixerModel", QVariant::fromValue<QObject*>(&m_mixerModel) },
        { "deviceViewModel", QVariant::fromValue<QObject*>(&m_deviceViewModel) },
        { "auxSendModel", QVariant::fromValue<QObject*>(&m_auxSendsModel) },
        { "speakersModel", QVariant::fromValue<QObject*>(&m_speakersModel) },
        { "waypostInfo", QVariant::fromValue<QObject*>(&m_waypostInformation) },
        { "kwdFirmware", QVariant::fromValue<QObject*>(&m_kwdFirmware) },
        { "latencyReporter", QVariant::fromValue<QObject*>(&m_latencyReporter) },
        { "onBoardingWizard", QVariant::fromValue<QObject*>(OnBoardingWizard::instance()) },
        { "discoveredDeviceListModel", QVariant::fromValue<QObject*>(&m_discoveredDeviceListModel) },
        { "lobbyDeviceListModel", QVariant::fromValue<QObject*>(&m_lobbyDeviceListModel) },
        { "appSettings", QVariant::fromValue<QObject*>(&m_appSettings) },
        { "instrumentCluster", QVariant::fromValue<QObject*>(&m_instrumentCluster) },
        { "mediaPlayer", QVariant::fromValue<QObject*>(&m_mediaPlayer) },
        { "masterAux", QVariant::fromValue<QObject*>(&m_masterAux) },
        { "mixOutModel", QVariant::fromValue<QObject*>(&m_mixOutsModel) },
        { "lanbusDiscoveryThread", QVariant::fromValue<QObject*>(&m_lanbusDiscoveryThread) },
        { "lobbySystemListModel", QVariant::fromValue<QObject*>(m_lobbySystemListModel) },
        { "appAnalytics", QVariant::fromValue<QObject*>(m_appAnalytics) },
        { "showTestControls", QVariant::fromValue<QObject*>(nullptr) },
    };
    for (const auto& property : properties)
        context->setContextProperty(QString::fromLatin1(property.first), property.second);
}

} // namespace Vorp
