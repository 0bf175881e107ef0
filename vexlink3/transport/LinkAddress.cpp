/*
 * Turns an IPv4 peer into a 64-bit sender number, built from its hardware address when one is
 * known. LogSenderOf settles on an interface, LinkAddressOf asks the kernel's ARP table for the
 * peer there, and the resulting text is parsed back into a number. A failure at any step ends in
 * an empty optional, and the number is then the plain IPv4 address. Nothing is cached, so each
 * lookup reads the system's current state.
 */
#include "transport/LinkAddress.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <net/if_arp.h>
#include <netinet/in.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace Vexlink3 {

namespace {

// The index of the interface whose IPv4 network holds the peer; 0 when none does.
int InterfaceToward(std::uint32_t peer)
{
    ifaddrs* list = nullptr;
    if (peer == 0 || getifaddrs(&list) != 0)
        return 0;
    int index = 0;
    // The search ends at the first entry that yields an index, so list order decides between
    // overlapping networks.
    for (ifaddrs* entry = list; entry != nullptr && index == 0; entry = entry->ifa_next) {
        if (entry->ifa_addr == nullptr || entry->ifa_netmask == nullptr || entry->ifa_addr->sa_family != AF_INET)
            continue;
        const std::uint32_t address = ntohl(reinterpret_cast<const sockaddr_in*>(entry->ifa_addr)->sin_addr.s_addr);
        const std::uint32_t mask = ntohl(reinterpret_cast<const sockaddr_in*>(entry->ifa_netmask)->sin_addr.s_addr);
        if (mask != 0 && ((address ^ peer) & mask) == 0)
            index = static_cast<int>(if_nametoindex(entry->ifa_name));
    }
    // Freed only after the loop, since the names given to if_nametoindex live inside the list.
    freeifaddrs(list);
    return index;
}

} // namespace

int InterfaceOf(std::uint32_t address)
{
    if (address == 0)
        return 0;
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0)
        return 0;
    int index = 0;
    for (ifaddrs* entry = list; entry != nullptr && index == 0; entry = entry->ifa_next) {
        if (entry->ifa_addr == nullptr || entry->ifa_addr->sa_family != AF_INET)
            continue;
        if (ntohl(reinterpret_cast<const sockaddr_in*>(entry->ifa_addr)->sin_addr.s_addr) == address)
            index = static_cast<int>(if_nametoindex(entry->ifa_name));
    }
    freeifaddrs(list);
    return index;
}

std::optional<std::string> LinkAddressOf(std::uint32_t peer, int interfaceIndex)
{
    arpreq request {};
    // ARP entries belong to a device, so the index is turned into the name the request carries;
    // index 0, meaning no interface found, stops here.
    if (interfaceIndex <= 0 || if_indextoname(static_cast<unsigned>(interfaceIndex), request.arp_dev) == nullptr)
        return std::nullopt;
    auto* protocol = reinterpret_cast<sockaddr_in*>(&request.arp_pa);
    protocol->sin_family = AF_INET;
    protocol->sin_addr.s_addr = htonl(peer);
    const int probe = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (probe < 0)
        return std::nullopt;
    // Reading the table needs no privilege; an unresolved peer has no entry.
    const bool found = ioctl(probe, SIOCGARP, &request) == 0;
    close(probe);
    // ATF_COM marks a completed entry, and the Ethernet type ensures that the six bytes read below
    // are the whole address.
    if (!found || (request.arp_flags & ATF_COM) == 0 || request.arp_ha.sa_family != ARPHRD_ETHER)
        return std::nullopt;
    const auto* bytes = reinterpret_cast<const unsigned char*>(request.arp_ha.sa_data);
    // Six pairs of digits, five colons and the terminator make 18.
    char text[18];
    std::snprintf(
        text, sizeof text, "%02x:%02x:%02x:%02x:%02x:%02x", bytes[0], bytes[1], bytes[2], bytes[3], bytes[4], bytes[5]);
    return std::string(text);
}

std::uint64_t LogSenderOf(std::uint32_t peer, std::uint32_t local)
{
    return LogSenderOf(peer, LinkAddressOf(peer, local != 0 ? InterfaceOf(local) : InterfaceToward(peer)));
}

std::uint64_t LogSenderOf(std::uint32_t peer, const std::optional<std::string>& linkAddress)
{
    if (!linkAddress)
        return peer;
    // Without its colons, "00:1a:2b:3c:4d:5e" parses as 0x001a2b3c4d5e and becomes 0x1001a2b3c4d5e
    // with bit 48 set.
    std::string digits;
    for (const char c : *linkAddress) {
        if (c != ':')
            digits += c;
    }
    // Six bytes fill 48 bits: the bit above keeps a host apart from every address.
    return std::strtoull(digits.c_str(), nullptr, 16) | std::uint64_t(1) << 48;
}

} // namespace Vexlink3
