/*
 * Plays the library's side of a latency measurement, so that a test decides when replies arrive
 * and what the round trips were. The runner double notes probe modes and meter requests in a
 * shared record and hands out that record's signals, so whatever a test emits through the record
 * reaches those who connected through the runner. The statistics double answers queries from
 * figures scripted per connection. Signals are emitted on a thread of their own, which is why the
 * notes on both sides are kept under a mutex.
 */
#pragma once

#include "loudspeakers/NetworkLatencyTester.h"

#include "wire/Messages.h"

#include <algorithm>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace QuillonAppTest {

// What the latency test did to the library's runner, kept apart from the
// runner double, which the tester owns and a run deletes.
struct LatencyRunnerRecord
{
    // Returns a copy made under the lock, so the caller can compare it without holding the mutex.
    std::vector<bool> probeModes() const
    {
        std::lock_guard<std::mutex> lock(mutex);
        return modes;
    }
    std::vector<Vexlink3::ConnectionHandle> meterRequests() const
    {
        std::lock_guard<std::mutex> lock(mutex);
        return requests;
    }
    std::size_t requestsTo(Vexlink3::ConnectionHandle connection) const
    {
        std::lock_guard<std::mutex> lock(mutex);
        return std::size_t(std::count(requests.begin(), requests.end(), connection));
    }

    // The library's io thread delivering a message or a connection result.
    void arrive(Vexlink3::ConnectionHandle connection, bool reply)
    {
        // The handlers run off the test's thread, as they would with the library, but the join
        // means they have finished when this returns. A test can check the outcome at once.
        std::thread io([&] {
            auto* message = new Vexlink3::GetMeters();
            if (reply)
                message->SetReply();
            Vexlink3::MessageSignalData data(connection, true, "Meters", message, nullptr);
            // The mutex must not be held while emitting: a handler that answers through
            // SendGetMeters locks it on this same thread, and a std::mutex cannot be locked twice
            // by one thread.
            metersSignal.Emit(data);
        });
        io.join();
    }
    void close(Vexlink3::ConnectionHandle connection)
    {
        std::thread io([&] {
            Vexlink3::ConnectionResult result;
            result.connection = connection;
            result.connected = false;
            connectionSignal.Emit(result);
        });
        io.join();
    }

    mutable std::mutex mutex; // guards modes and requests
    std::vector<bool> modes;
    std::vector<Vexlink3::ConnectionHandle> requests;
    Vexlink3::Signal<Vexlink3::ConnectionResult> connectionSignal;
    Vexlink3::Signal<Vexlink3::MessageSignalData> metersSignal;
};

// Holds no state of its own beyond a share of the record, so deleting the runner loses nothing the
// test wants to read.
class RecordingLatencyRunner : public Vorp::ILatencyRunner
{
public:
    explicit RecordingLatencyRunner(std::shared_ptr<LatencyRunnerRecord> record)
        : m_record(std::move(record))
    { }
    void SetProbeMode(bool on) override
    {
        std::lock_guard<std::mutex> lock(m_record->mutex);
        m_record->modes.push_back(on);
    }
    Vexlink3::Signal<Vexlink3::ConnectionResult>& GetConnectionSignal() override { return m_record->connectionSignal; }
    Vexlink3::Signal<Vexlink3::MessageSignalData>& GetMetersSignal() override { return m_record->metersSignal; }
    // Nothing is sent and no reply follows by itself; the exchange goes on only when the test
    // calls arrive.
    void SendGetMeters(Vexlink3::ConnectionHandle connection) override
    {
        std::lock_guard<std::mutex> lock(m_record->mutex);
        m_record->requests.push_back(connection);
    }

private:
    std::shared_ptr<LatencyRunnerRecord> m_record;
};

// The command queue's statistics as a test scripts them, per connection:
// a connection without figures answers false and 0.
class ScriptedStatistics : public Vexlink3::IReplyArrived
{
public:
    struct Figures
    {
        std::uint64_t median;
        std::uint64_t maximum;
    };
    // Replaces any figures the connection had, so a test can change them between two ticks.
    void script(Vexlink3::ConnectionHandle connection, Figures figures)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_figures[connection] = figures;
    }
    std::vector<Vexlink3::ConnectionHandle> measured() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_measured;
    }
    int resets() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_resets;
    }

    // Replies and removals leave the script as it is, so figures change only through script().
    void OnReplyArrived(Vexlink3::ConnectionHandle) override { }
    void RemoveConnection(Vexlink3::ConnectionHandle) override { }
    bool GetRoundTripCount(Vexlink3::ConnectionHandle c, std::uint64_t& count) override { return figure(c, count, 0); }
    bool GetAverageRoundTrip(Vexlink3::ConnectionHandle c, std::uint64_t& ms) override { return figure(c, ms, 0); }
    bool GetMedianRoundTrip(Vexlink3::ConnectionHandle c, std::uint64_t& ms) override { return figure(c, ms, 1); }
    bool GetMaxRoundTrip(Vexlink3::ConnectionHandle c, std::uint64_t& ms) override { return figure(c, ms, 2); }
    bool GetMinRoundTrip(Vexlink3::ConnectionHandle c, std::uint64_t& ms) override { return figure(c, ms, 0); }
    // Only switching on is noted. Switching off succeeds as well but leaves the list alone, so
    // measured() tells what was ever started, not what is still running.
    bool SetRoundTripMeasuring(Vexlink3::ConnectionHandle c, bool on) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (on)
            m_measured.push_back(c);
        return true;
    }
    // Counts the calls whichever way the switch goes.
    void SetRoundTripMeasuringForAll(bool) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        ++m_resets;
    }

private:
    // Selector 1 gives the median and 2 the maximum; any other value falls back to the median.
    // With { 12, 140 } scripted, 1 gives 12, 2 gives 140 and 0 gives 12.
    bool figure(Vexlink3::ConnectionHandle c, std::uint64_t& value, int which)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Cleared before the lookup, so a caller that ignores the result does not go on with an
        // old value.
        value = 0;
        const auto found = m_figures.find(c);
        if (found == m_figures.end())
            return false;
        value = which == 1 ? found->second.median : which == 2 ? found->second.maximum : found->second.median;
        return true;
    }

    mutable std::mutex m_mutex; // guards the members below
    std::map<Vexlink3::ConnectionHandle, Figures> m_figures;
    std::vector<Vexlink3::ConnectionHandle> m_measured;
    int m_resets = 0;
};

} // namespace QuillonAppTest
