#pragma once

#include "client/RunVexlink3.h"
#include "device/RunFolderNavigator.h"
#include "entry/AppMessageSink.h"
#include "facade/AppProducerConsumer.h"

#include <condition_variable>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace Vexlink3 {

// How a program uses the library: names its network, starts it once as a
// client (discovers nodes and drives them) or as a device (exposes a tree),
// and deletes it to stop. A discovery thread announces the library over UDP
// on a fixed schedule: a cycle at once, seven more 2 s apart, then every 19 s.
class CVexlink3DLL : public AppMessageSink, public IGUIDConnection
{
public:
    // Waits on the discovery condition, under its lock, until done() holds
    // or the limit passes; max() means no limit.
    using DiscoveryWait = std::function<void(std::condition_variable& condition, std::unique_lock<std::mutex>& lock,
        std::chrono::milliseconds limit, const std::function<bool()>& done)>;

    // Replaceable for tests.
    struct Options
    {
        RuntimeOptions runtime;
        // Makes a runtime; empty: the real one with the runtime options.
        std::function<IVexlinkLibrary*()> makeLibrary;
        RunVexlink3::Options runner;
        // Empty: the condition's own timed wait.
        DiscoveryWait discoveryWait;
    };

    // Receives the library's log lines.
    using LogCallback = std::function<void(const char* text)>;

    static constexpr std::uint32_t AccessPointAddress = 0xC0A80101u; // 192.168.1.1

    // Without a log callback, failures (a start step, a peer cut off) go to
    // standard error and nothing else is logged.
    CVexlink3DLL(IAttributeChangeSink* changeSink, const std::vector<ICommandInterface*>& commandInterfaces,
        IInterfaceKeyProvider* keyProvider, IStorageElementFactory* storageFactory, IAppDiscoInfoProvider* discoInfo,
        ISETGUIDConnection* producerConsumer, Options options = Options());
    CVexlink3DLL(IAttributeChangeSink* changeSink, const std::vector<ICommandInterface*>& commandInterfaces,
        IInterfaceKeyProvider* keyProvider, IStorageElementFactory* storageFactory, IAppDiscoInfoProvider* discoInfo,
        ISETGUIDConnection* producerConsumer, LogCallback log, Options options = Options());
    explicit CVexlink3DLL(const CVexlink3DLLCallbacks& callbacks, Options options = Options());
    virtual ~CVexlink3DLL();
    CVexlink3DLL(const CVexlink3DLL&) = delete;
    CVexlink3DLL& operator=(const CVexlink3DLL&) = delete;

    void OnMessage(const char* text) override;

    // Address and mask in host order; only the first network is started.
    void AddNetwork(std::uint32_t address, std::uint16_t port, std::uint32_t subnetMask);
    // The three interfaces serve the client side; a device takes only the
    // map giver, whose messages it then answers too.
    bool Start(bool client, IModifyStorage* storage, ISubscriptionServiceSignals* subscriptionSignals,
        IGiveMessageMapToMessageReceiver* mapGiver);

    RunVexlink3* GetClientRunner() { return m_clientRunner.get(); }
    RunFolderNavigator* GetDeviceRunner() { return m_deviceRunner.get(); }

    ConnectionContext GetConnectionContext(const ConnectionGuid& guid) override;
    ConnectionContext GetConnectionContext(ConnectionHandle connection) override;
    ConnectionHandle ConnectToNode(const ConnectionGuid& guid, const Message& disco) override;
    ConnectionGuid GetLocalGuid() override;
    std::optional<std::uint32_t> GetDatagramSender() override;
    std::optional<std::string> GetLinkAddress(std::uint32_t peer) override;
    void Disconnect(ConnectionHandle connection) override;
    // A device polls nothing.
    void StartPolling(const ConnectionGuid& guid, const std::string* path) override;
    void StopPolling(const ConnectionGuid& guid, const std::string* path) override;
    // Resuming sends a cycle at once; pausing lets a wait in progress run out.
    void PauseDiscovery(bool paused) override;
    // A cycle at once, and from now on every cycle also to 192.168.1.1 when
    // asked (a loudspeaker in access-point mode answers there).
    void DiscoverNow(bool accessPointMode);

    // The line every discovery cycle sends.
    static std::string DiscoveryRequest();

private:
    struct Network
    {
        std::uint32_t address;
        std::uint16_t port;
        std::uint32_t mask;
    };

    // A failure: logged, or without a log callback in the object form,
    // written to standard error.
    void Fail(const std::string& text);
    bool StartRuntime(IVexlinkLibrary& runtime, bool client, IModifyStorage* storage,
        ISubscriptionServiceSignals* subscriptionSignals, IGiveMessageMapToMessageReceiver* mapGiver);
    void RunDiscovery();
    // False when the thread is to end.
    bool SendCycle(bool accessPoint);
    // False when the thread is to end.
    bool Wait(std::unique_lock<std::mutex>& lock, std::chrono::milliseconds limit, const std::function<bool()>& done);
    IVexlinkCommandResponse* CommandResponse();

    Options m_options;
    std::vector<Network> m_networks;
    std::list<IVexlinkLibrary*> m_runtimes;
    CVexlink3DLLCallbacks m_callbacks;
    LogCallback m_log;
    bool m_objectForm = false;
    std::unique_ptr<RunFolderNavigator> m_deviceRunner;
    std::unique_ptr<RunVexlink3> m_clientRunner;
    std::thread m_discovery;
    IAttributeChangeSink* m_changeSink = nullptr;
    std::vector<ICommandInterface*> m_commandInterfaces;
    IInterfaceKeyProvider* m_keyProvider = nullptr;
    IStorageElementFactory* m_storageFactory = nullptr;
    IAppDiscoInfoProvider* m_discoInfo = nullptr;
    ISETGUIDConnection* m_producerConsumer = nullptr;
    bool m_client = false;

    std::mutex m_discoveryMutex;
    std::condition_variable m_discoveryCondition;
    bool m_wakeNow = true;
    bool m_includeAccessPoint = false;
    int m_interval = 2;
    std::uint64_t m_cycles = 0;
    bool m_paused = false;
    bool m_stop = false;
};

} // namespace Vexlink3
