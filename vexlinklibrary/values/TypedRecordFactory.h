/*
 * Overloads of one function template turn an identifier, a type code and a value into a record
 * that a BaseValueGroups list can hold. The argument's C++ type picks the overload, then the code
 * picks the record's value type. The code is also stored in the record, so the code byte written
 * matches the type chosen here. A null result must not be adopted by a list, because the list
 * dereferences its items.
 */
#pragma once

#include "values/TypedRecord.h"

namespace vexlinklibrary {

// Builds the typed record (SVInfo or AttributeInfo) that a data type code
// names, from a value in one of five forms; null when the form does not take
// the code. Integers are cut to the type's width, doubles to float for code 6.
template <template <typename> class Record>
std::unique_ptr<BaseValueGroup> makeTypedRecord(std::uint16_t id, std::uint8_t code, std::int32_t value)
{
    switch (code) {
    case typeChar:
        // Only the low bits are kept, with no range check: 200 becomes -56 here, and 300 becomes
        // 44 in the unsigned case below.
        return std::make_unique<Record<std::int8_t>>(id, code, static_cast<std::int8_t>(value));
    case typeUnsignedChar:
        return std::make_unique<Record<std::uint8_t>>(id, code, static_cast<std::uint8_t>(value));
    case typeShort:
        return std::make_unique<Record<std::int16_t>>(id, code, static_cast<std::int16_t>(value));
    case typeUnsignedShort:
        return std::make_unique<Record<std::uint16_t>>(id, code, static_cast<std::uint16_t>(value));
    case typeInt:
        return std::make_unique<Record<std::int32_t>>(id, code, value);
    case typeUnsignedInt:
        // Values above 2147483647 have to arrive as their negative counterpart: -1 gives
        // 4294967295.
        return std::make_unique<Record<std::uint32_t>>(id, code, static_cast<std::uint32_t>(value));
    default:
        return nullptr;
    }
}

template <template <typename> class Record>
std::unique_ptr<BaseValueGroup> makeTypedRecord(std::uint16_t id, std::uint8_t code, std::int64_t value)
{
    // Takes the 64-bit codes only; a 64-bit argument with a narrower integer code yields null
    // instead of being cut.
    if (code == typeLongLong)
        return std::make_unique<Record<std::int64_t>>(id, code, value);
    if (code == typeUnsignedLongLong)
        return std::make_unique<Record<std::uint64_t>>(id, code, static_cast<std::uint64_t>(value));
    return nullptr;
}

template <template <typename> class Record>
std::unique_ptr<BaseValueGroup> makeTypedRecord(std::uint16_t id, std::uint8_t code, double value)
{
    if (code == typeFloat)
        return std::make_unique<Record<float>>(id, code, static_cast<float>(value));
    if (code == typeDouble)
        return std::make_unique<Record<double>>(id, code, value);
    return nullptr;
}

template <template <typename> class Record>
std::unique_ptr<BaseValueGroup> makeTypedRecord(std::uint16_t id, std::uint8_t code, const STRING& value)
{
    if (code == typeString)
        return std::make_unique<Record<STRING>>(id, code, value);
    return nullptr;
}

// Codes 8 (BLOCK) and 12 (BIGBLOCK).
template <template <typename> class Record>
std::unique_ptr<BaseValueGroup> makeTypedRecord(std::uint16_t id, std::uint8_t code, const BLOCK& value)
{
    // Both codes share the BLOCK argument but need different record types, so the data is handed
    // to a new object of the type the code names.
    if (code == typeBlock) {
        BLOCK block;
        block.setData(value.data());
        return std::make_unique<Record<BLOCK>>(id, code, block);
    }
    if (code == typeBigBlock) {
        BIGBLOCK big;
        big.setData(value.data());
        return std::make_unique<Record<BIGBLOCK>>(id, code, big);
    }
    return nullptr;
}

} // namespace vexlinklibrary
