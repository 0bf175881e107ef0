/*
 * Keeps a growing byte buffer in which writes append at the end and reads advance a separate
 * position from the front. Numbers pass through take and put, which store them most significant
 * byte first, while raw bytes go through read and write. Both sides keep byte counts, and a read
 * beyond the held data throws.
 */
#include "values/VexMemoryStream.h"

#include "values/Exceptions.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace TQ2 {

VexMemoryStream::VexMemoryStream(unsigned capacity)
    : m_data(capacity > 0 ? new std::uint8_t[capacity] : nullptr)
    , m_capacity(capacity)
{ }

// Called by append when the free room is too small. With capacity 100 and size 90, 20 more bytes
// give 200 by doubling, while 150 more give the needed 240. Pointers into the old buffer become
// invalid.
void VexMemoryStream::grow(unsigned count)
{
    // The sizes are 32-bit, as the stream's counts are.
    constexpr unsigned limit = std::numeric_limits<unsigned>::max();
    if (count > limit - m_size)
        throw VexStreamWriteException();
    const unsigned needed = m_size + count;
    // Doubling beyond half the limit would wrap around, so the capacity is capped there.
    const unsigned doubled = m_capacity > limit / 2 ? limit : m_capacity * 2;
    const unsigned capacity = std::max(needed, doubled);
    // Allocated before the old buffer is released, so a failed allocation leaves the stream
    // unchanged.
    std::unique_ptr<std::uint8_t[]> fresh(new std::uint8_t[capacity]);
    if (m_size > 0)
        std::memcpy(fresh.get(), m_data.get(), m_size);
    m_data = std::move(fresh);
    m_capacity = capacity;
}

void VexMemoryStream::failAtEnd()
{
    // After a skip past the end the position moves back, never below size.
    const unsigned end = size();
    m_bytesRead += end - m_readPosition;
    m_readPosition = end;
    throw VexStreamReadException(static_cast<std::int32_t>(end));
}

void VexMemoryStream::failAt(unsigned position)
{
    throw VexStreamReadException(static_cast<std::int32_t>(position));
}

// A short read still delivers what is left: with 10 bytes held and the position at 4, asking for 8
// copies 6, moves to 10 and throws with 10.
void VexMemoryStream::read(void* buffer, unsigned length)
{
    if (length == 0)
        return;
    if (m_readPosition > size())
        failAtEnd();
    const unsigned available = size() - m_readPosition;
    if (length <= available) {
        std::memcpy(buffer, m_data.get() + m_readPosition, length);
        m_readPosition += length;
        m_bytesRead += length;
        return;
    }
    if (available > 0)
        std::memcpy(buffer, m_data.get() + m_readPosition, available);
    failAtEnd();
}

void VexMemoryStream::readBytes(std::string& out, unsigned count)
{
    // The count comes from the data: check it against what is held before
    // allocating anything.
    if (m_readPosition > size() || count > size() - m_readPosition)
        failAtEnd();
    out.assign(reinterpret_cast<const char*>(m_data.get()) + m_readPosition, count);
    m_readPosition += count;
    m_bytesRead += count;
}

void VexMemoryStream::write(const void* buffer, unsigned length)
{
    if (length == 0)
        return;
    std::memcpy(append(length), buffer, length);
    m_bytesWritten += length;
}

// The end is not checked here; a following read finds the position beyond the size and throws.
unsigned VexMemoryStream::skip(unsigned count)
{
    m_readPosition += count;
    m_bytesRead += count;
    return count;
}

// At the end, a one-byte read throws and leaves the position where it is, while the wider reads
// first move it to the end.
signed char VexMemoryStream::readByte()
{
    return take<signed char>();
}

unsigned char VexMemoryStream::readUByte()
{
    return take<unsigned char>();
}

// The bytes 12 34 (hex) give 0x1234.
short VexMemoryStream::readWord()
{
    return take<short>();
}

unsigned short VexMemoryStream::readUWord()
{
    return take<unsigned short>();
}

int VexMemoryStream::readLong()
{
    return take<int>();
}

unsigned VexMemoryStream::readULong()
{
    return take<unsigned>();
}

long long VexMemoryStream::readLong64()
{
    return take<long long>();
}

unsigned long long VexMemoryStream::readULong64()
{
    return take<unsigned long long>();
}

float VexMemoryStream::readFloat32()
{
    return take<float>();
}

double VexMemoryStream::readFloat64()
{
    return take<double>();
}

void VexMemoryStream::readString(VexString& text)
{
    takeString(text);
}

void VexMemoryStream::writeByte(signed char v)
{
    put(v);
}

void VexMemoryStream::writeUByte(unsigned char v)
{
    put(v);
}

// Converted to unsigned before it is split into bytes, so -2 is stored as FF FE.
void VexMemoryStream::writeWord(short v)
{
    put(v);
}

void VexMemoryStream::writeUWord(unsigned short v)
{
    put(v);
}

void VexMemoryStream::writeLong(int v)
{
    put(v);
}

void VexMemoryStream::writeULong(unsigned v)
{
    put(v);
}

void VexMemoryStream::writeLong64(long long v)
{
    put(v);
}

void VexMemoryStream::writeULong64(unsigned long long v)
{
    put(v);
}

void VexMemoryStream::writeFloat32(float v)
{
    put(v);
}

void VexMemoryStream::writeFloat64(double v)
{
    put(v);
}

// When property 1 is 0, "abc" is stored as a four-byte length, 00 00 00 03, followed by its three
// bytes; otherwise the base class writes it.
void VexMemoryStream::writeString(const VexString& text)
{
    putString(text);
}

// The buffer and its capacity stay for reuse, and the byte counts are not reset.
void VexMemoryStream::clear()
{
    m_size = 0;
    m_readPosition = 0;
}

// Sends the whole content from the start, wherever the read position is, and does not move it.
void VexMemoryStream::writeTo(VexStream& other)
{
    other.write(m_data.get(), size());
}

unsigned VexMemoryStream::readFrom(VexStream& other, unsigned count)
{
    clear();
    // Byte by byte: the count may come from data, so nothing is reserved.
    for (unsigned i = 0; i < count; ++i) {
        // Read before room is appended, so if the source throws, the stream holds exactly the
        // bytes received so far.
        const unsigned char byte = other.readUByte();
        *append(1) = byte;
    }
    return count;
}

} // namespace TQ2
