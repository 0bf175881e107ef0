#include "definitions/BindingDefinition.h"

#include "values/StreamOperators.h"
#include "values/Unbuilt.h"

namespace TQ2 {

void BindingDefinition::instantiate(
    VexObjectStructure&, std::int32_t, std::int32_t, std::int32_t, std::int32_t, MemberInfo&, bool)
{
    unbuilt("BindingDefinition::instantiate");
}

void BindingDefinition::writeToStream(VexStream& stream)
{
    StructureMember::writeToStream(stream);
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
