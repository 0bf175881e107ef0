/*
 * Turns a mixer's address into a sender number and asks the rate limiter whether one more line
 * about it may be logged. admit() reads the clock, gets the sender from senderOf() and formats the
 * count of suppressed lines. senderOf() remembers just the last address, so two mixers logging in
 * turn cause a look-up at each change.
 */
#include "MixerPeerLog.h"

#include "MixerClock.h"

#include "transport/LinkAddress.h"

#include <QtNetwork/QHostAddress>

namespace Vorp {

namespace {

Vexlink3::SenderLogLimit::Clock clockOf(std::shared_ptr<MixerClock> clock)
{
    if (!clock)
        return [] { return std::chrono::steady_clock::now(); };
    return [clock = std::move(clock)] {
        return std::chrono::steady_clock::time_point(std::chrono::milliseconds(clock->now()));
    };
}

} // namespace

MixerPeerLog::MixerPeerLog(std::shared_ptr<MixerClock> clock)
    : m_clock(clockOf(std::move(clock)))
    , m_limit(std::chrono::minutes(1), 64, m_clock)
{ }

bool MixerPeerLog::admit(const QString& address, const char* kind, QByteArray& untold)
{
    std::uint64_t suppressed = 0;
    if (!m_limit.admit(senderOf(address, m_clock()), kind, suppressed))
        return false;
    untold = QByteArray::fromStdString(Vexlink3::SenderLogLimit::untold(suppressed));
    return true;
}

std::uint64_t MixerPeerLog::senderOf(const QString& address, std::chrono::steady_clock::time_point now)
{
    if (address == m_address && (m_resolved || now - m_lookedUp < std::chrono::seconds(1)))
        return m_sender;
    const std::uint32_t peer = QHostAddress(address).toIPv4Address();
    m_address = address;
    m_sender = peer != 0 ? Vexlink3::LogSenderOf(peer) : 0;
    // A sender equal to the address counts as not resolved and is looked up again after a second.
    // Text without an IPv4 address gives 0 on both sides and is retried likewise.
    m_resolved = m_sender != peer;
    m_lookedUp = now;
    return m_sender;
}

} // namespace Vorp
