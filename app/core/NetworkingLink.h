#pragma once

#include "transport/ConnectionHandle.h"

#include <array>
#include <cstdint>
#include <string>

namespace Vexlink3 {
class CVexlink3DLL;
class IVexlinkCommandResponse;
} // namespace Vexlink3

namespace Vorp {

// What the models need of the application object's live link to the
// loudspeakers. The application object provides it; tests put a recording
// link in its place through the service locator.
class NetworkingLink
{
public:
    virtual ~NetworkingLink() = default;

    // The library's command facade; null while networking is stopped.
    virtual Vexlink3::IVexlinkCommandResponse* GetCommandResponse() = 0;
    // The connection of the node whose framework device has this device
    // number; null when it is unknown or not connected.
    virtual Vexlink3::ConnectionHandle GetConnectionHandle(std::uint32_t deviceNumber) = 0;
    // The library's entry object; null while networking is stopped.
    virtual Vexlink3::CVexlink3DLL* GetCVexlink3DLL() = 0;
    // Starts networking after msec; a later call re-arms the wait.
    virtual void StartNetworking(int msec) = 0;
    virtual void StopNetworking() = 0;
    // Polling of the node with this GUID; a null path stands for its meters.
    // Nothing while networking is stopped.
    virtual void StartPolling(const std::array<std::uint8_t, 16>& guid, const std::string* path) = 0;
    virtual void StopPolling(const std::array<std::uint8_t, 16>& guid, const std::string* path) = 0;
};

} // namespace Vorp
