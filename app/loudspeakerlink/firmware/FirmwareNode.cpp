/*
 * Copies the texts of one discovery message into a node record and leaves connectedAddress unset.
 */
#include "core/ProtocolLibrary.h"

#include "FirmwareNode.h"

namespace Vexlink3 {

std::optional<FirmwareNode> FirmwareNodeOf(std::uint32_t deviceNumber, const Disco& disco)
{
    // A null value decides, not the text, so an empty Classname still gives a node.
    if (disco.GetValue("Classname") == nullptr)
        return std::nullopt;
    FirmwareNode node;
    node.deviceNumber = deviceNumber;
    node.classname = disco.GetValueText("Classname");
    node.name = disco.GetValueText("Name");
    node.ip = disco.GetValueText("IP");
    node.firmwareVersion = disco.GetValueText("FirmwareVersion");
    return node;
}

} // namespace Vexlink3
