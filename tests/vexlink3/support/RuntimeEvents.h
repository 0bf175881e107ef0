#pragma once

#include "transport/IVexlinkLibrary.h"

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>

namespace Vexlink3Test {

// Records a runtime's connection results and packets, and lets a test wait
// for them (bounded, so a missing event fails instead of hanging).
class RuntimeEvents final : public Vexlink3::ISignalObserver<Vexlink3::ConnectionResult>,
                      public Vexlink3::ISignalObserver<Vexlink3::Packet>
{
public:
    explicit RuntimeEvents(Vexlink3::IVexlinkSignals& signals)
    {
        signals.GetConnectionSignal().Connect(this);
        signals.GetPacketSignal().Connect(this);
    }

    void OnSignal(Vexlink3::ConnectionResult& result) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        results.push_back(result);
        m_changed.notify_all();
    }

    void OnSignal(Vexlink3::Packet& packet) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        offers.push_back({ packet.connection, std::string(packet.bytes), packet.alreadyOffered, packet.isStream });
        if (consume)
            packet.consumed = consume(packet);
        m_changed.notify_all();
    }

    // Waits until the predicate holds over the recorded events.
    bool WaitFor(const std::function<bool()>& predicate, std::chrono::seconds limit = std::chrono::seconds(10))
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_changed.wait_for(lock, limit, predicate);
    }

    std::size_t ResultCount()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return results.size();
    }

    // A copy of the i-th result, for tests that read one while more may come.
    Vexlink3::ConnectionResult Result(std::size_t i)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return results.at(i);
    }

    struct Offer
    {
        Vexlink3::ConnectionHandle connection;
        std::string bytes;
        std::size_t alreadyOffered;
        bool isStream;
    };

    // Read and written under the lock that WaitFor's predicate runs under.
    std::vector<Vexlink3::ConnectionResult> results;
    std::vector<Offer> offers;
    // Decides each packet's consumed count (default: none taken).
    std::function<std::int32_t(const Vexlink3::Packet&)> consume;

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
};

} // namespace Vexlink3Test
