/*
 * Supplies typed tests with sample values and with the list of types to run over. The general
 * template converts numbers through fromDouble, while text, blocks and errors have specialisations
 * because they are built from literals or codes. A type added to AllTypes needs a form of Samples
 * that can build it.
 */
#pragma once

#include "values/NumericView.h"
#include "values/VexBlock.h"
#include "values/VexError.h"
#include "values/VexPercent.h"
#include "values/VexString.h"
#include "values/VexUnits.h"

#include <gtest/gtest.h>

#include <type_traits>
#include <vector>

// Four values of each type, in rising order: low bound, old, new, high bound.
template <typename T> struct Samples
{
    static std::vector<T> values()
    {
        std::vector<T> out;
        for (double d : { -100.0, -5.0, 40.0, 100.0 }) {
            T v {};
            // Unsigned types are shifted by 100, giving 0, 95, 140 and 200. Both ranges fit a
            // single byte, so signed char and unsigned char keep all four values distinct.
            TQ2::fromDouble(std::is_unsigned<T>::value ? d + 100 : d, v);
            out.push_back(v);
        }
        return out;
    }
};
template <> struct Samples<TQ2::VexString>
{
    static std::vector<TQ2::VexString> values() { return { "a", "b", "c", "d" }; }
};
template <> struct Samples<TQ2::VexBlock>
{
    static std::vector<TQ2::VexBlock> values()
    {
        return { TQ2::VexBlock("a"), TQ2::VexBlock("b"), TQ2::VexBlock("c"), TQ2::VexBlock("d") };
    }
};
template <> struct Samples<TQ2::VexBigBlock>
{
    static std::vector<TQ2::VexBigBlock> values()
    {
        std::vector<TQ2::VexBigBlock> out;
        // The length of 1 leaves out the literal's terminating null.
        for (const char* text : { "a", "b", "c", "d" })
            out.emplace_back(reinterpret_cast<const unsigned char*>(text), 1);
        return out;
    }
};
template <> struct Samples<TQ2::VexError>
{
    static std::vector<TQ2::VexError> values()
    {
        return { TQ2::VexError(1), TQ2::VexError(5), TQ2::VexError(40), TQ2::VexError(100) };
    }
};

using AllTypes = testing::Types<TQ2::VexPercent, TQ2::VexBigBlock, TQ2::VexBlock, TQ2::VexError, TQ2::VexUnits,
    TQ2::VexString, signed char, double, float, unsigned char, int, unsigned int, short, unsigned short, long long,
    unsigned long long>;
