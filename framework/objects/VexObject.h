#pragma once

#include "values/DAParameterIndex.h"

#include "definitions/ScriptVariableContext.h"
#include "definitions/VexObjectStructureBase.h"
#include "objects/DALayout.h"
#include "objects/FlatMap.h"
#include "objects/NameLess.h"
#include "objects/NameTable.h"
#include "objects/ObjectCallback.h"
#include "objects/ObjectRights.h"
#include "objects/VexObjectPort.h"
#include "objects/Wire.h"
#include "objects/WireEnd.h"
#include "values/GlobalAddress.h"
#include "values/ObjectOutput.h"
#include "values/VexString.h"
#include "values/VexValue.h"

#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <set>
#include <vector>

namespace TQ2 {

class AttributeBase;
class BindingCallback;
class DAParameterBase;
class Device;
class DeviceAbstraction;
class SVBase;
class Scene;
class StructureMember;
class VexObjectSettings;
class VexStream;
struct UserRightsSettings;

// A processing object: one node of a device's object tree, with its state
// variables, attributes, child objects, properties and rights. Every lookup
// is made for a requester and checks its rights.
class VexObject : public ScriptVariableContext
{
public:
    VexObject(std::uint32_t objectId, std::uint16_t classId, const VexString& name,
        const VexObjectStructureBase* structure = nullptr);
    // An object to be read from a stream; its id is 0 until then.
    explicit VexObject(std::uint16_t classId);
    VexObject(const VexObject&) = delete;
    VexObject& operator=(const VexObject&) = delete;
    virtual ~VexObject();

    std::uint32_t getId() const { return m_objectId; }
    std::uint16_t getClassId() const { return m_classId; }
    const VexString& getName() const { return m_name; }
    const NetObjectAddress& getAddress() const { return m_address; }
    void setAddress(const NetObjectAddress& address) { m_address = address; }
    // Made on first use: few objects print, and a stream is costly to make.
    ObjectOutput& output();

    virtual LocalObjectAddress getLocalAddress() const { return m_address.objectAddress; }
    // The device of the tree; the virtual device at its top answers.
    virtual Device* getDevice();
    // The same without failing: null while the object is in no device's tree.
    virtual Device* findDevice();
    // Tells the device that names, ids or rights below it changed; an object
    // in no device's tree has no one to tell (filing it tells).
    void bumpDeviceRevision();
    // The parent fills in the address, then the object its own id.
    virtual void getNetAddress(NetObjectAddress& address);
    // Refreshes the stored address of this object and of every descendant.
    void updateAddress();

    // Parent: set once.
    void setParentPO(VexObject* parent);
    VexObject* getParentPO() const;
    // Scripts of this object see their variables through its parent.
    ScriptVariableContext* getParentContext() override { return getParentPO(); }
    bool hasParentPO() const { return m_parent != nullptr; }

    // Class names: the first name, in name order, filed for the class id;
    // "Unknown" when none is.
    virtual VexString getClassName();
    virtual const std::map<std::string, std::uint16_t>& getClassNames();

    // Paths: the parent's path, a backslash and the instance name.
    virtual void printPath(std::ostream& out);
    static VexString getObjectPath(VexObject* object);
    static VexString getSvPath(VexObject* object, std::uint16_t svId);
    static VexString getAttributePath(VexObject* object, std::uint16_t attributeId);

    // Builds the object's members from its class once it is filed below its
    // parent, taking initial values from the settings.
    virtual void initialise(const VexObjectSettings& settings);
    // Each child with empty settings, then its own children.
    void initialiseChildren();
    // Builds the object again from its class, keeping its SV and attribute
    // values, children, callbacks, properties and rights.
    virtual void rebuild();
    // Rights of the device's users as the settings give them; users and SV
    // names not found are passed over.
    void applyUserRights(const std::map<VexString, UserRightsSettings>& rights);
    const VexObjectStructureBase* getStructure() const { return m_structure.get(); }

    // Children.
    void addChild(VexObject* child);
    void deleteChildren();
    virtual void changeChildId(std::uint32_t oldId, std::uint32_t newId);
    virtual void renameChild(const VexString& oldName, const VexString& newName);
    void setName(const VexString& name) { getParentPO()->renameChild(m_name, name); }
    void setId(std::uint32_t id) { getParentPO()->changeChildId(m_objectId, id); }
    virtual void childIdChanged(std::uint32_t oldId, std::uint32_t newId);
    virtual void childRenamed(const VexString& oldName, const VexString& newName);
    virtual void objectAdded(VexObject* object);
    virtual void objectRemoved(VexObject* object);
    void removeChild(std::uint32_t objectId);
    virtual VexObject* getChild(std::uint32_t objectId, const GlobalAddress& requester);
    virtual VexObject* getChild(const VexString& name, const GlobalAddress& requester, bool exact);
    virtual bool hasChild(std::uint32_t objectId, const GlobalAddress& requester);
    virtual bool hasChild(const VexString& name, const GlobalAddress& requester, bool exact);
    void getChildren(std::vector<std::uint32_t>& ids, const GlobalAddress& requester);

    // State variables (owned).
    void addSv(SVBase* sv);
    void addSv(SVBase* sv, const VexString& name);
    void addSvAlias(SVBase* sv, const VexString& alias);
    virtual SVBase* getSV(std::uint16_t svId, const GlobalAddress& requester);
    virtual bool hasSV(std::uint16_t svId, const GlobalAddress& requester);
    virtual bool hasSV(const VexString& name, const GlobalAddress& requester, bool exact);
    virtual std::uint16_t getSVId(const VexString& name, const GlobalAddress& requester, bool exact);
    void getSVs(std::vector<std::uint16_t>& ids, const GlobalAddress& requester);
    void getSensorSVs(std::vector<std::uint16_t>& ids, const GlobalAddress& requester);
    // The SV's place in its class (group names and numbers), when the class
    // structure keeps a name lookup; out is otherwise left as it was.
    virtual void describeSv(std::uint16_t svId, VexString& out);
    // Hands every SV of this object, then of each child in turn, to the scene.
    virtual void visitSVs(Scene& scene);
    // Every SV that is neither a sensor nor "NoInitialSet" announces its value.
    void notifyAllSVs(bool recursive);
    void setAllSVsEnabled(bool enabled, bool recursive);

    // Attributes (owned).
    virtual void addAttribute(AttributeBase* attribute);
    virtual AttributeBase* getAttribute(std::uint16_t id);
    virtual std::uint16_t getAttributeId(const VexString& name);
    virtual bool hasAttribute(std::uint16_t id);
    virtual bool hasAttribute(const VexString& name);
    void getAttributes(std::vector<std::uint16_t>& ids, const GlobalAddress& requester);
    // Files the attribute, then gives it the value the settings hold under its
    // id, else under its name. Takes the attribute over, also when it is refused.
    void addAttributeFromSettings(AttributeBase* attribute, const VexObjectSettings& settings);

    // Keeps the current SV and attribute values, by id, for a later rebuild.
    virtual void storeSettings(VexObjectSettings& settings);
    // Need right 0x2: SecurityException "User cannot change attribute".
    void setAttribute(std::uint16_t id, const VexString& text, const GlobalAddress& requester);
    void setAttribute(std::uint16_t id, double value, const GlobalAddress& requester);
    void setAttribute(std::uint16_t id, const VexValue& value, const GlobalAddress& requester);

    // Device abstractions: the object's own, those of other objects it refers
    // to and those of the device it adopted; only the owned ones are deleted.
    void addDeviceAbstraction(std::uint32_t daId, const VexString& name, DeviceAbstraction* da, bool owned);
    DeviceAbstraction* getDeviceAbstraction(std::uint32_t daId);
    DeviceAbstraction* getDeviceAbstraction(std::uint32_t daId, std::uint32_t typeId);
    DeviceAbstraction* getDeviceAbstraction(const VexString& name);
    std::uint32_t getDeviceAbstractionId(const VexString& name);
    bool hasDeviceAbstraction(std::uint32_t daId) const { return m_deviceAbstractions.count(daId) != 0; }
    bool hasDeviceAbstraction(const VexString& name) const { return m_daNames.count(name) != 0; }
    void getDeviceAbstractions(std::vector<std::uint32_t>& ids) const;
    // Resets the DAs whose parent is this object.
    virtual void resetDeviceAbstractions(bool recursive);
    void startSensorRead(std::uint32_t daId, std::uint32_t parameterId, const DAParameterIndex& index);
    virtual void startSensorRead(
        const VexString& daName, const VexString& parameterName, const DAParameterIndex& index);

    // Bindings of SVs to DA parameter elements (owned). The two flags are the
    // raw-copy and on-change flags.
    void bind(std::uint16_t svId, std::uint32_t daId, std::uint32_t parameterId, const VexString& script, bool rawCopy,
        bool onChange, const DAParameterIndex& index);
    void bind(std::uint16_t svId, std::uint32_t daId, const VexString& parameterName, const VexString& script,
        bool rawCopy, bool onChange, const DAParameterIndex& index);
    // The class structure's form: the DA named as the object its structure
    // builds knows it, the SV by its exact name.
    void bind(const VexString& svName, const VexString& daName, const VexString& parameterName, const VexString& script,
        bool rawCopy, bool onChange, const DAParameterIndex& index);
    const std::list<BindingCallback*>& getBindings() const { return m_bindings; }

    // Ports, numbered from 0 by their position in creation order.
    void addInputPort(const VexObjectPort& port) { m_inputPorts.push_back(port); }
    void addOutputPort(const VexObjectPort& port) { m_outputPorts.push_back(port); }
    const std::vector<VexObjectPort>& getInputPorts() const { return m_inputPorts; }
    const std::vector<VexObjectPort>& getOutputPorts() const { return m_outputPorts; }
    // TQ2Exception "Input port not found " / "Output port not found " and the name.
    std::uint32_t getInputPortIndex(const VexString& name) const;
    std::uint32_t getOutputPortIndex(const VexString& name) const;
    VexObjectPort& getInputPort(const VexString& name) { return m_inputPorts[getInputPortIndex(name)]; }
    VexObjectPort& getOutputPort(const VexString& name) { return m_outputPorts[getOutputPortIndex(name)]; }
    void addWire(const Wire& wire) { m_wires.push_back(wire); }
    void addWires(const std::vector<Wire>& wires);
    const std::vector<Wire>& getWires() const { return m_wires; }
    void addLayout(const DALayout& layout) { m_layouts.push_back(layout); }
    const std::vector<DALayout>& getLayouts() const { return m_layouts; }
    // Every sink end of this tree's layouts and wires with its source end.
    void collectConnections(WireMap& wires);

    // The object record: class, id, name, structure, attributes, SVs, DAs,
    // bindings, children, ports, properties, wires, rights and address.
    virtual void writeToStream(VexStream& stream);
    virtual void readFromStream(VexStream& stream);
    // Reads into an object made by class id alone; referred DAs and child
    // classes come from the device. A failed read leaves the object partly
    // filled for the caller to discard.
    virtual void readFromStreamFor(VexStream& stream, Device* device);
    void readFromStreamAs(VexStream& stream, std::uint32_t objectId, const VexString& name, Device* device);

    // Properties of this instance.
    void setProperty(const VexString& name, const VexValue& value) { m_properties[name] = value; }
    virtual VexValue getProperty(const VexString& name, const VexValue& defaultValue);
    // The class's map, with the own properties it lacks added.
    virtual void getProperties(std::map<VexString, VexValue>& properties);

    // Hands the code down to every child.
    virtual void broadcast(std::uint32_t code);

    // Script variables: an attribute, else a state variable of that name.
    VexValue getVariable(const VexString& name) override;
    bool hasVariable(const VexString& name) override;

    // Rights: session 1 and the object's own address hold every right.
    virtual std::uint32_t getRights(const GlobalAddress& requester);
    virtual bool hasRights(const GlobalAddress& requester, std::uint32_t mask);
    virtual std::uint32_t getSvRights(const GlobalAddress& requester, std::uint16_t svId);
    virtual bool hasSvRights(const GlobalAddress& requester, std::uint16_t svId, std::uint32_t mask);
    // Handed out for change, so the device hears of it.
    ObjectRights& getObjectRights()
    {
        bumpDeviceRevision();
        return m_rights;
    }

    // Callbacks: attached and detached at any time, also from inside a
    // notification; changes made during one take effect when it has ended.
    void addCallback(ObjectCallback* callback);
    void removeCallback(ObjectCallback* callback);
    void enterNotification();
    void leaveNotification();
    const std::multiset<ObjectCallbackRef>& getCallbacks() const { return m_callbacks; }

    // Raises and lowers the notification depth for one scope.
    class CallbackLock
    {
    public:
        explicit CallbackLock(VexObject& object)
            : m_object(object)
        {
            m_object.enterNotification();
        }
        ~CallbackLock() { m_object.leaveNotification(); }
        CallbackLock(const CallbackLock&) = delete;
        CallbackLock& operator=(const CallbackLock&) = delete;

    private:
        VexObject& m_object;
    };

    // The walks over this object's callbacks.
    void notifySVChange(VexObject* origin, SVBase* sv, bool changed, const GlobalAddress& requester);
    void notifyValidateSVChange(VexObject* origin, SVBase* sv, VexValue& value, const GlobalAddress& requester);
    void notifySVAttributeChange(
        VexObject* origin, SVBase* sv, std::uint16_t attribute, const GlobalAddress& requester);
    void notifyAttributeChange(VexObject* origin, AttributeBase* attribute, const GlobalAddress& requester);
    void notifyStructureBuild(VexObject* origin, StructureMember* member, bool flag);
    void notifyChildAdded(VexObject* parent, VexObject* child, bool flag);

    // Events climb from the object to its parent, and on up; the root of a
    // tree (a virtual device) ends the climb.
    virtual bool isSvLocked(SVBase* sv, const GlobalAddress& requester);
    virtual bool isChildSvLocked(VexObject* origin, SVBase* sv, const GlobalAddress& requester);
    virtual void callbackEnabledChanged(ObjectCallback* callback, bool enabled);
    virtual void onChildSVChange(VexObject* origin, SVBase* sv, bool changed, const GlobalAddress& requester);
    virtual void validateChildSVChange(VexObject* origin, SVBase* sv, VexValue& value, const GlobalAddress& requester);
    virtual void onChildAttributeChange(
        VexObject* origin, std::uint16_t id, AttributeBase* attribute, const GlobalAddress& requester);
    virtual void onChildSVAttributeChange(
        VexObject* origin, SVBase* sv, std::uint16_t attribute, const GlobalAddress& requester);
    virtual void onChildStructureBuild(VexObject* origin, StructureMember* member, bool flag);
    virtual void childCallbackEnabledChanged(VexObject* origin, ObjectCallback* callback, bool enabled);

    // Hooks of the state variables and attributes.
    virtual bool isEnableCheckOn() const { return m_enableCheck; }
    virtual void setEnableCheck(bool on);
    virtual void validateSVChange(SVBase* sv, VexValue& candidate, const GlobalAddress& requester);
    virtual void onSVChange(SVBase* sv, bool changed, const GlobalAddress& requester);
    virtual void onSVAttributeChange(SVBase* sv, std::uint16_t attribute, const GlobalAddress& requester);
    virtual void onAttributeChange(std::uint16_t id, AttributeBase* attribute, const GlobalAddress& requester);
    // A device abstraction's element changed; sensor parameters are not passed on.
    virtual void onParameterChange(
        std::uint32_t daId, std::uint32_t parameterId, const DAParameterIndex& element, DAParameterBase* parameter);
    virtual void onChildParameterChange(VexObject* origin, std::uint32_t daId, std::uint32_t parameterId,
        const DAParameterIndex& element, DAParameterBase* parameter);
    virtual void onStructureBuild(StructureMember* member, bool flag);
    virtual void onSVRead(std::uint16_t svId, SVBase* sv);
    virtual void adjustSvFlags(SVBase* sv, std::uint32_t& flags);
    virtual void triggerSensorBinding(SVBase* sv);

protected:
    using CallbackRange
        = std::pair<std::multiset<ObjectCallbackRef>::iterator, std::multiset<ObjectCallbackRef>::iterator>;
    void refreshCallbackRanges();
    CallbackRange findSvCallbacks(std::uint16_t svId);
    template <typename F> void walk(CallbackRange range, F&& call);

    // The virtual device above, or null for an object not yet in a tree.
    VexObject* findTreeRoot();
    // BadObjectException when the virtual device already files the id for
    // another object.
    void checkTreeIdFree(std::uint32_t objectId, const VexObject* object);
    // Drops the bindings of this object and of its descendants.
    void deleteBindings(bool recursive);
    void deleteOwnedDeviceAbstractions(bool report);

    // A name filed in the object that the requester may read.
    std::optional<std::uint16_t> findSvName(const VexString& name, const GlobalAddress& requester, bool exact);
    // True for session 1 and for the object's own address.
    bool holdsEveryRight(const GlobalAddress& requester) const;
    SVBase* findSv(std::uint16_t svId);

    std::uint32_t m_objectId;
    std::uint16_t m_classId;
    VexString m_name;
    FlatMap<std::uint16_t, SVBase*> m_svs;
    NameTable<std::uint16_t> m_svNames;
    std::map<std::uint16_t, AttributeBase*> m_attributes;
    std::map<std::string, std::uint16_t> m_attributeNames;
    std::map<std::uint32_t, DeviceAbstraction*> m_deviceAbstractions;
    std::vector<DeviceAbstraction*> m_ownedDeviceAbstractions;
    std::map<VexString, std::uint32_t> m_daNames;
    std::list<BindingCallback*> m_bindings;
    std::vector<VexObjectPort> m_inputPorts;
    std::vector<VexObjectPort> m_outputPorts;
    std::vector<DALayout> m_layouts;
    std::vector<Wire> m_wires;
    std::map<std::uint32_t, VexObject*> m_childrenById;
    std::map<std::string, VexObject*, NameLess> m_childrenByName;
    std::unique_ptr<ObjectOutput> m_output;
    // The id the object had when made; its diagnostics keep it.
    std::uint32_t m_outputId;
    VexObject* m_parent = nullptr;
    bool m_enableCheck = false;
    std::map<VexString, VexValue> m_properties;
    std::unique_ptr<VexObjectStructureBase> m_structure;
    ObjectRights m_rights;
    NetObjectAddress m_address;
    std::multiset<ObjectCallbackRef> m_callbacks;
    CallbackRange m_allSvCallbacks;
    CallbackRange m_lastSvCallbacks;
    bool m_lastSvValid = false;
    int m_notificationDepth = 0;
    std::vector<ObjectCallbackRef> m_pendingAdditions;
    std::vector<ObjectCallback*> m_pendingRemovals;
    // The last SV found by id.
    FlatMap<std::uint16_t, SVBase*>::iterator m_svCache;
};

} // namespace TQ2
