/*
 * Holds a socket to one sink at a time, to be cleared before another is set, and formats IPv4
 * addresses.
 */
#include "transport/Socket.h"

#include "codec/Debug.h"

namespace vexlinklibrary {

void Socket::setSink(SocketEventSink* sink)
{
    debugAssert(sink_ == nullptr);
    sink_ = sink;
}

void Socket::clearSink(SocketEventSink* sink)
{
    if (debugAssert(sink_ == sink))
        sink_ = nullptr;
}

std::string ipv4Text(std::uint32_t address)
{
    // 0xC0A80105 gives 192.168.1.5.
    return std::to_string(address >> 24) + "." + std::to_string((address >> 16) & 0xFF) + "."
        + std::to_string((address >> 8) & 0xFF) + "." + std::to_string(address & 0xFF);
}

} // namespace vexlinklibrary
