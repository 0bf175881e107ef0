#pragma once

#include "objects/DeviceAbstractionFactory.h"
#include "statevariables/Scene.h"
#include "values/DAParameterIndex.h"
#include "values/GlobalAddress.h"
#include "values/LocalDAAddress.h"
#include "values/VexString.h"

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace TQ2 {

class AttributeBase;
class DAParameterBase;
class DeviceAbstraction;
class DeviceListener;
class Node;
class ObjectCallback;
class SVBase;
class StructureMember;
class UserTable;
class VD;
class VexInterface;
class VexObject;

// One device model: its node, the guarded interface to it, the device
// abstractions it holds, its DA factory and the listeners that hear every
// state-variable change in it.
class Device
{
public:
    Device(std::uint32_t deviceId, std::uint16_t nodeAddress, std::uint16_t nodeVDClassId, const VexString& name);
    Device(const Device&) = delete;
    Device& operator=(const Device&) = delete;
    // The interface, then the node with every object, then each held DA once.
    virtual ~Device();

    Node& getNode() { return *m_node; }
    VexInterface& getInterface() { return *m_interface; }
    std::uint32_t getDeviceId() const { return m_deviceId; }
    const VexString& getName() const { return m_name; }
    void setName(const VexString& name)
    {
        m_name = name;
        bumpRevision();
    }

    // Counts the changes that can alter what a name in the device resolves
    // to or who may reach it: objects, VDs, SVs, attributes and DAs filed,
    // removed, renamed or given another id, rights and users. Whoever keeps
    // a resolution keeps it only while the count stays the same.
    std::uint64_t getRevision() const { return m_revision; }
    void bumpRevision() { ++m_revision; }

    // NoDAFactoryException when none is set.
    DeviceAbstractionFactory& getDAFactory() const;
    // The factory is not owned.
    void setDAFactory(DeviceAbstractionFactory* factory) { m_daFactory = factory; }
    // Owned; one DA may be filed under several addresses.
    std::map<LocalDAAddress, DeviceAbstraction*>& getOwnedDeviceAbstractions() { return m_ownedDAs; }
    void setOwnedDeviceAbstractions(
        const std::map<LocalDAAddress, DeviceAbstraction*>& abstractions, DeviceAbstractionFactory* factory);

    // With generic classes, every object and VD made here is of class 0.
    void setGenericClasses(bool generic) { m_genericClasses = generic; }
    // Not owned; null selects the shared default table.
    void setUsers(UserTable* users)
    {
        m_users = users;
        bumpRevision();
    }
    UserTable& getUsers() const;

    // A listener is filed once; listeners are not owned.
    void addListener(DeviceListener* listener);
    void removeListener(DeviceListener* listener);
    void broadcast(std::uint32_t code);
    std::map<std::uint16_t, Scene>& getScenes() { return m_scenes; }

    // Events that climbed to the node; only SV changes go further, to the listeners.
    virtual void onSVChange(VD* vd, VexObject* object, SVBase* sv, bool changed, const GlobalAddress& requester);
    virtual void onAttributeChange(
        VD* vd, VexObject* object, std::uint16_t id, AttributeBase* attribute, const GlobalAddress& requester);
    virtual void onSVAttributeChange(
        VD* vd, VexObject* object, SVBase* sv, std::uint16_t id, const GlobalAddress& requester);
    virtual void onParameterChange(VD* vd, VexObject* origin, std::uint32_t daId, std::uint32_t parameterId,
        const DAParameterIndex& element, DAParameterBase* parameter);
    virtual void onStructureBuild(VD* vd, VexObject* object, StructureMember* member, bool started);
    virtual void onCallbackEnabledChange(
        VD* vd, VexObject* object, ObjectCallback* callback, bool enabled, std::uint32_t count);
    virtual void onNodeChanged();
    virtual VexObject* createPO(std::uint16_t classId);
    virtual VD* createVD(std::uint16_t classId);

private:
    std::map<std::uint16_t, Scene> m_scenes;
    std::uint32_t m_deviceId;
    VexString m_name;
    std::unique_ptr<Node> m_node;
    std::unique_ptr<VexInterface> m_interface;
    UserTable* m_users = nullptr;
    std::map<LocalDAAddress, DeviceAbstraction*> m_ownedDAs;
    DeviceAbstractionFactory* m_daFactory = nullptr;
    std::unique_ptr<DeviceAbstractionFactory> m_embeddedFactory;
    bool m_genericClasses = false;
    std::vector<DeviceListener*> m_listeners;
    std::uint64_t m_revision = 0;
};

} // namespace TQ2
