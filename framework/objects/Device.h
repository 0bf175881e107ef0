#pragma once

#include "statevariables/Scene.h"
#include "values/LocalDAAddress.h"
#include "values/VexString.h"
#include <map>

#include <cstdint>

namespace TQ2 {

class DeviceAbstraction;
class DeviceAbstractionFactory;
class DeviceListener;
class Node;
class VexInterface;

// One device: its node, its interface, its owned device abstractions, scenes and listeners.
class Device
{
public:
    virtual ~Device() = default;
    Node& getNode();
    VexInterface& getInterface();
    std::uint32_t getDeviceId() const;
    const VexString& getName() const;
    void setName(const VexString& name);
    DeviceAbstractionFactory& getDAFactory() const;
    void setDAFactory(DeviceAbstractionFactory* factory);
    std::map<LocalDAAddress, DeviceAbstraction*>& getOwnedDeviceAbstractions();
    std::map<std::uint16_t, Scene>& getScenes();
    virtual void addListener(DeviceListener* listener);
    virtual void removeListener(DeviceListener* listener);
};

} // namespace TQ2
