/*
 * Runs the library for one program as a client or as a device, and announces it over UDP from a
 * thread of its own. Start builds a runtime and one runner for the first network, and calls about
 * nodes then go to whichever runner exists. The discovery thread alternates between waiting and
 * sending, steered by flags that the public calls change under the discovery mutex. AddNetwork has
 * to come before Start, and the destructor takes things down in an order that the thread, the
 * runners and the runtime depend on.
 */
#include "entry/CVexlink3DLL.h"

#include "transport/VexlinkLibraryImpl.h"
#include "wire/MessageWriter.h"
#include "wire/Messages.h"

#include <iostream>

namespace Vexlink3 {

namespace {

const std::uint32_t LimitedBroadcast = 0xFFFFFFFFu;
const std::uint32_t SubnetBroadcast = 0;
const int LaterInterval = 19;
const std::uint64_t FastCycles = 6;
const std::chrono::milliseconds BetweenSends(1000);
// Wait tests for this value and takes the untimed wait, because adding max() to the current time
// in wait_for would overflow.
const std::chrono::milliseconds NoLimit = std::chrono::milliseconds::max();

} // namespace

CVexlink3DLL::CVexlink3DLL(IAttributeChangeSink* changeSink, const std::vector<ICommandInterface*>& commandInterfaces,
    IInterfaceKeyProvider* keyProvider, IStorageElementFactory* storageFactory, IAppDiscoInfoProvider* discoInfo,
    ISETGUIDConnection* producerConsumer, Options options)
    : CVexlink3DLL(changeSink, commandInterfaces, keyProvider, storageFactory, discoInfo, producerConsumer,
        LogCallback(), std::move(options))
{ }

CVexlink3DLL::CVexlink3DLL(IAttributeChangeSink* changeSink, const std::vector<ICommandInterface*>& commandInterfaces,
    IInterfaceKeyProvider* keyProvider, IStorageElementFactory* storageFactory, IAppDiscoInfoProvider* discoInfo,
    ISETGUIDConnection* producerConsumer, LogCallback log, Options options)
    : m_options(std::move(options))
    , m_log(std::move(log))
    , m_objectForm(true)
    , m_changeSink(changeSink)
    , m_commandInterfaces(commandInterfaces)
    , m_keyProvider(keyProvider)
    , m_storageFactory(storageFactory)
    , m_discoInfo(discoInfo)
    , m_producerConsumer(producerConsumer)
{
    if (m_producerConsumer != nullptr)
        m_producerConsumer->SetGUIDConnection(this);
}

// m_objectForm stays false here, so Fail goes through OnMessage and a null Log leaves failures
// unreported.
CVexlink3DLL::CVexlink3DLL(const CVexlink3DLLCallbacks& callbacks, Options options)
    : m_options(std::move(options))
    , m_callbacks(callbacks)
{ }

CVexlink3DLL::~CVexlink3DLL()
{
    // The thread exists only if Start got that far. It walks m_runtimes without a lock, so it is
    // joined before the runtimes are stopped and released.
    if (m_discovery.joinable()) {
        {
            // Setting the flag under the mutex keeps the thread from testing it, missing the
            // notification and sleeping on.
            std::lock_guard<std::mutex> lock(m_discoveryMutex);
            m_stop = true;
        }
        m_discoveryCondition.notify_all();
        m_discovery.join();
    }
    if (m_clientRunner)
        m_clientRunner->StopTimer();
    // Either side says Goodbye through its own runner; the callback belongs
    // to this object alone.
    IVexlinkCommandResponse* goodbye = CommandResponse();
    for (IVexlinkLibrary* runtime : m_runtimes) {
        CommandQueue::ReleaseLibrary(*runtime);
        runtime->Stop([goodbye](ConnectionHandle connection) {
            if (goodbye != nullptr)
                goodbye->SendGoodbye(connection, GoodbyeShutdown);
        });
    }
    if (m_producerConsumer != nullptr)
        m_producerConsumer->Detach();
    if (m_deviceRunner) {
        m_deviceRunner->Stop();
        m_deviceRunner.reset();
    }
    if (m_clientRunner) {
        m_clientRunner->Stop();
        m_clientRunner.reset();
    }
    // The runners were built on references to these runtimes, so the runtimes are released last.
    for (IVexlinkLibrary* runtime : m_runtimes)
        runtime->Release();
    m_runtimes.clear();
    OnMessage("Vexlink version 3 stopped.");
}

IVexlinkCommandResponse* CVexlink3DLL::CommandResponse()
{
    if (m_clientRunner)
        return m_clientRunner->GetVexlinkCommandResponse();
    return m_deviceRunner ? m_deviceRunner->GetVexlinkCommandResponse() : nullptr;
}

void CVexlink3DLL::OnMessage(const char* text)
{
    if (m_callbacks.Log != nullptr)
        m_callbacks.Log(text);
    else if (m_log)
        m_log(text);
}

void CVexlink3DLL::Fail(const std::string& text)
{
    if (m_objectForm && !m_log)
        std::cerr << text << std::endl;
    else
        OnMessage(text.c_str());
}

void CVexlink3DLL::AddNetwork(std::uint32_t address, std::uint16_t port, std::uint32_t subnetMask)
{
    m_networks.push_back({ address, port, subnetMask });
}

// With no network added this still succeeds: there is no runtime and no runner, and the discovery
// cycles have nothing to send on. Call it once per object, since assigning over a running
// std::thread ends the program.
bool CVexlink3DLL::Start(bool client, IModifyStorage* storage, ISubscriptionServiceSignals* subscriptionSignals,
    IGiveMessageMapToMessageReceiver* mapGiver)
{
    try {
        m_client = client;
        if (!m_networks.empty()) {
            RuntimeOptions runtimeOptions = m_options.runtime;
            if (!runtimeOptions.log)
                runtimeOptions.log = [this](const std::string& text) { Fail(text); };
            IVexlinkLibrary* runtime
                = m_options.makeLibrary ? m_options.makeLibrary() : GetVexlinkLibrary(runtimeOptions);
            if (runtime == nullptr) {
                Fail("CVexlink3DLL::GetVexlinkLibrary() failed.");
                return false;
            }
            // Listed before it is started, so that the destructor stops and releases it even when
            // StartRuntime fails.
            m_runtimes.push_back(runtime);
            if (!StartRuntime(*runtime, client, storage, subscriptionSignals, mapGiver))
                return false;
        }
        m_discovery = std::thread([this] { RunDiscovery(); });
        OnMessage("Vexlink version 3 started.");
        return true;
    } catch (...) {
        // Whatever was made stays until destruction.
        return false;
    }
}

// Sets up the runner before the runtime starts, so that its owner and observers are in place when
// traffic begins. The first failing step is reported and ends the start, and the runner stays in
// its member for the destructor to stop.
bool CVexlink3DLL::StartRuntime(IVexlinkLibrary& runtime, bool client, IModifyStorage* storage,
    ISubscriptionServiceSignals* subscriptionSignals, IGiveMessageMapToMessageReceiver* mapGiver)
{
    if (client) {
        m_clientRunner = std::make_unique<RunVexlink3>(this, runtime, m_callbacks, m_commandInterfaces, storage,
            subscriptionSignals, mapGiver, m_keyProvider, m_discoInfo, m_options.runner);
        if (!m_clientRunner->GetVexlinkLibraryOwner()) {
            Fail("RunVexlink3::GetVexlinkLibraryOwner() failed.");
            return false;
        }
        if (!m_clientRunner->AttachCallbacks(m_producerConsumer)) {
            Fail("RunVexlink3::AttachCallbacks() failed.");
            return false;
        }
    } else {
        m_deviceRunner = std::make_unique<RunFolderNavigator>(this, runtime, m_callbacks, m_commandInterfaces,
            m_changeSink, m_keyProvider, m_storageFactory, m_discoInfo);
        if (!m_deviceRunner->GetFolderNavigator(runtime)) {
            Fail("RunFolderNavigator::GetFolderNavigator() failed.");
            return false;
        }
        if (!m_deviceRunner->GetVexlinkLibraryOwner()) {
            Fail("RunFolderNavigator::GetVexlinkLibraryOwner() failed.");
            return false;
        }
        if (!m_deviceRunner->AttachCallbacks()) {
            Fail("RunFolderNavigator::AttachCallbacks() failed.");
            return false;
        }
        // The signals are set before Attach, since AppProducerConsumer::Attach returns without
        // connecting while it has none. On a client the same object is handed to the runner's
        // AttachCallbacks instead.
        if (m_producerConsumer != nullptr) {
            m_producerConsumer->SetMessageSignals(m_deviceRunner->GetVexlinkMessageSignals());
            m_producerConsumer->SetCommandResponse(m_deviceRunner->GetVexlinkCommandResponse());
            m_producerConsumer->Attach();
        }
    }

    const Network& network = m_networks.front();
    const std::string address = IPv4ToString(network.address);
    if (client && !m_clientRunner->StartFolderNavigator(address, network.port, runtime)) {
        Fail("RunVEXlink3::StartFolderNavigator() failed.");
        return false;
    }
    if (!client && !m_deviceRunner->StartFolderNavigator(address, network.port, runtime, mapGiver)) {
        Fail("RunFolderNavigator::StartFolderNavigator() failed.");
        return false;
    }
    const NetworkInfo info(address, network.port, IPv4ToString(network.mask), std::string(), false, nullptr);
    if (!runtime.Start(info, ParseTransportMask("*"))) {
        Fail("VexlinkLibrary::Start() failed.");
        return false;
    }
    // A console that did not open is reported but does not fail the start. The check is skipped
    // for port 0 and for a runtime of another class, which makeLibrary may supply.
    auto* impl = dynamic_cast<VexlinkLibraryImpl*>(&runtime);
    if (impl != nullptr && m_options.runtime.consolePort != 0 && !impl->IsConsoleOpen())
        Fail("Console server not opened.");
    return true;
}

std::string CVexlink3DLL::DiscoveryRequest()
{
    Disco disco;
    Message& message = disco;
    // Each field gets its own name as value, so a field called Guid would carry the value Guid.
    // The list ends with a null pointer and may itself be null, which sets nothing.
    for (const char* const* name = message.GetFieldNames(); name != nullptr && *name != nullptr; ++name)
        message.SetValue(*name, *name);
    return WriteRequest(disco) + "\n";
}

// Call with the lock held. True covers both a met condition and a timeout, so the caller looks at
// the flags again to tell them apart; only m_stop gives false.
bool CVexlink3DLL::Wait(
    std::unique_lock<std::mutex>& lock, std::chrono::milliseconds limit, const std::function<bool()>& done)
{
    const std::function<bool()> ends = [&] { return m_stop || done(); };
    if (m_options.discoveryWait)
        m_options.discoveryWait(m_discoveryCondition, lock, limit, ends);
    else if (limit == NoLimit)
        m_discoveryCondition.wait(lock, ends);
    else
        m_discoveryCondition.wait_for(lock, limit, ends);
    return !m_stop;
}

void CVexlink3DLL::RunDiscovery()
{
    for (;;) {
        bool accessPoint = false;
        {
            std::unique_lock<std::mutex> lock(m_discoveryMutex);
            if (m_paused && !Wait(lock, NoLimit, [this] { return !m_paused; }))
                return;
            // m_wakeNow starts out true, so the first cycle goes out without a wait and is not
            // counted below. The same holds for a cycle requested while another was being sent.
            if (!m_wakeNow) {
                if (!Wait(lock, std::chrono::seconds(m_interval), [this] { return m_wakeNow; }))
                    return;
                // The old count is tested: the first six waits see 0 to 5 and keep 2 s, the
                // seventh sees 6 and sets 19 s for the waits after it.
                if (m_cycles++ >= FastCycles)
                    m_interval = LaterInterval;
            }
            // Pausing does not wake the wait above, so it may have happened meanwhile. The cycle
            // is dropped, and the loop goes back to the unlimited wait.
            if (m_paused)
                continue;
            // Cleared before sending starts, so a DiscoverNow during the cycle is remembered and
            // starts another one.
            m_wakeNow = false;
            accessPoint = m_includeAccessPoint;
        }
        // The lock is released by now, because SendCycle locks the same mutex between its sends.
        if (!SendCycle(accessPoint))
            return;
    }
}

// Spaces the sends one second apart: with one runtime and the access point included, three sends
// take about two seconds, otherwise two sends take about one. A pause ends the cycle early but
// returns true, which keeps the thread alive.
bool CVexlink3DLL::SendCycle(bool accessPoint)
{
    const std::string line = DiscoveryRequest();
    const std::vector<std::uint8_t> bytes(line.begin(), line.end());
    // Between two sends: false ends the cycle (paused) or the thread (stop).
    bool stopping = false;
    const auto pause = [this, &stopping] {
        std::unique_lock<std::mutex> lock(m_discoveryMutex);
        // A wake request ends this wait early and leaves m_wakeNow set, so the rest of the cycle
        // goes out without gaps and the next cycle follows directly.
        stopping = !Wait(lock, BetweenSends, [this] { return m_wakeNow; });
        return !stopping && !m_paused;
    };
    for (IVexlinkLibrary* runtime : m_runtimes) {
        if (accessPoint) {
            // A failed send to this extra address must not keep the broadcasts from going out.
            try {
                runtime->SendDatagram(bytes, AccessPointAddress);
            } catch (...) { }
            if (!pause())
                return !stopping;
        }
        runtime->SendDatagram(bytes, SubnetBroadcast);
        if (!pause())
            return !stopping;
        runtime->SendDatagram(bytes, LimitedBroadcast);
    }
    return true;
}

void CVexlink3DLL::PauseDiscovery(bool paused)
{
    std::lock_guard<std::mutex> lock(m_discoveryMutex);
    const bool resume = m_paused && !paused;
    m_paused = paused;
    if (resume) {
        m_wakeNow = true;
        m_discoveryCondition.notify_all();
    }
}

// This also ends a pause. The access-point choice holds until the next call, so passing false
// drops that address again.
void CVexlink3DLL::DiscoverNow(bool accessPointMode)
{
    std::lock_guard<std::mutex> lock(m_discoveryMutex);
    m_includeAccessPoint = accessPointMode;
    m_paused = false;
    m_wakeNow = true;
    m_discoveryCondition.notify_all();
}

// Without a runner the answer is the shared empty context, so callers can test IsNull without
// knowing the mode or whether Start was called.
ConnectionContext CVexlink3DLL::GetConnectionContext(const ConnectionGuid& guid)
{
    if (m_clientRunner)
        return m_clientRunner->GetConnectionContext(guid);
    return m_deviceRunner ? m_deviceRunner->GetConnectionContext(guid) : SharedEmptyContext();
}

ConnectionContext CVexlink3DLL::GetConnectionContext(ConnectionHandle connection)
{
    if (m_clientRunner)
        return m_clientRunner->GetConnectionContext(connection);
    return m_deviceRunner ? m_deviceRunner->GetConnectionContext(connection) : SharedEmptyContext();
}

ConnectionHandle CVexlink3DLL::ConnectToNode(const ConnectionGuid& guid, const Message& disco)
{
    if (m_clientRunner)
        return m_clientRunner->ConnectToNode(guid, disco);
    return m_deviceRunner ? m_deviceRunner->ConnectToNode(guid, disco) : ConnectionHandle();
}

// Before a runner exists the GUID comes from the program's own discovery info, or is a default one
// without it.
ConnectionGuid CVexlink3DLL::GetLocalGuid()
{
    if (m_clientRunner)
        return m_clientRunner->GetLocalGuid();
    if (m_deviceRunner)
        return m_deviceRunner->GetLocalGuid();
    return m_discoInfo != nullptr ? ConnectionGuid::FromBytes(m_discoInfo->GetGuid()) : ConnectionGuid();
}

std::optional<std::uint32_t> CVexlink3DLL::GetDatagramSender()
{
    // Only the client runner connects to the nodes that answer.
    return m_clientRunner ? m_clientRunner->GetDatagramSender() : std::nullopt;
}

std::optional<std::string> CVexlink3DLL::GetLinkAddress(std::uint32_t peer)
{
    return m_clientRunner ? m_clientRunner->GetLinkAddress(peer) : std::nullopt;
}

void CVexlink3DLL::Disconnect(ConnectionHandle connection)
{
    if (m_clientRunner)
        m_clientRunner->Disconnect(connection);
}

void CVexlink3DLL::StartPolling(const ConnectionGuid& guid, const std::string* path)
{
    if (m_clientRunner)
        m_clientRunner->StartPolling(guid, path);
}

void CVexlink3DLL::StopPolling(const ConnectionGuid& guid, const std::string* path)
{
    if (m_clientRunner)
        m_clientRunner->StopPolling(guid, path);
}

} // namespace Vexlink3
