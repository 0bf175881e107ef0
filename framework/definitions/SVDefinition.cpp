/*
 * Describes a state variable at class level, builds it into a structure and creates the SV objects
 * that refer back to the definition. While building, name and alias are composed through the
 * shared MemberInfo, and the children are built between an opening and a closing buildSv call. The
 * typed part adds limits, a default and a control law pointer; the pointer is derived from the
 * class id and not streamed, so it is looked up again after reading. Instance names come from the
 * owner, which must be bound first.
 */
#include "definitions/SVDefinition.h"

#include "definitions/VexObjectStructure.h"
#include "laws/ControlLawRegistry.h"
#include "objects/VexObject.h"
#include "objects/VexObjectSettings.h"
#include "statevariables/DefaultControlLaws.h"
#include "statevariables/SV.h"
#include "values/Exceptions.h"
#include "values/StreamOperators.h"
#include "values/ValueTypeList.h"
#include "values/VexStream.h"

#include <memory>

namespace TQ2 {

SVDefinitionBase::SVDefinitionBase(std::uint16_t svId, std::uint16_t svClassId, const VexString& name,
    const VexString& alias, std::uint32_t flags, std::uint16_t instanceFlags)
    : m_svId(svId)
    , m_svClassId(svClassId)
    , m_svName(name)
    , m_svAlias(alias)
    , m_svFlags(flags)
    , m_instanceFlags(instanceFlags)
{ }

bool SVDefinitionBase::findSVById(std::uint16_t svId, MemberInfo& info)
{
    if (svId != m_svId)
        return false;
    // A hit also leaves the name and id in slot 4 of info, so the caller can compose the full name
    // from it; a miss leaves info untouched.
    info.setGroupName(4, m_svName);
    info.setGroupNumber(4, m_svId, 1);
    return true;
}

bool SVDefinitionBase::findSVByName(const VexString& name, std::uint32_t& svId)
{
    if (name.find(m_svName) == VexString::npos)
        return false;
    svId = m_svId;
    return true;
}

void SVDefinitionBase::instantiate(VexObjectStructure& builder, std::int32_t svIdOffset, std::int32_t daIdOffset,
    std::int32_t xOffset, std::int32_t yOffset, MemberInfo& info, bool reevaluate)
{
    if (!isToBeBuilt(builder, InstantiationCategory::SVs, reevaluate))
        return;
    // The sum wraps to 16 bits: offset -1 with id 5 gives 4, and offset 65530 with id 10 gives 4
    // as well.
    const auto svId = static_cast<std::uint16_t>(static_cast<std::uint32_t>(svIdOffset) + m_svId);
    VexString fullName;
    info.setGroupName(4, m_svName);
    info.composeName(fullName);
    VexString alias;
    // Slot 4 held the name until fullName was composed, so this must come after it. From here on
    // info carries the alias there, also for the children and both buildSv calls.
    info.setGroupName(4, m_svAlias);
    // No alias of its own: no alias, whatever the groups would make of one.
    if (!m_svAlias.empty())
        info.composeName(alias);
    builder.buildSv(true, svId, fullName, alias, this, info);
    instantiateChildren(builder, InstanceOffsets { svIdOffset, daIdOffset, xOffset, yOffset }, info);
    builder.buildSv(false, svId, fullName, alias, this, info);
}

VexValue SVDefinitionBase::getVariable(const VexString&)
{
    // Answers the definition's own id, without the group offset, whatever name is asked; callers
    // need hasVariable to check the name first.
    return VexValue(m_svId);
}

bool SVDefinitionBase::hasVariable(const VexString& name)
{
    return name == "id";
}

void SVDefinitionBase::setEnumLabels(const std::vector<VexString>& labels)
{
    m_enumLabels = labels;
    m_hasOwnLabels = true;
}

void SVDefinitionBase::writeFields(VexStream& stream)
{
    StructureMember::writeToStream(stream);
    stream.writeULong(getId());
    stream << m_svId << m_svClassId << m_svName << m_svAlias << m_svFlags;
    // Reading makes the same test, so the field is present or absent on both sides. When it is
    // absent, a newly made definition keeps its default instance flags.
    if (stream.getProperty(0) > 4)
        stream << m_instanceFlags;
    stream << m_hasOwnLabels << m_enumLabels;
}

void SVDefinitionBase::readFields(VexStream& stream)
{
    StructureMember::readFromStream(stream);
    setId(stream.readULong());
    stream >> m_svId >> m_svClassId >> m_svName >> m_svAlias >> m_svFlags;
    if (stream.getProperty(0) > 4)
        stream >> m_instanceFlags;
    stream >> m_hasOwnLabels >> m_enumLabels;
}

template <typename T>
SVDefinition<T>::SVDefinition()
    : m_min(T {})
    , m_max(T {})
{ }

template <typename T>
SVDefinition<T>::SVDefinition(std::uint16_t svId, std::uint16_t svClassId, const VexString& name,
    const VexString& alias, std::uint32_t flags, std::uint16_t instanceFlags, const T& min, const T& max,
    const T& defaultValue)
    : SVDefinitionBase(svId, svClassId, name, alias, flags, instanceFlags)
    , m_min(min)
    , m_max(max)
    , m_default(defaultValue)
{
    // The class id is already set by the base constructor, which the lookup depends on.
    lookUpLaw();
}

template <typename T> ControlLaw<T>& SVDefinition<T>::defaultLaw()
{
    return defaultControlLaw<T>();
}

template <typename T> void SVDefinition<T>::lookUpLaw()
{
    // Cleared first so that an early return or a failed cast leaves null, which getControlLaw
    // turns into the default law.
    m_law = nullptr;
    if (!hasControlLaw(m_svClassId))
        return;
    // A law of another value type counts as none: its conversions would read
    // this type's values as another's.
    m_law = dynamic_cast<ControlLaw<T>*>(TQ2::getControlLaw(m_svClassId));
}

template <typename T> VexObject* SVDefinition<T>::getOwner() const
{
    VexObject* owner = DefinitionBase::getOwner();
    // Turns a missing owner into an exception, so getInstanceName can use the result without a
    // null check.
    if (owner == nullptr)
        throw OwnerNotSetException();
    return owner;
}

template <typename T> VexString SVDefinition<T>::getInstanceName(std::uint16_t svId) const
{
    VexString name;
    getOwner()->describeSv(svId, name);
    return name;
}

template <typename T> const std::vector<VexString>& SVDefinition<T>::getEnumLabels() const
{
    // The flag decides, not the list: labels set as an empty list still hide those of the control
    // law.
    if (m_hasOwnLabels)
        return m_enumLabels;
    return static_cast<const ControlLawBase&>(getControlLaw()).getEnumLabels();
}

template <typename T> SVBase* SVDefinition<T>::createSV(std::uint16_t svId)
{
    // The smart pointer frees the new state variable if initValue throws; release then passes
    // ownership to the caller.
    auto sv = std::make_unique<SV<T>>(*this, svId);
    sv->initValue(m_default);
    return sv.release();
}

template <typename T>
SVBase* SVDefinition<T>::createSV(std::uint16_t svId, const VexString& name, const VexString& alias)
{
    auto sv = std::make_unique<SV<T>>(*this, svId);
    sv->initialise(m_default, name, alias);
    return sv.release();
}

template <typename T> SVBase* SVDefinition<T>::readSV(std::uint16_t svId, VexStreamFields& fields)
{
    return SV<T>::readNew(*this, svId, fields);
}

template <typename T> void SVDefinition<T>::writeToStream(VexStream& stream)
{
    writeFields(stream);
    m_min.writeToStream(stream);
    m_max.writeToStream(stream);
    stream << m_default;
}

template <typename T> void SVDefinition<T>::readFromStream(VexStream& stream)
{
    readFields(stream);
    m_min.readFromStream(stream);
    m_max.readFromStream(stream);
    stream >> m_default;
    // Has to follow readFields, which brings in the class id that selects the law.
    lookUpLaw();
}

#define TQ2_INSTANTIATE(T) template class SVDefinition<T>;
TQ2_FOR_EACH_VALUE_TYPE(TQ2_INSTANTIATE)
#undef TQ2_INSTANTIATE

} // namespace TQ2
