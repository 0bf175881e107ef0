#include "core/ProtocolLibrary.h"

#include "FirmwareNode.h"

namespace Vexlink3 {

namespace {

std::string valueOf(const Disco& disco, std::string_view key)
{
    const std::string* value = disco.GetValue(key);
    return value ? *value : std::string();
}

} // namespace

std::optional<FirmwareNode> FirmwareNodeOf(std::uint32_t deviceNumber, const Disco& disco)
{
    if (disco.GetValue("Classname") == nullptr)
        return std::nullopt;
    FirmwareNode node;
    node.deviceNumber = deviceNumber;
    node.classname = valueOf(disco, "Classname");
    node.name = valueOf(disco, "Name");
    node.ip = valueOf(disco, "IP");
    node.firmwareVersion = valueOf(disco, "FirmwareVersion");
    return node;
}

} // namespace Vexlink3
