/*
 * Supplies one shared control law for each value type specialised here. A specialisation picks the
 * bounds, and lawOver builds the law on first use and returns the same object from then on. The
 * reference is not const, so a change made through it is seen by every user of that type's law.
 */
#include "statevariables/DefaultControlLaws.h"

#include <limits>

namespace TQ2 {

namespace {

// There is one static law for each T, not for each pair of bounds: the first call fixes min and
// max, and later arguments would have no effect. This works because each type is requested from a
// single place with constant bounds.
template <typename T> ControlLaw<T>& lawOver(const T& min, const T& max)
{
    static ControlLaw<T> law(UnitsFormatter(""), min, max);
    return law;
}

template <typename T> ControlLaw<T>& fullRange()
{
    // lowest is needed because min of a floating-point type is its smallest positive normal value.
    // For integers the two agree, so signed char spans -128 to 127.
    return lawOver<T>(std::numeric_limits<T>::lowest(), std::numeric_limits<T>::max());
}

} // namespace

template <> ControlLaw<signed char>& defaultControlLaw<signed char>()
{
    return fullRange<signed char>();
}
template <> ControlLaw<unsigned char>& defaultControlLaw<unsigned char>()
{
    return fullRange<unsigned char>();
}
template <> ControlLaw<short>& defaultControlLaw<short>()
{
    return fullRange<short>();
}
template <> ControlLaw<unsigned short>& defaultControlLaw<unsigned short>()
{
    return fullRange<unsigned short>();
}
template <> ControlLaw<int>& defaultControlLaw<int>()
{
    return fullRange<int>();
}
template <> ControlLaw<unsigned int>& defaultControlLaw<unsigned int>()
{
    return fullRange<unsigned int>();
}
template <> ControlLaw<long long>& defaultControlLaw<long long>()
{
    return fullRange<long long>();
}
template <> ControlLaw<unsigned long long>& defaultControlLaw<unsigned long long>()
{
    return fullRange<unsigned long long>();
}
template <> ControlLaw<float>& defaultControlLaw<float>()
{
    // Rounded bounds just inside the type's limits; the largest float is about 3.4028e38.
    return lawOver<float>(-3.4e38f, 3.4e38f);
}
template <> ControlLaw<double>& defaultControlLaw<double>()
{
    // Just inside the limits as well; the largest double is about 1.7977e308.
    return lawOver<double>(-1.7e308, 1.7e308);
}
template <> ControlLaw<VexString>& defaultControlLaw<VexString>()
{
    return lawOver<VexString>(VexString(), VexString());
}
template <> ControlLaw<VexBlock>& defaultControlLaw<VexBlock>()
{
    return lawOver<VexBlock>(VexBlock(), VexBlock());
}
template <> ControlLaw<VexBigBlock>& defaultControlLaw<VexBigBlock>()
{
    return lawOver<VexBigBlock>(VexBigBlock(), VexBigBlock());
}
template <> ControlLaw<VexUnits>& defaultControlLaw<VexUnits>()
{
    return lawOver<VexUnits>(VexUnits(0), VexUnits(0));
}
template <> ControlLaw<VexPercent>& defaultControlLaw<VexPercent>()
{
    return lawOver<VexPercent>(VexPercent(0), VexPercent(0));
}
template <> ControlLaw<VexError>& defaultControlLaw<VexError>()
{
    return lawOver<VexError>(VexError(0), VexError(0));
}

} // namespace TQ2
