#pragma once

#include "values/DataTypeValueGroup.h"
#include "values/ValueGroupsImpl.h"

namespace vexlinklibrary {

// Identifier, type code and value: the common form of attribute and
// state-variable values.
template <typename Derived, typename T> class TypedRecord : public BaseValueGroup
{
public:
    TypedRecord() = default;
    TypedRecord(std::uint16_t identifier, std::uint8_t code, const T& v)
        : BaseValueGroup(identifier)
        , dataTypeValue(code, v)
    { }

    void write(ByteBuffer& buffer) const override
    {
        if constexpr (std::is_arithmetic_v<T>) {
            std::uint8_t* out = buffer.extend(3 + sizeof(T));
            writeInto(out, out + 3 + sizeof(T));
        } else {
            BaseValueGroup::write(buffer);
            dataTypeValue.write(buffer);
        }
    }

    std::uint8_t* writeInto(std::uint8_t* out, std::uint8_t* limit) const override
    {
        if constexpr (std::is_arithmetic_v<T>) {
            if (limit - out < static_cast<std::ptrdiff_t>(3 + sizeof(T)))
                return nullptr;
            const std::uint16_t wireId = byteorder::toNetwork16(id);
            T wireValue = dataTypeValue.value;
            swapByteOrder(wireValue);
            std::memcpy(out, &wireId, 2);
            out[2] = dataTypeValue.typeCode;
            std::memcpy(out + 3, &wireValue, sizeof(T));
            return out + 3 + sizeof(T);
        } else {
            return ValueGroup::writeInto(out, limit);
        }
    }

    // Reads the identifier only: a typed value needs its code first, so these
    // records are decoded by readAttributeInfo and readSVInfo.
    void read(const ByteBuffer& buffer, std::uint32_t& position) override
    {
        BaseValueGroup::read(buffer, position);
        dataTypeValue.read(buffer, position);
    }
    std::uint32_t size() const override { return 2 + dataTypeValue.size(); }
    std::unique_ptr<BaseValueGroup> clone() const override
    {
        return std::make_unique<Derived>(static_cast<const Derived&>(*this));
    }
    std::uint8_t dataType() const override { return dataTypeValue.dataType(); }

    const T& value() const { return dataTypeValue.value; }

    DataTypeValueGroup<T> dataTypeValue;
};

template <typename T> class AttributeInfo : public TypedRecord<AttributeInfo<T>, T>
{
public:
    using TypedRecord<AttributeInfo<T>, T>::TypedRecord;
};

template <typename T> class SVInfo : public TypedRecord<SVInfo<T>, T>
{
public:
    using TypedRecord<SVInfo<T>, T>::TypedRecord;
};

using BaseValueGroups = ValueGroupsImpl<BaseValueGroup, std::uint16_t>;

// Read identifier, type code and value and append the matching typed record.
// A code outside 0 to 12 appends nothing and leaves the position after the
// code; a short buffer throws and appends nothing.
void readAttributeInfo(const ByteBuffer& buffer, std::uint32_t& position, BaseValueGroups& list);
void readSVInfo(const ByteBuffer& buffer, std::uint32_t& position, BaseValueGroups& list);

} // namespace vexlinklibrary
