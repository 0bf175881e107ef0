#pragma once

#include "signals/Signal.h"

#include <initializer_list>
#include <vector>

namespace Vexlink3 {

// The signal connections a runner's observers hold, made and broken together.
class ObserverConnections
{
public:
    template <typename T> void Connect(Signal<T>& signal, ISignalObserver<T>* observer)
    {
        m_connections.push_back(signal.Connect(observer));
    }
    // A missing signal counts as a connection that did not take.
    template <typename T> void Connect(std::initializer_list<Signal<T>*> signals, ISignalObserver<T>* observer)
    {
        for (Signal<T>* signal : signals) {
            if (signal != nullptr)
                Connect(*signal, observer);
            else
                m_missing = true;
        }
    }
    bool AllConnected() const
    {
        for (const SignalConnection& connection : m_connections) {
            if (!connection.IsConnected())
                return false;
        }
        return !m_missing;
    }
    // True when none still reports itself connected.
    bool DisconnectAll()
    {
        bool stillConnected = false;
        for (const SignalConnection& connection : m_connections) {
            connection.Disconnect();
            stillConnected = stillConnected || connection.IsConnected();
        }
        m_connections.clear();
        m_missing = false;
        return !stillConnected;
    }

private:
    std::vector<SignalConnection> m_connections;
    bool m_missing = false;
};

} // namespace Vexlink3
