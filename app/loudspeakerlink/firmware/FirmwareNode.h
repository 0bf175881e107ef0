#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace Vexlink3 {

class Disco;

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

// A node's discovery texts; none when its message carries no "Classname"
// (it is no loudspeaker). The connection's address is the caller's to add.
std::optional<FirmwareNode> FirmwareNodeOf(std::uint32_t deviceNumber, const Disco& disco);

// The node table the application object keeps, read from any thread.
class IFirmwareNodeTable
{
public:
    virtual std::optional<FirmwareNode> FindFirmwareNode(std::uint32_t deviceNumber) const = 0;

protected:
    ~IFirmwareNodeTable() = default;
};

} // namespace Vexlink3
