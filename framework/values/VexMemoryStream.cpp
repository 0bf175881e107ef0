#include "values/VexMemoryStream.h"

#include "values/Exceptions.h"

#include <cstring>

namespace TQ2 {

VexMemoryStream::VexMemoryStream(unsigned capacity)
{
    m_buffer.reserve(capacity);
}

void VexMemoryStream::failAtEnd()
{
    // After a skip past the end the position moves back, never below size.
    const unsigned end = size();
    m_bytesRead += end - m_readPosition;
    m_readPosition = end;
    throw VexStreamReadException(static_cast<std::int32_t>(end));
}

void VexMemoryStream::read(void* buffer, unsigned length)
{
    if (length == 0)
        return;
    if (m_readPosition > size())
        failAtEnd();
    const unsigned available = size() - m_readPosition;
    if (length <= available) {
        std::memcpy(buffer, m_buffer.data() + m_readPosition, length);
        m_readPosition += length;
        m_bytesRead += length;
        return;
    }
    if (available > 0)
        std::memcpy(buffer, m_buffer.data() + m_readPosition, available);
    failAtEnd();
}

void VexMemoryStream::readBytes(std::string& out, unsigned count)
{
    // The count comes from the data: check it against what is held before
    // allocating anything.
    if (m_readPosition > size() || count > size() - m_readPosition)
        failAtEnd();
    out.assign(reinterpret_cast<const char*>(m_buffer.data()) + m_readPosition, count);
    m_readPosition += count;
    m_bytesRead += count;
}

void VexMemoryStream::write(const void* buffer, unsigned length)
{
    const auto* bytes = static_cast<const std::uint8_t*>(buffer);
    m_buffer.insert(m_buffer.end(), bytes, bytes + length);
    m_bytesWritten += length;
}

unsigned VexMemoryStream::skip(unsigned count)
{
    m_readPosition += count;
    m_bytesRead += count;
    return count;
}

signed char VexMemoryStream::readByte()
{
    return static_cast<signed char>(readUByte());
}

unsigned char VexMemoryStream::readUByte()
{
    if (m_readPosition >= size())
        throw VexStreamReadException(static_cast<std::int32_t>(m_readPosition));
    ++m_bytesRead;
    return m_buffer[m_readPosition++];
}

template <unsigned N> std::uint64_t VexMemoryStream::readBigEndian()
{
    if (m_readPosition > size() || size() - m_readPosition < N)
        failAtEnd();
    std::uint64_t v = 0;
    for (unsigned i = 0; i < N; ++i)
        v = (v << 8) | m_buffer[m_readPosition + i];
    m_readPosition += N;
    m_bytesRead += N;
    return v;
}

short VexMemoryStream::readWord()
{
    return static_cast<short>(readBigEndian<2>());
}

unsigned short VexMemoryStream::readUWord()
{
    return static_cast<unsigned short>(readBigEndian<2>());
}

int VexMemoryStream::readLong()
{
    return static_cast<int>(readBigEndian<4>());
}

unsigned VexMemoryStream::readULong()
{
    return static_cast<unsigned>(readBigEndian<4>());
}

float VexMemoryStream::readFloat32()
{
    const auto bits = static_cast<std::uint32_t>(readBigEndian<4>());
    float v;
    std::memcpy(&v, &bits, 4);
    return v;
}

void VexMemoryStream::writeUByte(unsigned char v)
{
    m_buffer.push_back(v);
    ++m_bytesWritten;
}

void VexMemoryStream::writeUWord(unsigned short v)
{
    const std::uint8_t bytes[2] = { static_cast<std::uint8_t>(v >> 8), static_cast<std::uint8_t>(v) };
    m_buffer.insert(m_buffer.end(), bytes, bytes + 2);
    m_bytesWritten += 2;
}

void VexMemoryStream::writeULong(unsigned v)
{
    const std::uint32_t be = swapBytes32(v);
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(&be);
    m_buffer.insert(m_buffer.end(), bytes, bytes + 4);
    m_bytesWritten += 4;
}

void VexMemoryStream::writeULong64(unsigned long long v)
{
    const std::uint64_t be = swapBytes64(v);
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(&be);
    m_buffer.insert(m_buffer.end(), bytes, bytes + 8);
    m_bytesWritten += 8;
}

void VexMemoryStream::clear()
{
    m_buffer.clear();
    m_readPosition = 0;
}

void VexMemoryStream::writeTo(VexStream& other)
{
    other.write(m_buffer.data(), size());
}

unsigned VexMemoryStream::readFrom(VexStream& other, unsigned count)
{
    clear();
    // No reserve: the count may come from data.
    for (unsigned i = 0; i < count; ++i)
        m_buffer.push_back(other.readUByte());
    return count;
}

} // namespace TQ2
