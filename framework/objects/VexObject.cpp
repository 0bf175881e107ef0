/*
 * Implements a node in a tree of objects that owns its children, SVs and attributes and lends its
 * events to attached callbacks. Lookups take a requester and test its rights, and changes to the
 * tables raise the device's revision. An event is told to the object's own callbacks first and
 * then climbs from parent to parent with its origin unchanged. The root is its own parent and may
 * stand in its own child table, so downward loops skip the entry that equals this, and the root's
 * class has to end the climbs itself. Callbacks may come and go during a notification because such
 * changes wait until the outermost scope is left.
 */
#include "objects/VexObject.h"

#include "definitions/StructureMember.h"
#include "objects/Attribute.h"
#include "objects/ClassRegistries.h"
#include "objects/DAParameter.h"
#include "objects/Device.h"
#include "objects/VexObjectSettings.h"
#include "scripting/ScriptManager.h"
#include "statevariables/SVBase.h"
#include "statevariables/Scene.h"
#include "values/Exceptions.h"
#include "values/VexStringStreams.h"

#include <algorithm>
#include <optional>

namespace TQ2 {

namespace {

// A requester for the object's own lookups, which must not depend on a caller's rights. It is
// built on first use, so it does not rely on the order in which static objects are set up.
const InternalAddress& internal()
{
    static const InternalAddress requester;
    return requester;
}

} // namespace

// The structure is cloned, so the object owns its copy and the caller's may go away. m_svCache
// starts at m_svs.end(), which requires m_svs to be declared ahead of it.
VexObject::VexObject(
    std::uint32_t objectId, std::uint16_t classId, const VexString& name, const VexObjectStructureBase* structure)
    : m_objectId(objectId)
    , m_classId(classId)
    , m_name(name)
    , m_outputId(objectId)
    , m_structure(structure != nullptr ? structure->cloneInterface() : nullptr)
    , m_svCache(m_svs.end())
{
    // Gives the cached callback range valid iterators before the first notification walks it; with
    // no callbacks the range is empty.
    refreshCallbackRanges();
}

// Delegates so that the cache and the callback ranges are set up here too.
VexObject::VexObject(std::uint16_t classId)
    : VexObject(0, classId, VexString())
{ }

// Deletes the SVs, children and attributes filed here. The object does not take itself out of its
// parent's tables, so one that is filed has to go through removeChild or deleteChildren. Children
// deleted from here are not reported through objectRemoved; that too is done by those two methods.
VexObject::~VexObject()
{
    ScriptManager::getInstance().removeObject(this);
    deleteBindings(false);
    for (auto& entry : m_svs)
        delete entry.second;
    for (auto& entry : m_childrenById)
        if (entry.second != this)
            delete entry.second;
    for (auto& entry : m_attributes)
        delete entry.second;
    deleteOwnedDeviceAbstractions(false);
    m_structure.reset();
    // Callbacks that outlive the object must not reach it again; their
    // owners hear of it.
    std::vector<ObjectCallback*> attached;
    for (const auto& record : m_callbacks)
        if (record.isSet())
            attached.push_back(record.getCallback());
    for (const auto& record : m_pendingAdditions)
        if (record.isSet())
            attached.push_back(record.getCallback());
    // The lists are emptied before an owner is told, so an owner that reacts by calling back finds
    // no records left here.
    m_callbacks.clear();
    m_pendingAdditions.clear();
    for (ObjectCallback* callback : attached) {
        // Detached first and reported second: the owner may destroy the callback, whose
        // destruction must find no object. The callback is not touched after the report.
        callback->clearObject();
        if (ObjectCallbackOwner* owner = callback->getOwner())
            owner->callbackDestroyed(callback);
    }
}

ObjectOutput& VexObject::output()
{
    // Made on first use with the id the object was constructed with. changeChildId alters
    // m_objectId but leaves m_outputId alone.
    if (m_output == nullptr)
        m_output = std::make_unique<ObjectOutput>(0, m_outputId);
    return *m_output;
}

void VexObject::setParentPO(VexObject* parent)
{
    // A parent can be set once; there is no moving to another one.
    if (m_parent != nullptr)
        throw ParentPoAlreadySetException();
    m_parent = parent;
}

// Throws instead of returning null, so the climbing methods below can use the result directly but
// fail on an object not yet filed under a parent.
VexObject* VexObject::getParentPO() const
{
    if (m_parent == nullptr)
        throw ParentPoNotSetException();
    return m_parent;
}

// Climbs by recursion, so a class near the root has to return the device itself.
Device* VexObject::getDevice()
{
    return getParentPO()->getDevice();
}

Device* VexObject::findDevice()
{
    // The lenient counterpart of getDevice: an object with no parent, or one that is its own
    // parent, gives null here. The second test also stops the root from calling itself forever.
    return m_parent != nullptr && m_parent != this ? m_parent->findDevice() : nullptr;
}

void VexObject::bumpDeviceRevision()
{
    // Does nothing while no device can be found, so tables can be filled before the object is
    // attached.
    if (Device* device = findDevice())
        device->bumpRevision();
}

void VexObject::getNetAddress(NetObjectAddress& address)
{
    // The parent fills the address first and this object then overwrites the object id. With
    // parent 5 and this object 12, the climb leaves 5 and the next line makes it 12; in the other
    // order the parent's id would remain.
    getParentPO()->getNetAddress(address);
    address.objectAddress.objectId = m_objectId;
}

void VexObject::updateAddress()
{
    // getNetAddress would throw without a parent. The address kept here also matters for rights,
    // because holdsEveryRight compares requesters with it.
    if (m_parent == nullptr)
        return;
    getNetAddress(m_address);
    for (auto& entry : m_childrenById)
        if (entry.second != this)
            entry.second->updateAddress();
}

VexObject* VexObject::findTreeRoot()
{
    VexObject* object = this;
    while (object->m_parent != nullptr && object->m_parent != object)
        object = object->m_parent;
    // Only an object that is its own parent counts as a root. A chain A, B that ends without a
    // parent gives null, while A, R with R as its own parent gives R.
    return object->m_parent == object ? object : nullptr;
}

void VexObject::checkTreeIdFree(std::uint32_t objectId, const VexObject* object)
{
    // Ids are unique within the whole tree of a virtual device, which
    // indexes every object by id: another object under the same id would
    // take over its entry.
    VexObject* root = findTreeRoot();
    // Asks the root for the id, so the root's hasChild and getChild have to answer for the whole
    // tree; the versions here know direct children alone. Finding the same object under the id is
    // no clash. Without a root there is nothing to ask and the test passes.
    if (root != nullptr && root->hasChild(objectId, internal()) && root->getChild(objectId, internal()) != object)
        throw BadObjectException(static_cast<std::int32_t>(objectId));
}

VexString VexObject::getClassName()
{
    // A scan in name order, so when several names share the class id the alphabetically first one
    // is given.
    for (const auto& entry : getClassNames())
        if (entry.second == m_classId)
            return entry.first;
    return "Unknown";
}

const std::map<std::string, std::uint16_t>& VexObject::getClassNames()
{
    return processingObjectClassIds();
}

void VexObject::printPath(std::ostream& out)
{
    // The parent prints first, so the path reads from the root down, with a backslash ahead of
    // this object's name.
    getParentPO()->printPath(out);
    out << '\\' << m_name;
}

VexString VexObject::getObjectPath(VexObject* object)
{
    VexStringOStream out;
    object->printPath(out);
    return out.str();
}

VexString VexObject::getSvPath(VexObject* object, std::uint16_t svId)
{
    // For an object path \A\B and an SV named Gain this gives \A\B\SV\Gain; attributes use AT in
    // place of SV.
    return getObjectPath(object) + "\\SV\\" + object->getSV(svId, internal())->getName();
}

VexString VexObject::getAttributePath(VexObject* object, std::uint16_t attributeId)
{
    return getObjectPath(object) + "\\AT\\" + object->getAttribute(attributeId)->getName();
}

// Takes over the child once it is filed. The clash tests come before the tables are touched, so a
// refused child leaves them as they were. Since objectAdded climbs through the parent, a tree is
// built from the top down. Passing the object itself is how a root becomes its own parent.
void VexObject::addChild(VexObject* child)
{
    // The id tests are skipped for an object adding itself, since its own id is no clash.
    if (child != this && hasChild(child->getId(), internal()))
        throw BadObjectException(static_cast<std::int32_t>(child->getId()));
    if (hasChild(child->getName(), internal(), true))
        throw BadObjectException(child->getName());
    if (child != this)
        checkTreeIdFree(child->getId(), child);
    m_childrenById[child->getId()] = child;
    m_childrenByName[child->getName()] = child;
    child->setParentPO(this);
    objectAdded(child);
    bumpDeviceRevision();
    // Told last, when the child can already be found and has its parent.
    notifyChildAdded(this, child, false);
}

void VexObject::deleteChildren()
{
    std::vector<VexObject*> children;
    // Copied out first, so that what happens during the removals cannot disturb the loop.
    for (auto& entry : m_childrenById)
        if (entry.second != this)
            children.push_back(entry.second);
    for (VexObject* child : children) {
        // Grandchildren go first so that each is reported through objectRemoved while its own
        // parent is alive; deleting the child straight away would drop them unreported. The child
        // itself is reported just before its deletion, so receivers get a live pointer.
        child->deleteChildren();
        objectRemoved(child);
        delete child;
    }
    m_childrenById.clear();
    m_childrenByName.clear();
    bumpDeviceRevision();
}

// Files a child under another id. The name table holds pointers and needs no change. An unchanged
// id is refused as well: going from 5 to 5 finds 5 taken and throws.
void VexObject::changeChildId(std::uint32_t oldId, std::uint32_t newId)
{
    VexObject* child = getChild(oldId, internal());
    if (hasChild(newId, internal()))
        throw BadObjectException(static_cast<std::int32_t>(newId));
    checkTreeIdFree(newId, child);
    m_childrenById.erase(oldId);
    m_childrenById[newId] = child;
    // Done before the report, so that whoever hears of the change reads the new id from the child.
    child->m_objectId = newId;
    childIdChanged(oldId, newId);
    bumpDeviceRevision();
}

// The counterpart of changeChildId for names, compared with case. The id table stays as it is, and
// renaming a child to the name it already has throws.
void VexObject::renameChild(const VexString& oldName, const VexString& newName)
{
    VexObject* child = getChild(oldName, internal(), true);
    if (hasChild(newName, internal(), true))
        throw BadObjectException(newName);
    m_childrenByName.erase(oldName);
    m_childrenByName[newName] = child;
    child->m_name = newName;
    child->updateAddress();
    childRenamed(oldName, newName);
    bumpDeviceRevision();
}

// This and the next three methods do nothing but pass the report up. A class that keeps an index
// of the tree has to catch them, and the root has to end the climb.
void VexObject::childIdChanged(std::uint32_t oldId, std::uint32_t newId)
{
    getParentPO()->childIdChanged(oldId, newId);
}

void VexObject::childRenamed(const VexString& oldName, const VexString& newName)
{
    getParentPO()->childRenamed(oldName, newName);
}

void VexObject::objectAdded(VexObject* object)
{
    getParentPO()->objectAdded(object);
}

void VexObject::objectRemoved(VexObject* object)
{
    getParentPO()->objectRemoved(object);
}

void VexObject::removeChild(std::uint32_t objectId)
{
    if (!hasChild(objectId, internal()))
        throw BadObjectException(static_cast<std::int32_t>(objectId));
    VexObject* child = m_childrenById.at(objectId);
    // The order is fixed: the subtree goes while the child can still pass reports up, the child
    // leaves both tables, it is reported as a live object, and it is deleted last.
    child->deleteChildren();
    m_childrenById.erase(objectId);
    m_childrenByName.erase(child->getName());
    objectRemoved(child);
    delete child;
    bumpDeviceRevision();
}

VexObject* VexObject::getChild(std::uint32_t objectId, const GlobalAddress& requester)
{
    // Reach is needed on this object and on the child. A missing child and a forbidden one throw
    // the same exception, so the caller cannot tell them apart.
    if (hasRights(requester, RightReach)) {
        const auto it = m_childrenById.find(objectId);
        if (it != m_childrenById.end() && it->second->hasRights(requester, RightReach))
            return it->second;
    }
    throw BadObjectException(static_cast<std::int32_t>(objectId));
}

bool VexObject::hasChild(std::uint32_t objectId, const GlobalAddress& requester)
{
    if (!hasRights(requester, RightReach))
        return false;
    // Tests the same conditions as getChild by id, so a true here means that call would succeed.
    const auto it = m_childrenById.find(objectId);
    return it != m_childrenById.end() && it->second->hasRights(requester, RightReach);
}

VexObject* VexObject::getChild(const VexString& name, const GlobalAddress& requester, bool exact)
{
    // By name, the right is asked on this object only, not on the child found as it is by id.
    if (hasRights(requester, RightReach)) {
        if (exact) {
            const auto it = m_childrenByName.find(name);
            if (it != m_childrenByName.end())
                return it->second;
        } else {
            // Compares lowered names one by one. When two children differ only in case, such as
            // Gain and gain, the first in table order is returned.
            const std::string wanted = lowered(name);
            for (const auto& entry : m_childrenByName)
                if (lowered(entry.first) == wanted)
                    return entry.second;
        }
    }
    throw BadObjectException(name);
}

bool VexObject::hasChild(const VexString& name, const GlobalAddress& requester, bool exact)
{
    if (!hasRights(requester, RightReach))
        return false;
    if (exact) {
        const auto it = m_childrenByName.find(name);
        // An object's entry for itself does not count as a child here, so a root's own name does
        // not stop addChild from taking a child of that name.
        return it != m_childrenByName.end() && it->second != this;
    }
    const std::string wanted = lowered(name);
    return std::any_of(m_childrenByName.begin(), m_childrenByName.end(),
        [&](const auto& entry) { return lowered(entry.first) == wanted; });
}

void VexObject::getChildren(std::vector<std::uint32_t>& ids, const GlobalAddress& requester)
{
    ids.clear();
    // The right on this object is not asked, just that on each entry.
    for (const auto& entry : m_childrenById)
        if (entry.second->hasRights(requester, RightReach))
            ids.push_back(entry.first);
}

// One search per table: the place found for the check is where the entry goes.
void VexObject::addSv(SVBase* sv)
{
    // lower_bound gives the first id not less than the new one. With 3 and 7 filed, 5 lands on 7,
    // which differs, and is inserted ahead of it; another 7 lands on 7 and throws. After a throw
    // the SV still belongs to the caller.
    const auto at = m_svs.lower_bound(sv->getId());
    if (at != m_svs.end() && at->first == sv->getId())
        throw DuplicateSVException(sv->getId());
    m_svs.emplace_hint(at, sv->getId(), sv);
    // Back to end(), which findSv reads as nothing cached.
    m_svCache = m_svs.end();
    bumpDeviceRevision();
}

void VexObject::addSv(SVBase* sv, const VexString& name)
{
    const auto at = m_svs.lower_bound(sv->getId());
    if (at != m_svs.end() && at->first == sv->getId())
        throw DuplicateSVException(sv->getId());
    // Both tables are searched before either is changed, so a name clash does not leave an SV
    // filed without its name. Since nameAt is not less than the name, the two are equal when the
    // name is not less than nameAt either.
    const auto nameAt = m_svNames.lower_bound(name);
    if (nameAt != m_svNames.end() && !m_svNames.key_comp()(name, nameAt->first))
        throw DuplicateSVException(name);
    m_svs.emplace_hint(at, sv->getId(), sv);
    m_svNames.emplace_hint(nameAt, name, sv->getId());
    m_svCache = m_svs.end();
    bumpDeviceRevision();
}

// Adds a further name for an id and leaves m_svs alone. Whether the SV is filed here is not
// checked, so a name can lead to an id that findSv does not know.
void VexObject::addSvAlias(SVBase* sv, const VexString& alias)
{
    const auto at = m_svNames.lower_bound(alias);
    if (at != m_svNames.end() && !m_svNames.key_comp()(alias, at->first))
        throw DuplicateSVException(alias);
    m_svNames.emplace_hint(at, alias, sv->getId());
    bumpDeviceRevision();
}

SVBase* VexObject::findSv(std::uint16_t svId)
{
    // Remembers the last hit, which makes repeated access to one SV cheap; a miss leaves the cache
    // at end(). Even a lookup moves m_svCache, so it counts as a write when access is shared. Code
    // that takes an SV out of m_svs has to reset it.
    if (m_svCache == m_svs.end() || m_svCache->first != svId)
        m_svCache = m_svs.find(svId);
    return m_svCache == m_svs.end() ? nullptr : m_svCache->second;
}

SVBase* VexObject::getSV(std::uint16_t svId, const GlobalAddress& requester)
{
    SVBase* sv = findSv(svId);
    // An absent SV and an unreadable one give the same exception.
    if (sv == nullptr || !hasSvRights(requester, svId, RightReadSV))
        throw BadSVException(svId);
    return sv;
}

bool VexObject::hasSV(std::uint16_t svId, const GlobalAddress& requester)
{
    return findSv(svId) != nullptr && hasSvRights(requester, svId, RightReadSV);
}

std::optional<std::uint16_t> VexObject::findSvName(const VexString& name, const GlobalAddress& requester, bool exact)
{
    if (exact) {
        const auto it = m_svNames.find(name);
        if (it != m_svNames.end() && hasSvRights(requester, it->second, RightReadSV))
            return it->second;
    } else {
        const std::string wanted = lowered(name);
        // A match without the read right is passed over and the search goes on, so another
        // spelling that leads to a readable SV can still be found.
        for (const auto& entry : m_svNames)
            if (lowered(entry.first) == wanted && hasSvRights(requester, entry.second, RightReadSV))
                return entry.second;
    }
    return std::nullopt;
}

std::uint16_t VexObject::getSVId(const VexString& name, const GlobalAddress& requester, bool exact)
{
    if (const auto id = findSvName(name, requester, exact))
        return *id;
    // Names the class gives its SVs; no rights are asked for them.
    if (m_structure == nullptr)
        throw BadSVException(name);
    // The id comes from the class structure and is not looked up in m_svs, so getSV may still
    // refuse it.
    return m_structure->getSvIdByName(name);
}

bool VexObject::hasSV(const VexString& name, const GlobalAddress& requester, bool exact)
{
    // The structure is asked without a rights test, so true for a name does not imply true for the
    // id behind it.
    return findSvName(name, requester, exact).has_value() || (m_structure != nullptr && m_structure->hasSvName(name));
}

void VexObject::describeSv(std::uint16_t svId, VexString& out)
{
    // Without a structure the caller's text stays as it was.
    if (m_structure != nullptr)
        m_structure->getSvName(svId, out);
}

void VexObject::visitSVs(Scene& scene)
{
    for (auto& entry : m_svs)
        scene.capture(*entry.second);
    // Own SVs first, then each subtree in depth. Without the test for this, a root in its own
    // table would recurse without end.
    for (auto& entry : m_childrenById)
        if (entry.second != this)
            entry.second->visitSVs(scene);
}

void VexObject::getSVs(std::vector<std::uint16_t>& ids, const GlobalAddress& requester)
{
    ids.clear();
    for (const auto& entry : m_svs)
        if (hasSvRights(requester, entry.first, RightReadSV))
            ids.push_back(entry.first);
}

void VexObject::getSensorSVs(std::vector<std::uint16_t>& ids, const GlobalAddress& requester)
{
    ids.clear();
    for (const auto& entry : m_svs)
        if (entry.second->isSensor() && hasSvRights(requester, entry.first, RightReadSV))
            ids.push_back(entry.first);
}

void VexObject::notifyAllSVs(bool recursive)
{
    // Reports current values as if they had changed, through the normal path, so parents hear of
    // them too. Sensors and SVs marked as having no initial set are left out.
    for (auto& entry : m_svs)
        if (!entry.second->isSensor() && !entry.second->isNoInitialSet())
            onSVChange(entry.second, true, internal());
    if (recursive)
        for (auto& entry : m_childrenById)
            if (entry.second != this)
                entry.second->notifyAllSVs(true);
}

void VexObject::setAllSVsEnabled(bool enabled, bool recursive)
{
    // Made as the internal requester, because this method takes none.
    for (auto& entry : m_svs)
        entry.second->setEnabled(enabled, internal());
    if (recursive)
        for (auto& entry : m_childrenById)
            if (entry.second != this)
                entry.second->setAllSVsEnabled(enabled, true);
}

void VexObject::addAttribute(AttributeBase* attribute)
{
    // One search per table finds both the clash and the place to file.
    const std::uint16_t id = attribute->getId();
    // A copy, because it is moved into the name table below while the attribute keeps its own.
    VexString name = attribute->getName();
    const auto byId = m_attributes.lower_bound(id);
    const auto byName = m_attributeNames.lower_bound(name);
    // Either clash throws before anything is filed, and in both cases the exception carries the
    // id.
    if ((byId != m_attributes.end() && byId->first == id)
        || (byName != m_attributeNames.end() && byName->first == name))
        throw DuplicateAttributeException(id);
    m_attributes.emplace_hint(byId, id, attribute);
    m_attributeNames.emplace_hint(byName, std::move(name), id);
    bumpDeviceRevision();
}

void VexObject::addAttributeFromSettings(AttributeBase* attribute, const VexObjectSettings& settings)
{
    // The object owns the attribute from here on, also when filing fails.
    std::unique_ptr<AttributeBase> owned(attribute);
    addAttribute(attribute);
    // Released only after filing succeeded, when the table has taken over. Releasing earlier would
    // leak the attribute if addAttribute threw.
    owned.release();
    VexValue value;
    // A value stored under the id wins, and the name is tried only when the id has none. The value
    // is set directly, so no rights are asked and no change is reported.
    if (settings.getAttributeValue(attribute->getId(), value)
        || settings.getAttributeValue(attribute->getName(), value))
        attribute->setValue(value);
}

AttributeBase* VexObject::getAttribute(std::uint16_t id)
{
    const auto it = m_attributes.find(id);
    if (it == m_attributes.end())
        throw BadAttributeException(id);
    return it->second;
}

std::uint16_t VexObject::getAttributeId(const VexString& name)
{
    const auto it = m_attributeNames.find(name);
    // No id exists for an unknown name, so the exception carries 0.
    if (it == m_attributeNames.end())
        throw BadAttributeException(std::uint16_t(0));
    return it->second;
}

bool VexObject::hasAttribute(std::uint16_t id)
{
    return m_attributes.count(id) != 0;
}

bool VexObject::hasAttribute(const VexString& name)
{
    return m_attributeNames.count(name) != 0;
}

void VexObject::getAttributes(std::vector<std::uint16_t>& ids, const GlobalAddress& requester)
{
    // Tested ahead of the clear, which is why a refused caller's vector keeps its contents.
    if (!hasRights(requester, RightReach))
        return;
    ids.clear();
    for (const auto& entry : m_attributes)
        ids.push_back(entry.first);
}

void VexObject::setAttribute(std::uint16_t id, const VexString& text, const GlobalAddress& requester)
{
    // Rights come before the lookup, so a requester without them gets the same SecurityException
    // whether or not the id exists. The report follows the set and is sent even if the value did
    // not differ. The two overloads below differ only in how the value is handed over.
    if (!hasRights(requester, RightChangeAttributes))
        throw SecurityException("User cannot change attribute");
    AttributeBase* attribute = getAttribute(id);
    attribute->setValueFromString(text);
    onAttributeChange(id, attribute, requester);
}

void VexObject::setAttribute(std::uint16_t id, double value, const GlobalAddress& requester)
{
    if (!hasRights(requester, RightChangeAttributes))
        throw SecurityException("User cannot change attribute");
    AttributeBase* attribute = getAttribute(id);
    attribute->setValueFromDouble(value);
    onAttributeChange(id, attribute, requester);
}

void VexObject::setAttribute(std::uint16_t id, const VexValue& value, const GlobalAddress& requester)
{
    if (!hasRights(requester, RightChangeAttributes))
        throw SecurityException("User cannot change attribute");
    AttributeBase* attribute = getAttribute(id);
    attribute->setValue(value);
    onAttributeChange(id, attribute, requester);
}

VexValue VexObject::getProperty(const VexString& name, const VexValue& defaultValue)
{
    // The object's own property wins, then the one from its structure, then the default. The cast
    // gives null for a missing structure as well as for another kind, so both fall through to the
    // default.
    const auto it = m_properties.find(name);
    if (it != m_properties.end())
        return it->second;
    if (const auto* member = dynamic_cast<const StructureMember*>(m_structure.get()))
        return member->getProperty(name, defaultValue);
    return defaultValue;
}

void VexObject::getProperties(std::map<VexString, VexValue>& properties)
{
    properties.clear();
    if (const auto* member = dynamic_cast<const StructureMember*>(m_structure.get()))
        member->getProperties(properties);
    properties.insert(m_properties.begin(), m_properties.end());
}

void VexObject::broadcast(std::uint32_t code)
{
    // Nothing is done with the code here except passing it down; a class that reacts to it has to
    // keep this forwarding for its children.
    for (auto& entry : m_childrenById)
        if (entry.second != this)
            entry.second->broadcast(code);
}

VexValue VexObject::getVariable(const VexString& name)
{
    // Attributes hide SVs of the same name, and both hide the script context's own variables. SVs
    // are read as the internal requester, so scripts are not limited by session rights.
    if (hasAttribute(name))
        return getAttribute(getAttributeId(name))->getValue();
    const auto it = m_svNames.find(name);
    if (it != m_svNames.end()) {
        SVBase* sv = findSv(it->second);
        // A name may point to an id with no SV filed, as an alias can; the context then answers.
        if (sv != nullptr)
            return sv->getVexValue(internal(), true);
    }
    return ScriptVariableContext::getVariable(name);
}

bool VexObject::hasVariable(const VexString& name)
{
    return hasAttribute(name) || m_svNames.count(name) != 0;
}

bool VexObject::holdsEveryRight(const GlobalAddress& requester) const
{
    // Session 1 passes every test, and so does an object asking about itself. The second case
    // depends on updateAddress having kept m_address current.
    return requester.session.id == 1 || requester == m_address;
}

std::uint32_t VexObject::getRights(const GlobalAddress& requester)
{
    return holdsEveryRight(requester) ? RightAll : m_rights.getSessionRights(requester.session, RightAll);
}

bool VexObject::hasRights(const GlobalAddress& requester, std::uint32_t mask)
{
    // All bits of the mask are needed: if 0x3 is asked and the session's rights come back as 0x1,
    // the comparison fails.
    return holdsEveryRight(requester) || m_rights.getSessionRights(requester.session, mask) == mask;
}

std::uint32_t VexObject::getSvRights(const GlobalAddress& requester, std::uint16_t svId)
{
    // A full holder gets RightAll, which can have more bits than the two asked for otherwise, so
    // callers should test bits and not compare the whole value.
    return holdsEveryRight(requester) ? RightAll
                                      : m_rights.getSvRights(requester.session, svId, RightReadSV | RightSetSV);
}

bool VexObject::hasSvRights(const GlobalAddress& requester, std::uint16_t svId, std::uint32_t mask)
{
    return holdsEveryRight(requester) || m_rights.getSvRights(requester.session, svId, mask) == mask;
}

void VexObject::setEnableCheck(bool on)
{
    m_enableCheck = on;
    for (auto& entry : m_childrenById)
        if (entry.second != this)
            entry.second->setEnableCheck(on);
}

// The record waits in m_pendingAdditions until leaveNotification files it. A callback added during
// a notification is therefore not called by the walk in progress. One callback serves one object
// at a time.
void VexObject::addCallback(ObjectCallback* callback)
{
    const CallbackLock lock(*this);
    if (callback->hasObject())
        throw TQ2Exception("Callback already part of a VexObject");
    m_pendingAdditions.emplace_back(callback);
    callback->setObject(this);
}

void VexObject::removeCallback(ObjectCallback* callback)
{
    const CallbackLock lock(*this);
    // Records are blanked in place, not erased, because a walk may be standing on one of them;
    // walk skips blanked records. As these are elements of an ordered container, clear() has to
    // leave the sort key alone.
    for (const auto& record : m_callbacks)
        if (record.getCallback() == callback)
            record.clear();
    for (const auto& record : m_pendingAdditions)
        if (record.getCallback() == callback)
            record.clear();
    // Its content is not read; a list that is not empty tells leaveNotification that blanked
    // records are waiting to be erased.
    m_pendingRemovals.push_back(callback);
    // Detached for good: it may be attached again, and its destruction no
    // longer reaches this object.
    if (callback->getObject() == this)
        callback->clearObject();
}

void VexObject::enterNotification()
{
    ++m_notificationDepth;
}

// Ends a scope and, for the outermost one, applies what was held back. From depth 2 it goes to 1
// and returns; from 1 it reaches 0 and goes on. A call at depth 0 returns without counting down,
// which keeps the counter from going below zero.
void VexObject::leaveNotification()
{
    if (m_notificationDepth == 0 || --m_notificationDepth > 0)
        return;
    if (!m_pendingAdditions.empty()) {
        std::vector<ObjectCallbackRef> additions;
        // Moved to a local list, so that a callback added in response to callbackEnabledChanged
        // cannot disturb the loop.
        additions.swap(m_pendingAdditions);
        for (const auto& record : additions) {
            // Added and removed again within the same scope.
            if (!record.isSet())
                continue;
            m_callbacks.insert(record);
            // Refreshed before the report, so that a notification set off by it already sees the
            // new callback.
            refreshCallbackRanges();
            callbackEnabledChanged(record.getCallback(), record.getCallback()->isEnabled());
        }
    }
    if (!m_pendingRemovals.empty()) {
        m_pendingRemovals.clear();
        for (auto it = m_callbacks.begin(); it != m_callbacks.end();)
            it = it->isSet() ? std::next(it) : m_callbacks.erase(it);
    }
    // The cached ranges may hold iterators to records just erased, so they are taken anew.
    refreshCallbackRanges();
}

void VexObject::refreshCallbackRanges()
{
    // Callbacks for all SVs are filed under the key (0, 0), those for a single SV under (1, id),
    // so SV 12 is found under (1, 12). The range for the last SV is dropped, as the set has
    // changed.
    m_allSvCallbacks = m_callbacks.equal_range(ObjectCallbackRef(0, 0));
    m_lastSvValid = false;
}

VexObject::CallbackRange VexObject::findSvCallbacks(std::uint16_t svId)
{
    // The first record is read without testing for an empty range. That works because an empty
    // range is never stored below.
    if (m_lastSvValid && m_lastSvCallbacks.first->getSvId() == svId)
        return m_lastSvCallbacks;
    const CallbackRange range = m_callbacks.equal_range(ObjectCallbackRef(1, svId));
    if (range.first == range.second)
        return range;
    m_lastSvCallbacks = range;
    m_lastSvValid = true;
    return range;
}

template <typename F> void VexObject::walk(CallbackRange range, F&& call)
{
    // Each record is read at its turn, so a callback removed or disabled by an earlier one is
    // skipped. Callers hold a CallbackLock meanwhile, so that the range stays valid.
    for (auto it = range.first; it != range.second; ++it) {
        ObjectCallback* callback = it->getCallback();
        if (callback != nullptr && callback->isEnabled())
            call(callback);
    }
}

void VexObject::notifySVChange(VexObject* origin, SVBase* sv, bool changed, const GlobalAddress& requester)
{
    const CallbackLock lock(*this);
    const auto call = [&](ObjectCallback* c) { c->onSVChange(origin, sv, changed, requester); };
    walk(m_allSvCallbacks, call);
    // SV ids are only meaningful within their object. If a child reports its SV 3, callbacks
    // registered here for this object's own SV 3 must not hear of it, so only those for all SVs
    // are called.
    if (origin == this)
        walk(findSvCallbacks(sv->getId()), call);
}

void VexObject::notifyValidateSVChange(VexObject* origin, SVBase* sv, VexValue& value, const GlobalAddress& requester)
{
    const CallbackLock lock(*this);
    // The value is passed by reference, so each callback sees what the earlier ones made of it,
    // and the caller gets the final result.
    const auto call = [&](ObjectCallback* c) { c->validateSVChange(origin, sv, value, requester); };
    walk(m_allSvCallbacks, call);
    if (origin == this)
        walk(findSvCallbacks(sv->getId()), call);
}

void VexObject::notifySVAttributeChange(
    VexObject* origin, SVBase* sv, std::uint16_t attribute, const GlobalAddress& requester)
{
    const CallbackLock lock(*this);
    // Walks the whole set, so a callback registered for one SV also hears of attribute changes on
    // the others.
    walk({ m_callbacks.begin(), m_callbacks.end() },
        [&](ObjectCallback* c) { c->onSVAttributeChange(origin, sv, attribute, requester); });
}

void VexObject::notifyAttributeChange(VexObject* origin, AttributeBase* attribute, const GlobalAddress& requester)
{
    const CallbackLock lock(*this);
    walk({ m_callbacks.begin(), m_callbacks.end() },
        [&](ObjectCallback* c) { c->onAttributeChange(origin, attribute, requester); });
}

void VexObject::storeSettings(VexObjectSettings& settings)
{
    // Stores this object's own SVs and attributes by id; children are not visited.
    // addAttributeFromSettings looks for the attribute values under the same ids.
    for (const auto& [id, sv] : m_svs)
        settings.setSvValue(id, sv->getVexValue(internal(), true));
    for (const auto& [id, attribute] : m_attributes)
        settings.setAttributeValue(id, attribute->getValue());
}

void VexObject::notifyStructureBuild(VexObject* origin, StructureMember* member, bool flag)
{
    const CallbackLock lock(*this);
    walk({ m_callbacks.begin(), m_callbacks.end() },
        [&](ObjectCallback* c) { c->onStructureBuild(origin, member, flag); });
}

void VexObject::notifyChildAdded(VexObject* parent, VexObject* child, bool flag)
{
    const CallbackLock lock(*this);
    walk({ m_callbacks.begin(), m_callbacks.end() }, [&](ObjectCallback* c) { c->onChildAdded(parent, child, flag); });
}

bool VexObject::isSvLocked(SVBase* sv, const GlobalAddress& requester)
{
    {
        const CallbackLock lock(*this);
        bool locked = false;
        // Once one callback reports a lock, the rest are no longer asked, although the walk runs
        // to its end.
        const auto ask = [&](ObjectCallback* c) { locked = locked || c->isSvLocked(this, sv, requester); };
        walk(m_allSvCallbacks, ask);
        walk(findSvCallbacks(sv->getId()), ask);
        if (locked)
            return true;
    }
    return getParentPO()->isChildSvLocked(this, sv, requester);
}

bool VexObject::isChildSvLocked(VexObject* origin, SVBase* sv, const GlobalAddress& requester)
{
    {
        const CallbackLock lock(*this);
        bool locked = false;
        // Callbacks for single SVs are left out, because the id belongs to the origin and not to
        // this object.
        walk(m_allSvCallbacks, [&](ObjectCallback* c) { locked = locked || c->isSvLocked(origin, sv, requester); });
        if (locked)
            return true;
    }
    return getParentPO()->isChildSvLocked(origin, sv, requester);
}

void VexObject::onSVChange(SVBase* sv, bool changed, const GlobalAddress& requester)
{
    // Own callbacks come before the parents', and this order holds for the events below as well.
    notifySVChange(this, sv, changed, requester);
    // A sensor's changes end at its own object.
    if (!sv->isSensor())
        getParentPO()->onChildSVChange(this, sv, changed, requester);
}

void VexObject::validateSVChange(SVBase* sv, VexValue& value, const GlobalAddress& requester)
{
    notifyValidateSVChange(this, sv, value, requester);
    // Parents receive the value as this object's callbacks left it, and may change it further.
    getParentPO()->validateChildSVChange(this, sv, value, requester);
}

void VexObject::onSVAttributeChange(SVBase* sv, std::uint16_t attribute, const GlobalAddress& requester)
{
    notifySVAttributeChange(this, sv, attribute, requester);
    getParentPO()->onChildSVAttributeChange(this, sv, attribute, requester);
}

void VexObject::onAttributeChange(std::uint16_t id, AttributeBase* attribute, const GlobalAddress& requester)
{
    notifyAttributeChange(this, attribute, requester);
    getParentPO()->onChildAttributeChange(this, id, attribute, requester);
}

void VexObject::onParameterChange(
    std::uint32_t daId, std::uint32_t parameterId, const DAParameterIndex& element, DAParameterBase* parameter)
{
    // Sensor parameters stop here. Others start the climb at this object's own
    // onChildParameterChange, so a class that overrides it also sees its own parameters.
    if (!parameter->isSensor())
        onChildParameterChange(this, daId, parameterId, element, parameter);
}

void VexObject::onChildParameterChange(VexObject* origin, std::uint32_t daId, std::uint32_t parameterId,
    const DAParameterIndex& element, DAParameterBase* parameter)
{
    getParentPO()->onChildParameterChange(origin, daId, parameterId, element, parameter);
}

void VexObject::onStructureBuild(StructureMember* member, bool flag)
{
    notifyStructureBuild(this, member, flag);
    getParentPO()->onChildStructureBuild(this, member, flag);
}

void VexObject::callbackEnabledChanged(ObjectCallback* callback, bool enabled)
{
    // Reported from the end of a notification scope, so it may not throw:
    // an object not yet filed below a parent reports to no one.
    if (m_parent != nullptr && m_parent->getId() != m_objectId)
        m_parent->childCallbackEnabledChanged(this, callback, enabled);
}

void VexObject::onChildSVChange(VexObject* origin, SVBase* sv, bool changed, const GlobalAddress& requester)
{
    // The origin is passed up unchanged, so callbacks at any level learn which object changed. The
    // other child events below do the same, and without a parent getParentPO throws.
    notifySVChange(origin, sv, changed, requester);
    getParentPO()->onChildSVChange(origin, sv, changed, requester);
}

void VexObject::validateChildSVChange(VexObject* origin, SVBase* sv, VexValue& value, const GlobalAddress& requester)
{
    notifyValidateSVChange(origin, sv, value, requester);
    getParentPO()->validateChildSVChange(origin, sv, value, requester);
}

void VexObject::onChildAttributeChange(
    VexObject* origin, std::uint16_t id, AttributeBase* attribute, const GlobalAddress& requester)
{
    notifyAttributeChange(origin, attribute, requester);
    getParentPO()->onChildAttributeChange(origin, id, attribute, requester);
}

void VexObject::onChildSVAttributeChange(
    VexObject* origin, SVBase* sv, std::uint16_t attribute, const GlobalAddress& requester)
{
    notifySVAttributeChange(origin, sv, attribute, requester);
    getParentPO()->onChildSVAttributeChange(origin, sv, attribute, requester);
}

void VexObject::onChildStructureBuild(VexObject* origin, StructureMember* member, bool flag)
{
    notifyStructureBuild(origin, member, flag);
    getParentPO()->onChildStructureBuild(origin, member, flag);
}

void VexObject::childCallbackEnabledChanged(VexObject* origin, ObjectCallback* callback, bool enabled)
{
    // Comparing ids ends the climb at a root that is its own parent, and a missing parent ends it
    // quietly instead of throwing.
    if (m_parent != nullptr && m_parent->getId() != m_objectId)
        m_parent->childCallbackEnabledChanged(origin, callback, enabled);
}

// Does nothing unless a class overrides it.
void VexObject::onSVRead(std::uint16_t, SVBase*) { }

// Leaves the flags as passed; an override changes them through the reference.
void VexObject::adjustSvFlags(SVBase*, std::uint32_t&) { }

} // namespace TQ2
