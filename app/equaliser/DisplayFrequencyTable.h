#pragma once

#include <array>

namespace Vorp {

// The frequencies at which the fields of a room or target curve string give
// their levels: an ascending grid of 1/48 octave whose every 16th entry is a
// standard one-third-octave frequency (20 Hz at 143, 1000 Hz at 415, 20 kHz
// at 623).
class DisplayFrequencyTable
{
public:
    static constexpr int size = 672;
    static constexpr int index20Hz = 143;
    static constexpr int index20kHz = 623;

    static const std::array<double, size>& frequencies();
    static double at(int index) { return frequencies()[static_cast<std::size_t>(index)]; }
};

} // namespace Vorp
