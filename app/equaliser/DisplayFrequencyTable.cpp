#include "DisplayFrequencyTable.h"

#include <cmath>

namespace Vorp {

namespace {

constexpr int stepsPerThirdOctave = 16;

// The standard one-third-octave frequency of a nominal entry, counted in
// thirds of an octave from 20 Hz (third 0).
double nominalFrequency(int third)
{
    static const double mantissas[10] = { 1.0, 1.25, 1.6, 2.0, 2.5, 3.15, 4.0, 5.0, 6.3, 8.0 };
    // 20 Hz is the fourth mantissa of the second decade.
    const int fromOneHz = third + 13;
    return mantissas[fromOneHz % 10] * std::pow(10.0, fromOneHz / 10);
}

double roundToThreeSignificantFigures(double value)
{
    const double unit = std::pow(10.0, std::floor(std::log10(value)) - 2);
    return std::round(value / unit) * unit;
}

std::array<double, DisplayFrequencyTable::size> makeTable()
{
    std::array<double, DisplayFrequencyTable::size> table {};
    // One step is 1/160 decade: 16 steps make the 1/10 decade of a nominal third.
    const double stepsPerDecade = 10.0 * stepsPerThirdOctave;
    const int lowestNominal = DisplayFrequencyTable::index20Hz % stepsPerThirdOctave;
    for (int i = 1; i < DisplayFrequencyTable::size; ++i) {
        const int offset = i - DisplayFrequencyTable::index20Hz;
        // The nearest nominal entry; half-way between two, the lower one.
        int third = offset + stepsPerThirdOctave / 2 - 1;
        third = (third >= 0 ? third : third - stepsPerThirdOctave + 1) / stepsPerThirdOctave;
        int nominal = DisplayFrequencyTable::index20Hz + third * stepsPerThirdOctave;
        if (nominal < lowestNominal) {
            nominal = lowestNominal;
            third = (lowestNominal - DisplayFrequencyTable::index20Hz) / stepsPerThirdOctave;
        }
        const double base = nominalFrequency(third);
        table[static_cast<std::size_t>(i)] = i == nominal
            ? base
            : roundToThreeSignificantFigures(base * std::pow(10.0, (i - nominal) / stepsPerDecade));
    }
    return table;
}

} // namespace

const std::array<double, DisplayFrequencyTable::size>& DisplayFrequencyTable::frequencies()
{
    static const std::array<double, size> table = makeTable();
    return table;
}

} // namespace Vorp
