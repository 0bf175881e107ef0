#pragma once

#include <cstddef>

namespace Vexlink3 {

// What one peer can make the library hold. Past a bound that peer is cut off
// (or its surplus dropped), with one log line, and everyone else is served on.
struct PeerLimits
{
    // Bytes waiting to be written to one connection.
    std::size_t sendQueueBytes = 16 * 1024 * 1024;
    // Bytes of requests held for one connection while it owes a reply.
    std::size_t heldRequestBytes = 16 * 1024 * 1024;
    // Connections one listener has open at a time.
    std::size_t connectionsPerListener = 256;
    // Discovery answers waiting to leave; past it the oldest are dropped.
    std::size_t pendingDiscoveryAnswers = 64;
};

} // namespace Vexlink3
