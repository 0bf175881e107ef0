/*
 * Implements a block over a single stream that the constructor opens and the destructor closes.
 * Written bytes reach the target's name only in the destructor, which then informs the provider.
 * That pointer is kept raw, so the provider must outlive a writable block.
 */
#include "values/FileDataBlock.h"

#include "values/FileDataBlockProvider.h"
#include "values/TQ2Exception.h"
#include "values/TemporaryPath.h"

#include <cstdio>

namespace TQ2 {

FileDataBlock::FileDataBlock(
    FileDataBlockProvider* provider, const std::string& name, const std::string& path, bool writable)
    : m_provider(provider)
    , m_name(name)
    , m_path(path)
    , m_writable(writable)
{
    if (m_writable) {
        m_temporaryPath = temporaryPathFor(m_path);
        m_file.open(m_temporaryPath, std::ios::out | std::ios::binary | std::ios::trunc);
    } else {
        m_file.open(m_path, std::ios::in | std::ios::binary);
    }
}

FileDataBlock::~FileDataBlock()
{
    if (m_file.is_open()) {
        m_file.flush();
        const bool whole = !m_file.fail();
        m_file.close();
        // Tested left to right: a read-only block stops at the first condition, and the rename is
        // tried only when flush and close both succeeded.
        if (m_writable && (!whole || m_file.fail() || std::rename(m_temporaryPath.c_str(), m_path.c_str()) != 0))
            std::remove(m_temporaryPath.c_str());
    }
    // Sent last, so a listener that reopens the block finds the renamed file.
    if (m_writable && m_provider != nullptr)
        m_provider->notifyBlockChanged(m_name);
}

std::uint32_t FileDataBlock::size()
{
    if (!usable())
        return 0;
    // A read that reached the end leaves the stream failed; measuring must
    // not depend on that.
    m_file.clear();
    const std::streampos noted = m_file.tellg();
    m_file.seekg(0, std::ios::beg);
    const std::streampos start = m_file.tellg();
    m_file.seekg(0, std::ios::end);
    const std::streampos end = m_file.tellg();
    // Restoring the position lets a caller measure between two reads.
    m_file.seekg(noted);
    if (start < 0 || end < start)
        return 0;
    return static_cast<std::uint32_t>(end - start);
}

std::uint32_t FileDataBlock::read(void* destination, std::uint32_t count)
{
    if (!usable())
        throw TQ2Exception("End of block");
    m_file.read(static_cast<char*>(destination), count);
    // A short last read is not an error: ten bytes read eight at a time give 8, then 2, then 0.
    return static_cast<std::uint32_t>(m_file.gcount());
}

void FileDataBlock::write(const void* source, std::uint32_t count)
{
    if (usable())
        m_file.write(static_cast<const char*>(source), count);
}

void FileDataBlock::flush()
{
    m_file.flush();
}

} // namespace TQ2
