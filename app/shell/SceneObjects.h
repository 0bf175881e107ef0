#pragma once

#include "ApplicationState.h"
#include "FileService.h"
#include "LobbyDeviceListModel.h"
#include "ServiceLocator.h"
#include "SystemAutosave.h"
#include "core/AppSettings.h"
#include "core/ScreenInfo.h"
#include "core/SystemFileWriter.h"
#include "loudspeakerlink/DeviceFactory.h"
#include "loudspeakerlink/WaypostInformation.h"
#include "loudspeakerlink/firmware/KWDFirmware.h"
#include "loudspeakers/LanbusDiscoveryThread.h"
#include "loudspeakers/NetworkLatencyReporter.h"
#include "loudspeakers/SpeakersModeModel.h"
#include "mixer/AuxSendsModel.h"
#include "mixer/DeviceViewModel.h"
#include "mixer/InstrumentCluster.h"
#include "mixer/MasterAux.h"
#include "mixer/MediaPlayer.h"
#include "mixer/MixOutsModel.h"
#include "mixer/MixerModel.h"
#include "mixerlink/DiscoveredDeviceListModel.h"

#include <memory>

class AppAnalytics;
class QQmlContext;

namespace Vexlink3 {
class Vexlink3GuiApplication;
}

namespace Vorp {

class LobbySystemListModel;

// The application's models, built in their fixed order and wired together,
// as the entry function and the scene's tests both need them. The single
// instances are made with the application object as parent (the application
// instance when none is given); everything else, the lists of discovered
// mixers among it, lives as long as this.
class SceneObjects
{
public:
    explicit SceneObjects(Vexlink3::Vexlink3GuiApplication* application);
    ~SceneObjects();

    // The context properties after the first two, in their order, with the
    // mixer model handed to the application state and the update checker
    // made first.
    void setContextProperties(QQmlContext* context);
    // Deletes the locator, which saves the system once more.
    void deleteLocator() { m_locator.reset(); }

    ApplicationState& applicationState() { return m_applicationState; }
    SpeakersModeModel& speakersModel() { return m_speakersModel; }
    MixerModel& mixerModel() { return m_mixerModel; }
    ScreenInfo& screenInfo() { return m_screenInfo; }
    WaypostInformation& waypostInformation() { return m_waypostInformation; }
    LanbusDiscoveryThread& lanbusDiscoveryThread() { return m_lanbusDiscoveryThread; }
    AppSettings& appSettings() { return m_appSettings; }
    KWDFirmware& kwdFirmware() { return m_kwdFirmware; }
    ServiceLocator* locator() const { return m_locator.get(); }
    SystemFileWriter& fileWriter() { return m_files; }
    SystemAutosave& autosave() { return m_autosave; }
    AppAnalytics* appAnalytics() const { return m_appAnalytics; }
    DiscoveredDeviceListModel& discoveredDevices() { return m_discoveredDeviceListModel; }
    LobbyDeviceListModel& lobbyDevices() { return m_lobbyDeviceListModel; }

private:
    // The one owner of the system's files, handed to every holder below
    // (which it outlives); its save on quitting is the run's last write.
    SystemFileWriter m_files;
    DeviceFactory m_deviceFactory;
    WaypostInformation m_waypostInformation;
    MixerModel m_mixerModel;
    SpeakersModeModel m_speakersModel;
    FileService m_fileService;
    ApplicationState m_applicationState;
    std::unique_ptr<ServiceLocator> m_locator;
    LobbySystemListModel* m_lobbySystemListModel;
    DeviceViewModel m_deviceViewModel;
    AuxSendsModel m_auxSendsModel;
    MediaPlayer m_mediaPlayer;
    MasterAux m_masterAux;
    MixOutsModel m_mixOutsModel;
    NetworkLatencyReporter m_latencyReporter;
    AppSettings m_appSettings;
    ScreenInfo m_screenInfo;
    InstrumentCluster m_instrumentCluster;
    LanbusDiscoveryThread m_lanbusDiscoveryThread;
    DiscoveredDeviceListModel m_discoveredDeviceListModel;
    KWDFirmware m_kwdFirmware;
    LobbyDeviceListModel m_lobbyDeviceListModel;
    AppAnalytics* m_appAnalytics;
    SystemAutosave m_autosave;
    Vexlink3::Vexlink3GuiApplication* m_application;
};

} // namespace Vorp
