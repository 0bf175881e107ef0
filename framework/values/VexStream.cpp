/*
 * Encodes and decodes values for every stream class, with the bytes in big-endian order. Strings,
 * blocks and numbers are broken down into smaller operations that end in read and write, which
 * here only advance the counters. Signed and floating-point values travel as the unsigned integer
 * with the same bits. Each variable-length value carries its length in front, so reader and writer
 * must agree on the width of that length and, for strings, on the encoding given by property 1.
 */
#include "values/VexStream.h"

#include "values/Exceptions.h"

#include <algorithm>
#include <cstring>

namespace TQ2 {

namespace {

// The largest size that a block's 16-bit length can hold.
constexpr std::size_t blockLimit = 65535;
// The length counts bytes and includes the terminator: (32766 + 1) * 2 = 65534 fits in 16 bits,
// while one more unit would give 65536.
constexpr std::size_t utf16UnitLimit = 32766;

} // namespace

void VexStream::read(void*, unsigned length)
{
    m_bytesRead += length;
}

void VexStream::write(const void*, unsigned length)
{
    // Writing the string "abc" to a bare stream adds 4 for the length and 3 for the text, so
    // bytesWritten grows by 7.
    m_bytesWritten += length;
}

int VexStream::getProperty(int key)
{
    if (key == 0)
        return currentVersion;
    if (key == 1)
        return 0;
    // Marks an unknown key; the string operations transfer nothing for an encoding they do not
    // know.
    return -1;
}

unsigned VexStream::skip(unsigned count)
{
    // Goes through readByte, so skipped bytes are consumed and counted just as read ones are.
    for (unsigned i = 0; i < count; ++i)
        readByte();
    return count;
}

signed char VexStream::readByte()
{
    // The base read leaves the buffer untouched, so this start value is what a bare stream
    // returns.
    signed char v = 0;
    read(&v, 1);
    return v;
}

unsigned char VexStream::readUByte()
{
    unsigned char v = 0;
    read(&v, 1);
    return v;
}

short VexStream::readWord()
{
    // Keeps the bit pattern: 0xFFFE comes back as -2.
    return static_cast<short>(readUWord());
}

unsigned short VexStream::readUWord()
{
    std::uint16_t v = 0;
    read(&v, 2);
    // The bytes 01 02 load as 0x0201 on a little-endian host and become 0x0102 here.
    return swapBytes16(v);
}

int VexStream::readLong()
{
    return static_cast<int>(readULong());
}

unsigned VexStream::readULong()
{
    std::uint32_t v = 0;
    read(&v, 4);
    return swapBytes32(v);
}

long long VexStream::readLong64()
{
    return static_cast<long long>(readULong64());
}

unsigned long long VexStream::readULong64()
{
    std::uint64_t v = 0;
    read(&v, 8);
    return swapBytes64(v);
}

float VexStream::readFloat32()
{
    const std::uint32_t bits = readULong();
    float v;
    // Copies the bits instead of converting the number: 0x3F800000 becomes 1.0f.
    std::memcpy(&v, &bits, 4);
    return v;
}

double VexStream::readFloat64()
{
    const std::uint64_t bits = readULong64();
    double v;
    std::memcpy(&v, &bits, 8);
    return v;
}

void VexStream::readBytes(std::string& out, unsigned count)
{
    // Collected aside and swapped in at the end, so a read that throws midway leaves out
    // unchanged.
    std::string bytes;
    char chunk[4096];
    while (count > 0) {
        // At most 4096 bytes per round, so a huge count in damaged data fails at the end of the
        // stream before much memory is taken.
        const unsigned n = std::min<unsigned>(count, sizeof chunk);
        read(chunk, n);
        bytes.append(chunk, n);
        count -= n;
    }
    out.swap(bytes);
}

void VexStream::readString(VexString& text)
{
    switch (getProperty(1)) {
    case 0:
    // Encodings 0 and 2 have the same layout, a 32-bit byte count and then the bytes; they differ
    // only in how writeString sends them.
    case 2: {
        const unsigned n = readULong();
        std::string bytes;
        readBytes(bytes, n);
        text.assign(std::move(bytes));
        break;
    }
    case 1: {
        const std::uint16_t w = readUWord();
        // Turns the byte length back into units without the terminator: "AB" is stored with length
        // 6, and 6 / 2 - 1 = 2.
        const std::uint16_t units = static_cast<std::uint16_t>(w / 2 - 1);
        std::u16string wide;
        for (unsigned i = 0; i < units; ++i)
            wide += static_cast<char16_t>(readUWord());
        // The terminator must be consumed even though it is not part of the text, or the next
        // field would start two bytes early.
        if (readUWord() != 0)
            throw VexStreamReadException();
        utf16ToUtf8(wide.data(), static_cast<unsigned>(wide.size()), text);
        break;
    }
    default:
        break;
    }
}

void VexStream::readBlock(VexBlock& block)
{
    const unsigned n = readUWord();
    std::string bytes;
    readBytes(bytes, n);
    block.bytes.assign(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
}

void VexStream::readBigBlock(VexBigBlock& block)
{
    const unsigned n = readULong();
    std::string bytes;
    readBytes(bytes, n);
    block.bytes.assign(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
}

void VexStream::writeByte(signed char v)
{
    write(&v, 1);
}

void VexStream::writeUByte(unsigned char v)
{
    write(&v, 1);
}

void VexStream::writeWord(short v)
{
    writeUWord(static_cast<unsigned short>(v));
}

void VexStream::writeUWord(unsigned short v)
{
    const std::uint16_t be = swapBytes16(v);
    write(&be, 2);
}

void VexStream::writeLong(int v)
{
    writeULong(static_cast<unsigned>(v));
}

void VexStream::writeULong(unsigned v)
{
    const std::uint32_t be = swapBytes32(v);
    write(&be, 4);
}

void VexStream::writeLong64(long long v)
{
    writeULong64(static_cast<unsigned long long>(v));
}

void VexStream::writeULong64(unsigned long long v)
{
    const std::uint64_t be = swapBytes64(v);
    write(&be, 8);
}

void VexStream::writeFloat32(float v)
{
    std::uint32_t bits;
    std::memcpy(&bits, &v, 4);
    writeULong(bits);
}

void VexStream::writeFloat64(double v)
{
    std::uint64_t bits;
    std::memcpy(&bits, &v, 8);
    writeULong64(bits);
}

void VexStream::writeString(const VexString& text)
{
    switch (getProperty(1)) {
    case 0:
        // The size is checked before anything is written, so a refused text leaves no partial
        // field behind.
        if (text.size() > 0xFFFFFFFFu)
            throw VexStreamWriteException();
        writeULong(static_cast<unsigned>(text.size()));
        write(text.data(), static_cast<unsigned>(text.size()));
        break;
    case 1: {
        // A longer text would wrap its 16-bit length and put every later
        // field out of step.
        const std::u16string wide = toWide(text);
        if (wide.size() > utf16UnitLimit)
            throw VexStreamWriteException();
        // Byte length including the terminator, the inverse of the calculation in readString.
        writeUWord(static_cast<unsigned short>((wide.size() + 1) * 2));
        for (char16_t unit : wide)
            writeUWord(unit);
        writeUWord(0);
        break;
    }
    case 2:
        if (text.size() > 0xFFFFFFFFu)
            throw VexStreamWriteException();
        writeULong(static_cast<unsigned>(text.size()));
        // Yields the same bytes as encoding 0, but each one passes through writeUByte.
        for (char c : text)
            writeUByte(static_cast<unsigned char>(c));
        break;
    default:
        break;
    }
}

void VexStream::writeBlock(const VexBlock& block)
{
    if (block.bytes.size() > blockLimit)
        throw VexStreamWriteException();
    writeUWord(static_cast<unsigned short>(block.bytes.size()));
    write(block.bytes.data(), static_cast<unsigned>(block.bytes.size()));
}

void VexStream::writeBigBlock(const VexBigBlock& block)
{
    if (block.bytes.size() > 0xFFFFFFFFu)
        throw VexStreamWriteException();
    writeULong(static_cast<unsigned>(block.bytes.size()));
    write(block.bytes.data(), static_cast<unsigned>(block.bytes.size()));
}

void VexStream::readUntil(std::string& out, char delimiter)
{
    out.clear();
    for (;;) {
        const char c = static_cast<char>(readUByte());
        // Appended before the test, so the delimiter ends up in the result.
        out += c;
        if (c == delimiter)
            return;
    }
}

unsigned VexStream::setBytesRead(unsigned count)
{
    // Handing back the old count lets a caller measure one section from zero and then restore the
    // total.
    const unsigned previous = m_bytesRead;
    m_bytesRead = count;
    return previous;
}

unsigned VexStream::setBytesWritten(unsigned count)
{
    const unsigned previous = m_bytesWritten;
    m_bytesWritten = count;
    return previous;
}

} // namespace TQ2
