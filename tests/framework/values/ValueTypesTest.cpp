/*
 * Pins the conversions between double and the value types, with the rounding, range and comparison
 * rules around them. One table feeds each input to nine fromDouble overloads, so a row shows how a
 * single number ends up in every width. The remaining tests cover types that ignore numbers, the
 * sign of zero, and NaN in comparisons.
 */
#include "values/NumericView.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace TQ2;

namespace {

// Columns hold the value after narrowing, so 70000 appears as 112 for the byte types (70000 - 273
// * 256) and 4464 for the 16-bit ones (70000 - 65536).
struct FromDoubleRow
{
    const char* what;
    double in;
    long long expectedByte; // signed char
    unsigned long long expectedU8; // unsigned char
    long long expectedWord;
    unsigned long long expectedUWord;
    long long expectedLong;
    unsigned long long expectedULong;
    long long expectedLong64;
    unsigned long long expectedULong64;
    unsigned long long expectedError;
};

// The smallest double too large for long long, and exactly representable.
constexpr double two63 = 9223372036854775808.0;
constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();
constexpr long long minLL = std::numeric_limits<long long>::min();
constexpr unsigned long long top = 0x8000000000000000ull;

// Halves go away from zero, Error truncates, wider values keep their low bits,
// and non-finite or huge inputs end in 0 or INT64_MIN's bits, never in UB.
const FromDoubleRow fromDoubleRows[] = {
    { "half up", 2.5, 3, 3, 3, 3, 3, 3, 3, 3, 2 },
    { "half down", -2.5, -3, 253, -3, 65533, -3, 4294967293u, -3, 18446744073709551613ull, 4294967294u },
    { "below half", 254.49, -2, 254, 254, 254, 254, 254, 254, 254, 254 },
    { "small negative", -0.4, 0, 0, 0, 0, 0, 0, 0, 0, 0 },
    { "error truncates", 3.9, 4, 4, 4, 4, 4, 4, 4, 4, 3 },
    { "narrowing", 300.0, 44, 44, 300, 300, 300, 300, 300, 300, 300 },
    { "word wraps", 70000.0, 112, 112, 4464, 4464, 70000, 70000, 70000, 70000, 70000 },
    { "2^63", two63, 0, 0, 0, 0, 0, 0, minLL, top, 0 },
    { "largest double below 2^64", 18446744073709549568.0, 0, 0, 0, 0, 0, 0, minLL, 18446744073709549568ull, 0 },
    { "1e300", 1e300, 0, 0, 0, 0, 0, 0, minLL, top, 0 },
    { "-1e300", -1e300, 0, 0, 0, 0, 0, 0, minLL, top, 0 },
    { "NaN", nan, 0, 0, 0, 0, 0, 0, 0, 0, 0 },
    { "+inf", inf, 0, 0, 0, 0, 0, 0, minLL, top, 0 },
    { "-inf", -inf, 0, 0, 0, 0, 0, 0, minLL, top, 0 },
};

} // namespace

TEST(ValueTypes, FromDoubleTable)
{
    // The row just below 2^64 shows the path: only unsigned long long keeps the value. The types
    // narrower than 64 bits get 0, the low bits of INT64_MIN, and not the low bits of the number
    // itself.
    for (const auto& row : fromDoubleRows) {
        SCOPED_TRACE(row.what);
        signed char b;
        unsigned char ub;
        short w;
        unsigned short uw;
        int l;
        unsigned ul;
        long long l64;
        unsigned long long ul64;
        VexError e;
        fromDouble(row.in, b);
        fromDouble(row.in, ub);
        fromDouble(row.in, w);
        fromDouble(row.in, uw);
        fromDouble(row.in, l);
        fromDouble(row.in, ul);
        fromDouble(row.in, l64);
        fromDouble(row.in, ul64);
        fromDouble(row.in, e);
        EXPECT_EQ(b, static_cast<signed char>(row.expectedByte));
        EXPECT_EQ(ub, static_cast<unsigned char>(row.expectedU8));
        EXPECT_EQ(w, static_cast<short>(row.expectedWord));
        EXPECT_EQ(uw, static_cast<unsigned short>(row.expectedUWord));
        EXPECT_EQ(l, static_cast<int>(row.expectedLong));
        EXPECT_EQ(ul, static_cast<unsigned>(row.expectedULong));
        EXPECT_EQ(l64, row.expectedLong64);
        EXPECT_EQ(ul64, row.expectedULong64);
        EXPECT_EQ(e.code, static_cast<std::uint32_t>(row.expectedError));
    }
}

TEST(ValueTypes, FloatingAndWrapperConversions)
{
    float f;
    fromDouble(0.1, f);
    EXPECT_EQ(f, 0.1f);
    // 0.1f widens to about 0.1000000015, so a trip through float doesn't give back the double 0.1.
    EXPECT_EQ(toDouble(f), static_cast<double>(0.1f));
    EXPECT_NE(toDouble(f), 0.1);

    // A double has 53 significant bits, so 2^64 - 1 rounds up to 2^64.
    EXPECT_EQ(toDouble(std::numeric_limits<unsigned long long>::max()), 18446744073709551616.0);
    EXPECT_EQ(toDouble(VexError(4000000000u)), 4000000000.0);

    // Text isn't parsed here: "12" reads as 0. Writing a number leaves a string or a block as it
    // was.
    VexString text("12");
    EXPECT_EQ(toDouble(text), 0.0);
    fromDouble(5.0, text);
    EXPECT_EQ(text, "12");
    VexBlock block("ab");
    fromDouble(5.0, block);
    EXPECT_EQ(block.bytes.size(), 2u);

    VexUnits u;
    fromDouble(-1.25, u);
    EXPECT_EQ(u.value, -1.25);
}

TEST(ValueTypes, RoundToNearestAndRanges)
{
    EXPECT_EQ(roundToNearest(2.5), 3.0);
    EXPECT_EQ(roundToNearest(-2.5), -3.0);
    EXPECT_EQ(roundToNearest(0.49), 0.0);
    EXPECT_EQ(roundToNearest(-0.5), -1.0);
    // Zero comes back as -0.0, which equals 0.0 in comparisons, so signbit is needed to tell.
    EXPECT_TRUE(std::signbit(roundToNearest(0.0)));

    EXPECT_FALSE(hasRange(0ll));
    EXPECT_FALSE(hasRange(0ull));
    EXPECT_FALSE(hasRange(VexString()));
    EXPECT_FALSE(hasRange(VexBlock()));
    EXPECT_FALSE(hasRange(VexBigBlock()));
    EXPECT_TRUE(hasRange(VexError()));
    EXPECT_TRUE(hasRange(VexUnits()));
    EXPECT_TRUE(hasRange(0.0f));
    EXPECT_EQ(typeCode(VexPercent()), VexValueType::Percent);
    EXPECT_EQ(typeCode(VexBigBlock()), VexValueType::BigBlock);
}

TEST(ValueTypes, WrapperComparisons)
{
    // The wrapper keeps the rules of the double inside it, so a NaN percent can't be found by
    // equality.
    const VexPercent nanPercent(std::nan(""));
    EXPECT_FALSE(nanPercent == nanPercent);
    EXPECT_TRUE(nanPercent != nanPercent);
    EXPECT_FALSE(nanPercent < nanPercent);
    // As a signed 32-bit number 4000000000 would be negative and compare below 1.
    EXPECT_TRUE(VexError(4000000000u) > VexError(1));

    // One buffer serves both types: VexBlock takes 65535 bytes, the largest 16-bit count, and
    // VexBigBlock goes one past it.
    std::vector<unsigned char> data(65536, 7);
    const VexBlock block(data.data(), 65535);
    EXPECT_EQ(block.bytes.size(), 65535u);
    const VexBigBlock big(data.data(), 65536);
    EXPECT_EQ(big.bytes.size(), 65536u);
    // A prefix sorts before the longer block.
    EXPECT_TRUE(VexBlock("ab") < VexBlock("abc"));
    EXPECT_FALSE(VexBlock("b") < VexBlock("a"));
}
