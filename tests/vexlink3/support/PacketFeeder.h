#pragma once

#include "signals/Signal.h"
#include "transport/Packet.h"

#include <algorithm>

#include <map>
#include <string>

namespace Vexlink3Test {

// Offers bytes to a packet observer as the socket layer does: the rest again
// while some are taken, the unconsumed tail kept for the next bytes.
template <typename Observer> class PacketFeeder
{
public:
    explicit PacketFeeder(Observer& observer)
        : m_observer(observer)
    { }

    // Returns what stays pending on the connection.
    std::string Feed(Vexlink3::ConnectionHandle connection, const std::string& bytes, bool stream = true)
    {
        std::string pending = m_leftovers[connection] + bytes;
        for (;;) {
            Vexlink3::Packet packet;
            packet.connection = connection;
            packet.isStream = stream;
            packet.bytes = pending;
            m_observer.OnSignal(packet);
            if (packet.consumed <= 0 || !stream)
                break;
            pending.erase(0, std::min<std::size_t>(static_cast<std::size_t>(packet.consumed), pending.size()));
            if (pending.empty())
                break;
        }
        m_leftovers[connection] = stream ? pending : std::string();
        return m_leftovers[connection];
    }

    void Forget() { m_leftovers.clear(); }

private:
    Observer& m_observer;
    std::map<Vexlink3::ConnectionHandle, std::string> m_leftovers;
};

// Offers a peer's bytes through a runtime's packet signal, the rest again
// while some are taken.
inline void FeedSignal(
    Vexlink3::Signal<Vexlink3::Packet>& signal, Vexlink3::ConnectionHandle connection, std::string bytes)
{
    while (!bytes.empty()) {
        Vexlink3::Packet packet;
        packet.connection = connection;
        packet.isStream = true;
        packet.bytes = bytes;
        signal.Emit(packet);
        if (packet.consumed <= 0)
            break;
        bytes.erase(0, std::min<std::size_t>(static_cast<std::size_t>(packet.consumed), bytes.size()));
    }
}

} // namespace Vexlink3Test
