/*
 * Supplies the list of value types that the description readers work with, and one function that
 * prints a value of such a type for a range-check message. The list is a macro that applies its
 * argument to each type in turn, so a user can stamp out one template instantiation per type. The
 * printing function picks its branch at compile time from the value's type.
 */
#pragma once

#include "values/ValuePrinting.h"

#include <ostream>
#include <type_traits>

// The value types the description readers produce values of (no Units,
// Percent or Error).
#define TQ2_FOR_EACH_READER_VALUE_TYPE(X)                                                                              \
    X(VexBigBlock)                                                                                                     \
    X(VexBlock)                                                                                                        \
    X(VexString)                                                                                                       \
    X(signed char)                                                                                                     \
    X(double)                                                                                                          \
    X(float)                                                                                                           \
    X(unsigned char)                                                                                                   \
    X(int)                                                                                                             \
    X(unsigned int)                                                                                                    \
    X(short)                                                                                                           \
    X(unsigned short)                                                                                                  \
    X(long long)                                                                                                       \
    X(unsigned long long)

namespace TQ2 {

// A limit or default as the range-check messages show it: bytes as numbers,
// floats widened and in the stream's general notation.
template <typename T> void printRangeValue(std::ostream& out, const T& value)
{
    // The byte tests must come before the integral test, which they would also pass: a stream
    // prints a char type as a character, so 65 would show as A. Since the choice is made at
    // compile time, the plain stream output is compiled for the wider integers alone, and strings
    // and blocks need no such operator here.
    if constexpr (std::is_same<T, signed char>::value)
        printSignedByte(out, value);
    else if constexpr (std::is_same<T, unsigned char>::value)
        printUnsignedByte(out, value);
    else if constexpr (std::is_floating_point<T>::value)
        printValue(out, static_cast<double>(value));
    else if constexpr (std::is_integral<T>::value)
        out << value;
    else
        printValue(out, value);
}

} // namespace TQ2
