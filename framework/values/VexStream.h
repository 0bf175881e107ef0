#pragma once

#include "values/VexBlock.h"
#include "values/VexString.h"

#include <cstdint>
#include <string>

namespace TQ2 {

class VexMemoryStream;

// The big-endian binary stream every framework object is written to and read
// from. The base moves no data: it counts bytes, so writing an object to a
// bare VexStream measures its encoded size. Composite operations go through
// the primitive ones, so a subclass may override only read and write.
class VexStream
{
public:
    VexStream() = default;
    VexStream(const VexStream&) = delete;
    VexStream& operator=(const VexStream&) = delete;
    virtual ~VexStream() = default;

    virtual void read(void* buffer, unsigned length);
    virtual void write(const void* buffer, unsigned length);
    virtual void flush() { }
    // Key 0 is the version (11), key 1 the string encoding (0).
    virtual int getProperty(int key);
    virtual unsigned skip(unsigned count);

    virtual signed char readByte();
    virtual unsigned char readUByte();
    virtual short readWord();
    virtual unsigned short readUWord();
    virtual int readLong();
    virtual unsigned readULong();
    virtual long long readLong64();
    virtual unsigned long long readULong64();
    virtual float readFloat32();
    virtual double readFloat64();
    virtual void readString(VexString& text);
    virtual void readBlock(VexBlock& block);
    virtual void readBigBlock(VexBigBlock& block);

    virtual void writeByte(signed char v);
    virtual void writeUByte(unsigned char v);
    virtual void writeWord(short v);
    virtual void writeUWord(unsigned short v);
    virtual void writeLong(int v);
    virtual void writeULong(unsigned v);
    virtual void writeLong64(long long v);
    virtual void writeULong64(unsigned long long v);
    virtual void writeFloat32(float v);
    virtual void writeFloat64(double v);
    virtual void writeString(const VexString& text);
    virtual void writeBlock(const VexBlock& block);
    virtual void writeBigBlock(const VexBigBlock& block);

    // Reads up to and including the delimiter.
    virtual void readUntil(std::string& out, char delimiter);

    // The stream as a memory stream, whose fixed-width primitives are its
    // own; else null. Records of many small fields reach those primitives
    // inline through it (VexStreamFields).
    virtual VexMemoryStream* asMemoryStream() { return nullptr; }

    unsigned bytesRead() const { return m_bytesRead; }
    unsigned bytesWritten() const { return m_bytesWritten; }
    unsigned setBytesRead(unsigned count);
    unsigned setBytesWritten(unsigned count);

    static constexpr unsigned currentVersion = 11;

protected:
    // Replaces out by count bytes. The count comes from the data, so nothing
    // is reserved from it: the base reads in bounded chunks.
    virtual void readBytes(std::string& out, unsigned count);

    unsigned m_bytesRead = 0;
    unsigned m_bytesWritten = 0;
};

// Byte order between the (little-endian) host and the streams.
inline std::uint16_t swapBytes16(std::uint16_t v)
{
    return __builtin_bswap16(v);
}
inline std::uint32_t swapBytes32(std::uint32_t v)
{
    return __builtin_bswap32(v);
}
inline std::uint64_t swapBytes64(std::uint64_t v)
{
    return __builtin_bswap64(v);
}

} // namespace TQ2
