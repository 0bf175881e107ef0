#pragma once

#include "FirmwareNode.h"

#include "transport/ConnectionHandle.h"

#include <cstdint>
#include <vector>

namespace Vexlink3 {
class IFWUPDTEventSink;
}

namespace Vorp {

// What the firmware manager needs of the application object: the discovered
// nodes, their connections, the request that puts a loudspeaker into update
// mode and the sink that turns transfer reports into Qt signals.
class FirmwareLink : public Vexlink3::IFirmwareNodeTable
{
public:
    virtual ~FirmwareLink() = default;

    // Nodes whose discovery message carries a "Classname", by device number.
    virtual std::vector<Vexlink3::FirmwareNode> GetFirmwareNodes() const = 0;
    // Null when the node is unknown or not connected.
    virtual Vexlink3::ConnectionHandle GetConnectionHandle(std::uint32_t deviceNumber) = 0;
    // Sends "EnterFirmwareUpdateMode" on the connection; false while
    // networking is stopped.
    virtual bool SendEnterFirmwareUpdateMode(Vexlink3::ConnectionHandle connection) = 0;
    virtual Vexlink3::IFWUPDTEventSink* GetFirmwareEventSink() = 0;
};

} // namespace Vorp
