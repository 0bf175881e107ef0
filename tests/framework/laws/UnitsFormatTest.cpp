/*
 * Checks how numbers get their unit text and how a format is written, read and applied.
 * UnitsFormatter maps words to scale slots and picks a prefix for a number; ControlLawStringFormat
 * carries precision, flags and the wanted slot; ControlLaw decides whether the caller's format or
 * its own counts. Slots 0 to 4 are mega, kilo, plain, milli and micro, and 5 asks for an automatic
 * choice.
 */
#include "laws/ControlLaw.h"
#include "laws/ControlLawStringFormat.h"
#include "laws/UnitsFormatter.h"

#include "CommaDecimalLocale.h"

#include <gtest/gtest.h>

using namespace TQ2;

TEST(UnitsFormatter, Aliases)
{
    // An unknown word answers slot 2, the same as the plain unit, so only isUnit tells them apart.
    // Words must match exactly, including case and leading spaces: " octave" is known and "octave"
    // is not. The same word can mean different slots: "m" is mega for hertz and milli for seconds.
    const struct
    {
        const UnitsFormatter* units;
        const char* word;
        int scale;
        bool known;
    } rows[] = {
        { &unitsHertz, "m", 0, true },
        { &unitsHertz, "M", 0, true },
        { &unitsHertz, "kHz", 1, true },
        { &unitsHertz, "k", 1, true },
        { &unitsHertz, "Hz", 2, true },
        { &unitsHertz, "dB", 2, false },
        { &unitsHertz, "", 2, false },
        { &unitsSeconds, "m", 3, true },
        { &unitsSeconds, "u", 4, true },
        { &unitsSeconds, "secs", 2, true },
        { &unitsOctaves, " octave", 2, true },
        { &unitsOctaves, "octave", 2, false },
        { &unitsOctaves, " Ocatave", 2, true },
        { &unitsDegrees, " degrees", 2, true },
        { &unitsDegrees, "degrees", 2, false },
        { &unitsDecibel, "dbs", 2, true },
        { &unitsDecibel, "DB", 2, false },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.word);
        EXPECT_EQ(row.units->getScale(row.word), row.scale);
        EXPECT_EQ(row.units->isUnit(row.word), row.known);
    }
    // The text printed for a slot is the first of its aliases.
    EXPECT_EQ(unitsHertz.getUnitText(0), "MHz");
    EXPECT_EQ(unitsHertz.getUnitText(1), "kHz");
    EXPECT_EQ(unitsSeconds.getUnitText(4), "us");
    EXPECT_EQ(unitsOctaves.getUnitText(2), "Oct");
    EXPECT_FALSE(unitsHertz.hasUnit(5));

    UnitsFormatter lists;
    // Empty items in a list are skipped, so a list of commas alone adds no unit.
    lists.addAliases(",,", 2);
    EXPECT_FALSE(lists.hasUnit(2));
    lists.addAliases("dB,,db", 2);
    EXPECT_TRUE(lists.isUnit("dB"));
    EXPECT_TRUE(lists.isUnit("db"));
    // A repeated alias moves to the newest slot for reading, but slot 2 keeps "dB" as its printed
    // text.
    lists.addAliases("x,dB", 1);
    EXPECT_EQ(lists.getScale("dB"), 1);
    EXPECT_EQ(lists.getUnitText(2), "dB");
    EXPECT_EQ(lists.getUnitText(1), "x");

    // Scales outside 0..5 have no unit and read nothing out of bounds.
    for (int scale : { -1, 6, 1000 }) {
        EXPECT_FALSE(unitsHertz.hasUnit(scale));
        EXPECT_EQ(unitsHertz.getUnitText(scale), "");
    }
}

namespace {

void checkPrefixChoice()
{
    UnitsFormatter kiloOnly("u", "ku");
    UnitsFormatter milliOnly("u", "", "", "mu");
    // The automatic choice uses only slots that have a unit: with kilo alone, 2500000 stays at
    // "2500ku" instead of going to mega. The sign does not affect it, and zero keeps the plain
    // unit. A fixed slot is obeyed even when the number gets small, as in 0.002MHz, but falls back
    // to the plain unit if it is absent, as for decibels with slot 1.
    const struct
    {
        const UnitsFormatter* units;
        double display;
        int scale;
        int precision;
        const char* text;
    } rows[] = {
        { &unitsHertz, 1500000, 5, 1, "1.5MHz" },
        { &unitsHertz, 2000, 5, 1, "2kHz" },
        { &unitsHertz, 20, 5, 1, "20Hz" },
        { &unitsHertz, -2000, 5, 1, "-2kHz" },
        { &unitsHertz, 2000, 2, 1, "2000Hz" },
        { &unitsHertz, 2000, 0, 4, "0.002MHz" },
        { &unitsSeconds, 0.02, 5, 6, "20ms" },
        { &unitsSeconds, 0.5, 5, 6, "500ms" },
        { &unitsSeconds, 0.0001, 5, 6, "100us" },
        { &unitsDecibel, 2500, 5, 6, "2500dB" },
        { &unitsDecibel, 2500, 1, 6, "2500dB" },
        { &unitsNone, 1500, 5, 6, "1500" },
        { &kiloOnly, 2500000, 5, 6, "2500ku" },
        { &milliOnly, 0.0005, 5, 6, "0.5mu" },
        { &milliOnly, 0, 5, 6, "0u" },
        // A scale that names no slot is the automatic choice.
        { &unitsHertz, 2000, 6, 1, "2kHz" },
        { &unitsHertz, 2000, -3, 1, "2kHz" },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.text);
        // The flags show units and strip zeros but leave out 0x10000. That is why 2000 at
        // precision 1 prints as "2kHz" and not "2.0kHz".
        ControlLawStringFormat format(row.precision, 0x20001);
        format.setScale(row.scale);
        EXPECT_EQ(row.units->formatNumber(row.display, format), row.text);
    }
}

} // namespace

TEST(UnitsFormatter, PrefixChoice)
{
    checkPrefixChoice();
}

TEST(UnitsFormatter, PrefixChoiceUnderCommaDecimalLocale)
{
    // The expected texts stay the same: the decimal separator has to be a point whatever the
    // locale says.
    QUILLON_USE_COMMA_DECIMAL_LOCALE();
    checkPrefixChoice();
}

TEST(ControlLawStringFormat, TextForms)
{
    EXPECT_EQ(ControlLawStringFormat(6, 0x20001).toString(), ".6fZU[A]");
    EXPECT_EQ(ControlLawStringFormat(6, 0x30001).toString(), ".6fZUD[A]");
    ControlLawStringFormat kilo(2, 0x20000);
    kilo.setScale(1);
    EXPECT_EQ(kilo.toString(), ".2fU[K]");

    // Starts with zero stripping and the law's format switched on, so the checks show that parse
    // clears flags whose letters are absent from the text.
    ControlLawStringFormat read(9, 0x30003);
    read.parse(".2fU[K]");
    EXPECT_EQ(read.precision(), 2);
    EXPECT_FALSE(read.isScientific());
    EXPECT_FALSE(read.stripZeros());
    EXPECT_TRUE(read.showsUnits());
    EXPECT_FALSE(read.usesLawFormat());
    EXPECT_EQ(read.getScale(), 1);

    // Only the first letter in the brackets counts, so "Mk" selects mega.
    read.parse(".1eZD[Mk]");
    EXPECT_EQ(read.getScale(), 0);
    EXPECT_TRUE(read.usesLawFormat());
    EXPECT_FALSE(read.showsUnits());
    EXPECT_TRUE(read.isScientific());
    read.parse(".1f");
    EXPECT_EQ(read.getScale(), 0);
    // Spaces inside the brackets are ignored, and case matters: "m" is milli where "M" is mega.
    read.parse(".1f[ m ]");
    EXPECT_EQ(read.getScale(), 3);

    ControlLawStringFormat setters(6, 0);
    setters.setShowsUnits(true);
    setters.setUsesLawFormat(true);
    // Each setter changes its own bit only: 0x20000 for units and 0x10000 for the law's format.
    EXPECT_EQ(setters.getFlags(), 0x30000);
    setters.setShowsUnits(false);
    EXPECT_EQ(setters.getFlags(), 0x10000);
    setters.setScale(6);
    EXPECT_EQ(setters.toString(), ".6fD");

    // With 'D' the law's own format decides precision, zeros, units and scale.
    ControlLaw<float> law(unitsHertz, 0, 100000);
    law.getStringFormat().setPrecision(1);
    law.getStringFormat().setStripZeros(false);
    // Without the law flag the caller's four decimals and plain unit win. With it, the same object
    // yields the law's one decimal and automatic prefix, 1.5kHz.
    ControlLawStringFormat caller(4, 0x20000);
    caller.setScale(2);
    EXPECT_EQ(law.format(1500, 0, 100000, false, false, caller), "1500.0000Hz");
    caller.setUsesLawFormat(true);
    EXPECT_EQ(law.format(1500, 0, 100000, false, false, caller), "1.5kHz");
}
