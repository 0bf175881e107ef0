/*
 * Serves as the root of an object tree: it finds objects by id and passes their events upward.
 * Lookups go through findIndexed, which objectAdded, objectRemoved and childIdChanged keep in step
 * with the tree. Most events are first offered to the VD's own callbacks, unless the VD itself is
 * the origin, and then to the node. Those that use getNode throw when no node is set.
 */
#include "objects/VD.h"
#include "definitions/VexObjectStructure.h"

#include "objects/Attribute.h"
#include "objects/ClassRegistries.h"
#include "objects/Node.h"
#include "objects/VexObjectSettings.h"
#include "values/Exceptions.h"
#include "values/VexStream.h"

namespace TQ2 {

VD::VD(std::uint8_t vdId, std::uint16_t classId, const VexString& name, const VexObjectStructureBase* structure)
    : VexObject(0, classId, name, structure)
    , m_vdId(vdId)
    , m_lastHit(m_index.end())
{
    // Files the VD as its own child, under the object id 0 given to the base class. The index and
    // m_lastHit are already set up here.
    addChild(this);
}

VD::VD(std::uint16_t classId)
    : VexObject(classId)
    , m_lastHit(m_index.end())
{ }

VD::~VD()
{
    // The index holds plain pointers, so clearing it destroys no object.
    m_index.clear();
}

Node& VD::getNode() const
{
    if (m_node == nullptr)
        throw ParentNodeNotSetException();
    return *m_node;
}

void VD::printPath(std::ostream& out)
{
    out << "\\\\" << getName();
}

Device* VD::getDevice()
{
    return &getNode().getDevice();
}

Device* VD::findDevice()
{
    return m_node != nullptr ? m_node->findDevice() : nullptr;
}

void VD::getNetAddress(NetObjectAddress& address)
{
    // The node fills the address first; the VD id is then set on top of it.
    getNode().getNetAddress(address);
    address.objectAddress.vdId = m_vdId;
}

void VD::rebuild()
{
    // The attribute values are copied out before the base class rebuilds. For VD 0 the node then
    // makes its node attributes from these saved values, so the copy has to come first.
    VexObjectSettings saved;
    for (const auto& entry : m_attributes)
        saved.setAttributeValue(entry.first, entry.second->getValue());
    VexObject::rebuild();
    if (m_vdId == 0)
        getNode().createNodeAttributes(saved);
}

const std::map<std::string, std::uint16_t>& VD::getClassNames()
{
    return vdClassIdsByName();
}

VexObject* VD::findIndexed(std::uint32_t objectId)
{
    // m_lastHit remembers the last entry found, so repeated access to one object skips the search.
    // After a miss it equals end(), and the next call searches again.
    if (m_lastHit == m_index.end() || m_lastHit->first != objectId)
        m_lastHit = m_index.find(objectId);
    return m_lastHit == m_index.end() ? nullptr : m_lastHit->second;
}

VexObject* VD::getChild(std::uint32_t objectId, const GlobalAddress& requester)
{
    // The requester needs the reach right on the VD before any object is looked up, the VD itself
    // included.
    if (!hasRights(requester, RightReach))
        throw BadObjectException(static_cast<std::int32_t>(objectId));
    if (objectId == 0)
        return this;
    VexObject* object = findIndexed(objectId);
    // An unknown id and an object out of the requester's reach raise the same exception, so the
    // caller cannot tell them apart.
    if (object == nullptr || !object->hasRights(requester, RightReach))
        throw BadObjectException(static_cast<std::int32_t>(objectId));
    return object;
}

bool VD::hasChild(std::uint32_t objectId, const GlobalAddress& requester)
{
    if (!hasRights(requester, RightReach))
        return false;
    if (objectId == 0)
        return true;
    VexObject* object = findIndexed(objectId);
    return object != nullptr && object->hasRights(requester, RightReach);
}

void VD::childIdChanged(std::uint32_t oldId, std::uint32_t newId)
{
    // Both checks run before the index is touched, so a refused change leaves it as it was.
    // getChild throws for an unknown old id; a new id that is 0 or already taken is refused.
    VexObject* object = getChild(oldId, internalRequester);
    if (hasChild(newId, internalRequester))
        throw BadObjectException(static_cast<std::int32_t>(newId));
    m_index.erase(oldId);
    m_index[newId] = object;
    // The erased entry may be the one m_lastHit points to, and using that iterator again would be
    // undefined.
    m_lastHit = m_index.end();
}

void VD::childRenamed(const VexString&, const VexString&) { }

void VD::objectAdded(VexObject* object)
{
    m_index[object->getId()] = object;
    m_lastHit = m_index.end();
}

void VD::objectRemoved(VexObject* object)
{
    m_index.erase(object->getId());
    // Drops the remembered entry, which may be the one just erased.
    m_lastHit = m_index.end();
}

void VD::writeToStream(VexStream& stream)
{
    stream.writeUByte(m_vdId);
    VexObject::writeToStream(stream);
}

void VD::readFromStream(VexStream& stream)
{
    // getDevice throws without a node, so setNode must come before reading. The constructor for
    // streamed VDs does not file the VD as its own child, so that is done at the end.
    m_vdId = stream.readUByte();
    VexObject::readFromStreamFor(stream, getDevice());
    addChild(this);
}

bool VD::isChildSvLocked(VexObject* origin, SVBase* sv, const GlobalAddress& requester)
{
    // Only the VD's own object-wide callbacks are asked; the node is not.
    const CallbackLock lock(*this);
    // One enabled callback that reports a lock is enough; the rest are not asked.
    for (auto it = m_allSvCallbacks.first; it != m_allSvCallbacks.second; ++it) {
        ObjectCallback* callback = it->getCallback();
        if (callback != nullptr && callback->isEnabled() && callback->isSvLocked(origin, sv, requester))
            return true;
    }
    return false;
}

void VD::onChildSVChange(VexObject* origin, SVBase* sv, bool changed, const GlobalAddress& requester)
{
    // The VD's own callbacks hear of the change before the node does. A change on the VD itself
    // goes straight to the node.
    if (origin != this)
        notifySVChange(origin, sv, changed, requester);
    getNode().onSVChange(this, origin, sv, changed, requester);
}

void VD::validateChildSVChange(VexObject* origin, SVBase* sv, VexValue& value, const GlobalAddress& requester)
{
    // Validation ends at the VD; unlike the change itself, it is not passed to the node.
    if (origin != this)
        notifyValidateSVChange(origin, sv, value, requester);
}

void VD::onChildAttributeChange(
    VexObject* origin, std::uint16_t id, AttributeBase* attribute, const GlobalAddress& requester)
{
    if (origin != this)
        notifyAttributeChange(origin, attribute, requester);
    getNode().onAttributeChange(this, origin, id, attribute, requester);
}

void VD::onChildSVAttributeChange(
    VexObject* origin, SVBase* sv, std::uint16_t attribute, const GlobalAddress& requester)
{
    if (origin != this)
        notifySVAttributeChange(origin, sv, attribute, requester);
    getNode().onSVAttributeChange(this, origin, sv, attribute, requester);
}

void VD::onChildParameterChange(VexObject* origin, std::uint32_t daId, std::uint32_t parameterId,
    const DAParameterIndex& element, DAParameterBase* parameter)
{
    // Parameter changes go to the node only, without a notification at the VD.
    getNode().onParameterChange(this, origin, daId, parameterId, element, parameter);
}

void VD::onChildStructureBuild(VexObject* origin, StructureMember* member, bool flag)
{
    if (origin != this)
        notifyStructureBuild(origin, member, flag);
    getNode().onStructureBuild(this, origin, member, flag);
}

void VD::childCallbackEnabledChanged(VexObject* origin, ObjectCallback* callback, bool enabled)
{
    // Reported from the end of a notification scope: a VD not yet filed in
    // a node has no one to tell.
    if (m_node != nullptr)
        m_node->onCallbackEnabledChange(this, origin, callback, enabled);
}

void VD::callbackEnabledChanged(ObjectCallback* callback, bool enabled)
{
    childCallbackEnabledChanged(this, callback, enabled);
}

} // namespace TQ2
