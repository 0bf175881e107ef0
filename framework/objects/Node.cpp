/*
 * Keeps a node's virtual devices in three indexes (a map by id, a 256-slot table by id and a map
 * by name) and resolves addresses through them. A lookup finds the VD, checks there that the
 * requester may reach it, and leaves the rest of the address to the VD and its objects. Adding,
 * removing or reading VDs changes the three indexes together and bumps the revision of the device,
 * if one is set. Events from the VDs go on to the device, while bulk operations walk the id map.
 * The node owns the VDs filed in it and deletes them.
 */
#include "objects/Node.h"
#include "definitions/VexObjectStructure.h"

#include "objects/Attribute.h"
#include "objects/ClassRegistries.h"
#include "objects/Device.h"
#include "objects/NameLess.h"
#include "objects/VD.h"
#include "objects/VexObjectSettings.h"
#include "statevariables/SVBase.h"
#include "values/Exceptions.h"
#include "values/ObjectOutput.h"
#include "values/VexBlock.h"
#include "values/VexStream.h"

#include <memory>
#include <set>
#include <string>

namespace TQ2 {

namespace {

// The diagnostics category of state variables, which prints their id.
constexpr int svOutput = 1;

} // namespace

Node::Node(std::uint16_t nodeAddress, std::uint16_t nodeVDClassId)
    : m_nodeAddress(nodeAddress)
    , m_nodeVDClassId(nodeVDClassId)
    , m_venueTable(3)
{
    m_venueTable.setNode(this);
}

Node::Node()
    : Node(0, 0)
{ }

Node::~Node()
{
    deleteVDs();
}

void Node::deleteVDs()
{
    for (auto& entry : m_vdsById) {
        // The children go first, while their VD is still a whole object; removeVD and
        // readFromStream keep the same order.
        entry.second->deleteChildren();
        delete entry.second;
    }
    m_vdsById.clear();
    m_vdsByName.clear();
    m_vdTable.fill(nullptr);
}

Device& Node::getDevice() const
{
    if (m_device == nullptr)
        throw ParentDeviceNotSetException();
    return *m_device;
}

void Node::getNetAddress(NetObjectAddress& address) const
{
    address.deviceAddress = m_nodeAddress;
    // The node answers to object 0 of VD 0, the VD that getNodeVD returns.
    address.objectAddress = LocalObjectAddress(0, 0);
}

void Node::bumpDeviceRevision()
{
    // A node may be filled before it belongs to a device; there is then no revision to bump.
    if (m_device != nullptr)
        m_device->bumpRevision();
}

// Files the VD in all three indexes without looking at what was there, so the caller must have
// made sure that the id is free. If VD 2 and then VD 5 are filed under one name, the name leads to
// VD 5 and VD 2 is found by id alone.
void Node::fileVD(VD* vd)
{
    m_vdsById[vd->getVDId()] = vd;
    m_vdTable[vd->getVDId()] = vd;
    m_vdsByName[vd->getName()] = vd;
}

void Node::addVD(VD* vd)
{
    // Checked before anything changes, so after this exception the VD is not filed and still
    // belongs to the caller.
    if (hasVD(vd->getVDId(), internalRequester))
        throw BadVDException(vd->getVDId());
    fileVD(vd);
    vd->setNode(this);
    bumpDeviceRevision();
}

void Node::removeVD(std::uint8_t vdId)
{
    if (!hasVD(vdId, internalRequester))
        throw BadVDException(vdId);
    VD* vd = m_vdTable[vdId];
    vd->deleteChildren();
    const auto byName = m_vdsByName.find(vd->getName());
    // The name may meanwhile belong to another VD. If VD 2 and VD 5 share a name and VD 5 was
    // filed last, removing VD 2 must leave the entry of VD 5 alone.
    if (byName != m_vdsByName.end() && byName->second == vd)
        m_vdsByName.erase(byName);
    // Every index lets go of the VD before it is deleted, so none is left with a dangling pointer.
    // The name had to be looked up earlier, while the VD could still be asked for it.
    m_vdsById.erase(vdId);
    m_vdTable[vdId] = nullptr;
    delete vd;
    bumpDeviceRevision();
}

VD* Node::getNodeVD()
{
    return getVD(0, internalRequester);
}

void Node::getVDIds(std::vector<unsigned char>& ids, const GlobalAddress& requester)
{
    // Earlier contents of the vector are dropped. VDs that the requester may not reach are left
    // out silently, and the rest come in ascending id order.
    ids.clear();
    for (const auto& entry : m_vdsById)
        if (entry.second->hasRights(requester, RightReach))
            ids.push_back(entry.first);
}

VD* Node::getVD(std::uint8_t vdId, const GlobalAddress& requester)
{
    // The table has a slot for each value of an 8-bit id, so the index needs no range check. A
    // missing VD and one out of reach raise the same exception, and the caller cannot tell them
    // apart.
    VD* vd = m_vdTable[vdId];
    if (vd == nullptr || !vd->hasRights(requester, RightReach))
        throw BadVDException(vdId);
    return vd;
}

bool Node::hasVD(std::uint8_t vdId, const GlobalAddress& requester)
{
    VD* vd = m_vdTable[vdId];
    return vd != nullptr && vd->hasRights(requester, RightReach);
}

VD* Node::getVDByName(const VexString& name, const GlobalAddress& requester, bool exact)
{
    if (exact) {
        const auto it = m_vdsByName.find(name);
        if (it != m_vdsByName.end() && it->second->hasRights(requester, RightReach))
            return it->second;
    } else {
        // The map is ordered by exact names, so an inexact search has to compare the lowered form
        // of each one. A match that the requester may not reach does not end the search; a later
        // name with the same lowered form can still be returned.
        const std::string wanted = lowered(name);
        for (const auto& entry : m_vdsByName)
            if (lowered(entry.first) == wanted && entry.second->hasRights(requester, RightReach))
                return entry.second;
    }
    throw BadVDException(name);
}

bool Node::hasVDByName(const VexString& name, const GlobalAddress& requester, bool exact)
{
    if (exact) {
        const auto it = m_vdsByName.find(name);
        return it != m_vdsByName.end() && it->second->hasRights(requester, RightReach);
    }
    const std::string wanted = lowered(name);
    for (const auto& entry : m_vdsByName)
        if (lowered(entry.first) == wanted)
            return entry.second->hasRights(requester, RightReach);
    return false;
}

VexObject* Node::getObject(const LocalObjectAddress& address, const GlobalAddress& requester)
{
    // The requester is checked on the VD here and handed on for the object lookup, so both levels
    // have a say.
    return getVD(address.vdId, requester)->getChild(address.objectId, requester);
}

bool Node::hasObject(const LocalObjectAddress& address, const GlobalAddress& requester)
{
    // The slot is dereferenced after hasVD has shown that it is not null; the order of the two
    // operands matters.
    return hasVD(address.vdId, requester) && m_vdTable[address.vdId]->hasChild(address.objectId, requester);
}

SVBase* Node::getSV(const LocalSVAddress& address, const GlobalAddress& requester)
{
    return getObject(address.objectAddress, requester)->getSV(address.svId, requester);
}

bool Node::hasSV(const LocalSVAddress& address, const GlobalAddress& requester)
{
    // Asking hasObject first turns a missing VD into false, where getObject alone would throw
    // BadVDException.
    return hasObject(address.objectAddress, requester)
        && getObject(address.objectAddress, requester)->hasSV(address.svId, requester);
}

AttributeBase* Node::getAttribute(const LocalAttributeAddress& address, const GlobalAddress& requester)
{
    // The requester counts for reaching the object; the attribute lookup itself does not receive
    // it.
    return getObject(address.objectAddress, requester)->getAttribute(address.attributeId);
}

bool Node::hasAttribute(const LocalAttributeAddress& address)
{
    // Asked on behalf of the internal requester, so the answer does not depend on who wants to
    // know.
    return hasObject(address.objectAddress, internalRequester)
        && getObject(address.objectAddress, internalRequester)->hasAttribute(address.attributeId);
}

DeviceAbstraction* Node::getDeviceAbstraction(const LocalDAAddress& address)
{
    // Throws BadVDException when the VD is missing; hasDeviceAbstraction asks the same question
    // without throwing for that.
    return getObject(address.objectAddress, internalRequester)->getDeviceAbstraction(address.daId);
}

bool Node::hasDeviceAbstraction(const LocalDAAddress& address)
{
    return hasObject(address.objectAddress, internalRequester)
        && getObject(address.objectAddress, internalRequester)->hasDeviceAbstraction(address.daId);
}

void Node::initialiseVDs()
{
    for (auto& entry : m_vdsById) {
        // Each VD is initialised, with default settings, before its children are.
        entry.second->initialise(VexObjectSettings());
        entry.second->initialiseChildren();
    }
}

void Node::deleteVDChildren()
{
    // The VDs themselves stay filed under their id and name, unlike in deleteVDs.
    for (auto& entry : m_vdsById)
        entry.second->deleteChildren();
}

void Node::announceSVs()
{
    for (auto& entry : m_vdsById)
        entry.second->notifyAllSVs(true);
}

void Node::setAllSVsEnabled(bool enabled, bool recursive)
{
    for (auto& entry : m_vdsById)
        entry.second->setAllSVsEnabled(enabled, recursive);
}

void Node::createNodeVD(const VexObjectSettings& settings)
{
    if (!hasVD(0, internalRequester)) {
        // The smart pointer keeps the VD until addVD has returned, so a refusal there still frees
        // it. Releasing it earlier would leak the VD in that case.
        std::unique_ptr<VD> vd(createVD(0, m_nodeVDClassId, "Node"));
        addVD(vd.get());
        vd.release();
    }
    // Runs for a VD 0 that was already there as well, so the settings are applied in both cases.
    createNodeAttributes(settings);
}

void Node::rebuildVDs()
{
    for (auto& entry : m_vdsById)
        entry.second->rebuild();
}

void Node::resetVDs()
{
    for (auto& entry : m_vdsById)
        entry.second->resetDeviceAbstractions(true);
}

void Node::createNodeAttributes(const VexObjectSettings& settings)
{
    // VD 0 must exist by now, otherwise this throws BadVDException; createNodeVD sees to that
    // before it calls this method.
    VD* vd = getNodeVD();
    const auto text = [&](std::uint16_t id, const char* name, const char* value) {
        vd->addAttributeFromSettings(new Attribute<VexString>(id, name, VexString(), VexString(), value), settings);
    };
    const auto block = [&](std::uint16_t id, const char* name, const char* bytes) {
        vd->addAttributeFromSettings(
            new Attribute<VexBlock>(id, name, VexBlock(), VexBlock(), VexBlock(bytes)), settings);
    };
    // The type of max decides the type of the attribute: u8(255) with the value 8 makes an
    // Attribute<unsigned char>, and the plain int 8 is cast to match. A max written without its
    // cast would silently change the attribute's type.
    const auto number = [&](std::uint16_t id, const char* name, auto max, auto value) {
        using T = decltype(max);
        vd->addAttributeFromSettings(new Attribute<T>(id, name, T(0), max, static_cast<T>(value)), settings);
    };
    using u8 = unsigned char;
    using u16 = unsigned short;
    using u32 = unsigned int;
    block(3, "Serial_Number", "UNKNOWN_SERIAL_NUMBER");
    text(4, "Software_Version", "UNKNOWN");
    number(5, "Access_Rights", u16(65535), 0);
    number(6, "Hop_Count", u8(255), 8);
    number(7, "Venue_Table_Size", u16(65535), 64);
    text(8, "User_Name_A", "A");
    text(9, "User_Name_B", "B");
    text(10, "User_Name_C", "C");
    text(11, "User_Name_D", "D");
    block(12, "User_Password_A", "");
    block(13, "User_Password_B", "");
    block(14, "User_Password_C", "");
    block(15, "User_Password_D", "");
    number(16, "Address_Mode", u8(255), 1);
    block(17, "Administrator_Password", "");
    // 4294967295 is 0xFFFFFFFF, so all 32 bits are set from the start and the value equals its
    // maximum.
    number(18, "User_Function_Permissions A", u32(4294967295u), 4294967295u);
    number(19, "User_Function_Permissions B", u32(4294967295u), 4294967295u);
    number(20, "User_Function_Permissions C", u32(4294967295u), 4294967295u);
    number(21, "User_Function_Permissions D", u32(4294967295u), 4294967295u);
    block(22, "Configuration_State", "");
    number(23, "Node_State", u32(4294967295u), 0);
}

void Node::onSVChange(VD* vd, VexObject* object, SVBase* sv, bool changed, const GlobalAddress& requester)
{
    // getDevice throws ParentDeviceNotSetException when no device is set, so an event that climbs
    // this far needs a node with a device. The other forwarding handlers work the same way, except
    // onCallbackEnabledChange.
    getDevice().onSVChange(vd, object, sv, changed, requester);
}

void Node::onAttributeChange(
    VD* vd, VexObject* object, std::uint16_t id, AttributeBase* attribute, const GlobalAddress& requester)
{
    getDevice().onAttributeChange(vd, object, id, attribute, requester);
}

void Node::onSVAttributeChange(VD* vd, VexObject* object, SVBase* sv, std::uint16_t id, const GlobalAddress& requester)
{
    getDevice().onSVAttributeChange(vd, object, sv, id, requester);
}

void Node::onParameterChange(VD* vd, VexObject* origin, std::uint32_t daId, std::uint32_t parameterId,
    const DAParameterIndex& element, DAParameterBase* parameter)
{
    getDevice().onParameterChange(vd, origin, daId, parameterId, element, parameter);
}

void Node::onStructureBuild(VD* vd, VexObject* object, StructureMember* member, bool started)
{
    getDevice().onStructureBuild(vd, object, member, started);
}

void Node::onCallbackEnabledChange(VD* vd, VexObject* object, ObjectCallback* callback, bool enabled)
{
    const ObjectCallbackRef changed(callback);
    std::uint32_t count = 0;
    // A record can be cleared while a walk runs, hence isSet before the callback is touched.
    // Matching compares kind and SV id: with two enabled callbacks filtered on SV 3 and one
    // unfiltered, a change to either of the first two reports 2.
    for (const ObjectCallbackRef& record : object->getCallbacks())
        if (record.isSet() && record.getCallback()->isEnabled() && record.matches(changed))
            ++count;
    // Reported from the end of a notification scope, where nothing may throw.
    if (m_device != nullptr)
        m_device->onCallbackEnabledChange(vd, object, callback, enabled, count);
}

void Node::onNodeChanged()
{
    getDevice().onNodeChanged();
}

void Node::writeToStream(VexStream& stream)
{
    stream.writeUWord(m_nodeAddress);
    stream.writeUWord(m_nodeVDClassId);
    m_venueTable.writeToStream(stream);
    stream.writeULong(static_cast<unsigned>(m_vdsById.size()));
    for (auto& entry : m_vdsById) {
        // The class id goes ahead of the VD's own data because readFromStream needs it to create
        // the object that then reads the rest.
        stream.writeUWord(entry.second->getClassId());
        entry.second->writeToStream(stream);
    }
}

void Node::readFromStream(VexStream& stream)
{
    // Before anything goes (a failed read leaves the node changed) and again
    // once every VD is filed.
    bumpDeviceRevision();
    deleteVDs();
    m_nodeAddress = stream.readUWord();
    m_nodeVDClassId = stream.readUWord();
    m_venueTable.readFromStream(stream);
    const unsigned count = stream.readULong();
    for (unsigned i = 0; i < count; ++i) {
        const std::uint16_t classId = stream.readUWord();
        // The VD belongs to this pointer until it is filed, so an exception while it is being read
        // frees it.
        std::unique_ptr<VD> vd(createVD(classId));
        vd->setNode(this);
        try {
            vd->readFromStream(stream);
        } catch (...) {
            // The VD is in no index yet, so deleteVDs would not find it; its children have to be
            // removed here before the smart pointer deletes it.
            vd->deleteChildren();
            throw;
        }
        // A record naming one VD id twice: the later one replaces the earlier.
        if (VD* earlier = m_vdTable[vd->getVDId()]) {
            // Filing the new VD would overwrite the id entries but not a different name. If id 4
            // comes first as "A" and then as "B", the entry "A" would go on pointing at the
            // deleted VD.
            const auto byName = m_vdsByName.find(earlier->getName());
            if (byName != m_vdsByName.end() && byName->second == earlier)
                m_vdsByName.erase(byName);
            m_vdsById.erase(earlier->getVDId());
            m_vdTable[earlier->getVDId()] = nullptr;
            earlier->deleteChildren();
            delete earlier;
        }
        fileVD(vd.release());
    }
    bumpDeviceRevision();
}

void Node::visitSVs(Scene& scene)
{
    for (auto& entry : m_vdsById)
        entry.second->visitSVs(scene);
}

void Node::recallScene(const Scene& scene, const GlobalAddress& requester)
{
    setEnableCheck(false);
    try {
        for (const auto& [address, value] : scene) {
            try {
                VexObject* object
                    = getVD(address.objectAddress.vdId, requester)->getChild(address.objectAddress.objectId, requester);
                // The set is made in the requester's name, so the recall gives no access that the
                // requester lacks.
                object->getSV(address.svId, requester)->setVexValue(value, requester, true);
            } catch (const TQ2Exception&) {
                // An entry whose SV is gone or out of reach is passed over.
            } catch (const std::exception& e) {
                // Something that heard the change failed: the value may or may
                // not have been taken, but the other entries are still due.
                objectOutput(svOutput, address.svId,
                    "Recall of scene " + scene.getName() + ", VD " + std::to_string(address.objectAddress.vdId)
                        + " object " + std::to_string(address.objectAddress.objectId) + ": " + e.what());
            }
        }
    } catch (...) {
        // The check must come back on whichever way the recall ends, so it is restored here before
        // the exception travels on.
        setEnableCheck(true);
        throw;
    }
    setEnableCheck(true);
}

void Node::storeScene(Scene& scene)
{
    // The scene decides which SVs are read: its addresses stay and its values are overwritten in
    // place. When an entry throws, those before it already hold new values and those after it keep
    // their old ones.
    for (auto& [address, value] : scene) {
        VexObject* object = getVD(address.objectAddress.vdId, internalRequester)
                                ->getChild(address.objectAddress.objectId, internalRequester);
        value = object->getSV(address.svId, internalRequester)->getVexValue(internalRequester, true);
    }
}

void Node::setEnableCheck(bool on)
{
    // Reaches the VDs filed at this moment; one that is added later is not touched.
    for (auto& entry : m_vdsById)
        entry.second->setEnableCheck(on);
}

void Node::broadcast(std::uint32_t code)
{
    for (auto& entry : m_vdsById)
        entry.second->broadcast(code);
}

} // namespace TQ2
