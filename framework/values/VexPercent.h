/*
 * Wraps a double in a type of its own, so that overloads and templates can tell it from a bare
 * number. The comparisons look only at the stored value and apply no tolerance.
 */
#pragma once

namespace TQ2 {

// A percentage of a position range; behaves as a plain double.
class VexPercent
{
public:
    VexPercent() = default;
    // Not explicit, so a double converts by itself and p < 50.0 compiles.
    VexPercent(double v)
        : value(v)
    { }

    double value = 0.0;
};

inline bool operator==(const VexPercent& a, const VexPercent& b)
{
    return a.value == b.value;
}
inline bool operator!=(const VexPercent& a, const VexPercent& b)
{
    return a.value != b.value;
}
inline bool operator<(const VexPercent& a, const VexPercent& b)
{
    return a.value < b.value;
}
inline bool operator<=(const VexPercent& a, const VexPercent& b)
{
    return a.value <= b.value;
}
inline bool operator>(const VexPercent& a, const VexPercent& b)
{
    return a.value > b.value;
}
inline bool operator>=(const VexPercent& a, const VexPercent& b)
{
    return a.value >= b.value;
}

} // namespace TQ2
