#pragma once

#include "codec/ByteBuffer.h"

#include <cstdint>

namespace vexlinklibrary {

// What the application hears from the node table, on the io thread.
class NodesEventSink
{
public:
    virtual void nodeConnectFailed(std::uint16_t device) = 0;
    virtual void nodeConnected(std::uint16_t device) = 0;
    virtual void nodeDisconnected(std::uint16_t device) = 0;
    virtual void nodeRemoved(std::uint16_t device) = 0;
    // bytes: one complete message as received.
    virtual void messageReceived(const ByteBuffer& bytes) = 0;

protected:
    ~NodesEventSink() = default;
};

// What a node reports to its table.
class NodeEventSink
{
public:
    // fromAddress: the IPv4 address the DiscoInfo came from (host order).
    virtual void discoInfoReceived(const ByteBuffer& bytes, std::uint32_t fromAddress) = 0;
    virtual void messageReceived(const ByteBuffer& bytes) = 0;
    virtual void networkInfoRequested(const ByteBuffer& bytes) = 0;
    virtual void nodeConnectFailed(std::uint16_t device) = 0;
    virtual void nodeConnected(std::uint16_t device) = 0;
    virtual void nodeDisconnected(std::uint16_t device) = 0;

protected:
    ~NodeEventSink() = default;
};

} // namespace vexlinklibrary
