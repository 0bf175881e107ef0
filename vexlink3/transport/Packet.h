#pragma once

#include "transport/ConnectionHandle.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace Vexlink3 {

// Bytes that arrived on a connection and wait to be consumed. The bytes are a
// view into the socket's pending buffer, valid while the packet is emitted:
// offering a copy of a growing buffer on every arrival would be quadratic.
struct Packet
{
    ConnectionHandle connection;
    bool isStream = true;
    std::string_view bytes;
    // Leading bytes already offered before and left unconsumed: they hold no
    // line end, so the framing resumes its search behind them.
    std::size_t alreadyOffered = 0;
    // Set by the consumer: leading bytes taken.
    std::int32_t consumed = 0;
    // The transport's flag, true once the connection takes nothing more (its
    // peer cut off, or a close after this delivery); null for a datagram.
    const std::atomic<bool>* ending = nullptr;

    bool IsEnding() const { return ending != nullptr && ending->load(); }
};

} // namespace Vexlink3
