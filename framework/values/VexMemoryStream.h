#pragma once

#include "values/VexStream.h"

#include <cstdint>
#include <memory>

namespace TQ2 {

// Holds what was written and reads it back from the front; the stream objects
// are copied through (write, then read a new object from the same stream).
// Records are written and read field by field, so every primitive stores or
// loads its bytes here directly instead of going through write or read.
class VexMemoryStream : public VexStream
{
public:
    explicit VexMemoryStream(unsigned capacity = 100);
    ~VexMemoryStream() override = default;

    void read(void* buffer, unsigned length) override;
    void write(const void* buffer, unsigned length) override;
    unsigned skip(unsigned count) override;

    signed char readByte() override;
    unsigned char readUByte() override;
    short readWord() override;
    unsigned short readUWord() override;
    int readLong() override;
    unsigned readULong() override;
    long long readLong64() override;
    unsigned long long readULong64() override;
    float readFloat32() override;
    double readFloat64() override;
    // The length-prefixed 8-bit forms are read in place; the others are the
    // base's.
    void readString(VexString& text) override;

    void writeByte(signed char v) override;
    void writeUByte(unsigned char v) override;
    void writeWord(short v) override;
    void writeUWord(unsigned short v) override;
    void writeLong(int v) override;
    void writeULong(unsigned v) override;
    void writeLong64(long long v) override;
    void writeULong64(unsigned long long v) override;
    void writeFloat32(float v) override;
    void writeFloat64(double v) override;
    void writeString(const VexString& text) override;

    unsigned size() const { return m_size; }
    const std::uint8_t* data() const { return m_data.get(); }
    void clear();
    void rewind() { m_readPosition = 0; }
    unsigned readPosition() const { return m_readPosition; }

    void writeTo(VexStream& other);
    unsigned readFrom(VexStream& other, unsigned count);

protected:
    void readBytes(std::string& out, unsigned count) override;

private:
    // Moves to the end of the data and throws the short-read error there.
    [[noreturn]] void failAtEnd();
    template <unsigned N> std::uint64_t readBigEndian();
    template <unsigned N> void writeBigEndian(std::uint64_t v);
    // Room for count more bytes at the end; the caller fills them.
    std::uint8_t* append(unsigned count)
    {
        if (m_capacity - m_size < count)
            grow(count);
        std::uint8_t* at = m_data.get() + m_size;
        m_size += count;
        return at;
    }
    void grow(unsigned count);

    unsigned m_readPosition = 0;
    std::unique_ptr<std::uint8_t[]> m_data;
    unsigned m_size = 0;
    unsigned m_capacity = 0;
};

} // namespace TQ2
