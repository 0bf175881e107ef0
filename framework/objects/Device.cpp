#include "objects/Device.h"

#include "values/Unbuilt.h"

namespace TQ2 {

Node& Device::getNode()
{
    unbuilt("Device::getNode");
}

VexInterface& Device::getInterface()
{
    unbuilt("Device::getInterface");
}

std::uint32_t Device::getDeviceId() const
{
    unbuilt("Device::getDeviceId");
}

const VexString& Device::getName() const
{
    unbuilt("Device::getName");
}

void Device::setName(const VexString&)
{
    unbuilt("Device::setName");
}

DeviceAbstractionFactory& Device::getDAFactory() const
{
    unbuilt("Device::getDAFactory");
}

void Device::setDAFactory(DeviceAbstractionFactory*)
{
    unbuilt("Device::setDAFactory");
}

std::map<LocalDAAddress, DeviceAbstraction*>& Device::getOwnedDeviceAbstractions()
{
    unbuilt("Device::getOwnedDeviceAbstractions");
}

std::map<std::uint16_t, Scene>& Device::getScenes()
{
    unbuilt("Device::getScenes");
}

void Device::addListener(DeviceListener*)
{
    unbuilt("Device::addListener");
}

void Device::removeListener(DeviceListener*)
{
    unbuilt("Device::removeListener");
}

} // namespace TQ2
