#pragma once

#include "signals/ISignalObserver.h"

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <vector>

namespace Vexlink3 {

namespace SignalDetail {

// One observer's connection: whether it is still connected and how many
// calls to it are under way.
struct SlotState
{
    std::atomic<bool> connected { true };
    std::atomic<int> calls { 0 };
    std::atomic<int> waiters { 0 };
    std::mutex mutex;
    std::condition_variable idle;
};

// Emissions under way on this thread, of any signal.
inline thread_local int emissionDepth = 0;

} // namespace SignalDetail

// Handle of one observer's connection to a Signal; copies share it.
class SignalConnection
{
public:
    SignalConnection() = default;
    // After it returns the observer is not called again. Outside an emission
    // it also waits for a call to the observer under way on another thread
    // (the io thread), so an observer may be destroyed right after; from
    // inside an observer it does not wait, since the emission that runs it
    // could be the one waited for.
    void Disconnect() const
    {
        if (!m_state)
            return;
        m_state->connected.store(false);
        if (SignalDetail::emissionDepth > 0 || m_state->calls.load() == 0)
            return;
        std::unique_lock<std::mutex> lock(m_state->mutex);
        m_state->waiters.fetch_add(1);
        m_state->idle.wait(lock, [this] { return m_state->calls.load() == 0; });
        m_state->waiters.fetch_sub(1);
    }
    bool IsConnected() const { return m_state && m_state->connected.load(); }
    friend bool operator==(const SignalConnection& a, const SignalConnection& b) { return a.m_state == b.m_state; }

private:
    template <typename T> friend class Signal;
    explicit SignalConnection(std::shared_ptr<SignalDetail::SlotState> state)
        : m_state(std::move(state))
    { }
    std::shared_ptr<SignalDetail::SlotState> m_state;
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
        auto state = std::make_shared<SignalDetail::SlotState>();
        std::lock_guard<std::mutex> lock(m_mutex);
        auto slots = std::make_shared<std::vector<Slot>>();
        if (m_slots) {
            for (const Slot& slot : *m_slots) {
                if (slot.state->connected.load())
                    slots->push_back(slot);
            }
        }
        slots->push_back(Slot { observer, state });
        m_slots = std::move(slots);
        return Connection(std::move(state));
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
        Emission emission;
        for (const Slot& slot : *slots) {
            // Counted before the test: a Disconnect that finds no call under
            // way is sure that none will start.
            Call call(*slot.state);
            if (slot.state->connected.load())
                slot.observer->OnSignal(payload);
        }
    }

private:
    struct Slot
    {
        ISignalObserver<T>* observer;
        std::shared_ptr<SignalDetail::SlotState> state;
    };

    struct Emission
    {
        Emission() { ++SignalDetail::emissionDepth; }
        ~Emission() { --SignalDetail::emissionDepth; }
    };

    struct Call
    {
        explicit Call(SignalDetail::SlotState& state)
            : state(state)
        {
            state.calls.fetch_add(1);
        }
        ~Call()
        {
            if (state.calls.fetch_sub(1) == 1 && state.waiters.load() > 0) {
                std::lock_guard<std::mutex> lock(state.mutex);
                state.idle.notify_all();
            }
        }
        SignalDetail::SlotState& state;
    };

    std::mutex m_mutex; // guards the list pointer
    std::shared_ptr<const std::vector<Slot>> m_slots;
};

} // namespace Vexlink3
