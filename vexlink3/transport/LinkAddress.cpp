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
#include <cstring>

namespace Vexlink3 {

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
    if (!found || (request.arp_flags & ATF_COM) == 0 || request.arp_ha.sa_family != ARPHRD_ETHER)
        return std::nullopt;
    const auto* bytes = reinterpret_cast<const unsigned char*>(request.arp_ha.sa_data);
    char text[18];
    std::snprintf(
        text, sizeof text, "%02x:%02x:%02x:%02x:%02x:%02x", bytes[0], bytes[1], bytes[2], bytes[3], bytes[4], bytes[5]);
    return std::string(text);
}

} // namespace Vexlink3
