/*
 * Puts a property header at the front of a memory stream, either by writing it or by parsing it
 * from given bytes, and answers property queries from it.
 */
#include "values/VexMemoryPropertyStream.h"

namespace TQ2 {

int answerProperty(const VexStreamProperties& properties, int key)
{
    const int value = properties.get(key);
    if (value != -1)
        return value;
    if (key == 0)
        return VexStream::currentVersion;
    // With nothing stored, key 1 gives 0 and key 5 gives -1.
    return key == 1 ? 0 : -1;
}

VexMemoryPropertyStream::VexMemoryPropertyStream(const VexStreamProperties& properties, unsigned capacity)
    : VexMemoryStream(capacity)
    , m_properties(properties)
{
    m_properties.write(*this);
}

VexMemoryPropertyStream::VexMemoryPropertyStream(const char* data, unsigned length)
    : VexMemoryStream(length)
{
    // Writing leaves the read position at 0, so the header is parsed next and reading continues
    // behind it.
    write(data, length);
    m_properties.read(*this);
}

int VexMemoryPropertyStream::getProperty(int key)
{
    return answerProperty(m_properties, key);
}

} // namespace TQ2
