/*
 * Keeps a request and reply loop going for each connection under test and samples the times on a
 * timer. AddConnection() registers the handle, sets up probe mode and the observers if no test is
 * running, and sends the first request; the reply observer sends each later one while the handle
 * is in m_devices. A lost connection leaves that map and so ends its own loop, while
 * StopReporting() ends them all. The map is shared between the io thread and the timer's thread,
 * so its lock is released before any call into the library.
 */
#include "NetworkLatencyTester.h"

#include "SpeakerModel.h"
#include "shell/ServiceLocator.h"

#include "wire/Conversions.h"

namespace Vorp {

Vexlink3::Signal<Vexlink3::ConnectionResult>& ClientRunnerLatency::GetConnectionSignal()
{
    return m_runner.GetVexlinkMessageSignals()->GetConnectionSignal();
}

Vexlink3::Signal<Vexlink3::MessageSignalData>& ClientRunnerLatency::GetMetersSignal()
{
    return *m_runner.GetVexlinkMessageSignals()->GetMetersSignal();
}

NetworkLatencyTester::NetworkLatencyTester(Vexlink3::IReplyArrived* statistics, Vexlink3::IGUIDConnection* connections,
    std::unique_ptr<ILatencyRunner> runner, INetworkLatencyResultSink* sink, QObject* parent)
    : QObject(parent)
    , m_statistics(statistics)
    , m_connections(connections)
    , m_runner(std::move(runner))
    , m_sink(sink)
{
    m_updateTimer.setSingleShot(false);
    m_updateTimer.setInterval(500);
    connect(&m_updateTimer, &QTimer::timeout, this, &NetworkLatencyTester::UpdateStatsHandler);
}

NetworkLatencyTester::~NetworkLatencyTester()
{
    // The library may be gone by now: only the observers are let go.
    disconnectObservers();
}

std::vector<Vexlink3::ConnectionHandle> NetworkLatencyTester::connections() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    std::vector<Vexlink3::ConnectionHandle> handles;
    for (const auto& entry : m_devices)
        handles.push_back(entry.first);
    return handles;
}

void NetworkLatencyTester::AddSpeaker(SpeakerModel* speaker)
{
    const ServiceLocator* locator = ServiceLocator::instance();
    if (speaker == nullptr || speaker->device() == nullptr || locator == nullptr)
        return;
    const Vexlink3::ConnectionHandle connection = locator->connectionHandle(speaker->device());
    if (connection.IsValid())
        AddConnection(connection, speaker);
}

void NetworkLatencyTester::AddConnection(Vexlink3::ConnectionHandle connection, SpeakerModel* speaker)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // emplace() leaves an existing entry alone, so a connection added twice keeps its first
        // loudspeaker and gets no second request loop.
        if (!m_devices.emplace(connection, speaker).second)
            return;
    }
    // The queue keeps statistics only for a connection it has sent on.
    const bool measuring = m_statistics->SetRoundTripMeasuring(connection, true);
    // The running timer doubles as the sign that a test is on: the first connection does this
    // setup, later ones only send their request.
    if (!m_updateTimer.isActive()) {
        m_connections->PauseDiscovery(true);
        m_runner->SetProbeMode(true);
        m_updateTimer.start();
        // Both observers are in place before the first request goes out, as a reply missed here
        // would leave the loop without its next request.
        m_connectionObserver = m_runner->GetConnectionSignal().Connect(this);
        m_messageObserver = m_runner->GetMetersSignal().Connect(this);
    }
    m_runner->SendGetMeters(connection);
    // The request just sent gives the queue something to keep statistics for, so a call refused
    // above is made once more.
    if (!measuring)
        m_statistics->SetRoundTripMeasuring(connection, true);
}

void NetworkLatencyTester::OnSignal(Vexlink3::ConnectionResult& result)
{
    if (result.connected)
        return;
    std::lock_guard<std::mutex> lock(m_mutex);
    // Later ticks leave the connection out. The timer runs on even when the map becomes empty, so
    // probe mode and the discovery pause last until StopReporting().
    m_devices.erase(result.connection);
}

void NetworkLatencyTester::OnSignal(Vexlink3::MessageSignalData& data)
{
    const Vexlink3::Message* message = data.GetMessage();
    // isUnderTest() takes and releases the lock by itself, so nothing is held when the next
    // request is sent.
    if (message == nullptr || !message->IsReply() || !Vexlink3::EqualsNoCase(message->GetName(), "Meters")
        || !isUnderTest(data.GetConnection()))
        return;
    m_runner->SendGetMeters(data.GetConnection());
}

bool NetworkLatencyTester::isUnderTest(Vexlink3::ConnectionHandle connection) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_devices.count(connection) != 0;
}

void NetworkLatencyTester::UpdateStatsHandler()
{
    std::map<Vexlink3::ConnectionHandle, QPointer<SpeakerModel>> devices;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        devices = m_devices;
    }
    // The statistics take the library's own lock, which its io thread may
    // hold while it calls the observers: asked outside the map's lock.
    std::vector<LatencyStatistics> entries;
    for (const auto& [connection, speaker] : devices) {
        LatencyStatistics entry;
        entry.speaker = speaker;
        // A failed read is set to 0 explicitly, the value that stands for no figure.
        if (!m_statistics->GetMedianRoundTrip(connection, entry.medianMs))
            entry.medianMs = 0;
        if (!m_statistics->GetMaxRoundTrip(connection, entry.maximumMs))
            entry.maximumMs = 0;
        entries.push_back(entry);
    }
    if (m_sink != nullptr)
        m_sink->reportLatencies(entries);
}

void NetworkLatencyTester::StopReporting()
{
    if (m_updateTimer.isActive()) {
        // Waits for an observer call under way, so none runs after this.
        disconnectObservers();
        // Undoes the setup of the first AddConnection(); with the timer inactive, the next
        // connection added does it afresh.
        m_updateTimer.stop();
        m_runner->SetProbeMode(false);
        m_connections->PauseDiscovery(false);
    }
    m_statistics->SetRoundTripMeasuringForAll(false);
    std::lock_guard<std::mutex> lock(m_mutex);
    // Has to be emptied, or adding the same connection for a new test would be turned away as a
    // duplicate.
    m_devices.clear();
}

void NetworkLatencyTester::disconnectObservers()
{
    m_connectionObserver.Disconnect();
    m_messageObserver.Disconnect();
    m_connectionObserver = Vexlink3::SignalConnection();
    m_messageObserver = Vexlink3::SignalConnection();
}

} // namespace Vorp
