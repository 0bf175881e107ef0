/*
 * Keeps one interface object per device-abstraction type and builds device abstractions from them.
 * Names lead only to type ids, so lookups by name end in the lookup by id. An unknown name throws,
 * whereas an unknown id gets a placeholder.
 */
#include "objects/DeviceAbstractionFactory.h"

#include "definitions/DA_DSPSinksInterface.h"
#include "definitions/DA_DSPSourcesInterface.h"
#include "definitions/DA_SystemSinksInterface.h"
#include "definitions/DA_SystemSourcesInterface.h"
#include "objects/DeviceAbstraction.h"
#include "values/Exceptions.h"

namespace TQ2 {

DeviceAbstractionFactory::DeviceAbstractionFactory()
{
    // During construction this runs this class's version, even if a derived class overrides it.
    registerBuiltInInterfaces();
}

DeviceAbstractionFactory::~DeviceAbstractionFactory()
{
    clear();
}

void DeviceAbstractionFactory::clear()
{
    m_interfaces.clear();
    // Both maps go together; a leftover name would resolve to an id whose interface is gone and
    // yield a placeholder.
    m_typeIdsByName.clear();
}

void DeviceAbstractionFactory::registerBuiltInInterfaces()
{
    registerInterface(new DA_SystemSourcesInterface());
    registerInterface(new DA_SystemSinksInterface());
    registerInterface(new DA_DSPSourcesInterface());
    registerInterface(new DA_DSPSinksInterface());
}

void DeviceAbstractionFactory::resetInterfaces()
{
    clear();
    registerBuiltInInterfaces();
}

void DeviceAbstractionFactory::registerInterface(DeviceAbstractionInterface* interface)
{
    std::unique_ptr<DeviceAbstractionInterface>& slot = m_interfaces[interface->getTypeId()];
    // Registering the same object again must not reset the slot, which would delete the object and
    // keep its pointer. Replacing a different one invalidates pointers handed out earlier for that
    // id.
    if (slot.get() != interface)
        slot.reset(interface);
    m_typeIdsByName[interface->getName()] = interface->getTypeId();
}

DeviceAbstractionInterface* DeviceAbstractionFactory::getInterface(std::uint32_t typeId)
{
    // The lookup itself creates an empty slot for a new id, which is filled at once, so the result
    // is not null.
    std::unique_ptr<DeviceAbstractionInterface>& slot = m_interfaces[typeId];
    if (!slot)
        slot = std::make_unique<DeviceAbstractionInterface>(typeId, "unknown");
    return slot.get();
}

DeviceAbstractionInterface* DeviceAbstractionFactory::getInterfaceByName(const VexString& typeName)
{
    const auto it = m_typeIdsByName.find(typeName);
    if (it == m_typeIdsByName.end())
        throw BadDeviceAbstractionTypeException(typeName);
    return getInterface(it->second);
}

DeviceAbstraction* DeviceAbstractionFactory::createDeviceAbstraction(std::uint32_t typeId, std::uint32_t daId,
    const VexString& name, const DeviceAbstractionDefinition* definition, VexObject*,
    const std::map<VexString, VexValue>&)
{
    // The new object keeps no reference to the interface, so it outlives a later replacement or
    // reset.
    return new DeviceAbstraction(daId, name, *getInterface(typeId), definition);
}

DeviceAbstraction* DeviceAbstractionFactory::createDeviceAbstractionByName(const VexString& typeName,
    std::uint32_t daId, const VexString& name, const DeviceAbstractionDefinition* definition, VexObject* parent,
    const std::map<VexString, VexValue>& properties)
{
    const std::uint32_t typeId = getInterfaceByName(typeName)->getTypeId();
    // Goes through the virtual creator, so one override serves both ways of creating.
    return createDeviceAbstraction(typeId, daId, name, definition, parent, properties);
}

} // namespace TQ2
