/*
 * Works out element indexes for layout members and streams the fields they share. The derived
 * class's ports sit between name and scripts, so writePorts and readPorts must agree on their
 * fields.
 */
#include "definitions/DALayoutMember.h"

#include "scripting/ScriptManager.h"
#include "values/NumericView.h"
#include "values/StreamOperators.h"

namespace TQ2 {

std::uint32_t DALayoutMember::indexFrom(const VexString& script, std::int32_t offset)
{
    // Without a script a negative offset wraps: -1 becomes 4294967295.
    if (script.empty())
        return static_cast<std::uint32_t>(offset);
    return doubleToInteger<std::uint32_t>(ScriptManager::getInstance().evaluateNumber(script, this, 0.0), true);
}

void DALayoutMember::writeToStream(VexStream& stream)
{
    StructureMember::writeToStream(stream);
    stream << m_daName;
    writePorts(stream);
    stream << m_xScript << m_yScript;
}

void DALayoutMember::readFromStream(VexStream& stream)
{
    StructureMember::readFromStream(stream);
    stream >> m_daName;
    readPorts(stream);
    // Reading scripts from an older stream would consume data belonging to whatever follows.
    if (static_cast<unsigned>(stream.getProperty(0)) > 10)
        stream >> m_xScript >> m_yScript;
}

} // namespace TQ2
