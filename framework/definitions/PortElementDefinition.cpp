/*
 * Gives the layout elements that connect to a port their descriptive text and their stream form,
 * in which the member's common part comes before port name and type mask.
 */
#include "definitions/PortElementDefinition.h"

#include "values/StreamOperators.h"
#include "values/ValueText.h"

namespace TQ2 {

VexString PortElementDefinition::describeAs(const char* label, const VexString& text) const
{
    return VexString(label) + " : " + text + " Type : " + toString(m_portType);
}

void PortElementDefinition::writeToStream(VexStream& stream)
{
    StructureMember::writeToStream(stream);
    stream << m_name << m_portType;
}

void PortElementDefinition::readFromStream(VexStream& stream)
{
    StructureMember::readFromStream(stream);
    stream >> m_name >> m_portType;
}

} // namespace TQ2
