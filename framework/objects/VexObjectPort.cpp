/*
 * Looks up a port's properties and its SVs by class, and writes and reads its stream record. Both
 * sides must keep the same field order; writing puts down every field, while reading skips those
 * that the stream's version does not have. The port only points to its definition, so the record
 * carries the definition's id and reading finds it again in the structure.
 */
#include "objects/VexObjectPort.h"

#include "definitions/DefinitionBase.h"
#include "values/Exceptions.h"
#include "values/StreamOperators.h"
#include "values/VexStream.h"

#include <algorithm>

namespace TQ2 {

void VexObjectPort::setPropertyValues(const std::map<VexString, VexValue>& values)
{
    for (const auto& [name, value] : values)
        setProperty(name, value);
}

VexValue VexObjectPort::getProperty(const VexString& name, const VexValue& defaultValue) const
{
    const auto it = m_properties.find(name);
    if (it != m_properties.end())
        return it->second;
    return m_definition != nullptr ? m_definition->getProperty(name, defaultValue) : defaultValue;
}

void VexObjectPort::getProperties(std::map<VexString, VexValue>& properties) const
{
    if (m_definition == nullptr) {
        properties = m_properties;
        return;
    }
    m_definition->getProperties(properties);
    // insert does not replace, so for a name that both hold the definition's value stays: with 2
    // in the definition and 1 in the port, this gives 2 where getProperty gives 1.
    properties.insert(m_properties.begin(), m_properties.end());
}

void VexObjectPort::addSv(std::uint16_t svId, std::uint16_t svClassId)
{
    // The class decides, not the SV id: once SV 5 of class 10 is listed, SV 6 of class 10 throws,
    // while SV 5 of class 11 is accepted.
    if (std::any_of(m_members.begin(), m_members.end(), [&](const Member& m) { return m.classId == svClassId; }))
        throw DuplicateSVException(svId);
    m_members.emplace_back(svId, svClassId);
}

std::uint16_t VexObjectPort::getSvIdByClass(std::uint16_t svClassId) const
{
    for (const Member& member : m_members)
        if (member.classId == svClassId)
            return member.svId;
    throw BadSVException(svClassId);
}

void VexObjectPort::writeToStream(VexStream& stream) const
{
    stream.writeString(m_name);
    stream.writeString(m_alias);
    stream.writeULong(m_typeMask);
    stream.writeUByte(m_definition != nullptr ? 1 : 0);
    if (m_definition != nullptr)
        stream.writeULong(m_definition->getId());
    stream.writeULong(static_cast<unsigned>(m_members.size()));
    for (const Member& member : m_members) {
        stream.writeUWord(member.svId);
        stream.writeUWord(member.classId);
    }
    stream << m_properties;
}

void VexObjectPort::readFromStream(VexStream& stream, StructureMember* structure)
{
    const int version = stream.getProperty(0);
    stream.readString(m_name);
    // The alias comes with version 6, the members with 7 and the properties with 8. A field that
    // is skipped keeps what the port held before.
    if (version > 5)
        stream.readString(m_alias);
    m_typeMask = stream.readULong();
    m_definition = nullptr;
    if (stream.readUByte() != 0) {
        const std::uint32_t definitionId = stream.readULong();
        // Without a structure no id can be found, so only a port recorded without a definition can
        // then be read.
        m_definition = structure != nullptr ? structure->findDefinition(definitionId) : nullptr;
        if (m_definition == nullptr)
            throw TQ2Exception("Serialization error : Port definition not found.");
    }
    if (version > 6) {
        // Appended as read: the record is trusted to list each class once.
        const unsigned count = stream.readULong();
        for (unsigned i = 0; i < count; ++i) {
            const std::uint16_t svId = stream.readUWord();
            const std::uint16_t classId = stream.readUWord();
            m_members.emplace_back(svId, classId);
        }
    }
    if (version > 7)
        stream >> m_properties;
}

} // namespace TQ2
