/*
 * Writes a property header and then the caller's bytes to a temporary file, and renames that file
 * over the target on close. A failed write or flush sets a flag that lasts for the stream's life,
 * and close then discards the temporary file instead of renaming it.
 */
#include "values/VexFileOutputStream.h"

#include "values/Exceptions.h"
#include "values/TemporaryPath.h"
#include "values/VexMemoryPropertyStream.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>

namespace TQ2 {

VexFileOutputStream::VexFileOutputStream(const char* path, const VexStreamProperties& properties)
    : m_path(path)
    , m_temporaryPath(temporaryPathFor(path))
    , m_properties(properties)
{
    m_file.open(m_temporaryPath, std::ios::out | std::ios::binary | std::ios::trunc);
    if (!m_file.is_open()) {
        std::cout << "Can't open file for output " << path << ' ' << std::strerror(errno) << std::endl;
        throw VexStreamWriteException();
    }
    // The destructor does not run when a constructor throws, so a failed header write must remove
    // the temporary file here.
    try {
        m_properties.write(*this);
    } catch (...) {
        m_file.close();
        std::remove(m_temporaryPath.c_str());
        throw;
    }
}

VexFileOutputStream::~VexFileOutputStream()
{
    close();
}

void VexFileOutputStream::read(void*, unsigned)
{
    throw VexStreamReadException();
}

void VexFileOutputStream::write(const void* buffer, unsigned length)
{
    if (m_closed || !m_file.write(static_cast<const char*>(buffer), length)) {
        m_failed = true;
        throw VexStreamWriteException();
    }
    m_bytesWritten += length;
}

void VexFileOutputStream::flush()
{
    if (m_closed || !m_file.flush()) {
        m_failed = true;
        throw VexStreamWriteException();
    }
}

int VexFileOutputStream::getProperty(int key)
{
    return answerProperty(m_properties, key);
}

void VexFileOutputStream::close()
{
    if (m_closed)
        return;
    // Set before the work, so the destructor's call after an explicit close does nothing and later
    // writes throw.
    m_closed = true;
    // Closing flushes the buffered bytes, and a failure there shows only in fail(), so the rename
    // has to wait until after it.
    m_file.close();
    const char* failure = nullptr;
    if (m_failed || m_file.fail())
        failure = "the file was not written completely";
    else if (std::rename(m_temporaryPath.c_str(), m_path.c_str()) != 0)
        failure = std::strerror(errno);
    if (failure != nullptr) {
        std::remove(m_temporaryPath.c_str());
        std::cout << "Can't close file " << failure << std::endl;
    }
}

} // namespace TQ2
