/*
 * Builds and tears down a device with its node and interface, and passes state-variable changes on
 * to the registered listeners. The other event handlers are empty defaults for derived classes to
 * override. Objects and VDs are made through the free creation functions, with the class id forced
 * to 0 in generic mode.
 */
#include "objects/Device.h"
#include "definitions/VexObjectStructure.h"

#include "objects/ClassRegistries.h"
#include "objects/DeviceAbstraction.h"
#include "objects/DeviceListener.h"
#include "objects/Node.h"
#include "objects/User.h"
#include "objects/VD.h"
#include "objects/VexInterface.h"
#include "values/Exceptions.h"

#include <algorithm>
#include <set>

namespace TQ2 {

Device::Device(std::uint32_t deviceId, std::uint16_t nodeAddress, std::uint16_t nodeVDClassId, const VexString& name)
    : m_deviceId(deviceId)
    , m_name(name)
    , m_embeddedFactory(std::make_unique<DeviceAbstractionFactory>())
{
    // The embedded factory serves until another one is set; m_embeddedFactory keeps it alive
    // either way.
    m_daFactory = m_embeddedFactory.get();
    m_node = std::make_unique<Node>(nodeAddress, nodeVDClassId);
    m_node->setDevice(this);
    m_interface = std::make_unique<VexInterface>(this, nullptr);
}

Device::~Device()
{
    m_interface.reset();
    m_node.reset();
    // One DA may stand under several addresses.
    std::set<DeviceAbstraction*> held;
    // The set folds repeated pointers; deleting per map entry would free a DA with two addresses
    // twice.
    for (const auto& entry : m_ownedDAs)
        held.insert(entry.second);
    for (DeviceAbstraction* da : held)
        delete da;
}

DeviceAbstractionFactory& Device::getDAFactory() const
{
    // Null only after a caller has set a null factory; there is no fallback to the embedded one.
    if (m_daFactory == nullptr)
        throw NoDAFactoryException();
    return *m_daFactory;
}

void Device::setOwnedDeviceAbstractions(
    const std::map<LocalDAAddress, DeviceAbstraction*>& abstractions, DeviceAbstractionFactory* factory)
{
    m_ownedDAs = abstractions;
    m_daFactory = factory;
    bumpRevision();
}

UserTable& Device::getUsers() const
{
    return m_users != nullptr ? *m_users : sharedDefaultUserTable();
}

void Device::addListener(DeviceListener* listener)
{
    if (std::find(m_listeners.begin(), m_listeners.end(), listener) == m_listeners.end())
        m_listeners.push_back(listener);
}

void Device::removeListener(DeviceListener* listener)
{
    m_listeners.erase(std::remove(m_listeners.begin(), m_listeners.end(), listener), m_listeners.end());
}

void Device::broadcast(std::uint32_t code)
{
    m_node->broadcast(code);
}

void Device::onSVChange(VD* vd, VexObject* object, SVBase* sv, bool changed, const GlobalAddress& requester)
{
    // Listeners must not register or remove themselves during the call, as the loop runs over the
    // live vector.
    for (DeviceListener* listener : m_listeners)
        listener->onSVChange(*this, vd, object, sv, changed, requester);
}

void Device::onAttributeChange(VD*, VexObject*, std::uint16_t, AttributeBase*, const GlobalAddress&) { }

void Device::onSVAttributeChange(VD*, VexObject*, SVBase*, std::uint16_t, const GlobalAddress&) { }

void Device::onParameterChange(VD*, VexObject*, std::uint32_t, std::uint32_t, const DAParameterIndex&, DAParameterBase*)
{ }

void Device::onStructureBuild(VD*, VexObject*, StructureMember*, bool) { }

void Device::onCallbackEnabledChange(VD*, VexObject*, ObjectCallback*, bool, std::uint32_t) { }

void Device::onNodeChanged() { }

VexObject* Device::createPO(std::uint16_t classId)
{
    return createProcessingObject(m_genericClasses ? std::uint16_t(0) : classId);
}

VD* Device::createVD(std::uint16_t classId)
{
    // The qualifier is needed: a plain createVD would find this member function and call itself.
    return TQ2::createVD(m_genericClasses ? std::uint16_t(0) : classId);
}

} // namespace TQ2
