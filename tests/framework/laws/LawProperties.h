#pragma once

#include "LawTestSupport.h"

#include <algorithm>
#include <cmath>
#include <sstream>

// Raw values spread over a law's range: evenly in display units, and
// geometrically when the range is positive. Huge ranges are sampled where
// their numbers still print in fixed notation.
template <typename T> std::vector<T> sampleValues(const TQ2::ControlLaw<T>& law, bool printable)
{
    double lo = TQ2::toDouble(law.getMin());
    double hi = TQ2::toDouble(law.getMax());
    if (printable) {
        lo = std::max(lo, -1e6);
        hi = std::min(hi, 1e6);
    }
    std::vector<T> values { law.getMin(), law.getMax() };
    const int count = 200;
    for (int i = 0; i <= count; ++i) {
        T v {};
        TQ2::fromDouble(TQ2::linearDisplay(lo, hi, static_cast<double>(i) / count), v);
        values.push_back(v);
        if (lo > 0) {
            TQ2::fromDouble(lo * std::pow(hi / lo, static_cast<double>(i) / count), v);
            values.push_back(v);
        }
    }
    if (printable)
        values.erase(std::remove_if(values.begin(), values.end(),
                         [&](const T& v) { return TQ2::toDouble(v) < lo || TQ2::toDouble(v) > hi; }),
            values.end());
    std::sort(values.begin(), values.end());
    return values;
}

// The raw value next to v inside the law's range.
template <typename T> T neighbour(const TQ2::ControlLaw<T>& law, const T& v)
{
    if constexpr (std::is_integral<T>::value) {
        return v == law.getMax() ? static_cast<T>(v - 1) : static_cast<T>(v + 1);
    } else if constexpr (std::is_floating_point<T>::value) {
        return v == law.getMax() ? std::nextafter(v, law.getMin()) : std::nextafter(v, law.getMax());
    } else {
        return v;
    }
}

template <typename T> void checkRangedLaw(const TQ2::ControlLaw<T>& law, bool textRoundTrip, bool snapsOnPositions)
{
    using namespace TQ2;
    const T lo = law.getMin();
    const T hi = law.getMax();

    // No position or value out of a conversion is NaN or infinite.
    const auto values = sampleValues(law, false);
    for (const T& v : values) {
        const double p = law.normalise(v, lo, hi);
        ASSERT_TRUE(std::isfinite(p)) << toDouble(v);
    }
    for (int i = 0; i <= 100; ++i) {
        const T v = law.denormalise(i / 100.0, lo, hi, lo);
        ASSERT_TRUE(std::isfinite(toDouble(v))) << i;
    }

    // Positions move one way only; special values sit at 0 and 1 wherever
    // their raw values lie.
    std::vector<T> ordinary;
    for (const T& v : values)
        if (!(law.hasMinOut() && v == law.getMinOutValue()) && !(law.hasMaxOut() && v == law.getMaxOutValue()))
            ordinary.push_back(v);
    int rising = 0;
    int falling = 0;
    for (std::size_t i = 1; i < ordinary.size(); ++i) {
        const double a = law.normalise(ordinary[i - 1], lo, hi);
        const double b = law.normalise(ordinary[i], lo, hi);
        rising += b > a;
        falling += b < a;
    }
    EXPECT_TRUE(rising == 0 || falling == 0) << rising << " up, " << falling << " down";

    for (const T& sample : values) {
        SCOPED_TRACE(toDouble(sample));
        // Validation is idempotent, and on the snap grid a value survives a
        // trip through its position.
        T once = sample;
        law.validate(lo, hi, true, true, once);
        T twice = once;
        law.validate(lo, hi, true, true, twice);
        EXPECT_EQ(toDouble(twice), toDouble(once));
        if (snapsOnPositions) {
            T trip = law.denormalise(law.normalise(once, lo, hi), lo, hi, lo);
            law.validate(lo, hi, true, true, trip);
            EXPECT_EQ(toDouble(trip), toDouble(once));
        }
    }

    if (!textRoundTrip)
        return;
    const ControlLawStringFormat format = lawFormat();
    const ControlLawStringFormat& own = law.getStringFormat();
    for (const T& v : sampleValues(law, true)) {
        const VexString text = law.format(v, lo, hi, true, true, format);
        const T back = law.parse(text);
        // A special text reads back as its special value.
        if (law.hasMinOut() && text == law.getMinOut().text) {
            EXPECT_EQ(toDouble(back), toDouble(law.getMinOutValue())) << text;
            continue;
        }
        if (law.hasMaxOut() && text == law.getMaxOut().text) {
            EXPECT_EQ(toDouble(back), toDouble(law.getMaxOutValue())) << text;
            continue;
        }
        // Within the printed precision, in the units the text was written
        // in, or within one raw step where the raw value is coarser.
        double scaled = law.toDisplay(v);
        const int scale = law.getUnitsFormatter().applyScale(scaled, own.getScale());
        const double factors[] = { 1e6, 1e3, 1, 1e-3, 1e-6, 1 };
        const double printed = 0.5 * std::pow(10.0, -std::max(own.precision(), 0)) * factors[scale];
        const double rawStep = std::fabs(law.toDisplay(neighbour(law, v)) - law.toDisplay(v));
        const double tolerance = printed + rawStep + 1e-6 * std::fabs(law.toDisplay(v));
        EXPECT_NEAR(law.toDisplay(back), law.toDisplay(v), tolerance) << text;
    }
}

// Log laws whose lower bound is 0 have no curve to travel.
inline bool hasPositionCurve(std::uint16_t id)
{
    return id != 1601 && id != 2708 && id != 2711;
}

inline void checkLawProperties(std::uint16_t id)
{
    using namespace TQ2;
    ControlLawBase* base = getControlLaw(id);
    SCOPED_TRACE(testing::Message() << "law " << id);
    visitLaw(*base, [&](auto& law) {
        using T = std::decay_t<decltype(law.getMin())>;
        if constexpr (ValueTypeTraits<T>::hasRange) {
            // Texts that are no numbers: labels and the minute or preset texts.
            const bool numericText = !law.isEnumerated() && id != 2711 && id != 2722;
            checkRangedLaw(law, numericText, law.hasValidator() && hasPositionCurve(id));
        } else {
            T v = law.getMin();
            EXPECT_FALSE(law.clamp(law.getMin(), law.getMax(), true, true, v));
            EXPECT_EQ(law.normalise(v, v, v), 0.0);
        }
    });
}
