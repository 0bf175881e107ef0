/*
 * Decides whether a log line may be written now and counts those held back. Each pair of sender
 * and kind has an entry with the time of its last line; when the table is full, newcomers share a
 * single entry.
 */
#include "transport/SenderLogLimit.h"

namespace Vexlink3 {

SenderLogLimit::SenderLogLimit(std::chrono::milliseconds interval, std::size_t senders, Clock clock)
    : m_interval(interval)
    , m_senders(senders)
    , m_clock(clock ? std::move(clock) : Clock([] { return std::chrono::steady_clock::now(); }))
{ }

bool SenderLogLimit::admit(std::uint64_t sender, std::string_view kind, std::uint64_t& suppressed)
{
    const auto now = m_clock();
    auto entry = m_entries.find(std::make_pair(sender, std::string(kind)));
    if (entry == m_entries.end()) {
        // Quiet entries are cleared only when room is needed, then the size is checked again
        // because nothing may have been freed.
        if (m_entries.size() >= m_senders)
            forgetQuiet(now);
        if (m_entries.size() >= m_senders) {
            // The shared entry has no real time before its first use, so that line is admitted
            // outright.
            if (!m_othersUsed) {
                m_othersUsed = true;
                m_others = Entry { now, 0 };
                suppressed = 0;
                return true;
            }
            return admit(m_others, now, suppressed);
        }
        m_entries.emplace(std::make_pair(sender, std::string(kind)), Entry { now, 0 });
        suppressed = 0;
        return true;
    }
    return admit(entry->second, now, suppressed);
}

bool SenderLogLimit::admit(Entry& entry, std::chrono::steady_clock::time_point now, std::uint64_t& suppressed)
{
    // With a one-minute interval, lines at 0, 10, 20 and 61 seconds are admitted, held, held and
    // admitted with suppressed at 2. A refusal leaves the caller's count untouched.
    if (now - entry.logged < m_interval) {
        ++entry.suppressed;
        return false;
    }
    suppressed = entry.suppressed;
    entry = Entry { now, 0 };
    return true;
}

std::string SenderLogLimit::untold(std::uint64_t suppressed)
{
    return suppressed == 0 ? std::string() : " (" + std::to_string(suppressed) + " more not logged)";
}

void SenderLogLimit::forgetQuiet(std::chrono::steady_clock::time_point now)
{
    // A sender whose last line is an interval old and who was quiet since
    // owes the log nothing.
    for (auto entry = m_entries.begin(); entry != m_entries.end();) {
        // Entries with held-back lines stay, or their count would be lost.
        if (now - entry->second.logged >= m_interval && entry->second.suppressed == 0)
            entry = m_entries.erase(entry);
        else
            ++entry;
    }
}

} // namespace Vexlink3
