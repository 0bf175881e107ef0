/*
 * Runs a client on one library: it builds the services, wires their signals, and drives keep-alive
 * and polling from a timer. GetVexlinkLibraryOwner has to come first, since AttachCallbacks and
 * StartFolderNavigator return false without an owner; Stop takes everything down again and also
 * runs from the destructor. The connection registry calls back through hooks for logging, queue
 * release and poll removal. The poll list and the pause, probe and stop flags are shared between
 * callers and the timer under the settings lock, while the periods are atomics common to the
 * process.
 */
#include "client/RunVexlink3.h"

#include "entry/ReleaseOwner.h"
#include "services/SubscriptionSignalSet.h"
#include "transport/LinkAddress.h"
#include "wire/MachineParser.h"
#include "wire/Messages.h"

#include <boost/asio/io_context.hpp>
#include <boost/asio/post.hpp>

#include <algorithm>

#include <future>
#include <thread>

namespace Vexlink3 {

namespace {

// Tuning shared by every client runner in the process (a firmware-update
// job's second library sees the application's values); the command-queue
// period lives with the queue.
std::atomic<std::int32_t> g_pollPeriod { 0 };
// In seconds, as is the timeout; 0 selects the default for either.
std::atomic<std::int32_t> g_keepAliveInterval { 0 };
std::atomic<std::int32_t> g_keepAliveTimeout { 0 };

// In milliseconds; stands in for a setting of 0 or below, which also keeps the modulo in OnTimer
// from dividing by zero.
const std::uint64_t DefaultPollPeriod = 150;
const double DefaultKeepAliveInterval = 10;
const double DefaultKeepAliveTimeout = 25;
// How many ticks StopTimer waits for the timer to stop itself, and how long DestroyTimer waits for
// the io thread.
const int StopChecks = 5;

// The message with the field set, when a value is given.
template <typename M> M With(M message, const char* field, const std::string* value)
{
    // A null value leaves the field out of the message altogether. The message comes back by
    // value, so calls can be nested to set several fields.
    if (value != nullptr)
        static_cast<Message&>(message).SetValue(field, *value);
    return message;
}

double SteadySeconds()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

} // namespace

RunVexlink3::RunVexlink3(AppMessageSink* entry, IVexlinkLibrary& library, const CVexlink3DLLCallbacks& callbacks,
    const std::vector<ICommandInterface*>& commandInterfaces, IModifyStorage* storage,
    ISubscriptionServiceSignals* subscriptionSignals, IGiveMessageMapToMessageReceiver* mapReceiver,
    IInterfaceKeyProvider* keyProvider, IAppDiscoInfoProvider* discoInfo, Options options)
    : FolderLookup(library, this)
    , m_entry(entry)
    , m_library(library)
    , m_callbacks(callbacks)
    , m_commandInterfaces(commandInterfaces)
    , m_subscriptionSignals(subscriptionSignals)
    , m_mapReceiver(mapReceiver)
    , m_discoInfo(discoInfo)
    , m_options(std::move(options))
    , m_registry(library, MakeHooks())
{
    // The registry's clock hook reads this member on each call, so the default reaches it although
    // the registry was built earlier. It must be set before the first sweep time is taken at the
    // end of the constructor.
    if (!m_options.clock)
        m_options.clock = &SteadySeconds;
    if (!m_options.wait)
        m_options.wait = [](std::chrono::milliseconds pause) { std::this_thread::sleep_for(pause); };
    // AttachCallbacks dereferences this pointer, so a caller without subscription signals gets a
    // set owned by the runner.
    if (m_subscriptionSignals == nullptr) {
        m_noSubscriptionSignals = std::make_unique<SubscriptionSignalSet>();
        m_subscriptionSignals = m_noSubscriptionSignals.get();
    }
    auto* self = static_cast<ISignalObserver<MessageSignalData>*>(this);
    m_events = std::make_unique<EventSubscriptionService>(library);
    m_modification = std::make_unique<ConsoleModificationService>(library, this, nullptr, storage);
    m_commands = std::make_unique<CommandInterfaceService>(library, this, self, keyProvider, this);
    m_deviceState = std::make_unique<DeviceStateService>(library);
    for (ICommandInterface* commandInterface : m_commandInterfaces)
        m_commands->RegisterInterface(commandInterface);
    m_discovered = std::make_unique<ListDiscovered>(library, this, callbacks.ListVersion2Nodes, callbacks.FreeMemory);
    // Takes plain pointers to the command, discovery and device-state services, so those have to
    // be built before it.
    m_listRouter = std::make_unique<ListCommandRouter>(
        library, this, m_commands.get(), m_discovered.get(), m_deviceState.get(), self);
    m_navigator = std::make_unique<FolderNavigator>(library);
    // Starts the count here, so the first sweep comes a full interval after construction and not
    // on the first tick.
    m_lastSweep = m_options.clock();
}

RunVexlink3::~RunVexlink3()
{
    Stop();
}

ConnectionContextRegistry::Hooks RunVexlink3::MakeHooks()
{
    // Runs in the constructor's initializer list. The hooks therefore capture only the runner and
    // look its members up when called, not now.
    ConnectionContextRegistry::Hooks hooks;
    hooks.log = [this](const std::string& text) { Log(text); };
    // The registry exists before the owner is made and stays after Stop has released it, so a
    // request in either state is dropped.
    hooks.sendDiscoRequest = [this](ConnectionHandle connection, const std::vector<int>& keys) {
        if (m_owner)
            m_owner->SendDiscoRequest(connection, keys);
    };
    hooks.replyArrived = [this](ConnectionHandle connection) { OnReplyArrived(connection); };
    hooks.removeFromQueue = [this](ConnectionHandle connection) { RemoveConnection(connection); };
    // Called under the context lock: the settings lock comes second here,
    // and nothing takes the two the other way round.
    hooks.removePollEntry = [this](const std::string& guid) {
        std::lock_guard<std::mutex> lock(m_settingsMutex);
        m_polls.erase(guid);
    };
    hooks.now = [this] { return m_options.clock(); };
    hooks.linkAddress = [this](std::uint32_t peer) { return GetLinkAddress(peer); };
    return hooks;
}

void RunVexlink3::Log(const std::string& text)
{
    if (m_entry != nullptr)
        m_entry->OnMessage(text.c_str());
}

bool RunVexlink3::GetVexlinkLibraryOwner()
{
    // The owner's own Disco requests wait in this runner's queue like any other.
    m_owner = std::make_unique<VexlinkLibraryOwner>(static_cast<ISignalObserver<MessageSignalData>*>(this), this);
    return m_owner != nullptr;
}

bool RunVexlink3::AttachCallbacks(IProducerConsumer* consumer)
{
    if (!m_owner)
        return false;
    // A repeated call replaces both objects, so pointers that a consumer got from an earlier call
    // no longer hold.
    m_messageSignals.reset();
    m_messageSignals = std::make_unique<VexlinkMessageSignals>(*m_owner, *m_navigator, *m_subscriptionSignals,
        *m_deviceState, m_library, *m_modification, *m_commands, *m_events);
    m_commandResponse.reset();
    m_commandResponse = std::make_unique<VexlinkCommandResponse>(
        *m_deviceState, *m_modification, *m_navigator, *m_owner, *m_events, *this, *m_commands, *m_discovered);
    // The consumer has both pointers before its Attach runs, so it can use them there. They stay
    // valid until DetachCallbacks or the next AttachCallbacks.
    if (consumer != nullptr) {
        consumer->SetMessageSignals(m_messageSignals.get());
        consumer->SetCommandResponse(m_commandResponse.get());
        consumer->Attach();
    }

    // Clears the connections of an earlier call, which would otherwise stay beside the new ones
    // and deliver each event twice.
    m_observerConnections.DisconnectAll();
    IVexlinkMessageSignals& s = *m_messageSignals;
    m_observerConnections.Connect(
        s.GetConnectionSignal(), static_cast<ISignalObserver<IVexlinkSignals::ConnectionResult>*>(this));
    // Only messages on these signals count as activity of their connection.
    m_observerConnections.Connect<MessageSignalData>(
        { s.GetDiscoSignal(), s.GetGoodbyeSignal(), s.GetNavigateFolderSignal(), s.GetListFolderSignal(),
            s.GetRecurseFolderSignal(), s.GetUnrecognizedSignal(), s.GetErrorSignal(), s.GetBatchSignal(),
            s.GetSubscribeSignal(), s.GetUnsubscribeSignal(), s.GetPublishSignal(), s.GetSpareSignal(),
            s.GetAckSignal(), s.GetMetersSignal(), s.GetSyncSignal(), s.GetEnterFirmwareUpdateModeSignal(),
            s.GetGetSignal(), s.GetSetSignal(), s.GetMultiGetSignal(), s.GetRecursiveMultiGetSignal(), s.GetAddSignal(),
            s.GetRemoveSignal(), s.GetRawTextSignal(), s.GetBinaryDataSignal(), s.GetAddAliasSignal(),
            s.GetRemoveAliasSignal(), s.GetCallSignal(), s.GetListAliasesSignal(), s.GetListInterfacesSignal(),
            s.GetDeviceStateSignal(), s.GetMuteSignal(), s.GetLocateSignal(), s.GetStorePresetSignal(),
            s.GetRecallPresetSignal(), s.GetGetPresetSignal(), s.GetListPresetsSignal(),
            m_listRouter->GetListSignal() },
        static_cast<ISignalObserver<MessageSignalData>*>(this));
    return m_observerConnections.AllConnected();
}

bool RunVexlink3::DetachCallbacks()
{
    if (!m_messageSignals || !m_commandResponse)
        return false;
    // Observers are disconnected while the object that handed out their signals still exists. The
    // result is theirs; a call with nothing attached has returned false above.
    const bool disconnected = m_observerConnections.DisconnectAll();
    m_messageSignals.reset();
    m_commandResponse.reset();
    return disconnected;
}

bool RunVexlink3::StartFolderNavigator(const std::string& address, std::uint16_t port, IVexlinkLibrary& library)
{
    if (!m_owner)
        return false;
    const NetworkInfo networkInfo(address, port, std::string(), std::string(), false, nullptr);
    // Kept for GetLinkAddress, which the registry uses to tell peers apart in the log.
    m_linkInterface = InterfaceOf(networkInfo.GetIPAddress());
    if (m_discoInfo != nullptr) {
        m_responder = std::make_unique<DiscoResponder>(library, *m_owner->GetDiscoSignal(), networkInfo, *m_discoInfo);
        if (m_options.responderTimerFactory)
            m_responder->SetTimerFactory(m_options.responderTimerFactory);
    }
    // Each service hands its message map to the owner before Attach ties the owner to the library,
    // so the maps are in place when traffic begins.
    m_navigator->GiveMessageMap(*m_owner);
    if (m_mapReceiver != nullptr)
        m_mapReceiver->GiveMessageMap(*m_owner);
    m_modification->GiveMessageMap(*m_owner);
    m_commands->GiveMessageMap(*m_owner);
    m_listRouter->GiveMessageMap(*m_owner);
    m_deviceState->GiveMessageMap(*m_owner);
    // On failure no timer has been made, so a later Stop skips the timer and only releases the
    // rest.
    if (!m_owner->Attach(networkInfo, &library, ParseTransportMask("*")))
        return false;
    std::unique_ptr<Timer> timer
        = m_options.timerFactory ? m_options.timerFactory(library) : std::make_unique<Timer>(library.GetIoService());
    {
        std::lock_guard<std::mutex> lock(m_settingsMutex);
        // Cleared before the timer starts, because a stop request left set would make the first
        // tick end it.
        m_stopRequested = false;
        m_stopped = false;
    }
    timer->AddEventSink(this);
    timer->Start(TickMilliseconds);
    m_timer = std::move(timer);
    return true;
}

bool RunVexlink3::OnTimer(Timer& timer)
{
    {
        std::lock_guard<std::mutex> lock(m_settingsMutex);
        // Probe mode suspends the whole tick: no sweep, no polls, and the tick count stands still.
        if (m_probeMode)
            return true;
        if (m_stopRequested) {
            // The timer ends itself here, on its own callback, and m_stopped tells the waiting
            // StopTimer so.
            timer.Stop();
            m_stopped = true;
            return false;
        }
    }
    const double now = m_options.clock();
    const std::int32_t intervalSetting = g_keepAliveInterval.load();
    const std::int32_t timeoutSetting = g_keepAliveTimeout.load();
    // Only exactly 0 means the default: a negative interval sweeps every tick.
    const double interval = intervalSetting == 0 ? DefaultKeepAliveInterval : intervalSetting;
    const double timeout = timeoutSetting == 0 ? DefaultKeepAliveTimeout : timeoutSetting;
    // With the defaults, a connection last heard just after a sweep is not quite 10 seconds silent
    // at the next one and is skipped, is probed at about 20 and closed at about 30, the first
    // sweep past the 25-second timeout.
    if (now - m_lastSweep >= interval) {
        m_registry.Sweep(interval, timeout);
        // The clock is read again, so the time the sweep took does not count towards the next
        // interval.
        m_lastSweep = m_options.clock();
    }

    // The poll list is copied so that the lookups and sends below run
    // without the settings lock, which the connection observer takes inside
    // the context lock.
    std::map<std::string, std::vector<std::string>> polls;
    {
        std::lock_guard<std::mutex> lock(m_settingsMutex);
        // Pausing holds back only the polls and the tick count; the sweep above has already had
        // its turn.
        if (m_pollingPaused)
            return true;
        ++m_ticks;
        const std::int32_t periodSetting = g_pollPeriod.load();
        const std::uint64_t period = periodSetting > 0 ? static_cast<std::uint64_t>(periodSetting) : DefaultPollPeriod;
        // Polls are due when the time counted in ticks is an exact multiple of the period. Were a
        // tick 50 ms, the default of 150 would poll on ticks 3, 6 and 9.
        if ((m_ticks * TickMilliseconds) % period != 0 || m_polls.empty())
            return true;
        polls = m_polls;
    }
    // Null before AttachCallbacks and after DetachCallbacks; the tick then sends nothing.
    IVexlinkCommandResponse* commands = m_commandResponse.get();
    if (commands == nullptr)
        return true;
    for (const auto& entry : polls) {
        ConnectionGuid guid;
        if (!ConnectionGuid::Parse(entry.first, guid))
            continue;
        const ConnectionContext context = m_registry.GetConnectionContext(guid);
        // No client connection to this node: its polls are passed over for this tick but stay in
        // the list.
        if (context.IsNull())
            continue;
        const ConnectionHandle connection = context.connection.connection;
        for (const std::string& path : entry.second) {
            // StartPolling stores a meters poll as an empty path.
            if (path.empty())
                commands->SendGetMeters(connection);
            else
                commands->SendGet(connection, path, nullptr);
        }
    }
    return true;
}

// Asks the timer to stop on its own tick and waits a bounded time for that. DestroyTimer follows
// in either case, which covers a timer that no longer ticks and probe mode, where a tick returns
// before it looks at the request. Without a timer nothing happens, so a second Stop passes
// through.
void RunVexlink3::StopTimer()
{
    if (!m_timer)
        return;
    {
        std::lock_guard<std::mutex> lock(m_settingsMutex);
        m_stopRequested = true;
    }
    for (int check = 0; check < StopChecks; ++check) {
        // The pause comes before the lock is taken, since OnTimer needs the same lock to record
        // the stop.
        m_options.wait(std::chrono::milliseconds(TickMilliseconds));
        std::lock_guard<std::mutex> lock(m_settingsMutex);
        if (m_stopped)
            break;
    }
    DestroyTimer();
}

void RunVexlink3::DestroyTimer()
{
    // A completion may be running on the io thread: while that thread runs,
    // the timer is stopped and deleted there, after whatever it is doing.
    struct Holder
    {
        std::mutex mutex;
        std::unique_ptr<Timer> timer;
        void Destroy()
        {
            std::unique_ptr<Timer> timer;
            {
                // The posted task and the calling thread may both get here. Whoever takes the
                // pointer first under the mutex stops and deletes the timer; the other finds it
                // null. The timer's Stop runs after the mutex is released.
                std::lock_guard<std::mutex> lock(mutex);
                timer = std::move(this->timer);
            }
            if (timer)
                timer->Stop();
        }
    };
    // Shared with the posted task, which may run after the wait below has expired and this
    // function has returned.
    auto holder = std::make_shared<Holder>();
    holder->timer = std::move(m_timer);
    boost::asio::io_context& io = m_library.GetIoService();
    // On the io thread itself, waiting for posted work would block the very thread that has to run
    // it, and a stopped io service would not run it, so both cases go straight to the direct
    // destruction.
    if (!io.get_executor().running_in_this_thread() && !io.stopped()) {
        auto done = std::make_shared<std::promise<void>>();
        std::future<void> finished = done->get_future();
        boost::asio::post(io, [holder, done] {
            holder->Destroy();
            done->set_value();
        });
        // An io service that nobody runs (the transport never started)
        // leaves the posted work undone: then the timer goes here.
        finished.wait_for(std::chrono::milliseconds(StopChecks * TickMilliseconds));
    }
    // Does nothing when the posted task has already taken the timer.
    holder->Destroy();
}

// The order matters. The timer goes first because a tick uses the command response that
// DetachCallbacks deletes. The two objects deleted there were built on references to the owner and
// the services, and the responder on the owner's Disco signal, so they go before the owner, and
// the services come last.
void RunVexlink3::Stop()
{
    StopTimer();
    DetachCallbacks();
    m_responder.reset();
    ReleaseOwner(m_owner, m_library);
    m_events.reset();
    m_commands.reset();
    m_listRouter.reset();
    m_discovered.reset();
    m_modification.reset();
    m_deviceState.reset();
    m_navigator.reset();
}

ConnectionGuid RunVexlink3::GetLocalGuid()
{
    // The responder's GUID comes first; without a responder the provider is asked, and without a
    // provider the result is a default GUID.
    if (m_responder)
        return ConnectionGuid::FromBytes(m_responder->GetGuid());
    return m_discoInfo != nullptr ? ConnectionGuid::FromBytes(m_discoInfo->GetGuid()) : ConnectionGuid();
}

std::optional<std::string> RunVexlink3::GetLinkAddress(std::uint32_t peer)
{
    return LinkAddressOf(peer, m_linkInterface);
}

void RunVexlink3::Disconnect(ConnectionHandle connection)
{
    // Posted, so the call returns before the connection is closed. The task captures the library
    // and not the runner, so it does not need the runner to exist when it runs, but it does need
    // the library.
    boost::asio::post(m_library.GetIoService(), [&library = m_library, connection] { library.Disconnect(connection); });
}

// A null path and an empty one both mean meters. Polling "a", "b", then "a" leaves "b", "a";
// meters then reduce the list to the empty path alone, and a path added after that is polled
// beside the meters.
void RunVexlink3::StartPolling(const ConnectionGuid& guid, const std::string* path)
{
    std::lock_guard<std::mutex> lock(m_settingsMutex);
    std::vector<std::string>& list = m_polls[guid.ToString()];
    const std::string text = path != nullptr ? *path : std::string();
    // Meters replace every path poll; a path polled twice is kept once, last.
    if (text.empty())
        list.clear();
    else
        list.erase(std::remove(list.begin(), list.end(), text), list.end());
    list.push_back(text);
}

void RunVexlink3::StopPolling(const ConnectionGuid& guid, const std::string* path)
{
    std::lock_guard<std::mutex> lock(m_settingsMutex);
    const auto entry = m_polls.find(guid.ToString());
    if (entry == m_polls.end())
        return;
    // Unlike in StartPolling, null and empty differ here: null ends all polling of the node, while
    // an empty path removes only its meters poll.
    if (path == nullptr) {
        m_polls.erase(entry);
        return;
    }
    std::vector<std::string>& list = entry->second;
    list.erase(std::remove(list.begin(), list.end(), *path), list.end());
}

void RunVexlink3::SetProbeMode(bool on)
{
    bool refresh = false;
    {
        std::lock_guard<std::mutex> lock(m_settingsMutex);
        // Only a change from on to off refreshes, since no sweep ran in between and silent
        // connections were not probed.
        refresh = m_probeMode && !on;
        m_probeMode = on;
    }
    // Done after the settings lock is released: Refresh takes the registry's lock, and the
    // registry's poll hook takes the two in the opposite order.
    if (refresh)
        m_registry.Refresh();
}

std::uint64_t RunVexlink3::GetTickCount()
{
    std::lock_guard<std::mutex> lock(m_settingsMutex);
    // Counts only ticks that were neither paused nor in probe mode.
    return m_ticks;
}

std::map<std::string, std::vector<std::string>> RunVexlink3::GetPolls()
{
    std::lock_guard<std::mutex> lock(m_settingsMutex);
    return m_polls;
}

// The Send functions below only build a message and pass it here, so they share one way out.
void RunVexlink3::SendRequest(ConnectionHandle connection, const Message& message)
{
    Send(connection, message, true, MachineParser(), this);
}

void RunVexlink3::SendSubscribe(ConnectionHandle connection, const std::string* path, const std::string* format)
{
    // Without a path nothing is sent; without a format the request goes out with no Format field.
    if (path != nullptr)
        SendRequest(connection, With(With(Subscribe(), "Path", path), "Format", format));
}

void RunVexlink3::SendUnsubscribe(ConnectionHandle connection, const std::string* path)
{
    // Sent also without a path.
    SendRequest(connection, With(Unsubscribe(), "Path", path));
}

void RunVexlink3::SendListPublishers(ConnectionHandle connection)
{
    const std::string publishers = "Publishers";
    SendRequest(connection, With(ListPublishers(), "ListParam", &publishers));
}

void RunVexlink3::SendGetMeters(ConnectionHandle connection)
{
    SendRequest(connection, GetMeters());
}

void RunVexlink3::SendSync(ConnectionHandle connection, const std::string& json)
{
    SendRequest(connection, With(JSONSync(), "JSON", &json));
}

void RunVexlink3::SendEnterFirmwareUpdateMode(ConnectionHandle connection)
{
    SendRequest(connection, FirmwareUpdateMode());
}

void RunVexlink3::SetPollingPaused(bool paused)
{
    std::lock_guard<std::mutex> lock(m_settingsMutex);
    m_pollingPaused = paused;
}

void RunVexlink3::SetCommandQueuePeriod(std::int32_t milliseconds)
{
    // The lock keeps two callers from mixing their steps, so that the period set last and the
    // state of the queue's timer agree. A period of 0 or below flushes the queue and stops its
    // timer.
    std::lock_guard<std::mutex> lock(m_settingsMutex);
    CommandQueue::SetPeriod(milliseconds);
    if (milliseconds > 0)
        RestartTimer();
    else
        FlushAndStopTimer();
}

RunVexlink3::Rates RunVexlink3::GetRates()
{
    Rates rates;
    {
        std::lock_guard<std::mutex> lock(m_settingsMutex);
        rates.pollingPaused = m_pollingPaused;
    }
    // These are the raw settings, so 0 is reported where a default is in force. Each value is read
    // on its own, so a change made meanwhile may show in some and not in others.
    rates.commandQueuePeriod = CommandQueue::GetPeriod();
    rates.pollPeriod = g_pollPeriod.load();
    rates.keepAliveInterval = g_keepAliveInterval.load();
    rates.keepAliveTimeout = g_keepAliveTimeout.load();
    return rates;
}

void RunVexlink3::SetPollPeriod(std::int32_t milliseconds)
{
    // Read again by OnTimer on each tick that is neither paused nor in probe mode, so no restart
    // of the timer is needed.
    g_pollPeriod.store(milliseconds);
}

void RunVexlink3::SetKeepAliveInterval(std::int32_t seconds)
{
    g_keepAliveInterval.store(seconds);
}

void RunVexlink3::SetKeepAliveTimeout(std::int32_t seconds)
{
    // Should be kept above the interval: with interval 10 and timeout 5, a connection that reaches
    // 10 seconds of silence is already past the timeout and is closed without a probe.
    g_keepAliveTimeout.store(seconds);
}

} // namespace Vexlink3
