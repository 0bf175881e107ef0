#pragma once

#include "context/ConnectionContext.h"
#include "dispatch/MessageSignalData.h"
#include "services/IBuildSendMessages.h"
#include "tree/FolderModel.h"
#include "wire/Conversions.h"
#include "wire/ErrorParser.h"
#include "wire/MachineParser.h"
#include "wire/Messages.h"

#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

namespace Vexlink3 {

// A message waiting for acknowledged delivery, with the value format of the
// subscription it was made for (publications) or empty (batches).
template <typename T> struct PendingAck
{
    T message;
    std::string format;
};

// Paces the messages of one type that a device pushes: per connection and
// key one in flight, the rest waiting until the peer returns the message in
// reply form. The state is shared by every instance of a type.
//
// Lock order: the tree lock (when a model is given), then the type's mutex,
// then the command queue's and the library's locks.
template <typename T> class AckService
{
public:
    AckService(IConnectionContextProvider* provider, IBuildSendMessages& sender, FolderModel* model)
        : m_provider(provider)
        , m_sender(sender)
        , m_model(model)
    { }

    virtual std::string GetKey(const T& message) = 0;
    // The key as the message carries it, before GetKey lower-cases it: a
    // reply is looked up without a lower-cased copy. Empty without one.
    virtual std::string_view GetKeyText(const T& message) = 0;
    virtual void OnLatestOnly(ConnectionHandle connection, T& message) = 0;
    virtual bool PrepareSend(ConnectionHandle connection, PendingAck<T>& pending) = 0;
    virtual bool IsAckActive(ConnectionHandle connection)
    {
        return State().enabled && m_provider != nullptr && m_provider->IsAckEnabled(connection);
    }

    static void EnableAck()
    {
        std::lock_guard<std::recursive_mutex> lock(State().mutex);
        State().enabled = true;
    }

    // The type's lock, not yet taken, for SubmitWritten.
    static std::unique_lock<std::recursive_mutex> DeferredLock()
    {
        return std::unique_lock<std::recursive_mutex>(State().mutex, std::defer_lock);
    }

    static void DisableAck()
    {
        std::lock_guard<std::recursive_mutex> lock(State().mutex);
        State().enabled = false;
        State().pending.clear();
    }

    void Submit(ConnectionHandle connection, const PendingAck<T>& pending, bool latestOnly)
    {
        const std::string key = GetKey(pending.message);
        if (key.empty())
            return;
        TreeLock tree(m_model);
        std::lock_guard<std::recursive_mutex> lock(State().mutex);
        KeyState& state = State().pending[key].byConnection[connection];
        if (state.inFlight) {
            Wait(connection, state, pending, latestOnly);
            return;
        }
        // Sent at once, still under the tree lock of the change: the value it
        // carries is the one a new read would give.
        PendingAck<T> copy = pending;
        if (PrepareSend(connection, copy)) {
            m_sender.Send(connection, copy.message, true, MachineParser(), nullptr);
            state.inFlight = true;
        }
    }

    // The receivers of one key, found once for many SubmitWritten calls.
    struct Receivers;

    // Under the lock from DeferredLock; valid while it is held. Null for an
    // empty key.
    static Receivers* FindReceivers(const std::string& key, const std::unique_lock<std::recursive_mutex>& held)
    {
        if (key.empty() || !held.owns_lock())
            return nullptr;
        return &State().pending[key];
    }

    // As Submit for a message that PrepareSend would pass unchanged, shared
    // by many receivers: keyed and written (line break included) once. A
    // written line needs no tree: the caller holds the lock from
    // DeferredLock, once for all the receivers.
    void SubmitWritten(ConnectionHandle connection, const PendingAck<T>& pending, bool latestOnly, Receivers& receivers,
        const WrittenLine& line)
    {
        KeyState& state = receivers.byConnection[connection];
        if (state.inFlight) {
            Wait(connection, state, pending, latestOnly);
            return;
        }
        state.inFlight = true;
        m_sender.SendWritten(connection, line, true);
    }

    void OnReply(MessageSignalData& data)
    {
        const ConnectionHandle connection = data.GetConnection();
        if (!IsAckActive(connection))
            return;
        const T* received = AsType(data.GetMessage());
        const LowerCaseKey lowerKey(received != nullptr ? GetKeyText(*received) : std::string_view());
        const std::string_view key = lowerKey.View();
        {
            // Most acknowledgements find nothing waiting: the key goes idle
            // without the tree lock.
            std::lock_guard<std::recursive_mutex> lock(State().mutex);
            KeyState* state = Find(key, connection);
            if (key.empty() ? !HasConnection(connection) : state == nullptr || !state->inFlight)
                return;
            if (state != nullptr && state->waiting.empty()) {
                state->inFlight = false;
                return;
            }
        }
        TreeLock tree(m_model);
        std::lock_guard<std::recursive_mutex> lock(State().mutex);
        if (key.empty()) {
            if (!HasConnection(connection))
                return;
            ErrorReply error;
            error.SetValue("OriginalMessage", data.GetText());
            error.SetValue("ErrorMessage", std::string(data.GetMessage()->GetName()) + " reply is missing the key.");
            m_sender.Send(connection, error, false, ErrorParser(), data.GetResponder());
            return;
        }
        KeyState* state = Find(key, connection);
        if (state == nullptr || !state->inFlight)
            return;
        // The next waiting message goes out; without one the key is idle.
        state->inFlight = SendNext(connection, state->waiting);
    }

    // With drop, forgets the connection's waiting messages; else sends them
    // all at once, keys in byte order.
    void ClearConnection(ConnectionHandle connection, bool drop)
    {
        TreeLock tree(m_model);
        std::lock_guard<std::recursive_mutex> lock(State().mutex);
        auto& pending = State().pending;
        for (auto key = pending.begin(); key != pending.end();) {
            auto& receivers = key->second.byConnection;
            auto it = receivers.find(connection);
            if (it != receivers.end()) {
                while (!drop && !it->second.waiting.empty())
                    SendNext(connection, it->second.waiting);
                receivers.erase(it);
            }
            key = receivers.empty() ? pending.erase(key) : std::next(key);
        }
    }

    // Keys in flight and waiting messages (tests and diagnostics).
    static std::size_t WaitingCount(ConnectionHandle connection, const std::string& key)
    {
        std::lock_guard<std::recursive_mutex> lock(State().mutex);
        const KeyState* state = Find(key, connection);
        return state == nullptr ? 0 : state->waiting.size();
    }
    static bool IsInFlight(ConnectionHandle connection, const std::string& key)
    {
        std::lock_guard<std::recursive_mutex> lock(State().mutex);
        const KeyState* state = Find(key, connection);
        return state != nullptr && state->inFlight;
    }

protected:
    virtual ~AckService() = default;

    IConnectionContextProvider* GetProvider() const { return m_provider; }
    IBuildSendMessages& GetSender() const { return m_sender; }
    FolderModel* GetModel() const { return m_model; }

private:
    // A key stays in the map once used: in flight or idle, with the messages
    // waiting behind the one in flight. Cleared with the connection.
    struct KeyState
    {
        bool inFlight = false;
        std::vector<PendingAck<T>> waiting;
    };

public:
    struct Receivers
    {
        std::map<ConnectionHandle, KeyState> byConnection;
    };

private:
    struct Shared
    {
        std::recursive_mutex mutex;
        std::atomic<bool> enabled { false };
        // By key, then receiver: a message shared by many receivers finds its
        // key once.
        std::map<std::string, Receivers, std::less<>> pending;
    };

    // Under the type's mutex.
    static KeyState* Find(std::string_view key, ConnectionHandle connection)
    {
        auto entry = State().pending.find(key);
        if (entry == State().pending.end())
            return nullptr;
        auto it = entry->second.byConnection.find(connection);
        return it == entry->second.byConnection.end() ? nullptr : &it->second;
    }
    static bool HasConnection(ConnectionHandle connection)
    {
        for (const auto& entry : State().pending) {
            if (entry.second.byConnection.count(connection) != 0)
                return true;
        }
        return false;
    }

    static Shared& State()
    {
        static Shared shared;
        return shared;
    }

    // Most replies are of the type itself: a cheaper test than a cast.
    static const T* AsType(const Message* message)
    {
        if (message != nullptr && typeid(*message) == typeid(T))
            return static_cast<const T*>(message);
        return dynamic_cast<const T*>(message);
    }

    // Holds the tree lock, when there is a tree, for the whole operation.
    class TreeLock
    {
    public:
        explicit TreeLock(FolderModel* model)
        {
            if (model != nullptr)
                m_lock = std::unique_lock<std::recursive_mutex>(model->GetMutex());
        }

    private:
        std::unique_lock<std::recursive_mutex> m_lock;
    };

    // Behind the one in flight: a latest-only message drops its value, read
    // anew when it is its turn, and replaces the one waiting.
    void Wait(ConnectionHandle connection, KeyState& state, const PendingAck<T>& pending, bool latestOnly)
    {
        PendingAck<T> copy = pending;
        if (latestOnly) {
            OnLatestOnly(connection, copy.message);
            state.waiting.clear();
        }
        state.waiting.push_back(std::move(copy));
    }

    // Sends the first waiting message that is still wanted; a dropped one
    // lets the next be tried. False when nothing was sent.
    bool SendNext(ConnectionHandle connection, std::vector<PendingAck<T>>& queue)
    {
        while (!queue.empty()) {
            PendingAck<T> first = std::move(queue.front());
            queue.erase(queue.begin());
            if (PrepareSend(connection, first)) {
                m_sender.Send(connection, first.message, true, MachineParser(), nullptr);
                return true;
            }
        }
        return false;
    }

    IConnectionContextProvider* m_provider;
    IBuildSendMessages& m_sender;
    FolderModel* m_model;
};

} // namespace Vexlink3
