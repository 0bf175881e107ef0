#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

namespace vexlinklibrary {

// Settings of a node table that production leaves at their defaults.
struct NodesOptions
{
    // Multiplies every period and pause (1 in production; tests run faster).
    double timeScale = 1.0;
    // Picks the host session number; the default seeds from the current time.
    std::function<std::uint16_t()> sessionNumberSource;
    // Peers beyond this many are not taken: their DiscoInfos and connections
    // are dropped with a trace.
    std::size_t maxNodes = 1024;
    // The shortest keep-alive period a peer's DiscoInfo can make a node use
    // (milliseconds, before the time scale); a shorter one is raised to it.
    std::uint16_t minKeepAlivePeriodMs = 250;
};

// Sleeps the calling (io) thread for a scaled pause, as the bursts and the
// announcement do between their two datagrams.
void pauseMs(std::uint32_t ms, double timeScale);

} // namespace vexlinklibrary
