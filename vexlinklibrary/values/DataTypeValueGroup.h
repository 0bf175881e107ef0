#pragma once

#include "codec/Debug.h"
#include "codec/WireCodec.h"
#include "values/ValueGroup.h"

namespace vexlinklibrary {

// A type code byte and a value of type T. The code is stored as given, never
// derived from T. Lives by value inside the typed records.
template <typename T> class DataTypeValueGroup : public ValueGroup
{
public:
    DataTypeValueGroup() = default;
    DataTypeValueGroup(std::uint8_t code, const T& v)
        : typeCode(code)
        , value(v)
    { }

    void write(ByteBuffer& buffer) const override
    {
        WireCodec::write(typeCode, buffer);
        if constexpr (std::is_arithmetic_v<T>) {
            WireCodec::writeValue(value, buffer);
        } else {
            WireCodec::write(value, buffer);
        }
    }

    // A typed value cannot be read before its code is known: the typed-record
    // readers read both themselves.
    void read(const ByteBuffer&, std::uint32_t&) override { debugAssert(false); }

    std::uint32_t size() const override { return 1 + wireSize(value); }
    std::uint8_t dataType() const { return typeCode; }

    std::uint8_t typeCode = 0;
    T value {};
};

// Calls f(T{}) with a default value of the type a data type code names;
// returns false for a code outside 0 to 12.
template <typename F> bool visitDataType(std::uint8_t code, F&& f)
{
    switch (code) {
    case typeChar:
        f(std::int8_t {});
        return true;
    case typeUnsignedChar:
        f(std::uint8_t {});
        return true;
    case typeShort:
        f(std::int16_t {});
        return true;
    case typeUnsignedShort:
        f(std::uint16_t {});
        return true;
    case typeInt:
        f(std::int32_t {});
        return true;
    case typeUnsignedInt:
        f(std::uint32_t {});
        return true;
    case typeFloat:
        f(float {});
        return true;
    case typeDouble:
        f(double {});
        return true;
    case typeBlock:
        f(BLOCK {});
        return true;
    case typeString:
        f(STRING {});
        return true;
    case typeLongLong:
        f(std::int64_t {});
        return true;
    case typeUnsignedLongLong:
        f(std::uint64_t {});
        return true;
    case typeBigBlock:
        f(BIGBLOCK {});
        return true;
    default:
        return false;
    }
}

// Reads one value of type T in host order.
template <typename T> T readTypedValue(const ByteBuffer& buffer, std::uint32_t& position)
{
    T value {};
    WireCodec::read(buffer, position, value);
    swapByteOrder(value);
    return value;
}

} // namespace vexlinklibrary
