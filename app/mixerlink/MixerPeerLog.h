#pragma once

#include "transport/SenderLogLimit.h"

#include <QtCore/QByteArray>
#include <QtCore/QString>

#include <chrono>
#include <memory>

namespace Vorp {

class MixerClock;

// The limiter of the lines a mixer can cause on one thread, counting mixers
// by host: the aliases of one host (its addresses, which share a hardware
// address) share its lines. Not thread-safe: each thread holds its own.
class MixerPeerLog
{
public:
    // On the clock's time; the steady clock without one.
    explicit MixerPeerLog(std::shared_ptr<MixerClock> clock = nullptr);

    // Whether a line of the kind about the mixer at address (text; the
    // simulation's, empty, counts as one sender) may be logged now; untold
    // then holds the line's tail that tells how many were not.
    bool admit(const QString& address, const char* kind, QByteArray& untold);

private:
    std::uint64_t senderOf(const QString& address, std::chrono::steady_clock::time_point now);

    Vexlink3::SenderLogLimit::Clock m_clock;
    Vexlink3::SenderLogLimit m_limit;
    // The last address and who it is: a host while the neighbour table knows
    // it, else looked up again at most once a second, for a flood of lines
    // must not cost a look-up each.
    QString m_address;
    std::uint64_t m_sender = 0;
    bool m_resolved = false;
    std::chrono::steady_clock::time_point m_lookedUp;
};

} // namespace Vorp
