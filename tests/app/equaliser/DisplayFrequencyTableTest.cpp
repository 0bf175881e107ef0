/*
 * Checks known entries of the table first, then that each audible step rises by about a 48th of an
 * octave: 48 entries from 127 to 175 take 16 to 31.5, nearly double.
 */
#include "equaliser/DisplayFrequencyTable.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Vorp;

TEST(DisplayFrequencyTableTest, TellingEntriesOnAStrictlyAscendingFortyEighthOctaveGrid)
{
    const struct
    {
        int index;
        double frequency;
    } cases[] = { { 0, 0 }, { 127, 16 }, { 143, 20 }, { 144, 20.3 }, { 159, 25 }, { 175, 31.5 }, { 415, 1000 },
        { 431, 1250 }, { 623, 20000 }, { 671, 40000 } };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(DisplayFrequencyTable::at(c.index), c.frequency) << c.index;

    const auto& table = DisplayFrequencyTable::frequencies();
    ASSERT_EQ(table.size(), 672u);
    const double step = std::pow(2.0, 1.0 / 48);
    // Entry 0 is 0, so a ratio to it would be infinite; the first pair compared is entries 2 and
    // 1.
    for (std::size_t i = 2; i < table.size(); ++i) {
        ASSERT_GT(table[i], table[i - 1]) << i;
        // Half-way between two nominal values, which are rounded themselves, the grid bends.
        EXPECT_NEAR(table[i] / table[i - 1], step, 0.025) << i;
    }
}
