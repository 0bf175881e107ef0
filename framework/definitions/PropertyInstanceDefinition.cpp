/*
 * Runs a member's script while a structure is being built and hands the result to the builder as a
 * typed property, provided the filter and the condition let the member through. The stream form
 * puts the shared fields first and the typed value last, so both directions go through writeFields
 * or readFields before touching the value.
 */
#include "definitions/PropertyInstanceDefinition.h"

#include "definitions/VexObjectStructure.h"
#include "objects/VexObjectSettings.h"
#include "scripting/ScriptManager.h"
#include "values/StreamOperators.h"
#include "values/ValueText.h"
#include "values/ValueTypeList.h"

namespace TQ2 {

void PropertyInstanceDefinitionBase::writeFields(VexStream& stream)
{
    StructureMember::writeToStream(stream);
    stream << m_name << m_hasScript << m_script;
}

void PropertyInstanceDefinitionBase::readFields(VexStream& stream)
{
    StructureMember::readFromStream(stream);
    stream >> m_name >> m_hasScript >> m_script;
}

template <typename T>
void PropertyInstanceDefinition<T>::instantiate(
    VexObjectStructure& builder, std::int32_t, std::int32_t, std::int32_t, std::int32_t, MemberInfo&, bool reevaluate)
{
    if (!isToBeBuilt(builder, InstantiationCategory::PropertyValues, reevaluate))
        return;
    ScriptManager& scripts = ScriptManager::getInstance();
    T value {};
    if constexpr (ValueTypeTraits<T>::hasRange) {
        // Integers round and keep their low bits; NaN gives 0.
        fromDouble(scripts.evaluateNumber(m_script, this, 0.0), value);
    } else {
        // The 64-bit integers pass through the text so that no digit is lost.
        VexString text;
        scripts.evaluateString(m_script, this, text);
        fromString(value, text);
    }
    // Passing this along tells the builder which member the property comes from.
    builder.setProperty(m_name, VexValue(value), this);
}

template <typename T> void PropertyInstanceDefinition<T>::writeToStream(VexStream& stream)
{
    writeFields(stream);
    stream << m_value;
}

template <typename T> void PropertyInstanceDefinition<T>::readFromStream(VexStream& stream)
{
    readFields(stream);
    stream >> m_value;
}

// The template bodies live in this source file, so a value type missing from the list would leave
// its members undefined at link time.
#define TQ2_INSTANTIATE(T) template class PropertyInstanceDefinition<T>;
TQ2_FOR_EACH_VALUE_TYPE(TQ2_INSTANTIATE)
#undef TQ2_INSTANTIATE

} // namespace TQ2
