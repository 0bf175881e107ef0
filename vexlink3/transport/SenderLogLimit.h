#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>

namespace Vexlink3 {

// How often the refusals of one sender's datagrams reach the log: a host
// answers every discovery cycle, and one sending bad answers of changing
// kinds would otherwise write a line for each. Each sender gets one line an
// interval; the senders tracked are bounded, and those past the bound share
// one line an interval, so a flood from many addresses stays a few lines too.
class SenderLogLimit
{
public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;

    // The steady clock unless another is given.
    explicit SenderLogLimit(
        std::chrono::milliseconds interval = std::chrono::minutes(1), std::size_t senders = 64, Clock clock = Clock());

    // Whether a refusal of sender's datagram may be logged now. When it may,
    // suppressed holds how many of that sender's (or of the shared line's)
    // refusals went unlogged since its last line.
    bool admit(std::uint32_t sender, std::uint64_t& suppressed);

private:
    struct Entry
    {
        std::chrono::steady_clock::time_point logged;
        std::uint64_t suppressed = 0;
    };
    bool admit(Entry& entry, std::chrono::steady_clock::time_point now, std::uint64_t& suppressed);
    void forgetQuiet(std::chrono::steady_clock::time_point now);

    std::chrono::milliseconds m_interval;
    std::size_t m_senders;
    Clock m_clock;
    std::map<std::uint32_t, Entry> m_entries;
    Entry m_others;
    bool m_othersUsed = false;
};

} // namespace Vexlink3
