/*
 * Holds the settings of one binding and moves them to and from a stream as a flat record.
 */
#include "objects/SVBindingInfo.h"

#include "values/StreamOperators.h"

namespace TQ2 {

SVBindingInfo::SVBindingInfo(std::uint16_t svId, std::uint32_t daId, std::uint32_t parameterId, const VexString& script,
    bool rawCopy, bool onChange, const DAParameterIndex& element)
    : m_svId(svId)
    , m_daId(daId)
    , m_parameterId(parameterId)
    , m_element(element)
    , m_script(script)
    , m_rawCopy(rawCopy)
    , m_onChange(onChange)
{ }

void SVBindingInfo::writeToStream(VexStream& stream) const
{
    stream.writeUWord(m_svId);
    stream.writeULong(m_daId);
    stream.writeULong(m_parameterId);
    stream << m_element;
    stream.writeString(m_script);
    stream << m_rawCopy << m_onChange;
}

// Must take the fields in the order writeToStream puts them, since the record carries no field
// tags. An SVBinding keeps its own copy of the info, so reading here does not alter bindings
// already made.
void SVBindingInfo::readFromStream(VexStream& stream)
{
    m_svId = stream.readUWord();
    m_daId = stream.readULong();
    m_parameterId = stream.readULong();
    stream >> m_element;
    stream.readString(m_script);
    stream >> m_rawCopy >> m_onChange;
}

} // namespace TQ2
