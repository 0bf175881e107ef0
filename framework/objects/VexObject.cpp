#include "objects/VexObject.h"

#include "objects/Attribute.h"
#include "statevariables/SVBase.h"
#include "values/Exceptions.h"

#include <algorithm>

namespace TQ2 {

namespace {

const InternalAddress& internal()
{
    static const InternalAddress requester;
    return requester;
}

std::string lowered(const std::string& text)
{
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return out;
}

} // namespace

VexObject::VexObject(
    std::uint32_t objectId, std::uint16_t classId, const VexString& name, const VexObjectStructureBase* structure)
    : m_objectId(objectId)
    , m_classId(classId)
    , m_name(name)
    , m_output(0, objectId)
    , m_svCache(m_svs.end())
{
    if (structure != nullptr)
        throw TQ2Exception("VexObject built from a class structure is not available yet");
}

VexObject::VexObject(std::uint16_t classId)
    : VexObject(0, classId, VexString())
{ }

VexObject::~VexObject()
{
    for (auto& entry : m_svs)
        delete entry.second;
    for (auto& entry : m_childrenById)
        if (entry.second != this)
            delete entry.second;
    for (auto& entry : m_attributes)
        delete entry.second;
}

void VexObject::setParentPO(VexObject* parent)
{
    if (m_parent != nullptr)
        throw ParentPoAlreadySetException();
    m_parent = parent;
}

VexObject* VexObject::getParentPO() const
{
    if (m_parent == nullptr)
        throw ParentPoNotSetException();
    return m_parent;
}

void VexObject::addChild(VexObject* child)
{
    if (child != this && hasChild(child->getId(), internal()))
        throw BadObjectException(static_cast<std::int32_t>(child->getId()));
    if (hasChild(child->getName(), internal(), true))
        throw BadObjectException(child->getName());
    m_childrenById[child->getId()] = child;
    m_childrenByName[child->getName()] = child;
    child->setParentPO(this);
}

void VexObject::removeChild(std::uint32_t objectId)
{
    if (!hasChild(objectId, internal()))
        throw BadObjectException(static_cast<std::int32_t>(objectId));
    VexObject* child = m_childrenById.at(objectId);
    m_childrenById.erase(objectId);
    m_childrenByName.erase(child->getName());
    delete child;
}

VexObject* VexObject::getChild(std::uint32_t objectId, const GlobalAddress& requester)
{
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
    const auto it = m_childrenById.find(objectId);
    return it != m_childrenById.end() && it->second->hasRights(requester, RightReach);
}

VexObject* VexObject::getChild(const VexString& name, const GlobalAddress& requester, bool exact)
{
    if (hasRights(requester, RightReach)) {
        if (exact) {
            const auto it = m_childrenByName.find(name);
            if (it != m_childrenByName.end())
                return it->second;
        } else {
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
        return it != m_childrenByName.end() && it->second != this;
    }
    const std::string wanted = lowered(name);
    return std::any_of(m_childrenByName.begin(), m_childrenByName.end(),
        [&](const auto& entry) { return lowered(entry.first) == wanted; });
}

void VexObject::getChildren(std::vector<std::uint32_t>& ids, const GlobalAddress& requester)
{
    ids.clear();
    for (const auto& entry : m_childrenById)
        if (entry.second->hasRights(requester, RightReach))
            ids.push_back(entry.first);
}

void VexObject::addSv(SVBase* sv)
{
    if (m_svs.count(sv->getId()) != 0)
        throw DuplicateSVException(sv->getId());
    m_svs[sv->getId()] = sv;
    m_svCache = m_svs.end();
}

void VexObject::addSv(SVBase* sv, const VexString& name)
{
    if (m_svs.count(sv->getId()) != 0)
        throw DuplicateSVException(sv->getId());
    if (m_svNames.count(name) != 0)
        throw DuplicateSVException(name);
    m_svs[sv->getId()] = sv;
    m_svNames[name] = sv->getId();
    m_svCache = m_svs.end();
}

void VexObject::addSvAlias(SVBase* sv, const VexString& alias)
{
    if (m_svNames.count(alias) != 0)
        throw DuplicateSVException(alias);
    m_svNames[alias] = sv->getId();
}

SVBase* VexObject::findSv(std::uint16_t svId)
{
    if (m_svCache == m_svs.end() || m_svCache->first != svId)
        m_svCache = m_svs.find(svId);
    return m_svCache == m_svs.end() ? nullptr : m_svCache->second;
}

SVBase* VexObject::getSV(std::uint16_t svId, const GlobalAddress& requester)
{
    SVBase* sv = findSv(svId);
    if (sv == nullptr || !hasSvRights(requester, svId, RightReadSV))
        throw BadSVException(svId);
    return sv;
}

bool VexObject::hasSV(std::uint16_t svId, const GlobalAddress& requester)
{
    return findSv(svId) != nullptr && hasSvRights(requester, svId, RightReadSV);
}

std::uint16_t VexObject::getSVId(const VexString& name, const GlobalAddress& requester, bool exact)
{
    if (exact) {
        const auto it = m_svNames.find(name);
        if (it != m_svNames.end() && hasSvRights(requester, it->second, RightReadSV))
            return it->second;
    } else {
        const std::string wanted = lowered(name);
        for (const auto& entry : m_svNames)
            if (lowered(entry.first) == wanted && hasSvRights(requester, entry.second, RightReadSV))
                return entry.second;
    }
    // Names a class structure looks up come with the structure.
    throw BadSVException(name);
}

bool VexObject::hasSV(const VexString& name, const GlobalAddress& requester, bool exact)
{
    try {
        getSVId(name, requester, exact);
        return true;
    } catch (const BadSVException&) {
        return false;
    }
}

void VexObject::getSVs(std::vector<std::uint16_t>& ids, const GlobalAddress& requester)
{
    ids.clear();
    for (const auto& entry : m_svs)
        if (hasSvRights(requester, entry.first, RightReadSV))
            ids.push_back(entry.first);
}

void VexObject::addAttribute(AttributeBase* attribute)
{
    if (m_attributes.count(attribute->getId()) != 0 || m_attributeNames.count(attribute->getName()) != 0)
        throw DuplicateAttributeException(attribute->getId());
    m_attributes[attribute->getId()] = attribute;
    m_attributeNames[attribute->getName()] = attribute->getId();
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
    if (!hasRights(requester, RightReach))
        return;
    ids.clear();
    for (const auto& entry : m_attributes)
        ids.push_back(entry.first);
}

void VexObject::setAttribute(std::uint16_t id, const VexString& text, const GlobalAddress& requester)
{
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
    const auto it = m_properties.find(name);
    return it != m_properties.end() ? it->second : defaultValue;
}

VexValue VexObject::getVariable(const VexString& name)
{
    if (hasAttribute(name))
        return getAttribute(getAttributeId(name))->getValue();
    const auto it = m_svNames.find(name);
    if (it != m_svNames.end()) {
        SVBase* sv = findSv(it->second);
        if (sv != nullptr)
            return sv->getVexValue(internal(), true);
    }
    return VexValue(VexString("Variable Not Found!"));
}

bool VexObject::hasVariable(const VexString& name)
{
    return hasAttribute(name) || m_svNames.count(name) != 0;
}

bool VexObject::holdsEveryRight(const GlobalAddress& requester) const
{
    return requester.session.id == 1 || requester == m_address;
}

std::uint32_t VexObject::getRights(const GlobalAddress& requester)
{
    return holdsEveryRight(requester) ? RightAll : m_rights.getSessionRights(requester.session, RightAll);
}

bool VexObject::hasRights(const GlobalAddress& requester, std::uint32_t mask)
{
    return holdsEveryRight(requester) || m_rights.getSessionRights(requester.session, mask) == mask;
}

std::uint32_t VexObject::getSvRights(const GlobalAddress& requester, std::uint16_t svId)
{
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

void VexObject::validateSVChange(SVBase*, VexValue&, const GlobalAddress&) { }

void VexObject::onSVChange(SVBase*, bool, const GlobalAddress&) { }

void VexObject::onSVAttributeChange(SVBase*, std::uint16_t, const GlobalAddress&) { }

void VexObject::onAttributeChange(std::uint16_t, AttributeBase*, const GlobalAddress&) { }

void VexObject::onSVRead(std::uint16_t, SVBase*) { }

void VexObject::adjustSvFlags(SVBase*, std::uint32_t&) { }

void VexObject::triggerSensorBinding(SVBase*) { }

} // namespace TQ2
