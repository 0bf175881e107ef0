/*
 * Adds a path through a device to the layout, words it, and streams its two port names and
 * offsets. The x and y offsets reach addElement, while the id offsets are dropped.
 */
#include "definitions/LayoutDADefinition.h"

#include "objects/VexObjectSettings.h"
#include "values/StreamOperators.h"
#include "values/ValueText.h"

namespace TQ2 {

void LayoutDADefinition::instantiate(VexObjectStructure& builder, std::int32_t, std::int32_t, std::int32_t xOffset,
    std::int32_t yOffset, MemberInfo& info, bool reevaluate)
{
    addElement(&VexObjectStructure::addLayoutDA, this, InstantiationCategory::LayoutDAs, builder, xOffset, yOffset,
        info, reevaluate);
}

VexString LayoutDADefinition::describe(const VexString& text, const DAParameterIndex& index)
{
    // Both ports show the same index: text Main, ports In and Out and index 0, 1 give "Via DA :
    // Main(In[0, 1]Out[0, 1])".
    const VexString element = "[" + toString(index.x) + ", " + toString(index.y) + "]";
    return "Via DA : " + text + "(" + m_inPortName + element + m_outPortName + element + ")";
}

void LayoutDADefinition::writePorts(VexStream& stream)
{
    stream << m_inPortName << m_outPortName << m_inPortOffset << m_outPortOffset;
}

void LayoutDADefinition::readPorts(VexStream& stream)
{
    stream >> m_inPortName >> m_outPortName >> m_inPortOffset >> m_outPortOffset;
}

} // namespace TQ2
