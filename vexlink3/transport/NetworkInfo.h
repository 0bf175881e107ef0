#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace Vexlink3 {

// One IPv4 endpoint; addresses in host order (192.168.1.1 has 192 on top).
class NetworkInfo
{
public:
    NetworkInfo(std::uint32_t address = 0, std::uint16_t port = 0);
    // Texts are read with ParseIPv4; a null hardware address gives zeros.
    NetworkInfo(const std::string& address, std::uint16_t port, const std::string& mask, const std::string& gateway,
        bool dhcpEnabled, const std::uint8_t* hardwareAddress);

    bool IsDhcpEnabled() const { return m_dhcpEnabled != 0; }
    const std::array<std::uint8_t, 6>& GetMacAddress() const { return m_mac; }
    std::uint32_t GetIPAddress() const { return m_address; }
    std::uint16_t GetPort() const { return m_port; }
    std::uint32_t GetSubnetMask() const { return m_mask; }
    std::uint32_t GetGateway() const { return m_gateway; }

    // "{00:1a:2b:3c:4d:5e}"
    std::string GetMacAddressText() const;
    std::string ToString() const;

private:
    std::uint8_t m_dhcpEnabled = 0;
    std::array<std::uint8_t, 6> m_mac {};
    std::uint32_t m_address = 0;
    std::uint16_t m_port = 0;
    std::uint32_t m_mask = 0;
    std::uint32_t m_gateway = 0;
};

// True when address is set and other lies in its subnet.
bool isInSubnet(std::uint32_t address, std::uint32_t other, std::uint32_t mask);

} // namespace Vexlink3
