#pragma once

#include <cmath>

// The channel model's normalised values of the mixer equaliser's physical ones.
namespace EqualiserTest {

inline double normFreq(double hz)
{
    return std::log(hz / 20) / std::log(1100.0);
}

inline double normGain(double db)
{
    return (db + 20) / 40;
}

inline double normQ(double q)
{
    return std::log(q / 0.05) / std::log(300.0);
}

} // namespace EqualiserTest
