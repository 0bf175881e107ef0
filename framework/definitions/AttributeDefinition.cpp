/*
 * Turns an attribute definition into an attribute of the object being built, and carries the
 * definition to and from a stream. The untyped base does the numbering, naming and nesting; the
 * typed template adds minimum, maximum and default, both to the attributes it creates and to the
 * stream. Reading has to follow the writing order field by field.
 */
#include "definitions/AttributeDefinition.h"

#include "definitions/VexObjectStructure.h"
#include "objects/Attribute.h"
#include "objects/VexObjectSettings.h"
#include "values/StreamOperators.h"
#include "values/ValueTypeList.h"
#include "values/VexStream.h"

namespace TQ2 {

void AttributeDefinitionBase::instantiate(VexObjectStructure& builder, std::int32_t svIdOffset, std::int32_t daIdOffset,
    std::int32_t xOffset, std::int32_t yOffset, MemberInfo& info, bool reevaluate)
{
    if (!isToBeBuilt(builder, InstantiationCategory::Attributes, reevaluate))
        return;
    // Added unsigned and cut to 16 bits, so a negative offset works and a large sum wraps: offset
    // -1 with id 5 gives 4, offset 65535 with id 2 gives 1.
    const auto attributeId = static_cast<std::uint16_t>(static_cast<std::uint32_t>(svIdOffset) + m_attributeId);
    info.setGroupName(4, m_name);
    VexString fullName;
    info.composeName(fullName);
    // The children are instantiated between the true and the false call, which must carry the same
    // id and name.
    builder.buildAttribute(true, attributeId, fullName, this);
    instantiateChildren(builder, InstanceOffsets { svIdOffset, daIdOffset, xOffset, yOffset }, info);
    builder.buildAttribute(false, attributeId, fullName, this);
}

void AttributeDefinitionBase::writeFields(VexStream& stream)
{
    StructureMember::writeToStream(stream);
    stream.writeULong(getId());
    stream << m_attributeId << m_name;
}

void AttributeDefinitionBase::readFields(VexStream& stream)
{
    StructureMember::readFromStream(stream);
    setId(stream.readULong());
    stream >> m_attributeId >> m_name;
}

template <typename T>
AttributeBase* AttributeDefinition<T>::createAttribute(std::uint16_t attributeId, const VexString& name)
{
    // The attribute is handed this definition, so the definition has to outlive it.
    return new Attribute<T>(attributeId, name, m_min, m_max, m_default, this);
}

template <typename T> void AttributeDefinition<T>::writeToStream(VexStream& stream)
{
    writeFields(stream);
    stream << m_min << m_max << m_default;
}

template <typename T> void AttributeDefinition<T>::readFromStream(VexStream& stream)
{
    readFields(stream);
    stream >> m_min >> m_max >> m_default;
}

// The template members are defined only in this source, so a value type absent from the list would
// fail to link.
#define TQ2_INSTANTIATE(T) template class AttributeDefinition<T>;
TQ2_FOR_EACH_VALUE_TYPE(TQ2_INSTANTIATE)
#undef TQ2_INSTANTIATE

} // namespace TQ2
