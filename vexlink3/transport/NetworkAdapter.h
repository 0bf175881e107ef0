#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace vexlinklibrary {

// One IPv4 address of one network adapter, as the adapter list shows it.
class NetworkAdapter
{
public:
    NetworkAdapter() = default;
    NetworkAdapter(std::string name, std::string gateway, std::string address, std::string mask,
        const std::uint8_t* hardwareAddress, std::size_t hardwareLength, std::int32_t index, bool dhcpEnabled);

    const std::string& getName() const { return m_name; }
    const std::string& getGateway() const { return m_gateway; }
    const std::string& getIPAddress() const { return m_address; }
    const std::string& getSubnetMask() const { return m_mask; }
    const std::string& getSerialNumber() const { return m_serialNumber; }
    std::int32_t getIndex() const { return m_index; }
    bool isDhcpEnabled() const { return m_dhcpEnabled != 0; }
    const std::uint8_t* getHardwareAddress() const { return m_hardwareAddress; }

    // Switches the adapter between DHCP and a static address through the
    // platform's command processor. Nothing runs unless every address text
    // reads back as itself; never through a shell.
    void setAddress(const std::string& address, const std::string& mask, const std::string& gateway, bool dhcp) const;

    // Name, gateway, address and mask texts and the hardware address.
    bool operator==(const NetworkAdapter& other) const;

private:
    std::string m_name;
    std::string m_gateway;
    std::string m_address;
    std::string m_mask;
    std::string m_serialNumber;
    std::uint8_t m_hardwareAddress[8] = {};
    std::int32_t m_index = 0;
    std::uint8_t m_dhcpEnabled = 0;
};

using NetworkAdapterList = std::vector<NetworkAdapter>;

// One IPv4 address record of the operating system.
struct AdapterRecord
{
    std::string name;
    std::int32_t index = 0;
    std::string gateway;
    std::string address;
    std::string mask;
    std::vector<std::uint8_t> hardwareAddress;
    bool dhcpEnabled = false;
};

// Where the adapter records come from (the operating system, or a test).
class AdapterSource
{
public:
    virtual ~AdapterSource() = default;
    // False when the records cannot be read.
    virtual bool Read(std::vector<AdapterRecord>& records) = 0;
};

// Runs an address command; reports false when the platform has none.
class CommandProcessor
{
public:
    virtual ~CommandProcessor() = default;
    virtual bool IsAvailable() const = 0;
    virtual void Run(const std::vector<std::string>& argv) = 0;
};

// The Linux sources: getifaddrs, and no command processor.
AdapterSource& systemAdapterSource();
CommandProcessor& systemCommandProcessor();
void setCommandProcessor(CommandProcessor* processor);

// The exact command text of the address switch.
std::string setAddressCommandText(
    std::int32_t index, const std::string& address, const std::string& mask, const std::string& gateway, bool dhcp);
// The same as an argument vector, or empty when an address text does not read
// back as itself (no command may then run).
std::vector<std::string> setAddressCommand(
    std::int32_t index, const std::string& address, const std::string& mask, const std::string& gateway, bool dhcp);

void getNetworkAdapters(NetworkAdapterList& list, AdapterSource& source = systemAdapterSource());
const NetworkAdapter* findNetworkAdapter(const NetworkAdapterList& list, const std::string& name);
std::vector<const NetworkAdapter*> getNetworkAdapterPointers(const NetworkAdapterList& list);
std::vector<std::string> listNetworkAdapterNames(const NetworkAdapterList& list);

using AdapterWaiter = std::function<void(std::chrono::milliseconds)>;
// Reads and searches until the adapter is there, pausing 3000 ms between tries.
NetworkAdapter waitForNetworkAdapter(NetworkAdapterList& list, const std::string& name,
    AdapterSource& source = systemAdapterSource(), const AdapterWaiter& wait = AdapterWaiter());

} // namespace vexlinklibrary
