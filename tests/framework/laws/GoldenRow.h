/*
 * Turns one table row into one check on a registered control law. runRow looks the law up by name,
 * casts it to the row's value type, settles the bounds and runs the chosen operation. Format and
 * Normalise rows compare at once; the other operations leave a value that expectRaw compares with
 * the expected one. The laws must be registered before the first row runs.
 */
#pragma once

#include "LawTestSupport.h"

#include <climits>
#include <cmath>
#include <limits>
#include <sstream>
#include <type_traits>

// One golden row: on a registered law, an operation with its arguments and
// its result. lo and hi NaN stand for the law's own range; `n` is the step
// count. Raw values above INT_MAX stand for 32-bit patterns of int laws.
enum class Op
{
    Format,
    Parse,
    FromDisplay,
    Normalise,
    Denormalise,
    Validate,
    Step,
    Clamp
};

const double lawBound = std::numeric_limits<double>::quiet_NaN();

struct Row
{
    const char* law;
    Op op;
    double in;
    const char* text;
    double expected;
    double lo = lawBound;
    double hi = lawBound;
    int n = 0;
    double tolerance = 1e-4; // relative above 1, for float laws
};

template <typename T> T rawOf(double v)
{
    if constexpr (std::is_same<T, int>::value) {
        // 4294967295 goes through uint32_t and lands on the int with the same bits, -1; casting
        // such a double straight to int would be undefined behaviour.
        if (v > INT_MAX)
            return static_cast<int>(static_cast<std::uint32_t>(v));
    }
    return static_cast<T>(v);
}

template <typename T> void expectRaw(const T& actual, double expected, double tolerance)
{
    if constexpr (std::is_integral<T>::value)
        EXPECT_EQ(actual, rawOf<T>(expected));
    else
        EXPECT_NEAR(actual, expected, tolerance * std::max(1.0, std::fabs(expected)));
}

template <typename T> void runRow(const Row& row)
{
    using namespace TQ2;
    std::ostringstream what;
    what << row.law << " op " << static_cast<int>(row.op) << " in " << row.in << " text '"
         << (row.text != nullptr ? row.text : "") << "'";
    SCOPED_TRACE(what.str());
    // A reference cast throws std::bad_cast when the law holds another value type, so a row run
    // with the wrong T fails here instead of misreading the law.
    auto& law = dynamic_cast<ControlLaw<T>&>(*getControlLawByName(row.law));
    const T lo = std::isnan(row.lo) ? law.getMin() : rawOf<T>(row.lo);
    const T hi = std::isnan(row.hi) ? law.getMax() : rawOf<T>(row.hi);
    const T in = rawOf<T>(row.in);
    T value = in;
    switch (row.op) {
    case Op::Format:
        EXPECT_EQ(law.format(in, lo, hi, true, true, lawFormat()), row.text);
        return;
    case Op::Normalise:
        EXPECT_NEAR(law.normalise(in, lo, hi), row.expected, row.tolerance);
        return;
    case Op::Parse:
        value = law.parse(row.text);
        break;
    case Op::FromDisplay:
        // Takes row.in, not in: a display number or a position must stay a double, as 0.5 cast to
        // an integer T would become 0.
        value = law.fromDisplay(row.in);
        break;
    case Op::Denormalise:
        value = law.denormalise(row.in, lo, hi, T());
        break;
    case Op::Validate:
        law.validate(lo, hi, true, true, value);
        break;
    case Op::Step:
        law.step(row.n, lo, hi, true, true, value);
        break;
    case Op::Clamp:
        law.clamp(lo, hi, true, true, value);
        break;
    }
    expectRaw(value, row.expected, row.tolerance);
}
