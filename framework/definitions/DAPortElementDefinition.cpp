/*
 * Streams a layout element's port name and offset and formats its description.
 */
#include "definitions/DAPortElementDefinition.h"

#include "values/StreamOperators.h"
#include "values/ValueText.h"

namespace TQ2 {

void DAPortElementDefinition::writePorts(VexStream& stream)
{
    stream << m_portName << m_portOffset;
}

void DAPortElementDefinition::readPorts(VexStream& stream)
{
    stream >> m_portName >> m_portOffset;
}

VexString DAPortElementDefinition::describeAs(
    const char* label, const VexString& text, const DAParameterIndex& index, const char* separator) const
{
    // Label "From DA", text "T", port "p", index (2, 3) and separator "," give "From DA :
    // T(p[2,3])".
    return VexString(label) + " : " + text + "(" + m_portName + "[" + toString(index.x) + separator + toString(index.y)
        + "])";
}

} // namespace TQ2
