#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace Vexlink3 {

// A discovered loudspeaker as the firmware update sees it: its discovery
// texts and where its live connection really goes.
struct FirmwareNode
{
    std::uint32_t deviceNumber = 0;
    std::string classname;
    std::string name;
    // The "IP" its discovery message claims; empty without one.
    std::string ip;
    std::string firmwareVersion;
    // The remote IPv4 address of its live connection; none while unconnected.
    std::optional<std::uint32_t> connectedAddress;
};

// The node table the application object keeps, read from any thread.
class IFirmwareNodeTable
{
public:
    virtual std::optional<FirmwareNode> FindFirmwareNode(std::uint32_t deviceNumber) const = 0;

protected:
    ~IFirmwareNodeTable() = default;
};

} // namespace Vexlink3
