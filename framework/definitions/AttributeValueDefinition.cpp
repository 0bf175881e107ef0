/*
 * Evaluates an expression during a build and passes the outcome to the builder as a number or as
 * text. The stream form is the base member's fields, then the attribute name and the script.
 */
#include "definitions/AttributeValueDefinition.h"

#include "definitions/VexObjectStructure.h"
#include "objects/VexObjectSettings.h"
#include "scripting/ScriptManager.h"
#include "values/StreamOperators.h"

namespace TQ2 {

void AttributeValueDefinition::instantiate(
    VexObjectStructure& builder, std::int32_t, std::int32_t, std::int32_t, std::int32_t, MemberInfo&, bool reevaluate)
{
    if (!isToBeBuilt(builder, InstantiationCategory::AttributeValues, reevaluate))
        return;
    VexString text;
    double number = 0.0;
    // A true result means the number is the one to use; otherwise the text is, so exactly one
    // setter runs per build.
    if (ScriptManager::getInstance().evaluate(m_script, this, text, number))
        builder.setSvAttribute(number, this);
    else
        builder.setSvAttributeText(text, this);
}

void AttributeValueDefinition::writeToStream(VexStream& stream)
{
    StructureMember::writeToStream(stream);
    stream << m_attributeName << m_script;
}

void AttributeValueDefinition::readFromStream(VexStream& stream)
{
    StructureMember::readFromStream(stream);
    stream >> m_attributeName >> m_script;
}

} // namespace TQ2
