#include "objects/VexObject.h"

#include "values/Exceptions.h"

namespace TQ2 {

VexObject::VexObject(
    std::uint32_t objectId, std::uint16_t classId, const VexString& name, const VexObjectStructureBase* structure)
    : m_objectId(objectId)
    , m_classId(classId)
    , m_name(name)
    , m_output(0, objectId)
{
    if (structure != nullptr)
        throw TQ2Exception("VexObject built from a class structure is not available yet");
}

VexObject::~VexObject() = default;

bool VexObject::hasSvRights(const GlobalAddress& requester, std::uint16_t, std::uint32_t)
{
    // Session 1 and the object itself hold every right; user rights come with
    // the object's rights table.
    return requester.session.id == 1 || requester == m_address;
}

void VexObject::validateSVChange(SVBase*, VexValue&, const GlobalAddress&) { }

void VexObject::onSVChange(SVBase*, bool, const GlobalAddress&) { }

void VexObject::onSVAttributeChange(SVBase*, std::uint16_t, const GlobalAddress&) { }

void VexObject::onSVRead(std::uint16_t, SVBase*) { }

void VexObject::adjustSvFlags(SVBase*, std::uint32_t&) { }

void VexObject::triggerSensorBinding(SVBase*) { }

} // namespace TQ2
