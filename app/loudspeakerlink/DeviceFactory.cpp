/*
 * Builds devices and lays stored designs onto their nodes; a number given by the caller leaves the
 * matching counter untouched.
 */
#include "DeviceFactory.h"

#include "objects/Device.h"
#include "objects/Node.h"

#include <memory>

namespace Vorp {

TQ2::Device* DeviceFactory::newDevice(
    std::uint16_t nodeAddress, const TQ2::VexString& name, const TQ2::VexString& designName, std::uint32_t deviceNumber)
{
    if (nodeAddress == 0)
        nodeAddress = m_nextNodeAddress++;
    if (deviceNumber == 0)
        deviceNumber = m_nextDeviceNumber++;
    // Held by a unique_ptr until release, so an exception while the design is laid on still frees
    // the device.
    auto device = std::make_unique<TQ2::Device>(deviceNumber, nodeAddress, nodeClass, name);
    instantiateDesign(device.get(), designName);
    return device.release();
}

void DeviceFactory::instantiateDesign(TQ2::Device* device, const TQ2::VexString& designName)
{
    device->setDAFactory(m_daFactory);
    // No early exit: designs sharing the name are laid on one after another, in list order.
    for (TQ2::DeviceConfig& design : m_designs)
        if (design.getName() == designName)
            design.instantiate(device->getNode());
    device->getNode().announceSVs();
}

} // namespace Vorp
