#pragma once

#include "values/VexStream.h"

#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <type_traits>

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

    void read(void* buffer, unsigned length) final;
    void write(const void* buffer, unsigned length) final;
    unsigned skip(unsigned count) override;

    // The primitives are final: VexStreamFields takes the fixed-width ones
    // and the texts inline for any stream that answers asMemoryStream.
    signed char readByte() final;
    unsigned char readUByte() final;
    short readWord() final;
    unsigned short readUWord() final;
    int readLong() final;
    unsigned readULong() final;
    long long readLong64() final;
    unsigned long long readULong64() final;
    float readFloat32() final;
    double readFloat64() final;
    // The length-prefixed 8-bit forms are read in place; the others are the
    // base's.
    void readString(VexString& text) final;

    void writeByte(signed char v) final;
    void writeUByte(unsigned char v) final;
    void writeWord(short v) final;
    void writeUWord(unsigned short v) final;
    void writeLong(int v) final;
    void writeULong(unsigned v) final;
    void writeLong64(long long v) final;
    void writeULong64(unsigned long long v) final;
    void writeFloat32(float v) final;
    void writeFloat64(double v) final;
    void writeString(const VexString& text) final;

    VexMemoryStream* asMemoryStream() final { return this; }

    unsigned size() const { return m_size; }
    const std::uint8_t* data() const { return m_data.get(); }
    void clear();
    void rewind() { m_readPosition = 0; }
    unsigned readPosition() const { return m_readPosition; }

    void writeTo(VexStream& other);
    unsigned readFrom(VexStream& other, unsigned count);

protected:
    void readBytes(std::string& out, unsigned count) final;

private:
    friend class VexStreamFields;

    // Moves to the end of the data and throws the short-read error there.
    [[noreturn]] void failAtEnd();
    [[noreturn]] void failAt(unsigned position);
    template <unsigned N> std::uint64_t readBigEndian()
    {
        if (m_readPosition > m_size || m_size - m_readPosition < N)
            failAtEnd();
        const std::uint8_t* from = m_data.get() + m_readPosition;
        std::uint64_t v = 0;
        for (unsigned i = 0; i < N; ++i)
            v = (v << 8) | from[i];
        m_readPosition += N;
        m_bytesRead += N;
        return v;
    }
    template <unsigned N> void writeBigEndian(std::uint64_t v)
    {
        std::uint8_t* to = append(N);
        for (unsigned i = 0; i < N; ++i)
            to[i] = static_cast<std::uint8_t>(v >> (8 * (N - 1 - i)));
        m_bytesWritten += N;
    }
    // The bodies of the fixed-width primitives, by value type.
    template <typename V> V take()
    {
        if constexpr (sizeof(V) == 1) {
            if (m_readPosition >= m_size)
                failAt(m_readPosition);
            ++m_bytesRead;
            return static_cast<V>(m_data[m_readPosition++]);
        } else if constexpr (std::is_floating_point<V>::value) {
            using Bits = std::conditional_t<sizeof(V) == 4, std::uint32_t, std::uint64_t>;
            const auto bits = static_cast<Bits>(readBigEndian<sizeof(V)>());
            V v;
            std::memcpy(&v, &bits, sizeof(V));
            return v;
        } else {
            return static_cast<V>(readBigEndian<sizeof(V)>());
        }
    }
    // The bodies of readString and writeString.
    void takeString(VexString& text)
    {
        const int encoding = getProperty(1);
        if (encoding != 0 && encoding != 2) {
            VexStream::readString(text);
            return;
        }
        // A cut text leaves the old one, as the base does.
        const unsigned count = take<unsigned>();
        readBytes(text, count);
    }
    void putString(const VexString& text)
    {
        if (getProperty(1) != 0 || text.size() > std::numeric_limits<unsigned>::max()) {
            VexStream::writeString(text);
            return;
        }
        const auto length = static_cast<unsigned>(text.size());
        writeBigEndian<4>(length);
        write(text.data(), length);
    }
    template <typename V> void put(V v)
    {
        if constexpr (sizeof(V) == 1) {
            *append(1) = static_cast<std::uint8_t>(v);
            ++m_bytesWritten;
        } else if constexpr (std::is_floating_point<V>::value) {
            using Bits = std::conditional_t<sizeof(V) == 4, std::uint32_t, std::uint64_t>;
            Bits bits;
            std::memcpy(&bits, &v, sizeof(V));
            writeBigEndian<sizeof(V)>(bits);
        } else {
            writeBigEndian<sizeof(V)>(static_cast<std::make_unsigned_t<V>>(v));
        }
    }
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
