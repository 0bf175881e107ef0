#pragma once

#include "signals/ISignalObserver.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

namespace Vexlink3 {

// Handle of one observer's connection to a Signal; copies share it.
class SignalConnection
{
public:
    SignalConnection() = default;
    void Disconnect() const
    {
        if (m_connected)
            m_connected->store(false);
    }
    bool IsConnected() const { return m_connected && m_connected->load(); }
    friend bool operator==(const SignalConnection& a, const SignalConnection& b)
    {
        return a.m_connected == b.m_connected;
    }

private:
    template <typename T> friend class Signal;
    explicit SignalConnection(std::shared_ptr<std::atomic<bool>> connected)
        : m_connected(std::move(connected))
    { }
    std::shared_ptr<std::atomic<bool>> m_connected;
};

// Observers called synchronously, in connection order, on the emitting thread.
// Connecting, disconnecting and emitting are safe against each other, and an
// observer may disconnect itself or others during an emission: an emission
// walks a snapshot of the list and skips slots disconnected meanwhile. (A
// copy-on-write list: every received line is emitted, and the general-purpose
// signal libraries cost more per emission than the dispatch of a line.)
template <typename T> class Signal
{
public:
    using Connection = SignalConnection;

    Connection Connect(ISignalObserver<T>* observer)
    {
        auto connected = std::make_shared<std::atomic<bool>>(true);
        std::lock_guard<std::mutex> lock(m_mutex);
        auto slots = std::make_shared<std::vector<Slot>>();
        if (m_slots) {
            for (const Slot& slot : *m_slots) {
                if (slot.connected->load())
                    slots->push_back(slot);
            }
        }
        slots->push_back(Slot { observer, connected });
        m_slots = std::move(slots);
        return Connection(std::move(connected));
    }

    // An unknown or already closed connection is harmless.
    void Disconnect(const Connection& connection) { connection.Disconnect(); }

    void Emit(T& payload)
    {
        std::shared_ptr<const std::vector<Slot>> slots;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            slots = m_slots;
        }
        if (!slots)
            return;
        for (const Slot& slot : *slots) {
            if (slot.connected->load())
                slot.observer->OnSignal(payload);
        }
    }

private:
    struct Slot
    {
        ISignalObserver<T>* observer;
        std::shared_ptr<std::atomic<bool>> connected;
    };

    std::mutex m_mutex; // guards the list pointer
    std::shared_ptr<const std::vector<Slot>> m_slots;
};

} // namespace Vexlink3
