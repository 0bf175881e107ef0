/*
 * Keeps a list of network adapters, finds one by name or address, and asks a command processor to
 * change its address. getNetworkAdapters rebuilds the list from an AdapterSource,
 * findNetworkAdapter searches it, and waitForNetworkAdapter repeats both until a match appears.
 * Lookups return pointers into the caller's list, so they go stale once that list is rebuilt or
 * grows. The processor in use is state shared by all adapters, with the platform's own as the
 * default.
 */
#include "transport/NetworkAdapter.h"

#include "wire/Conversions.h"

#include <algorithm>
#include <cstring>
#include <iostream>
#include <thread>

namespace vexlinklibrary {

NetworkAdapter::NetworkAdapter(std::string name, std::string gateway, std::string address, std::string mask,
    const std::uint8_t* hardwareAddress, std::size_t hardwareLength, std::int32_t index, bool dhcpEnabled)
    : m_name(std::move(name))
    , m_gateway(std::move(gateway))
    , m_address(std::move(address))
    , m_mask(std::move(mask))
    , m_index(index)
    , m_dhcpEnabled(dhcpEnabled ? 1 : 0)
{
    // At most eight bytes are kept; the rest of the array stays zero, which lets operator==
    // compare all eight whatever the original length.
    const std::size_t length = std::min<std::size_t>(hardwareLength, sizeof m_hardwareAddress);
    if (hardwareAddress != nullptr)
        std::memcpy(m_hardwareAddress, hardwareAddress, length);
    // The serial number is the bytes in decimal, each followed by a space: 00 1a 2b gives "0 26 43
    // ".
    for (std::size_t i = 0; i < length; ++i)
        m_serialNumber += std::to_string(m_hardwareAddress[i]) + " ";
}

bool NetworkAdapter::operator==(const NetworkAdapter& other) const
{
    // The index and the DHCP flag take no part, so adapters that differ only in those are equal.
    return m_name == other.m_name && m_gateway == other.m_gateway && m_address == other.m_address
        && m_mask == other.m_mask && std::memcmp(m_hardwareAddress, other.m_hardwareAddress, 8) == 0;
}

namespace {

// Null selects the platform's processor. The pointer is not owned, so an installed object must
// outlive its use by setAddress.
CommandProcessor* commandProcessor = nullptr;

bool ReadsBackAsItself(const std::string& text)
{
    // Only the exact spelling that IPv4ToString produces passes, so text with anything added to an
    // address is refused.
    return !text.empty() && Vexlink3::IPv4ToString(Vexlink3::ParseIPv4(text)) == text;
}

} // namespace

std::string setAddressCommandText(
    std::int32_t index, const std::string& address, const std::string& mask, const std::string& gateway, bool dhcp)
{
    std::string text = "netsh interface ip set address " + std::to_string(index);
    if (dhcp)
        return text + " dhcp";
    return text + " static " + address + " " + mask + " " + gateway;
}

std::vector<std::string> setAddressCommand(
    std::int32_t index, const std::string& address, const std::string& mask, const std::string& gateway, bool dhcp)
{
    std::vector<std::string> argv = { "netsh", "interface", "ip", "set", "address", std::to_string(index) };
    // DHCP takes no addresses, so the texts are ignored and go unchecked.
    if (dhcp) {
        argv.push_back("dhcp");
        return argv;
    }
    // One bad text voids the whole command; an empty gateway counts as bad too.
    if (!ReadsBackAsItself(address) || !ReadsBackAsItself(mask) || !ReadsBackAsItself(gateway))
        return {};
    argv.insert(argv.end(), { "static", address, mask, gateway });
    return argv;
}

void setCommandProcessor(CommandProcessor* processor)
{
    commandProcessor = processor;
}

void NetworkAdapter::setAddress(
    const std::string& address, const std::string& mask, const std::string& gateway, bool dhcp) const
{
    // Looked up on every call, so a processor installed later also serves adapters that already
    // exist.
    CommandProcessor& processor = commandProcessor != nullptr ? *commandProcessor : systemCommandProcessor();
    if (!processor.IsAvailable())
        return;
    const std::vector<std::string> argv = setAddressCommand(m_index, address, mask, gateway, dhcp);
    if (!argv.empty())
        processor.Run(argv);
}

void getNetworkAdapters(NetworkAdapterList& list, AdapterSource& source)
{
    list.clear();
    const std::uint8_t zeros[6] = {};
    // The loopback entry goes in first, with index -1, and remains the only one when the source
    // cannot be read.
    list.emplace_back("Home", "0.0.0.0", "127.0.0.1", "255.255.255.0", zeros, sizeof zeros, -1, false);
    std::vector<AdapterRecord> records;
    if (!source.Read(records))
        return;
    for (const AdapterRecord& record : records) {
        if (record.address == "0.0.0.0")
            continue;
        list.emplace_back(record.name, record.gateway, record.address, record.mask, record.hardwareAddress.data(),
            record.hardwareAddress.size(), record.index, record.dhcpEnabled);
    }
}

const NetworkAdapter* findNetworkAdapter(const NetworkAdapterList& list, const std::string& name)
{
    for (const NetworkAdapter& adapter : list) {
        if (adapter.getName() == name || adapter.getIPAddress() == name)
            return &adapter;
        if (name.empty() && adapter.getIPAddress().compare(0, 3, "10.") == 0)
            return &adapter;
    }
    return nullptr;
}

std::vector<const NetworkAdapter*> getNetworkAdapterPointers(const NetworkAdapterList& list)
{
    std::vector<const NetworkAdapter*> pointers;
    // Iterates by reference, so the pointers lead to the list's own elements and not to copies.
    for (const NetworkAdapter& adapter : list)
        pointers.push_back(&adapter);
    return pointers;
}

std::vector<std::string> listNetworkAdapterNames(const NetworkAdapterList& list)
{
    std::vector<std::string> names;
    for (const NetworkAdapter& adapter : list) {
        names.push_back(adapter.getName());
        std::cout << "Found an adaptor for " << adapter.getName() << ":\n"
                  << "\tIP address = " << adapter.getIPAddress() << ", Subnet = " << adapter.getSubnetMask()
                  << ", Gateway = " << adapter.getGateway() << ", Serial Number = " << adapter.getSerialNumber()
                  << std::endl;
    }
    return names;
}

// Blocks without a time limit until a match turns up. The result is a copy, so it outlasts later
// rebuilds of the list.
NetworkAdapter waitForNetworkAdapter(
    NetworkAdapterList& list, const std::string& name, AdapterSource& source, const AdapterWaiter& wait)
{
    for (;;) {
        getNetworkAdapters(list, source);
        if (const NetworkAdapter* adapter = findNetworkAdapter(list, name)) {
            std::cout << "Using Ethernet Adapter : '" << name << "'\n";
            return *adapter;
        }
        std::cout << "Waiting on Ethernet Adapter : '" << name << "'\n";
        // A given waiter replaces the real sleep, so the caller controls how the pause passes.
        if (wait)
            wait(std::chrono::milliseconds(3000));
        else
            std::this_thread::sleep_for(std::chrono::milliseconds(3000));
    }
}

} // namespace vexlinklibrary
