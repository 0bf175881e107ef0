#pragma once

#include "transport/Packet.h"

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

} // namespace Vexlink3Test
