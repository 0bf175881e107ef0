/*
 * Opens a file for binary reading and consumes its property header during construction, so the
 * caller's first read starts right after the header and getProperty answers from it.
 */
#include "values/VexFileInputStream.h"

#include "values/Exceptions.h"
#include "values/VexMemoryPropertyStream.h"

#include <cerrno>
#include <cstring>
#include <iostream>

namespace TQ2 {

VexFileInputStream::VexFileInputStream(const char* path)
{
    m_file.open(path, std::ios::in | std::ios::binary);
    if (!m_file.is_open()) {
        std::cout << "Can't open file for input " << path << ' ' << std::strerror(errno) << std::endl;
        throw VexStreamReadException();
    }
    m_properties.read(*this);
}

void VexFileInputStream::read(void* buffer, unsigned length)
{
    if (length == 0)
        return;
    // A short read throws without counting its bytes. The error state is cleared first, since a
    // set one would make each later read fail at once.
    if (!m_file.read(static_cast<char*>(buffer), length)) {
        m_file.clear();
        throw VexStreamReadException();
    }
    m_bytesRead += length;
}

void VexFileInputStream::write(const void*, unsigned)
{
    throw VexStreamWriteException();
}

int VexFileInputStream::getProperty(int key)
{
    return answerProperty(m_properties, key);
}

} // namespace TQ2
