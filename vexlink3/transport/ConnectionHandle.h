#pragma once

#include <cstdint>
#include <functional>

namespace Vexlink3 {

// Identity of one connection (or of the UDP socket). Every socket draws a new
// value from a process-wide counter, so a handle is never reused: a queued
// removal or a stale record can never reach a later connection.
class ConnectionHandle
{
public:
    constexpr ConnectionHandle() = default;
    static ConnectionHandle Next();

    constexpr std::uintptr_t Value() const { return m_value; }
    constexpr bool IsValid() const { return m_value != 0; }

    friend constexpr bool operator==(ConnectionHandle a, ConnectionHandle b) { return a.m_value == b.m_value; }
    friend constexpr bool operator!=(ConnectionHandle a, ConnectionHandle b) { return a.m_value != b.m_value; }
    friend constexpr bool operator<(ConnectionHandle a, ConnectionHandle b) { return a.m_value < b.m_value; }

private:
    constexpr explicit ConnectionHandle(std::uintptr_t value)
        : m_value(value)
    { }

    std::uintptr_t m_value = 0;
};

} // namespace Vexlink3

template <> struct std::hash<Vexlink3::ConnectionHandle>
{
    std::size_t operator()(Vexlink3::ConnectionHandle handle) const noexcept { return handle.Value(); }
};
