#pragma once

#include "capi/CApiRecords.h"
#include "client/ConnectionContextRegistry.h"
#include "entry/AppMessageSink.h"
#include "entry/ObserverConnections.h"
#include "facade/AppProducerConsumer.h"
#include "owner/VexlinkLibraryOwner.h"
#include "services/CommandInterfaceService.h"
#include "services/DiscoResponder.h"
#include "services/FolderLookup.h"
#include "services/ListCommandRouter.h"
#include "signals/TimerEventSink.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace Vexlink3 {

class SubscriptionSignalSet;

// The client side of the library: owns the library owner, the client's
// services and the two facades the application receives, keeps the
// connection contexts, and ticks every 50 ms on the io thread to keep
// connections alive and poll what the application asked for.
class RunVexlink3 : public ISignalObserver<IVexlinkSignals::ConnectionResult>,
                    public ISignalObserver<MessageSignalData>,
                    public IConnectionContextProvider,
                    public ISubscriptionService,
                    public IMessageMapLocator,
                    public IReportInterface,
                    public TimerEventSink,
                    public FolderLookup
{
public:
    // Time and pauses, replaceable for tests.
    struct Options
    {
        // Seconds on a steady clock; empty: the real one.
        std::function<double()> clock;
        // The pauses of StopTimer; empty: a real sleep.
        Waiter wait;
        // Makes the tick's timer; empty: one on the library's io service.
        std::function<std::unique_ptr<Timer>(IVexlinkLibrary&)> timerFactory;
        // Makes the discovery responder's timers; empty: on the io service.
        std::function<std::unique_ptr<Timer>()> responderTimerFactory;
    };

    static constexpr std::uint32_t TickMilliseconds = 50;

    RunVexlink3(AppMessageSink* entry, IVexlinkLibrary& library, const CVexlink3DLLCallbacks& callbacks,
        const std::vector<ICommandInterface*>& commandInterfaces, IModifyStorage* storage,
        ISubscriptionServiceSignals* subscriptionSignals, IGiveMessageMapToMessageReceiver* mapReceiver,
        IInterfaceKeyProvider* keyProvider, IAppDiscoInfoProvider* discoInfo, Options options = Options());
    virtual ~RunVexlink3();
    RunVexlink3(const RunVexlink3&) = delete;
    RunVexlink3& operator=(const RunVexlink3&) = delete;

    bool GetVexlinkLibraryOwner();
    bool AttachCallbacks(IProducerConsumer* consumer);
    bool DetachCallbacks();
    IVexlinkMessageSignals* GetVexlinkMessageSignals() { return m_messageSignals.get(); }
    IVexlinkCommandResponse* GetVexlinkCommandResponse() { return m_commandResponse.get(); }
    bool StartFolderNavigator(const std::string& address, std::uint16_t port, IVexlinkLibrary& library);
    void StopTimer();
    void Stop();

    // The two observers of the connection contexts.
    void OnSignal(IVexlinkSignals::ConnectionResult& result) override { m_registry.OnConnection(result); }
    void OnSignal(MessageSignalData& data) override { m_registry.OnMessage(data); }

    ConnectionContext GetConnectionContext(ConnectionHandle connection) override
    {
        return m_registry.GetConnectionContext(connection);
    }
    std::vector<ConnectionContext> GetConnectionContexts() override { return m_registry.GetConnectionContexts(); }
    bool SetCurrentFolder(ConnectionHandle, Folder*) override { return false; }
    bool SetAckEnabled(ConnectionHandle connection, bool enabled) override
    {
        return m_registry.SetAckEnabled(connection, enabled);
    }
    bool IsAckEnabled(ConnectionHandle connection) override { return m_registry.IsAckEnabled(connection); }

    // The client half of the application's GUID view.
    ConnectionContext GetConnectionContext(const ConnectionGuid& guid) { return m_registry.GetConnectionContext(guid); }
    ConnectionHandle ConnectToNode(const ConnectionGuid& guid, const Message& disco)
    {
        return m_registry.ConnectToNode(guid, disco);
    }
    ConnectionGuid GetLocalGuid();
    std::optional<std::uint32_t> GetDatagramSender() { return m_library.GetDatagramSender(); }
    std::optional<std::string> GetLinkAddress(std::uint32_t peer);
    // Closed later on the io thread: the caller may be inside the library's signals.
    void Disconnect(ConnectionHandle connection);
    // A null path: the node's meters (start) or its whole list (stop).
    void StartPolling(const ConnectionGuid& guid, const std::string* path);
    void StopPolling(const ConnectionGuid& guid, const std::string* path);
    // While on, the tick does nothing; switching off counts every connection
    // as active now, so silence built up meanwhile closes nothing.
    void SetProbeMode(bool on);

    void SendSubscribe(ConnectionHandle connection, const std::string* path, const std::string* format) override;
    void SendUnsubscribe(ConnectionHandle connection, const std::string* path) override;
    void SendListPublishers(ConnectionHandle connection) override;
    void SendGetMeters(ConnectionHandle connection) override;
    void SetPollingPaused(bool paused) override;
    void SetCommandQueuePeriod(std::int32_t milliseconds) override;
    void SetPollPeriod(std::int32_t milliseconds) override;
    void SetKeepAliveInterval(std::int32_t seconds) override;
    void SetKeepAliveTimeout(std::int32_t seconds) override;
    void SendSync(ConnectionHandle connection, const std::string& json) override;
    void SendEnterFirmwareUpdateMode(ConnectionHandle connection) override;

    ICombineMessageSignalMaps* GetMessageMap() override { return m_owner.get(); }
    // The client never converts its own requests to JSON.
    void* GetInterface(const std::string&) override { return nullptr; }
    bool OnTimer(Timer& timer) override;

    // The rates last set (tests and diagnostics).
    struct Rates
    {
        bool pollingPaused = false;
        std::int32_t commandQueuePeriod = 0;
        std::int32_t pollPeriod = 0;
        std::int32_t keepAliveInterval = 0;
        std::int32_t keepAliveTimeout = 0;
    };
    Rates GetRates();

    bool HasTimer() const { return m_timer != nullptr; }
    std::uint64_t GetTickCount();
    // The poll table (tests and diagnostics).
    std::map<std::string, std::vector<std::string>> GetPolls();

private:
    void SendRequest(ConnectionHandle connection, const Message& message);
    void Log(const std::string& text);
    ConnectionContextRegistry::Hooks MakeHooks();
    void DestroyTimer();

    AppMessageSink* m_entry;
    IVexlinkLibrary& m_library;
    CVexlink3DLLCallbacks m_callbacks;
    std::vector<ICommandInterface*> m_commandInterfaces;
    ISubscriptionServiceSignals* m_subscriptionSignals;
    IGiveMessageMapToMessageReceiver* m_mapReceiver;
    IAppDiscoInfoProvider* m_discoInfo;
    Options m_options;

    std::unique_ptr<VexlinkLibraryOwner> m_owner;
    std::unique_ptr<FolderNavigator> m_navigator;
    std::unique_ptr<DiscoResponder> m_responder;
    std::unique_ptr<EventSubscriptionService> m_events;
    std::unique_ptr<ConsoleModificationService> m_modification;
    std::unique_ptr<CommandInterfaceService> m_commands;
    std::unique_ptr<DeviceStateService> m_deviceState;
    std::unique_ptr<ListDiscovered> m_discovered;
    std::unique_ptr<ListCommandRouter> m_listRouter;
    // Stands in when the program gives no subscription signals.
    std::unique_ptr<SubscriptionSignalSet> m_noSubscriptionSignals;
    std::unique_ptr<VexlinkMessageSignals> m_messageSignals;
    std::unique_ptr<VexlinkCommandResponse> m_commandResponse;
    ObserverConnections m_observerConnections;

    ConnectionContextRegistry m_registry;

    std::mutex m_settingsMutex;
    std::map<std::string, std::vector<std::string>> m_polls;
    std::unique_ptr<Timer> m_timer;
    double m_lastSweep = 0;
    bool m_stopRequested = false;
    bool m_stopped = false;
    bool m_probeMode = false;
    bool m_pollingPaused = false;
    std::uint64_t m_ticks = 0;
    // The interface of the library's address, whose neighbours GetLinkAddress reads.
    std::atomic<int> m_linkInterface { 0 };
};

} // namespace Vexlink3
