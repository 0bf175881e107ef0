/*
 * Resolves the two names of a binding against the object being built and gives the builder the
 * resulting ids with an element index. The names are first expanded through the group state in
 * info, then looked up on the parent object. The definition itself stays unchanged, so the next
 * repetition starts from the same names and index.
 */
#include "definitions/BindingDefinition.h"

#include "definitions/VexObjectStructure.h"
#include "objects/VexObject.h"
#include "objects/VexObjectSettings.h"
#include "values/GlobalAddress.h"
#include "values/StreamOperators.h"

namespace TQ2 {

void BindingDefinition::instantiate(VexObjectStructure& builder, std::int32_t, std::int32_t, std::int32_t xOffset,
    std::int32_t yOffset, MemberInfo& info, bool reevaluate)
{
    if (!isToBeBuilt(builder, InstantiationCategory::Bindings, reevaluate))
        return;
    VexString svName;
    VexString daName;
    info.expandReference(svName, m_svName);
    info.expandReference(daName, m_daName);
    // Both are built before the binding: an SV's bindings sit inside its definition.
    static const InternalAddress internal;
    VexObject* object = builder.getParentPO();
    const std::uint16_t svId = object->getSVId(svName, internal, true);
    const std::uint32_t daId = object->getDeviceAbstractionId(daName);
    // Unsigned addition lets a negative offset move the element back: offset -1 with index 3 gives
    // 2. A sum below zero wraps to a very large index.
    const DAParameterIndex element(
        static_cast<std::uint32_t>(xOffset) + m_elementIndex.x, static_cast<std::uint32_t>(yOffset) + m_elementIndex.y);
    builder.addBinding(svId, daId, element, this);
}

void BindingDefinition::writeToStream(VexStream& stream)
{
    StructureMember::writeToStream(stream);
    // Names go out unexpanded, so a definition read back can still be built under any group.
    stream << m_svName << m_daName << m_parameterName << m_rawCopy << m_onChange << m_elementIndex.x << m_elementIndex.y
           << m_script;
}

void BindingDefinition::readFromStream(VexStream& stream)
{
    StructureMember::readFromStream(stream);
    stream >> m_svName >> m_daName >> m_parameterName >> m_rawCopy >> m_onChange >> m_elementIndex.x >> m_elementIndex.y
        >> m_script;
}

} // namespace TQ2
