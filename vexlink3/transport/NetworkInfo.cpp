/*
 * Holds the settings of one IPv4 endpoint as host-order numbers, parsed from texts on construction
 * and formatted again for display.
 */
#include "transport/NetworkInfo.h"

#include "wire/Conversions.h"

#include <cstdio>
#include <cstring>

namespace Vexlink3 {

NetworkInfo::NetworkInfo(std::uint32_t address, std::uint16_t port)
    : m_address(address)
    , m_port(port)
{ }

NetworkInfo::NetworkInfo(const std::string& address, std::uint16_t port, const std::string& mask,
    const std::string& gateway, bool dhcpEnabled, const std::uint8_t* hardwareAddress)
    : m_dhcpEnabled(dhcpEnabled ? 1 : 0)
    , m_address(ParseIPv4(address))
    , m_port(port)
    , m_mask(ParseIPv4(mask))
    , m_gateway(ParseIPv4(gateway))
{
    // Exactly six bytes are copied, so a non-null pointer must lead to at least that many.
    if (hardwareAddress != nullptr)
        std::memcpy(m_mac.data(), hardwareAddress, m_mac.size());
}

std::string NetworkInfo::GetMacAddressText() const
{
    char text[32];
    std::snprintf(text, sizeof text, "{%02x:%02x:%02x:%02x:%02x:%02x}", m_mac[0], m_mac[1], m_mac[2], m_mac[3],
        m_mac[4], m_mac[5]);
    return text;
}

std::string NetworkInfo::ToString() const
{
    return std::string("NetworkInfo:\n") + "\tDhcpEnabled: " + (IsDhcpEnabled() ? "true\n" : "false\n")
        + "\tMacAddress: " + GetMacAddressText() + "\n" + "\tIP Address: " + IPv4ToString(m_address)
        + "\n\tPort No: " + Vexlink3::ToString(m_port) + "\n\tSubnet mask: " + IPv4ToString(m_mask)
        + "\n\tGateway: " + IPv4ToString(m_gateway) + "\n";
}

bool isInSubnet(std::uint32_t address, std::uint32_t other, std::uint32_t mask)
{
    return address != 0 && (other & mask) == (address & mask);
}

} // namespace Vexlink3
