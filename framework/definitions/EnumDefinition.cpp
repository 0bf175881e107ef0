/*
 * Adds one enumeration label to the builder, taken as it stands or computed by a script when the
 * member is instantiated.
 */
#include "definitions/EnumDefinition.h"

#include "definitions/VexObjectStructure.h"
#include "objects/VexObjectSettings.h"
#include "scripting/ScriptManager.h"
#include "values/StreamOperators.h"

namespace TQ2 {

void EnumDefinition::instantiate(
    VexObjectStructure& builder, std::int32_t, std::int32_t, std::int32_t, std::int32_t, MemberInfo&, bool reevaluate)
{
    if (!isToBeBuilt(builder, InstantiationCategory::EnumEntries, reevaluate))
        return;
    if (!m_isExpression) {
        // A plain label is passed on without touching the script manager.
        builder.addEnumValue(m_text, this);
        return;
    }
    // A failing expression leaves the label empty.
    VexString label;
    ScriptManager::getInstance().evaluateString(m_text, this, label);
    // Called even for an empty label, so a failing expression still makes its entry.
    builder.addEnumValue(label, this);
}

void EnumDefinition::writeToStream(VexStream& stream)
{
    StructureMember::writeToStream(stream);
    // The flag decides how the text is read, and both are streamed in this order; readFromStream
    // must match it.
    stream << m_text << m_isExpression;
}

void EnumDefinition::readFromStream(VexStream& stream)
{
    StructureMember::readFromStream(stream);
    stream >> m_text >> m_isExpression;
}

} // namespace TQ2
