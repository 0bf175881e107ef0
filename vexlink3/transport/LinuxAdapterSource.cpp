// The Linux side of the adapter list: addresses from getifaddrs, gateways
// from the kernel's default routes; there is no command processor for
// address changes.
#include "transport/NetworkAdapter.h"

#include "wire/Conversions.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <linux/if_packet.h>
#include <net/if.h>

#include <fstream>
#include <map>
#include <sstream>

namespace vexlinklibrary {

namespace {

std::string AddressText(const sockaddr* address)
{
    if (address == nullptr || address->sa_family != AF_INET)
        return "0.0.0.0";
    const auto* in = reinterpret_cast<const sockaddr_in*>(address);
    return Vexlink3::IPv4ToString(ntohl(in->sin_addr.s_addr));
}

// Interface name to the gateway of its default route.
std::map<std::string, std::string> DefaultGateways()
{
    std::map<std::string, std::string> gateways;
    std::ifstream routes("/proc/thread-self/net/route"); // this thread's namespace
    std::string line;
    std::getline(routes, line); // header
    while (std::getline(routes, line)) {
        std::istringstream fields(line);
        std::string name;
        std::string destination;
        std::string gateway;
        // A default route has an all-zero destination, compared as text. The first one listed for
        // an interface is kept and later ones are ignored.
        if (!(fields >> name >> destination >> gateway) || destination != "00000000" || gateways.count(name) != 0)
            continue;
        // The kernel writes the address in network order as a hex number.
        const std::uint32_t networkOrder = static_cast<std::uint32_t>(std::stoul(gateway, nullptr, 16));
        // On a little-endian machine the field "0101A8C0" parses to 0x0101A8C0, and ntohl makes it
        // 0xC0A80101, that is 192.168.1.1.
        gateways[name] = Vexlink3::IPv4ToString(ntohl(networkOrder));
    }
    return gateways;
}

// Joins three views of the system by interface name: link-layer entries, default routes and IPv4
// addresses. Each IPv4 entry becomes its own record, so an interface with two addresses appears
// twice.
class LinuxAdapterSource : public AdapterSource
{
public:
    bool Read(std::vector<AdapterRecord>& records) override
    {
        ifaddrs* list = nullptr;
        if (getifaddrs(&list) != 0)
            return false;
        // Hardware addresses come as separate AF_PACKET entries, so a first pass gathers them
        // before the IPv4 entries need them.
        std::map<std::string, std::vector<std::uint8_t>> hardware;
        for (ifaddrs* entry = list; entry != nullptr; entry = entry->ifa_next) {
            if (entry->ifa_addr != nullptr && entry->ifa_addr->sa_family == AF_PACKET) {
                const auto* link = reinterpret_cast<const sockaddr_ll*>(entry->ifa_addr);
                // sll_addr holds eight bytes, so a longer reported length is cut to that.
                hardware[entry->ifa_name].assign(link->sll_addr, link->sll_addr + std::min<int>(link->sll_halen, 8));
            }
        }
        const std::map<std::string, std::string> gateways = DefaultGateways();
        for (ifaddrs* entry = list; entry != nullptr; entry = entry->ifa_next) {
            if (entry->ifa_addr == nullptr || entry->ifa_addr->sa_family != AF_INET)
                continue;
            AdapterRecord record;
            record.name = entry->ifa_name;
            record.index = static_cast<std::int32_t>(if_nametoindex(entry->ifa_name));
            auto gateway = gateways.find(record.name);
            record.gateway = gateway != gateways.end() ? gateway->second : "0.0.0.0";
            record.address = AddressText(entry->ifa_addr);
            record.mask = AddressText(entry->ifa_netmask);
            // An interface without a link-layer entry gets an empty vector here, which means a
            // hardware length of 0.
            record.hardwareAddress = hardware[record.name];
            records.push_back(std::move(record));
        }
        // The records hold their own copies of the names and addresses, so the list can go.
        freeifaddrs(list);
        return true;
    }
};

// Answers that commands are unavailable, which makes NetworkAdapter::setAddress return before it
// builds one.
class NoCommandProcessor : public CommandProcessor
{
public:
    bool IsAvailable() const override { return false; }
    void Run(const std::vector<std::string>&) override { }
};

} // namespace

AdapterSource& systemAdapterSource()
{
    // Built on the first call and kept until the program exits, so the returned reference can be
    // held.
    static LinuxAdapterSource source;
    return source;
}

CommandProcessor& systemCommandProcessor()
{
    static NoCommandProcessor processor;
    return processor;
}

} // namespace vexlinklibrary
