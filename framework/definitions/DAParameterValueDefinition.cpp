/*
 * Gives one element of a device-abstraction parameter its value. instantiate works out the DA name
 * and the element and hands the member to the builder, which calls applyToParameter to set the
 * typed value or the script's result. The stream form wraps the typed value between a shared head
 * and tail.
 */
#include "definitions/DAParameterValueDefinition.h"

#include "definitions/VexObjectStructure.h"
#include "objects/DeviceAbstraction.h"
#include "objects/VexObject.h"
#include "objects/VexObjectSettings.h"
#include "scripting/ScriptManager.h"
#include "values/StreamOperators.h"
#include "values/ValueTypeList.h"

namespace TQ2 {

void DAParameterValueDefinitionBase::instantiate(VexObjectStructure& builder, std::int32_t, std::int32_t,
    std::int32_t xOffset, std::int32_t yOffset, MemberInfo& info, bool reevaluate)
{
    if (!isToBeBuilt(builder, InstantiationCategory::DAParameterValues, reevaluate))
        return;
    VexString daName;
    info.expandReference(daName, m_daName);
    // The signed offsets are added modulo 2^32, so offset -1 with index 3 gives element 2, while a
    // sum below zero wraps to a very large index.
    const DAParameterIndex element(
        static_cast<std::uint32_t>(xOffset) + m_index.x, static_cast<std::uint32_t>(yOffset) + m_index.y);
    // The DA lookup sits inside the try as well, so a TQ2Exception from it drops this value alone;
    // other exceptions still leave the method.
    try {
        builder.addParameterValue(builder.getParentPO()->getDeviceAbstractionId(daName), element, this);
    } catch (const TQ2Exception&) {
        // A class may give values for elements that a smaller instance lacks.
    }
}

void DAParameterValueDefinitionBase::applyScript(
    DeviceAbstraction& da, std::uint32_t parameterId, const DAParameterIndex& index)
{
    VexString text;
    double number = 0.0;
    if (ScriptManager::getInstance().evaluate(m_script, this, text, number))
        da.setParameterFromDouble(parameterId, number, index);
    else
        da.setParameterFromString(parameterId, text, index);
}

void DAParameterValueDefinitionBase::writeHead(VexStream& stream)
{
    StructureMember::writeToStream(stream);
    stream << m_daName << m_parameterName << m_index;
}

void DAParameterValueDefinitionBase::readHead(VexStream& stream)
{
    StructureMember::readFromStream(stream);
    stream >> m_daName >> m_parameterName >> m_index;
}

void DAParameterValueDefinitionBase::writeTail(VexStream& stream)
{
    stream << m_hasScript << m_script;
}

void DAParameterValueDefinitionBase::readTail(VexStream& stream)
{
    stream >> m_hasScript >> m_script;
}

template <typename T>
void DAParameterValueDefinition<T>::applyToParameter(
    DeviceAbstraction& da, std::uint32_t parameterId, const DAParameterIndex& index)
{
    // With a script, m_value plays no part in the set, though it is still streamed.
    if (hasScript())
        applyScript(da, parameterId, index);
    else
        da.setParameter<T>(parameterId, m_value, index);
}

template <typename T> void DAParameterValueDefinition<T>::writeToStream(VexStream& stream)
{
    writeHead(stream);
    stream << m_value;
    writeTail(stream);
}

template <typename T> void DAParameterValueDefinition<T>::readFromStream(VexStream& stream)
{
    readHead(stream);
    // The value's width depends on T, so the object must already have the right type before it
    // reads; the order has to match writeToStream.
    stream >> m_value;
    readTail(stream);
}

// The template bodies live in this source file, so each value type needs its instantiation here
// for other files to link.
#define TQ2_INSTANTIATE(T) template class DAParameterValueDefinition<T>;
TQ2_FOR_EACH_VALUE_TYPE(TQ2_INSTANTIATE)
#undef TQ2_INSTANTIATE

} // namespace TQ2
