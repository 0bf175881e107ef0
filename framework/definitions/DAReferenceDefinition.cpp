/*
 * Resolves the name of a device abstraction, from a script or by decoration, and has the builder
 * bind it under this member's own id and name.
 */
#include "definitions/DAReferenceDefinition.h"

#include "definitions/VexObjectStructure.h"
#include "objects/VexObjectSettings.h"
#include "scripting/ScriptManager.h"
#include "values/StreamOperators.h"

namespace TQ2 {

void DAReferenceDefinition::instantiate(VexObjectStructure& builder, std::int32_t, std::int32_t daIdOffset,
    std::int32_t, std::int32_t, MemberInfo& info, bool reevaluate)
{
    if (!isToBeBuilt(builder, InstantiationCategory::DAReferences, reevaluate))
        return;
    const std::uint32_t daId = builtId(daIdOffset);
    // Both names pass through the same slot of info, so the own name is composed and copied out
    // before the reference overwrites it.
    const VexString fullName = decoratedName(info, getName());
    // A failing script leaves the name empty, and nothing is entered.
    VexString referencedName;
    if (m_referenceIsScript)
        ScriptManager::getInstance().evaluateString(m_reference, this, referencedName);
    else
        referencedName = decoratedName(info, m_reference);
    builder.bindDeviceAbstractionReference(daId, fullName, referencedName, this);
}

void DAReferenceDefinition::writeToStream(VexStream& stream)
{
    DeviceAbstractionDefinition::writeToStream(stream);
    stream << m_reference << m_referenceIsScript;
}

void DAReferenceDefinition::readFromStream(VexStream& stream)
{
    DeviceAbstractionDefinition::readFromStream(stream);
    stream >> m_reference >> m_referenceIsScript;
}

} // namespace TQ2
