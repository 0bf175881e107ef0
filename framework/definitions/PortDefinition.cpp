/*
 * Streams a port as its base part, then the name, then the type mask; reading has to follow the
 * same order.
 */
#include "definitions/PortDefinition.h"

#include "values/StreamOperators.h"

namespace TQ2 {

void PortDefinition::writeToStream(VexStream& stream)
{
    DefinitionBase::writeToStream(stream);
    stream << m_name << m_portType;
}

void PortDefinition::readFromStream(VexStream& stream)
{
    DefinitionBase::readFromStream(stream);
    stream >> m_name >> m_portType;
}

} // namespace TQ2
