#pragma once

#include "values/VexStream.h"

#include <cstdint>
#include <vector>

namespace TQ2 {

// Holds what was written and reads it back from the front; the stream objects
// are copied through (write, then read a new object from the same stream).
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
    float readFloat32() override;

    // The writes append straight to the buffer; the bytes are the base's.
    void writeUByte(unsigned char v) override;
    void writeUWord(unsigned short v) override;
    void writeULong(unsigned v) override;
    void writeULong64(unsigned long long v) override;

    unsigned size() const { return static_cast<unsigned>(m_buffer.size()); }
    const std::uint8_t* data() const { return m_buffer.data(); }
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

    unsigned m_readPosition = 0;
    std::vector<std::uint8_t> m_buffer;
};

} // namespace TQ2
