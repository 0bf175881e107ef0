/*
 * Reads and writes the header map behind a leading 32-bit flag, and rejects a version this code
 * does not know.
 */
#include "values/VexStreamProperties.h"

#include "values/Exceptions.h"
#include "values/StreamOperators.h"

namespace TQ2 {

int VexStreamProperties::get(int key) const
{
    const auto it = m_properties.find(key);
    return it == m_properties.end() ? -1 : it->second;
}

void VexStreamProperties::write(VexStream& stream)
{
    m_properties[0] = VexStream::currentVersion;
    stream.writeULong(1);
    stream << m_properties;
}

void VexStreamProperties::read(VexStream& stream)
{
    if (stream.readULong() != 0)
        stream >> m_properties;
    // An absent version gives -1, which as unsigned is 4294967295 and so fails the same test as a
    // too new one.
    if (static_cast<unsigned>(get(0)) > VexStream::currentVersion)
        throw VexStreamVersionException();
}

} // namespace TQ2
