#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>

namespace Vexlink3 {

// How often the lines a peer can cause (refusals, bad values, connection
// events) reach the log: one host sending bad answers, churning connections
// or repeating a bad line would otherwise write a line for each. Each sender
// gets one line of a kind an interval; the senders tracked are bounded, and
// those past the bound share one line an interval, so a flood from many
// addresses stays a few lines too. The one limiter of every such line; not
// thread-safe, so each thread that logs for peers holds its own.
class SenderLogLimit
{
public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;

    // The steady clock unless another is given.
    explicit SenderLogLimit(
        std::chrono::milliseconds interval = std::chrono::minutes(1), std::size_t senders = 64, Clock clock = Clock());

    // Whether a line of the kind about sender (its host: LogSenderOf) may be
    // logged now. When it may, suppressed holds how many of that sender's
    // lines of the kind (or of the shared line's) went unlogged since its last.
    bool admit(std::uint64_t sender, std::string_view kind, std::uint64_t& suppressed);

    // " (N more not logged)" for a count above 0, else nothing: the tail of
    // an admitted line.
    static std::string untold(std::uint64_t suppressed);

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
    std::map<std::pair<std::uint64_t, std::string>, Entry> m_entries;
    Entry m_others;
    bool m_othersUsed = false;
};

} // namespace Vexlink3
