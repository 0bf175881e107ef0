#pragma once

#include "transport/Packet.h"

#include <string>

namespace Vexlink3 {

class IProtocol
{
public:
    virtual ~IProtocol() = default;
    // Frames one packet and sets its consumed count.
    virtual void Receive(Packet& packet) = 0;
    virtual void HandleLine(ConnectionHandle connection, bool arrivedOverTcp, const std::string& line) = 0;
    virtual void HandleBinary(ConnectionHandle connection, std::string_view bytes) = 0;
};

} // namespace Vexlink3
