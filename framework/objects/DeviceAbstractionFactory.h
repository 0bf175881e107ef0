#pragma once

#include "values/VexString.h"
#include "values/VexValue.h"

#include <cstdint>
#include <map>
#include <memory>

namespace TQ2 {

class DeviceAbstraction;
class DeviceAbstractionDefinition;
class DeviceAbstractionInterface;
class VexObject;

// The device-abstraction types by id and by name; it owns them. The system
// and DSP types are registered at construction.
class DeviceAbstractionFactory
{
public:
    DeviceAbstractionFactory();
    DeviceAbstractionFactory(const DeviceAbstractionFactory&) = delete;
    DeviceAbstractionFactory& operator=(const DeviceAbstractionFactory&) = delete;
    virtual ~DeviceAbstractionFactory();

    virtual void registerBuiltInInterfaces();
    // An unregistered id gets an empty interface named "unknown", registered
    // under the id only.
    virtual DeviceAbstractionInterface* getInterface(std::uint32_t typeId);
    // BadDeviceAbstractionTypeException for an unregistered name.
    virtual DeviceAbstractionInterface* getInterfaceByName(const VexString& typeName);
    // Takes ownership; an interface of the same type id is deleted. The name
    // of a replaced interface keeps resolving to the id.
    virtual void registerInterface(DeviceAbstractionInterface* interface);
    // The caller owns the result and sets its parent, name and properties
    // before updateDimensions; parent and properties are not used here.
    virtual DeviceAbstraction* createDeviceAbstraction(std::uint32_t typeId, std::uint32_t daId, const VexString& name,
        const DeviceAbstractionDefinition* definition, VexObject* parent,
        const std::map<VexString, VexValue>& properties);
    virtual DeviceAbstraction* createDeviceAbstractionByName(const VexString& typeName, std::uint32_t daId,
        const VexString& name, const DeviceAbstractionDefinition* definition, VexObject* parent,
        const std::map<VexString, VexValue>& properties);

    // Only the built-in types remain.
    void resetInterfaces();

private:
    void clear();

    std::map<std::uint32_t, std::unique_ptr<DeviceAbstractionInterface>> m_interfaces;
    std::map<VexString, std::uint32_t> m_typeIdsByName;
};

} // namespace TQ2
