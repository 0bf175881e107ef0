#pragma once

#include "readers/DeviceConfig.h"
#include "values/VexString.h"

#include <cstdint>

namespace TQ2 {
class Device;
class DeviceAbstractionFactory;
} // namespace TQ2

namespace Vorp {

// Holds the loaded loudspeaker designs and the shared device-abstraction
// registry, and makes framework devices with a design laid onto them.
class DeviceFactory
{
public:
    // The node class of every device made here.
    static constexpr std::uint16_t nodeClass = 227;

    DeviceFactory() = default;
    DeviceFactory(const DeviceFactory&) = delete;
    DeviceFactory& operator=(const DeviceFactory&) = delete;

    // A node address or device number of 0 takes the next of the factory's
    // own counters. The caller owns the device.
    TQ2::Device* newDevice(std::uint16_t nodeAddress, const TQ2::VexString& name, const TQ2::VexString& designName,
        std::uint32_t deviceNumber);
    // Lays every design of that name onto the device's node, then announces
    // the node's values, so observers see the initial ones. A name no design
    // carries leaves the node as it is.
    void instantiateDesign(TQ2::Device* device, const TQ2::VexString& designName);

    TQ2::DeviceDesign& designs() { return m_designs; }
    // Not owned; null until the descriptions are loaded.
    void setDeviceAbstractionFactory(TQ2::DeviceAbstractionFactory* factory) { m_daFactory = factory; }
    TQ2::DeviceAbstractionFactory* deviceAbstractionFactory() const { return m_daFactory; }

private:
    TQ2::DeviceDesign m_designs;
    std::uint16_t m_nextNodeAddress = 1;
    std::uint32_t m_nextDeviceNumber = 1;
    TQ2::DeviceAbstractionFactory* m_daFactory = nullptr;
};

} // namespace Vorp
