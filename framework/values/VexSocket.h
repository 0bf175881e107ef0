#pragma once

namespace TQ2 {

// A connected socket as the socket stream needs it. Both operations block
// and throw SocketException on failure.
class VexSocket
{
public:
    virtual ~VexSocket() = default;
    // Waits for data; returns how many bytes were placed (0: the peer closed).
    virtual unsigned receive(void* buffer, unsigned capacity) = 0;
    virtual void send(const void* buffer, unsigned length) = 0;
};

} // namespace TQ2
