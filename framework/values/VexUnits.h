/*
 * Gives a double its own type, so that display units stay distinct from other numbers in overloads
 * and templates. Comparisons are exact, on the stored value alone.
 */
#pragma once

namespace TQ2 {

// A value in display units; behaves as a plain double.
class VexUnits
{
public:
    VexUnits() = default;
    // Implicit on purpose of use: a plain double can stand on either side of a comparison.
    VexUnits(double v)
        : value(v)
    { }

    double value = 0.0;
};

inline bool operator==(const VexUnits& a, const VexUnits& b)
{
    return a.value == b.value;
}
inline bool operator!=(const VexUnits& a, const VexUnits& b)
{
    return a.value != b.value;
}
inline bool operator<(const VexUnits& a, const VexUnits& b)
{
    return a.value < b.value;
}
inline bool operator<=(const VexUnits& a, const VexUnits& b)
{
    return a.value <= b.value;
}
inline bool operator>(const VexUnits& a, const VexUnits& b)
{
    return a.value > b.value;
}
inline bool operator>=(const VexUnits& a, const VexUnits& b)
{
    return a.value >= b.value;
}

} // namespace TQ2
