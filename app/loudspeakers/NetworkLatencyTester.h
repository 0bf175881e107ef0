#pragma once

#include "NetworkLatencyResultSink.h"
#include "core/ProtocolLibrary.h"

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QTimer>

#include <map>
#include <memory>
#include <mutex>

namespace Vorp {

class SpeakerModel;

// What the latency test needs of the library's client runner: the probe mode
// that keeps silent connections open while the ping-pong runs, the two signals
// it watches (emitted on the io thread) and the meter request.
class ILatencyRunner
{
public:
    virtual ~ILatencyRunner() = default;
    virtual void SetProbeMode(bool on) = 0;
    virtual Vexlink3::Signal<Vexlink3::ConnectionResult>& GetConnectionSignal() = 0;
    virtual Vexlink3::Signal<Vexlink3::MessageSignalData>& GetMetersSignal() = 0;
    virtual void SendGetMeters(Vexlink3::ConnectionHandle connection) = 0;
};

// The runner of a running library.
class ClientRunnerLatency : public ILatencyRunner
{
public:
    explicit ClientRunnerLatency(Vexlink3::RunVexlink3& runner)
        : m_runner(runner)
    { }
    void SetProbeMode(bool on) override { m_runner.SetProbeMode(on); }
    Vexlink3::Signal<Vexlink3::ConnectionResult>& GetConnectionSignal() override;
    Vexlink3::Signal<Vexlink3::MessageSignalData>& GetMetersSignal() override;
    void SendGetMeters(Vexlink3::ConnectionHandle connection) override { m_runner.SendGetMeters(connection); }

private:
    Vexlink3::RunVexlink3& m_runner;
};

// Measures how fast loudspeakers answer: each "Meters" reply sets off the
// next request, the library's command queue times every round trip, and every
// 500 ms the median and largest time of each loudspeaker go to the sink.
// Lives on the user-interface thread; the observers run on the io thread and
// touch only the map (under its lock) and the runner, never while holding it.
class NetworkLatencyTester : public QObject,
                             private Vexlink3::ISignalObserver<Vexlink3::ConnectionResult>,
                             private Vexlink3::ISignalObserver<Vexlink3::MessageSignalData>
{
    Q_OBJECT

public:
    // Nothing is owned but the runner; the library must outlive the test or
    // stop it first (closing networking does).
    NetworkLatencyTester(Vexlink3::IReplyArrived* statistics, Vexlink3::IGUIDConnection* connections,
        std::unique_ptr<ILatencyRunner> runner, INetworkLatencyResultSink* sink, QObject* parent = nullptr);
    ~NetworkLatencyTester() override;

    // 500 ms unless a test shortens it.
    void setUpdateInterval(int msec) { m_updateTimer.setInterval(msec); }
    bool isMeasuring() const { return m_updateTimer.isActive(); }
    // The connections under test now.
    std::vector<Vexlink3::ConnectionHandle> connections() const;

    // A loudspeaker with no device or no connection is passed over.
    void AddSpeaker(SpeakerModel* speaker);
    void AddConnection(Vexlink3::ConnectionHandle connection, SpeakerModel* speaker);

public slots:
    void StopReporting();
    void UpdateStatsHandler();

private:
    void OnSignal(Vexlink3::ConnectionResult& result) override;
    void OnSignal(Vexlink3::MessageSignalData& data) override;
    void disconnectObservers();
    bool isUnderTest(Vexlink3::ConnectionHandle connection) const;

    Vexlink3::IReplyArrived* m_statistics;
    Vexlink3::IGUIDConnection* m_connections;
    std::unique_ptr<ILatencyRunner> m_runner;
    INetworkLatencyResultSink* m_sink;
    mutable std::mutex m_mutex; // guards m_devices
    std::map<Vexlink3::ConnectionHandle, QPointer<SpeakerModel>> m_devices;
    Vexlink3::SignalConnection m_connectionObserver;
    Vexlink3::SignalConnection m_messageObserver;
    QTimer m_updateTimer;
};

} // namespace Vorp
