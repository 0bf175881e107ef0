#pragma once

#include "values/VexString.h"
#include "values/VexValue.h"
#include <map>

#include <cstdint>

namespace TQ2 {

class DeviceAbstraction;
class DeviceAbstractionInterface;
class StructureMember;
class VexObject;

// The device-abstraction types by id and name, with the built-in ones registered at construction.
class DeviceAbstractionFactory
{
public:
    virtual ~DeviceAbstractionFactory() = default;
    void registerInterface(DeviceAbstractionInterface* interface);
    DeviceAbstractionInterface& getInterface(std::uint32_t typeId);
    DeviceAbstractionInterface& getInterfaceByName(const VexString& name);
    DeviceAbstraction* createDeviceAbstraction(std::uint32_t typeId, std::uint32_t daId, const VexString& name,
        StructureMember* definition, VexObject* parent, const std::map<VexString, VexValue>& properties);
    DeviceAbstraction* createDeviceAbstractionByName(const VexString& typeName, std::uint32_t daId,
        const VexString& name, StructureMember* definition, VexObject* parent,
        const std::map<VexString, VexValue>& properties);
};

} // namespace TQ2
