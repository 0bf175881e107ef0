#pragma once

#include "values/VexBlock.h"
#include "values/VexError.h"
#include "values/VexPercent.h"
#include "values/VexString.h"
#include "values/VexUnits.h"
#include "values/VexValueType.h"

#include <cmath>
#include <cstdint>
#include <type_traits>

namespace TQ2 {

// Half away from zero: 2.5 gives 3, -2.5 gives -3.
inline double roundToNearest(double x)
{
    // Zero takes the second branch and gives negative zero, which still converts to integer 0.
    return x > 0 ? std::floor(x + 0.5) : std::ceil(x - 0.5);
}

// The one conversion from a double to an integer type, rounded (or truncated)
// with the low bits kept. NaN gives 0 and anything outside the signed 64-bit
// range gives INT64_MIN's low bits, so no input is undefined behaviour; the
// unsigned 64-bit type takes 2^63 <= x < 2^64 exactly.
template <typename T> T doubleToInteger(double x, bool truncate = false)
{
    static_assert(std::is_integral<T>::value, "integer types only");
    // NaN must be caught first: it fails every range comparison below and would otherwise end up
    // with the out-of-range pattern.
    if (std::isnan(x))
        return 0;
    const double r = truncate ? std::trunc(x) : roundToNearest(x);
    constexpr double two63 = 9223372036854775808.0;
    if constexpr (std::is_same<T, unsigned long long>::value) {
        // Values from 2^63 up do not fit the signed conversion below, so they are converted
        // directly. Negative values go on: -1 becomes the largest unsigned value.
        if (r >= two63 && r < 2 * two63)
            return static_cast<unsigned long long>(r);
    }
    std::uint64_t bits = 0x8000000000000000ull;
    // The upper bound is strict because 2^63 is exact as a double but one more than the largest
    // signed 64-bit value. The range is tested after rounding, on the number that is actually
    // converted.
    if (r >= -two63 && r < two63)
        bits = static_cast<std::uint64_t>(static_cast<std::int64_t>(r));
    // Narrowing keeps the low bits: 300 as unsigned char gives 44, and -1 gives 255. An input like
    // 1e30 leaves only the top bit set, so types of 32 bits or fewer get 0.
    return static_cast<T>(bits);
}

// The numeric view of every value type: its code and whether it has a range.
template <typename T> struct ValueTypeTraits;

// One entry defines both the traits, for code that has only the type, and two overloads, for code
// that holds a value. A type without an entry, such as long, leaves ValueTypeTraits incomplete and
// fails to compile when used.
#define TQ2_NUMERIC_TYPE(T, name, ranged)                                                                              \
    template <> struct ValueTypeTraits<T>                                                                              \
    {                                                                                                                  \
        static constexpr VexValueType code = VexValueType::name;                                                       \
        static constexpr bool hasRange = ranged;                                                                       \
    };                                                                                                                 \
    constexpr VexValueType typeCode(const T&)                                                                          \
    {                                                                                                                  \
        return VexValueType::name;                                                                                     \
    }                                                                                                                  \
    constexpr bool hasRange(const T&)                                                                                  \
    {                                                                                                                  \
        return ranged;                                                                                                 \
    }

// The 64-bit integers are marked as having no range, like blocks and strings, although they
// convert to and from double.
TQ2_NUMERIC_TYPE(signed char, Byte, true)
TQ2_NUMERIC_TYPE(unsigned char, UByte, true)
TQ2_NUMERIC_TYPE(short, Word, true)
TQ2_NUMERIC_TYPE(unsigned short, UWord, true)
TQ2_NUMERIC_TYPE(int, Long, true)
TQ2_NUMERIC_TYPE(unsigned int, ULong, true)
TQ2_NUMERIC_TYPE(float, Float32, true)
TQ2_NUMERIC_TYPE(double, Float64, true)
TQ2_NUMERIC_TYPE(VexBlock, Block, false)
TQ2_NUMERIC_TYPE(VexString, String, false)
TQ2_NUMERIC_TYPE(long long, Long64, false)
TQ2_NUMERIC_TYPE(unsigned long long, ULong64, false)
TQ2_NUMERIC_TYPE(VexBigBlock, BigBlock, false)
TQ2_NUMERIC_TYPE(VexUnits, Units, true)
TQ2_NUMERIC_TYPE(VexPercent, Percent, true)
TQ2_NUMERIC_TYPE(VexError, Error, true)
#undef TQ2_NUMERIC_TYPE

template <typename T> inline std::enable_if_t<std::is_arithmetic<T>::value, double> toDouble(const T& v)
{
    // Beyond 2^53 a double cannot hold every integer, so large 64-bit values may come back
    // changed.
    return static_cast<double>(v);
}
inline double toDouble(const VexBlock&)
{
    return 0.0;
}
inline double toDouble(const VexString&)
{
    return 0.0;
}
inline double toDouble(const VexUnits& v)
{
    return v.value;
}
inline double toDouble(const VexPercent& v)
{
    return v.value;
}
inline double toDouble(const VexError& v)
{
    return v.code;
}

// Limited to integral types, so float and double go to their own overloads and are not rounded to
// whole numbers.
template <typename T> inline std::enable_if_t<std::is_integral<T>::value> fromDouble(double d, T& v)
{
    v = doubleToInteger<T>(d);
}
inline void fromDouble(double d, float& v)
{
    v = static_cast<float>(d);
}
inline void fromDouble(double d, double& v)
{
    v = d;
}
// The target keeps its old content, as a number has no meaning for it.
inline void fromDouble(double, VexBlock&) { }
inline void fromDouble(double, VexString&) { }
inline void fromDouble(double d, VexUnits& v)
{
    v.value = d;
}
inline void fromDouble(double d, VexPercent& v)
{
    v.value = d;
}
inline void fromDouble(double d, VexError& v)
{
    // Truncates where the integer types round: 2.7 gives code 2 here but 3 for an int.
    v.code = doubleToInteger<std::uint32_t>(d, true);
}

// Calls f with a default value of the type named by code; false for a code
// that names no type.
template <typename F> bool visitValueType(VexValueType code, F&& f)
{
    // The argument only carries the type, so f must compile for all the types below, typically as
    // a generic lambda. It receives a temporary, which a non-const reference parameter cannot bind
    // to. Any result of f is dropped.
    switch (code) {
    case VexValueType::Byte:
        f(static_cast<signed char>(0));
        return true;
    case VexValueType::UByte:
        f(static_cast<unsigned char>(0));
        return true;
    case VexValueType::Word:
        f(static_cast<short>(0));
        return true;
    case VexValueType::UWord:
        f(static_cast<unsigned short>(0));
        return true;
    case VexValueType::Long:
        // The literal's type picks the value type: 0 is int and so Long, 0u is unsigned int and so
        // ULong.
        f(0);
        return true;
    case VexValueType::ULong:
        f(0u);
        return true;
    case VexValueType::Float32:
        f(0.0f);
        return true;
    case VexValueType::Float64:
        f(0.0);
        return true;
    case VexValueType::Block:
        f(VexBlock());
        return true;
    case VexValueType::String:
        f(VexString());
        return true;
    case VexValueType::Long64:
        f(0ll);
        return true;
    case VexValueType::ULong64:
        f(0ull);
        return true;
    case VexValueType::BigBlock:
        f(VexBigBlock());
        return true;
    case VexValueType::Units:
        f(VexUnits());
        return true;
    case VexValueType::Percent:
        f(VexPercent());
        return true;
    case VexValueType::Error:
        f(VexError());
        return true;
    }
    // Reached when a number cast to VexValueType matches no case; f has not been called then.
    return false;
}

} // namespace TQ2
