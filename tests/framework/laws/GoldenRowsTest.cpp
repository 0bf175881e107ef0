/*
 * Checks the registered laws against fixed numbers and texts. The float table goes row by row
 * through runRow<float>, and runEnumeratedRows covers the char-typed laws, which that cast would
 * reject. Two tests run both sets, the second after a switch to a comma decimal locale, so a row
 * added to the table is tested in both settings. The last test looks at the catalogue itself: ids,
 * names, types and a few stored settings.
 */
#include "GoldenRow.h"

#include "CommaDecimalLocale.h"

#include <cmath>
#include <limits>

using namespace TQ2;

namespace {

// Float-law rows from the built-in and vqm tables.
const Row floatRows[] = {
    // PowerGain: a power curve with "-inf" at its bottom.
    { "PowerGain", Op::Format, -120, "-inf", 0, -120, 200 },
    { "PowerGain", Op::Format, 40, "40.0dB", 0, -120, 200 },
    { "PowerGain", Op::Normalise, 40, nullptr, 0.25, -120, 200 },
    { "PowerGain", Op::Normalise, -120, nullptr, 0, -100, 200 },
    { "PowerGain", Op::Denormalise, 0.25, nullptr, 40, -120, 200 },
    { "PowerGain", Op::Denormalise, 0.5, nullptr, 106.2742, -120, 200 },
    { "PowerGain", Op::Denormalise, 0, nullptr, -120, -120, 200 },
    { "PowerGain", Op::Parse, 0, "-inf", -120 },
    { "PowerGain", Op::Parse, 0, "-inf dB", -120 },
    { "PowerGain", Op::Parse, 0, "3dB", 3 },
    // Below its bounds the power law holds position 0 instead of mirroring.
    { "PowerGain", Op::Normalise, -110, nullptr, 0, -100, 200 },
    { "FloatFrequency", Op::Normalise, 632.4555, nullptr, 0.5, 20, 20000 },
    { "FloatFrequency", Op::Denormalise, 0.5, nullptr, 632.4555, 20, 20000, 0, 1e-2 },
    { "FloatFrequency", Op::Format, 2000, "2kHz", 0 },
    { "FloatFrequency", Op::Format, 20, "20Hz", 0 },
    { "FloatFrequency", Op::Format, 96000, "96kHz", 0 },
    { "FloatFrequency", Op::Parse, 0, "2kHz", 2000 },
    { "FloatFrequency", Op::Parse, 0, "96kHz", 96000 },
    { "FloatFrequency", Op::Parse, 0, "1.5 k", 1500 },
    { "FloatFrequency", Op::Parse, 0, "2m", 96000 },
    // A log law whose bound is 0 has no curve: position 0, and the lower bound.
    { "FloatFrequency", Op::Normalise, 1000, nullptr, 0, 0, 96000 },
    { "FloatFrequency", Op::Denormalise, 0.5, nullptr, 0, 0, 96000 },
    { "LinearGain", Op::Format, -6, "-6.0dB", 0 },
    { "LinearGain", Op::Format, 0, "0.0dB", 0 },
    { "LinearGain", Op::Parse, 0, "1e3", 1 },
    { "LinearGain", Op::Parse, 0, "abc", 0 },
    { "LinearGain", Op::Parse, 0, "12", 12 },
    { "LinearGain", Op::Step, 3.5, nullptr, 4.5, lawBound, lawBound, 1 },
    { "LinearGain", Op::Step, 199.5, nullptr, 200, lawBound, lawBound, 1 },
    { "Time", Op::Format, 0.02, "20ms", 0 },
    { "Time", Op::Format, 0.5, "500ms", 0 },
    { "Time", Op::Format, 0.00006103515625, "61.035156us", 0 },
    { "Time", Op::Parse, 0, "20ms", 0.02 },
    { "Time", Op::Parse, 0, "2m", 0.002 },
    { "LinearFloatFrequency", Op::Parse, 0, "2m", 96000 },
    { "LinearPercent", Op::Format, 12.25, "12.2%", 0 },

    // The loudspeaker road.
    { "vqmPeqFrequency", Op::Format, 1000, "1kHz", 0 },
    { "vqmPeqFrequency", Op::Format, 20, "20Hz", 0 },
    { "vqmPeqFrequency", Op::Format, 663.3f, "663.3Hz", 0 },
    { "vqmPeqFrequency", Op::Parse, 0, "1kHz", 1000 },
    { "vqmPeqFrequency", Op::Parse, 0, "1 kHz", 1000 },
    { "vqmPeqFrequency", Op::Parse, 0, "1000Hz", 1000 },
    { "vqmPeqFrequency", Op::Parse, 0, "1000", 1000 },
    { "vqmPeqFrequency", Op::Parse, 0, "20 Hz", 20 },
    { "vqmPeqFrequency", Op::Validate, 10, nullptr, 20 },
    { "vqmPeqFrequency", Op::Validate, 23000, nullptr, 22000 },
    { "vqmPeqFrequency", Op::Validate, 55.57, nullptr, 55.6 },
    { "vqmPeqFrequency", Op::Validate, 555.5, nullptr, 556 },
    { "vqmPeqFrequency", Op::Validate, 5555, nullptr, 5560 },
    { "vqmPeqFrequency", Op::Validate, 15049, nullptr, 15000 },
    { "vqmPeqFrequency", Op::Step, 1000, nullptr, 1010, lawBound, lawBound, 1 },
    { "vqmPeqFrequency", Op::Step, 1000, nullptr, 999, lawBound, lawBound, -1 },
    { "vqmPeqFrequency", Op::Step, 99.95, nullptr, 100, lawBound, lawBound, 1 },
    { "vqmPeqFrequency", Op::Step, 20, nullptr, 20, lawBound, lawBound, -1 },
    { "vqmPeqFrequency", Op::Normalise, 632.4555, nullptr, 0.5, 20, 20000 },
    { "vqmLinearGain", Op::Format, -3.5, "-3.5dB", 0 },
    { "vqmLinearGain", Op::Format, 0, "0.0dB", 0 },
    { "vqmLinearGain", Op::Validate, -3.46, nullptr, -3.5 },
    { "vqmLinearGain", Op::Step, 0, nullptr, 0.1, lawBound, lawBound, 1 },
    { "vqmLinearGain", Op::Normalise, 0, nullptr, 0.5, -20, 20 },
    { "vqmFilterQ", Op::Format, 1, "1", 0 },
    { "vqmFilterQ", Op::Format, 0.707f, "0.707", 0 },
    { "vqmFilterQ", Op::Step, 16, nullptr, 32, lawBound, lawBound, 1 },
    { "vqmFilterQ", Op::Step, 32, nullptr, 64, lawBound, lawBound, 1 },
    { "vqmFilterQ", Op::Step, 64, nullptr, 128, lawBound, lawBound, 1 },
    { "vqmFilterQ", Op::Validate, 20, nullptr, 16 },
    { "vqmFilterQ", Op::Validate, 24, nullptr, 32 },
    { "vqmFilterQ", Op::Validate, 30, nullptr, 32 },
    { "vqmFilterQ", Op::Validate, 50, nullptr, 64 },
    { "vqmFilterQ", Op::Validate, 100, nullptr, 128 },
    { "vqmFilterQ", Op::Validate, 0.1234, nullptr, 0.124 },
    { "vqmFilterSlope", Op::Validate, 3.3, nullptr, 3.3 },
    { "vqmFilterSlope", Op::Validate, 5.13, nullptr, 5.2 },
    { "vqmFilterSlope", Op::Validate, 11.2, nullptr, 11 },
    { "vqmFilterSlope", Op::Format, 4.35f, "4.35", 0 },
    { "vqmDelay", Op::Format, 1000, "10ms/11.27ft/3.43m", 0 },
    { "vqmDelay", Op::Parse, 0, "10ms", 1000 },
    { "vqmDelay", Op::Parse, 0, "11.27 ft", 1000 },
    { "vqmDelay", Op::Parse, 0, "3.43m", 1000 },
    { "vqmDelay", Op::Parse, 0, "10ms/11.27ft/3.43m", 1000 },
    { "vqmDelay", Op::Parse, 0, "0s", 0 },
    { "vqmDelay", Op::Parse, 0, "1000ms", 100000 },
    { "vqmDelay", Op::Parse, 0, "2.5 ms", 250 },
    { "vqmDelay", Op::Validate, 1000.5, nullptr, 1000 },
    { "vqmDelay", Op::Validate, 1001.2, nullptr, 1002.0833 },
    { "vqmDelay", Op::Step, 50, nullptr, 52.0833, lawBound, lawBound, 1 },
    { "vqmDelay", Op::Step, 1000, nullptr, 1025, lawBound, lawBound, 1 },
    { "vqmDelay", Op::Step, 1000, nullptr, 993.75, lawBound, lawBound, -1 },

    // Other vqm laws.
    { "vqmRatio", Op::Step, 40, nullptr, 100, lawBound, lawBound, 1 },
    { "vqmRatio", Op::Step, 39, nullptr, 45, lawBound, lawBound, 1 },
    { "vqmRatio", Op::Validate, 45, nullptr, 40 },
    { "vqmRatio", Op::Format, 100, "Inf:1", 0 },
    { "vqmRatio", Op::Format, 4, "4:1", 0 },
    { "vqmRatio", Op::Parse, 0, "Inf:1", 100 },
    // vqm laws take a special text only as the whole text.
    { "vqmRatio", Op::Parse, 0, "Inf:1 ", 1 },
    { "vqmRatioNG", Op::Format, 4, "1:4", 0 },
    { "vqmRatioNG", Op::Parse, 0, "1:4", 4 },
    { "vqmCrossOverFrequency", Op::Format, 15.9f, "Out", 0 },
    { "vqmCrossOverFrequency", Op::Validate, 10, nullptr, 15.9f },
    { "vqmCrossOverFrequency", Op::Validate, 20050, nullptr, 20100 },
    { "vqmCrossOverFrequency", Op::Validate, 1000, nullptr, 1000 },
    { "vqmZVFhp", Op::Format, 28, "Off", 0 },
    { "vqmMaxAtten", Op::Format, 120, "Inf", 0 },
    { "vqmRelease", Op::Format, 5, "360dB/s", 0 },
    { "vqmRelease", Op::Format, 360, "5dB/s", 0 },
    { "vqmRelease", Op::Parse, 0, "360", 5 },
    { "vqmRelease", Op::Step, 5, nullptr, 10, lawBound, lawBound, 1 },
    { "vqmPhase", Op::Format, -90, "-90 deg", 0 },
    { "vqmTimeMs", Op::Format, 12.5, "12.5 ms", 0 },
    { "vqmTimeMs", Op::Parse, 0, "12.5 ms", 12.5 },
    { "vqmLongTime", Op::Format, 90, "1m 30s", 0 },
    { "vqmLongTime", Op::Format, 120, "2m ", 0 },
    { "vqmLongTime", Op::Format, 0.5, "0s", 0 },
    { "vqmLongTime", Op::Parse, 0, "2 m", 120 },
    { "vqmLongTime", Op::Parse, 0, "1m 30s", 90 },
    { "vqmLongTime", Op::Parse, 0, "1 m 30", 90 },
    { "vqmLongTime", Op::Parse, 0, "45s", 45 },
    { "vqmLongTime", Op::Parse, 0, "90", 0 },
    { "vqmLongTime", Op::Step, 59, nullptr, 60, lawBound, lawBound, 1 },
    { "vqmLongTime", Op::Step, 60, nullptr, 65, lawBound, lawBound, 1 },
    { "vqmLongTime", Op::Step, 60, nullptr, 59, lawBound, lawBound, -1 },
    { "vqmLongTime", Op::Step, 300, nullptr, 360, lawBound, lawBound, 1 },
    { "vqmLongTime", Op::Step, 300, nullptr, 295, lawBound, lawBound, -1 },
    { "vqmLongTime", Op::Validate, 61, nullptr, 60 },
    { "vqmRecallList", Op::Format, 25, "All Presets", 0 },
    { "vqmRecallList", Op::Format, 0, "1 to 1", 0 },
    { "vqmRecallList", Op::Format, 26, "1 to 27", 0 },
    { "vqmRecallList", Op::Parse, 0, "1 to 8", 7 },
    { "vqmRecallList", Op::Parse, 0, "All Presets", 25 },
    // A typed number alone is read the same way ("1 to 8" and "8").
    { "vqmRecallList", Op::Parse, 0, "8", 7 },
    { "vqmRecallList", Op::Parse, 0, "", -1 },
    { "QX16LevelGain", Op::Normalise, -30, nullptr, 0.125 },
    { "QX16LevelGain", Op::Normalise, -10, nullptr, 0.5 },
    { "QX16LevelGain", Op::Normalise, 6, nullptr, 1 },
    { "QX16LevelGain", Op::Denormalise, 0.25, nullptr, -23.3333 },
    // Past the last breakpoint the fader holds at its end.
    { "QX16LevelGain", Op::Normalise, 10, nullptr, 1 },
    { "QX16LevelGain", Op::Denormalise, 1, nullptr, 6 },
    // Below the first breakpoint the first segment extends.
    { "QX16LevelGain", Op::Normalise, -165, nullptr, -0.0625 },
    { "vqmZvfFrequency", Op::Normalise, 1000, nullptr, 0, 0, 20000 },
    { "vqmZvfFrequency", Op::Denormalise, 0.5, nullptr, 0, 0, 20000 },
    { "vqmZvfFrequency", Op::Format, 0, "-", 0 },
    { "vqmZvfFrequency", Op::Format, 20, "20.00Hz", 0 },
};

// Called from both golden tests, so these labels are checked under the comma locale too. The
// template argument must be the law's exact raw type, signed char for OnOff and unsigned char for
// the two meters, because a number alone does not tell the types apart.
void runEnumeratedRows()
{
    // OnOff is used with the bounds 0 and 1, and its two raw values are the positions of its
    // labels: 0 shows "Off" and 1 shows "On".
    auto& onOff = RegisteredLaws::law<signed char>("OnOff");
    EXPECT_EQ(onOff.format(0, 0, 1, true, true, lawFormat()), "Off");
    EXPECT_EQ(onOff.format(1, 0, 1, true, true, lawFormat()), "On");
    // Labels are not parsed: "On" reads as no number.
    EXPECT_EQ(onOff.parse("On"), 0);
    // The way back goes by number: typing "1" gives the raw value that shows as "On", while the
    // label text itself gave 0, the value of "Off".
    EXPECT_EQ(onOff.parse("1"), 1);

    // The gate and the limiter share the raw values 0 to 2 but name them differently: for the gate
    // 1 already counts as "Over", for the limiter it is "Knee".
    auto& gate = RegisteredLaws::law<unsigned char>("vqmGateThresholdMeter");
    auto& limiter = RegisteredLaws::law<unsigned char>("vqmQx16LimiterThresholdMeterControlLaw");
    const char* gateTexts[] = { "Under", "Over", "Over" };
    const char* limiterTexts[] = { "Under", "Knee", "Over" };
    // Both laws are asked for the same v, which indexes both text arrays, so the arrays need one
    // entry for each raw value the loop reaches.
    for (unsigned char v = 0; v < 3; ++v) {
        EXPECT_EQ(gate.format(v, 0, 2, true, true, lawFormat()), gateTexts[v]);
        EXPECT_EQ(limiter.format(v, 0, 2, true, true, lawFormat()), limiterTexts[v]);
    }
    // On a straight line over 0 to 2 the value 1 would sit at 0.5 and 2 at 1. The gate puts both
    // at one position, matching their shared label "Over"; the check does not fix which position
    // that is.
    EXPECT_EQ(gate.normalise(2, 0, 2), gate.normalise(1, 0, 2));
}

} // namespace

// Raw units differ between laws, so read a row with its law in mind. vqmDelay holds 100 units per
// millisecond: 1000 shows as 10ms, and a step from there to 1025 adds a quarter of a millisecond.
// From 50 a step adds 2.0833, a 48th of a millisecond.
TEST_F(RegisteredLaws, GoldenRows)
{
    // PowerGain follows a square: 40 lies halfway from -120 to 200, and 0.5 squared gives position
    // 0.25. Back from position 0.5, the root 0.7071 times the span 320, less 120, gives 106.2742.
    // FloatFrequency is logarithmic, so its middle between 20 and 20000 is the root of their
    // product, 632.4555.
    for (const Row& row : floatRows)
        runRow<float>(row);
    // Runs even when float rows have failed, since the EXPECT checks in runRow record a failure
    // and go on.
    runEnumeratedRows();
}

// Texts of a law must not follow the process locale: a law that formatted or parsed through
// locale-dependent C calls would write "12,2%" for "12.2%" or stop reading "1.5 k" at the point.
TEST_F(RegisteredLaws, GoldenRowsUnderCommaDecimalLocale)
{
    // Has to come before the first row; rows run ahead of it would only repeat the GoldenRows
    // test.
    QUILLON_USE_COMMA_DECIMAL_LOCALE();
    // The same table serves here, with points in its texts, so the expected strings are identical
    // in both settings. Rows such as "61.035156us" and "11.27 ft" are the ones that show a
    // difference.
    for (const Row& row : floatRows)
        runRow<float>(row);
    runEnumeratedRows();
}

// Adding or removing a law means changing the total and the count of its range here, and both
// ranges are closed intervals of ids.
TEST_F(RegisteredLaws, CataloguesRegisterTheirLawsByIdAndName)
{
    const auto ids = registeredIds();
    // The sum keeps the two catalogues apart: 25 built-in laws and 27 vqm laws, 52 in total.
    EXPECT_EQ(ids.size(), 25u + 27u);
    int builtIn = 0;
    int vqm = 0;
    // An id outside both ranges raises neither counter. With a total of 52 and counts of 25 and
    // 27, no stray id can be left over.
    for (std::uint16_t id : ids) {
        if (id >= 1500 && id <= 1614)
            ++builtIn;
        else if (id >= 2500 && id <= 2724)
            ++vqm;
    }
    EXPECT_EQ(builtIn, 25);
    EXPECT_EQ(vqm, 27);
    // A sample of names from both catalogues; the streamed name tells which one is missing, as the
    // failed condition alone would not.
    for (const char* name : { "UBYTE", "OnOff", "PowerGain", "PERCENT", "vqmPeqFrequency", "vqmLinearGain",
             "vqmFilterQ", "vqmFilterSlope", "vqmDelay", "vqmZvfQ", "QX16LevelGain", "vqmRecallList" })
        EXPECT_TRUE(hasControlLawName(name)) << name;
    // Fixes the pairing of name and id, which the counts above cannot see: two laws with swapped
    // ids would still add up.
    EXPECT_EQ(getControlLawId("vqmDelay"), 2700);
    EXPECT_EQ(getControlLawId("PERCENT"), 1514);
    EXPECT_EQ(getControlLaw(1501)->getType(), 1);
    // Type 125 is the number that LawMechanicsTest expects from a ControlLaw<VexUnits>.
    EXPECT_EQ(getControlLaw(1513)->getType(), 125);
    // Plain laws where the table says so.
    const auto& zvfQ = *getControlLaw(2710);
    const auto& limiterMeter = *getControlLaw(2505);
    // Applied to a reference to a polymorphic object, typeid gives the dynamic type. A class
    // derived from ControlLaw<float> under this id would therefore fail, although it could be used
    // in the same way.
    EXPECT_EQ(typeid(zvfQ), typeid(ControlLaw<float>));
    EXPECT_EQ(typeid(limiterMeter), typeid(ControlLaw<unsigned char>));

    auto& frequency = law<float>("FloatFrequency");
    // ASSERT rather than EXPECT, because the next line reads element 1 and must not run on a
    // shorter list.
    ASSERT_EQ(frequency.getScalePoints().size(), 10u);
    EXPECT_TRUE(frequency.getScalePoints()[1] == VexValue(1000.0f));
    // This format goes with the one fixed decimal in the LinearGain rows, where 0 shows as "0.0dB"
    // and not as "0dB".
    EXPECT_EQ(law<float>("LinearGain").getStringFormat().toString(), ".1fU[A]");
    // The special text sits at the lower end only, in line with the PowerGain rows that read and
    // write "-inf" at -120.
    EXPECT_EQ(law<float>("PowerGain").getMinOut().text, "-inf");
    EXPECT_TRUE(law<float>("PowerGain").hasMinOut());
    EXPECT_FALSE(law<float>("PowerGain").hasMaxOut());
    // With scale -1 the display falls as the raw value rises. The vqmRelease rows fit 365 less the
    // raw value: 5 shows as 360 and 360 as 5.
    EXPECT_DOUBLE_EQ(law<float>("vqmRelease").getDisplayScale(), -1);
    // Both wide bounds stay a little below the largest finite numbers, about 1.797e308 for double
    // and 3.4028e38 for float, so they are finite themselves.
    EXPECT_EQ(law<VexPercent>("PERCENT").getMax().value, 1.7e308);
    EXPECT_EQ(law<float>("FLOAT32").getMax(), 3.4e38f);
}
