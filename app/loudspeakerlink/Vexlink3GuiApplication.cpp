/*
 * Runs the protocol library's life cycle from the Qt event loop. StartNetworking arms a timer
 * whose handler picks an adapter, builds the producer and the library, passes on the current rates
 * and starts the meters timer. Events wait in m_queue; a wake emits NodeStateChanged, and its
 * queued slot lets m_drain hand the items to m_applier on the application's thread. StopNetworking
 * gives the library and its producer to m_release, and StopNetworkingHandler follows once they are
 * gone, carrying out a start that was asked for meanwhile.
 */
#include "Vexlink3GuiApplication.h"

#include "AdapterChoice.h"
#include "GuiAppProducerConsumer.h"
#include "core/InputBounds.h"
#include "loudspeakers/NetworkLatencyReporter.h"
#include "loudspeakers/SpeakersModeModel.h"
#include "shell/ApplicationState.h"
#include "shell/ServiceLocator.h"

#include "FrameworkStartStop.h"
#include "laws/TundraControlLaws.h"
#include "laws/VantorControlLaws.h"
#include "laws/vqmControlLaws.h"
#include "wire/Conversions.h"

#include <QtCore/QDebug>

#include <iostream>
#include <limits>
#include <utility>

namespace Vexlink3 {

namespace {

// Looked up afresh on each call, so no pointer is kept beyond the locator's life. Callers must
// cope with null.
Vorp::ApplicationState* stateModel()
{
    const Vorp::ServiceLocator* locator = Vorp::ServiceLocator::instance();
    return locator != nullptr ? locator->applicationState() : nullptr;
}

} // namespace

Vexlink3GuiApplication::Vexlink3GuiApplication(int& argc, char** argv, ShutdownCallback shutdown)
    : QApplication(argc, argv)
    , m_shutdown(shutdown)
    , m_queue(MarshalQueue::Wake(), static_cast<std::size_t>(Vorp::InputBounds::loudspeakerEventsPerNode()))
    , m_applier(m_consoleExtension, [this] { return NextDeviceNumber(); })
    , m_drain(
          m_queue, [this](MarshalItem& item) { m_applier.apply(item); }, [this] { emit NodeStateChanged(); })
    , m_adapterSource(&vexlinklibrary::systemAdapterSource())
{
    // QApplication has already taken the options it knows out of argv, so this is the first
    // argument left over.
    if (argc >= 2 && argv[1] != nullptr)
        m_adapterName = argv[1];
    // The counter is 0 and no number is taken yet, so the application's own device gets 1.
    m_ownDeviceNumber = NextDeviceNumber();
    m_consoleExtension.CreateOwnDevice(m_ownDeviceNumber, GetNodeNumber(), TQ2::VexString(GetName()));

    // The queue was built with an empty wake because m_drain, which needs the queue, did not exist
    // at that point.
    m_queue.setWake([this] { m_drain.wake(); });
    m_applier.setFirmwareModeSink(
        [this](ConnectionHandle connection, bool isReply) { emit gotFirmwareUpdateInfo(connection, isReply); });
    // Queued, so the signal may be emitted on any thread while the slot runs on the application's
    // own, from its event loop.
    connect(this, &Vexlink3GuiApplication::NodeStateChanged, this, &Vexlink3GuiApplication::NodeStateSlot,
        Qt::QueuedConnection);
    connect(this, &QCoreApplication::aboutToQuit, this, &Vexlink3GuiApplication::quitSlot);
    connect(this, &Vexlink3GuiApplication::FWUPDTProgress, this, &Vexlink3GuiApplication::FWUPDTProgressSlot,
        Qt::QueuedConnection);
    connect(this, &Vexlink3GuiApplication::FWUPDTCompleted, this, &Vexlink3GuiApplication::FWUPDTCompletedSlot,
        Qt::QueuedConnection);
    m_startTimer.setSingleShot(true);
    connect(&m_startTimer, &QTimer::timeout, this, &Vexlink3GuiApplication::StartNetworkingHandler);
    connect(&m_release, &LibraryRelease::released, this, &Vexlink3GuiApplication::StopNetworkingHandler);
    m_metersTimer.setSingleShot(false);
    m_metersTimer.setInterval(150);
    connect(&m_metersTimer, &QTimer::timeout, this, &Vexlink3GuiApplication::UpdateMetersHandler);

    TQ2::initialize();
    TQ2::registerTundraControlLaws();
    TQ2::registerVantorControlLaws();
    TQ2::registerVqmControlLaws();
}

Vexlink3GuiApplication::~Vexlink3GuiApplication()
{
    // A release still under way is waited for first. The second call then ends a library that no
    // stop has handed over; after a normal quit it finds both pointers null.
    m_release.wait();
    releaseLibrary();
}

IVexlinkCommandResponse* Vexlink3GuiApplication::GetCommandResponse()
{
    return m_producer ? m_producer->GetCommandResponse() : nullptr;
}

ConnectionHandle Vexlink3GuiApplication::GetConnectionHandle(std::uint32_t deviceNumber)
{
    const std::optional<Vexlink3ConsoleExtension::NodeRecord> record
        = m_consoleExtension.FindByDeviceNumber(deviceNumber);
    // A record that was never registered, such as the own console's, also gives an invalid handle.
    return record ? record->connection : ConnectionHandle();
}

void Vexlink3GuiApplication::StartPolling(const std::array<std::uint8_t, 16>& guid, const std::string* path)
{
    if (m_library)
        m_library->StartPolling(ConnectionGuid::FromBytes(guid), path);
}

void Vexlink3GuiApplication::StopPolling(const std::array<std::uint8_t, 16>& guid, const std::string* path)
{
    if (m_library)
        m_library->StopPolling(ConnectionGuid::FromBytes(guid), path);
}

std::uint32_t Vexlink3GuiApplication::NextDeviceNumber()
{
    return NextFreeDeviceNumber(m_deviceCounter,
        [this](std::uint32_t number) { return m_consoleExtension.FindByDeviceNumber(number).has_value(); });
}

std::uint32_t Vexlink3GuiApplication::NextFreeDeviceNumber(
    std::uint32_t& counter, const std::function<bool(std::uint32_t)>& taken)
{
    // Counts how often the largest number was reached. From 5, the search tries 6 up to the
    // largest, wraps, and tries 1 up to the largest, so each number is tested before 0 is
    // returned. Starting at the largest itself gives 1 if that is free. 0 is never handed out as a
    // number, which leaves it to mean failure.
    int wraps = 0;
    for (;;) {
        if (counter == std::numeric_limits<std::uint32_t>::max()) {
            if (++wraps == 2)
                return 0;
            counter = 0;
        }
        ++counter;
        if (!taken(counter))
            return counter;
    }
}

void Vexlink3GuiApplication::StartNetworking(int msec)
{
    // Unique, because each call of StartNetworking passes here and would otherwise add another
    // connection.
    connect(this, &QGuiApplication::applicationStateChanged, this, &Vexlink3GuiApplication::StartStopNetworking,
        Qt::UniqueConnection);
    m_startTimer.stop();
    m_startTimer.start(msec);
}

void Vexlink3GuiApplication::StartNetworkingHandler()
{
    // The stopping library still holds the port: start once it is gone.
    if (m_release.busy()) {
        // StopNetworkingHandler reads this flag when the release is done and calls this handler
        // again.
        m_startAfterRelease = true;
        return;
    }
    if (m_networkingStarted)
        return;
    const std::optional<vexlinklibrary::NetworkAdapter> adapter = SelectAdapter(m_adapterName, *m_adapterSource);
    if (!adapter) {
        // Forgets the adapter of an earlier run, so GetAdapter does not report one that is no
        // longer found.
        m_adapter = vexlinklibrary::NetworkAdapter();
        return;
    }
    std::cout << "Using Ethernet Adapter : '" << adapter->getName() << "'" << std::endl;
    m_adapter = *adapter;

    // A start after a failed one, or before the stop completed, begins clean.
    releaseLibrary();
    // Must follow releaseLibrary, which closes the queue, and precede the library, whose events
    // are posted to it.
    m_queue.open();
    // Built before the library, which gets a plain pointer to it and so must never outlive it.
    m_producer = std::make_unique<GuiAppProducerConsumer>(m_queue,
        static_cast<std::size_t>(Vorp::InputBounds::loudspeakerNodes()),
        static_cast<std::size_t>(Vorp::InputBounds::loudspeakerNodesPerAddress()));
    m_library = std::make_unique<CVexlink3DLL>(
        nullptr, m_commandInterfaces, this, nullptr, this, m_producer.get(),
        [](const char* text) { qInfo("%s", text); }, m_libraryOptions);
    m_library->AddNetwork(ParseIPv4(m_adapter.getIPAddress()), vexlinkPort, ParseIPv4(m_adapter.getSubnetMask()));
    m_applier.setLibrary(m_library.get());
    if (!m_library->Start(true, this, this, this)) {
        // Nothing stays bound, so the next start finds the port free.
        releaseLibrary();
        // m_networkingStarted is still false, so a later start tries again.
        return;
    }
    resetLatencyReporter(GetCommandResponse());
    // The connections made below report only later changes, so the present values are passed on
    // once by hand.
    ChangeIsSlowMeters();
    ChangeMeterRate();
    ChangeFaderRate();
    ChangeDiscoRate();
    ChangeKeepAliveTimeout();
    connectRates(true);
    m_metersTimer.start();
    // Set before the signal, so a slot that runs the start handler at once finds networking
    // already running.
    m_networkingStarted = true;
    emit startingNetworking();
}

void Vexlink3GuiApplication::releaseLibrary()
{
    // The applier drops its plain pointer before the library is destroyed. Unlike StopNetworking,
    // all of this happens on the calling thread, which waits for the library's end.
    m_applier.setLibrary(nullptr);
    m_library.reset();
    m_producer.reset();
    m_queue.close();
}

void Vexlink3GuiApplication::StopNetworking()
{
    // Without a model there are no diagnostics to stop, so the exception is no failure.
    try {
        Vorp::SpeakersModeModel::instance()->stopDiags();
    } catch (const Vorp::SpeakersModeModel::NoSingletonInstance&) { }
    // Emitted while the library still exists, so that cancelling can still reach it.
    emit stopFirmwareUpdate();
    connectRates(false);
    m_startTimer.stop();
    // A stop also cancels a start that was waiting for the previous release.
    m_startAfterRelease = false;
    m_metersTimer.stop();
    emit closingNetworking();
    // The statistics go with the library, now; the stop handler may never run.
    resetLatencyReporter(nullptr);
    // Null when networking never started or was already stopped; then nothing is released.
    if (m_library) {
        m_applier.setLibrary(nullptr);
        // The library calls into its producer until it has stopped. The
        // release holds the only references.
        m_release.release([library = std::shared_ptr<CVexlink3DLL>(std::move(m_library)),
                              producer = std::shared_ptr<GuiAppProducerConsumer>(std::move(m_producer))]() mutable {
            // Reset by hand because the language does not fix the order in which a lambda's
            // captures are destroyed.
            library.reset();
            producer.reset();
        });
    }
    m_queue.close();
    // Their close events went with the queue: the nodes are gone all the same.
    m_applier.closeAll();
}

void Vexlink3GuiApplication::StopNetworkingHandler()
{
    resetLatencyReporter(nullptr);
    // Cleared before the restart below, since StartNetworkingHandler returns at once while it is
    // set.
    m_networkingStarted = false;
    // The flag is cleared before the call, so a value the handler sets anew is not overwritten.
    if (std::exchange(m_startAfterRelease, false))
        StartNetworkingHandler();
}

void Vexlink3GuiApplication::UpdateMetersHandler()
{
    // Ticks for which moveMeters returns false cause no turn of the drain.
    if (m_queue.moveMeters())
        m_drain.wake();
}

void Vexlink3GuiApplication::NodeStateSlot()
{
    m_drain.turn();
}

void Vexlink3GuiApplication::quitSlot()
{
    // Comes before the stop, while the nodes' devices are still there for whoever saves the
    // system.
    emit closingVexlink3();
    StopNetworking();
    // The framework goes only after networking has stopped.
    m_release.wait();
    TQ2::shutdown();
    if (m_shutdown == nullptr)
        return;
    // An exception must not leave a slot and pass through Qt's event loop.
    try {
        m_shutdown();
    } catch (...) { }
}

void Vexlink3GuiApplication::StartStopNetworking(Qt::ApplicationState) { }

void Vexlink3GuiApplication::connectRates(bool on)
{
    Vorp::ApplicationState* state = stateModel();
    if (state == nullptr)
        return;
    using State = Vorp::ApplicationState;
    if (!on) {
        // Removes every connection from the state to this object, not just the five made below;
        // one added elsewhere would go too.
        disconnect(state, nullptr, this, nullptr);
        return;
    }
    connect(state, &State::slowMetersChanged, this, &Vexlink3GuiApplication::ChangeIsSlowMeters, Qt::UniqueConnection);
    connect(state, &State::meterUpdateIntervalChanged, this, &Vexlink3GuiApplication::ChangeMeterRate,
        Qt::UniqueConnection);
    connect(state, &State::faderUpdateIntervalChanged, this, &Vexlink3GuiApplication::ChangeFaderRate,
        Qt::UniqueConnection);
    connect(state, &State::discoUpdateIntervalChanged, this, &Vexlink3GuiApplication::ChangeDiscoRate,
        Qt::UniqueConnection);
    connect(state, &State::keepAliveTimeoutIntervalChanged, this, &Vexlink3GuiApplication::ChangeKeepAliveTimeout,
        Qt::UniqueConnection);
}

void Vexlink3GuiApplication::applyRate(const RateSetter& set)
{
    Vorp::ApplicationState* state = stateModel();
    IVexlinkCommandResponse* commands = GetCommandResponse();
    // The rate slots may run at any time: without a producer or a state the change is dropped, and
    // the next start reads the values again.
    if (commands != nullptr && state != nullptr)
        set(*commands, *state);
}

void Vexlink3GuiApplication::ChangeIsSlowMeters()
{
    applyRate([](IVexlinkCommandResponse& commands, const Vorp::ApplicationState& state) {
        // Slow meters pause the polling altogether; they do not lengthen its period.
        commands.SetPollingPaused(state.slowMeters());
    });
}

void Vexlink3GuiApplication::ChangeFaderRate()
{
    applyRate([](IVexlinkCommandResponse& commands, const Vorp::ApplicationState& state) {
        commands.SetCommandQueuePeriod(state.faderUpdateIntervalValue());
    });
}

void Vexlink3GuiApplication::ChangeMeterRate()
{
    applyRate([](IVexlinkCommandResponse& commands, const Vorp::ApplicationState& state) {
        commands.SetPollPeriod(state.meterUpdateIntervalValue());
    });
}

void Vexlink3GuiApplication::ChangeDiscoRate()
{
    applyRate([](IVexlinkCommandResponse& commands, const Vorp::ApplicationState& state) {
        // The discovery interval sets how often keep-alives are sent, while ChangeKeepAliveTimeout
        // sets how long they may stay away.
        commands.SetKeepAliveInterval(state.discoUpdateIntervalValue());
    });
}

void Vexlink3GuiApplication::ChangeKeepAliveTimeout()
{
    applyRate([](IVexlinkCommandResponse& commands, const Vorp::ApplicationState& state) {
        commands.SetKeepAliveTimeout(state.keepAliveTimeoutIntervalValue());
    });
}

void Vexlink3GuiApplication::OnFWUPDTProgress(std::uint32_t deviceID, double pct)
{
    emit FWUPDTProgress(deviceID, pct);
}

void Vexlink3GuiApplication::OnFWUPDTCompleted(std::uint32_t deviceID, bool success)
{
    emit FWUPDTCompleted(deviceID, success);
}

std::optional<FirmwareNode> Vexlink3GuiApplication::FindFirmwareNode(std::uint32_t deviceNumber) const
{
    const std::optional<Vexlink3ConsoleExtension::NodeRecord> record
        = m_consoleExtension.FindByDeviceNumber(deviceNumber);
    if (!record)
        return std::nullopt;
    std::optional<FirmwareNode> node = FirmwareNodeOf(deviceNumber, record->disco);
    // An empty result and one known only from the discovery message both return here; the latter
    // has no connected address filled in.
    if (!node || !m_library || !record->connection.IsValid())
        return node;
    const ConnectionContext context = m_library->GetConnectionContext(record->connection);
    if (!context.IsNull() && context.connection.connected)
        node->connectedAddress = context.connection.remote.GetIPAddress();
    return node;
}

std::vector<FirmwareNode> Vexlink3GuiApplication::GetFirmwareNodes() const
{
    std::vector<FirmwareNode> nodes;
    // The list is a copy and its lock is already released, so looking each number up again cannot
    // deadlock. A node that has gone since is skipped.
    for (const auto& entry : m_consoleExtension.GetNodeList()) {
        if (std::optional<FirmwareNode> node = FindFirmwareNode(entry.first))
            nodes.push_back(std::move(*node));
    }
    return nodes;
}

bool Vexlink3GuiApplication::SendEnterFirmwareUpdateMode(ConnectionHandle connection)
{
    IVexlinkCommandResponse* commands = GetCommandResponse();
    if (commands == nullptr)
        return false;
    commands->SendEnterFirmwareUpdateMode(connection);
    // True means the request was handed over, not that the node has changed its mode.
    return true;
}

void Vexlink3GuiApplication::setLatencyReporter(Vorp::NetworkLatencyReporter* reporter)
{
    if (reporter != nullptr)
        m_latencyReporter = reporter;
}

void Vexlink3GuiApplication::resetLatencyReporter(IReplyArrived* service)
{
    if (m_latencyReporter == nullptr)
        return;
    // Reporting stops before the service is exchanged, so no report reads from one that is about
    // to go. It is not started again here.
    m_latencyReporter->stopReporting();
    m_latencyReporter->setLatencyService(service);
}

void Vexlink3GuiApplication::FWUPDTProgressSlot(std::uint32_t deviceID, double pct)
{
    // Printed as it comes: 0.25 appears as 0.25, not as 25.
    std::cout << "DeviceID: " << deviceID << " Progress: " << pct << std::endl;
}

void Vexlink3GuiApplication::FWUPDTCompletedSlot(std::uint32_t, bool) { }

} // namespace Vexlink3
