#include "objects/DeviceAbstractionFactory.h"

#include "values/Unbuilt.h"

namespace TQ2 {

void DeviceAbstractionFactory::registerInterface(DeviceAbstractionInterface*)
{
    unbuilt("DeviceAbstractionFactory::registerInterface");
}

DeviceAbstractionInterface& DeviceAbstractionFactory::getInterface(std::uint32_t)
{
    unbuilt("DeviceAbstractionFactory::getInterface");
}

DeviceAbstractionInterface& DeviceAbstractionFactory::getInterfaceByName(const VexString&)
{
    unbuilt("DeviceAbstractionFactory::getInterfaceByName");
}

DeviceAbstraction* DeviceAbstractionFactory::createDeviceAbstraction(
    std::uint32_t, std::uint32_t, const VexString&, StructureMember*, VexObject*, const std::map<VexString, VexValue>&)
{
    unbuilt("DeviceAbstractionFactory::createDeviceAbstraction");
}

DeviceAbstraction* DeviceAbstractionFactory::createDeviceAbstractionByName(const VexString&, std::uint32_t,
    const VexString&, StructureMember*, VexObject*, const std::map<VexString, VexValue>&)
{
    unbuilt("DeviceAbstractionFactory::createDeviceAbstractionByName");
}

} // namespace TQ2
