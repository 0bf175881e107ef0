#pragma once

#include "AppNodeIdentity.h"
#include "LibraryRelease.h"
#include "MarshalDrain.h"
#include "MarshalQueue.h"
#include "NodeStateApplier.h"
#include "Vexlink3ConsoleExtension.h"
#include "core/NetworkingLink.h"
#include "loudspeakerlink/firmware/FirmwareLink.h"
#include "loudspeakerlink/firmware/IFWUPDTEventSink.h"

#include "transport/NetworkAdapter.h"

#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtWidgets/QApplication>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Vorp {
class ApplicationState;
class NetworkLatencyReporter;
} // namespace Vorp

namespace Vexlink3 {

class GuiAppProducerConsumer;

// The program's application object and the client of the protocol library:
// starts the library on the chosen adapter with the application state's
// rates, answers the library as the node "VYDE", and brings every library
// event to the user-interface thread, where the connected loudspeakers are
// mirrored into framework devices.
class Vexlink3GuiApplication : public QApplication,
                               public Vorp::NetworkingLink,
                               public Vorp::FirmwareLink,
                               public AppNodeIdentity,
                               public IFWUPDTEventSink
{
    Q_OBJECT

public:
    using ShutdownCallback = void (*)();
    // The library's port on the chosen adapter.
    static constexpr std::uint16_t vexlinkPort = 3804;

    // The first argument after the program's name names the adapter.
    Vexlink3GuiApplication(int& argc, char** argv, ShutdownCallback shutdown);
    ~Vexlink3GuiApplication() override;

    IVexlinkCommandResponse* GetCommandResponse() override;
    // Null when no connected node has that device's number.
    ConnectionHandle GetConnectionHandle(std::uint32_t deviceNumber) override;
    CVexlink3DLL* GetCVexlink3DLL() override { return m_library.get(); }
    // Starts networking after msec; a later call re-arms the wait.
    void StartNetworking(int msec) override;
    void StopNetworking() override;
    // A stopped library ends on a thread of its own: true until it has.
    bool networkingStopping() const { return m_release.busy(); }

    Vexlink3ConsoleExtension& GetConsoleExtension() { return m_consoleExtension; }
    // The library must be running; a null path stands for the node's meters.
    void StartPolling(const std::array<std::uint8_t, 16>& guid, const std::string* path) override;
    void StopPolling(const std::array<std::uint8_t, 16>& guid, const std::string* path) override;
    // Skips numbers the console extension holds; 0 when none is free.
    std::uint32_t NextDeviceNumber();
    // The number after counter, from 1 to the largest and round again to 1,
    // skipping taken ones; 0 when a second round finds none free.
    static std::uint32_t NextFreeDeviceNumber(std::uint32_t& counter, const std::function<bool(std::uint32_t)>& taken);
    std::uint32_t OwnDeviceNumber() const { return m_ownDeviceNumber; }
    // The adapter networking last chose; empty when none was found.
    const vexlinklibrary::NetworkAdapter& GetAdapter() const { return m_adapter; }

    // Firmware-update progress (the fraction done) and completion, from the
    // updater's threads.
    void OnFWUPDTProgress(std::uint32_t deviceID, double pct) override;
    void OnFWUPDTCompleted(std::uint32_t deviceID, bool success) override;

    // The connected loudspeakers as the firmware update sees them, read on
    // the user-interface thread: their discovery texts and the address their
    // live connection really goes to.
    std::optional<FirmwareNode> FindFirmwareNode(std::uint32_t deviceNumber) const override;
    std::vector<FirmwareNode> GetFirmwareNodes() const override;
    bool SendEnterFirmwareUpdateMode(ConnectionHandle connection) override;
    IFWUPDTEventSink* GetFirmwareEventSink() override { return this; }

    // Not owned; given the library's statistics while networking runs. A null
    // reporter is ignored.
    void setLatencyReporter(Vorp::NetworkLatencyReporter* reporter);

    // Not owned; the loudspeaker system model's lists of found and venue
    // loudspeakers. Without one, connected nodes are mirrored but no
    // loudspeaker is listed.
    void setSpeakerDirectory(SpeakerDirectory* directory) { m_applier.setDirectory(directory); }
    // For tests: where adapters are read, how the library is built, and the
    // meters interval (150 ms).
    void setAdapterSource(vexlinklibrary::AdapterSource* source) { m_adapterSource = source; }
    void setLibraryOptions(CVexlink3DLL::Options options) { m_libraryOptions = std::move(options); }
    void setMetersInterval(int msec) { m_metersTimer.setInterval(msec); }
    // The time one turn of the event loop spends applying events (10 ms).
    void setTurnBudget(Vorp::TurnBudget budget) { m_drain.setBudget(std::move(budget)); }
    // Events waiting for the user-interface thread (tests).
    MarshalQueue& GetMarshalQueue() { return m_queue; }

signals:
    // A turn to apply waiting events is due; own NodeStateSlot, always queued.
    void NodeStateChanged();
    // Networking stops; the application state goes offline.
    void closingNetworking();
    // The library has started; the application state goes online.
    void startingNetworking();
    // The application quits; the service locator saves the system.
    void closingVexlink3();
    // Networking stops; the firmware objects cancel their work.
    void stopFirmwareUpdate();
    // For the firmware objects, through queued connections.
    void FWUPDTProgress(std::uint32_t deviceID, double pct);
    void FWUPDTCompleted(std::uint32_t deviceID, bool success);
    // A node's "EnterFirmwareUpdateMode" message; for the firmware objects.
    void gotFirmwareUpdateInfo(Vexlink3::ConnectionHandle source, bool isReply);

public slots:
    void NodeStateSlot();
    void quitSlot();
    void StartStopNetworking(Qt::ApplicationState state);
    void StartNetworkingHandler();
    void StopNetworkingHandler();
    void UpdateMetersHandler();
    void ChangeIsSlowMeters();
    void ChangeFaderRate();
    void ChangeMeterRate();
    void ChangeDiscoRate();
    void ChangeKeepAliveTimeout();
    void FWUPDTProgressSlot(std::uint32_t deviceID, double pct);
    void FWUPDTCompletedSlot(std::uint32_t deviceID, bool success);

private:
    // Passes one of the application state's rates to the running library.
    using RateSetter = std::function<void(IVexlinkCommandResponse& commands, const Vorp::ApplicationState& state)>;
    void applyRate(const RateSetter& set);
    void connectRates(bool on);
    // The library's end after a stop or a failed start: the library first, so
    // no thread posts any more, then the queued items.
    void releaseLibrary();
    // Stops the reporter and gives it the running library's statistics, or none.
    void resetLatencyReporter(IReplyArrived* service);

    std::unique_ptr<GuiAppProducerConsumer> m_producer;
    std::unique_ptr<CVexlink3DLL> m_library;
    ShutdownCallback m_shutdown;
    bool m_networkingStarted = false;
    QTimer m_startTimer;
    LibraryRelease m_release;
    bool m_startAfterRelease = false;
    // Always empty: the application offers no command interfaces.
    std::vector<ICommandInterface*> m_commandInterfaces;
    vexlinklibrary::NetworkAdapter m_adapter;
    std::string m_adapterName;
    Vexlink3ConsoleExtension m_consoleExtension;
    std::uint32_t m_ownDeviceNumber = 0;
    std::uint32_t m_deviceCounter = 0;
    MarshalQueue m_queue;
    NodeStateApplier m_applier;
    QTimer m_metersTimer;
    MarshalDrain m_drain;
    // Forgotten when the entry function's models go before the application.
    QPointer<Vorp::NetworkLatencyReporter> m_latencyReporter;
    vexlinklibrary::AdapterSource* m_adapterSource;
    CVexlink3DLL::Options m_libraryOptions;
};

} // namespace Vexlink3
