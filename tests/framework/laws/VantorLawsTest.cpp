/*
 * Runs the Vantor laws, all integer-valued in the table, through fixed examples and checks the
 * catalogue's contents. The fixture registers the catalogue for each test; runRows then looks up
 * each row's law and operation through runRow. The same table is run a second time under a
 * comma-decimal locale, so a row must hold without regard to the locale.
 */
#include "GoldenRow.h"

#include "CommaDecimalLocale.h"
#include "laws/VantorControlLaw.h"
#include "laws/VantorControlLaws.h"

#include <climits>
#include <clocale>
#include <cstdlib>

using namespace TQ2;

namespace {

class VantorLaws : public testing::Test
{
protected:
    void SetUp() override { registerVantorControlLaws(); }
    void TearDown() override { deleteControlLaws(); }

    static ControlLaw<int>& law(const char* name) { return dynamic_cast<ControlLaw<int>&>(*getControlLawByName(name)); }
};

// A row holds law, operation, input number, text, expected number, then optional lower bound,
// upper bound and step count. The text is the expected result for Format and the input for Parse.
// Frequencies are stored as log10(Hz) * 1000000: 1 kHz is 3000000, and position 0.5 between
// 1301030 and 4301030 is their mean, 2801030. Pan counts from the centre at 5000, 50 raw units to
// a percent, so 2500 is 50L and 4999 is 0.02L. Ratio keeps 200001, one above its normal top, for
// "inf", and larger values clamp to it.
const Row rows[] = {
    { "VantorGain", Op::Format, 0, "0dB", 0 },
    { "VantorGain", Op::Format, -60000, "-6dB", 0 },
    { "VantorGain", Op::Format, -300000, "-100dB", 0 },
    { "VantorGain", Op::Format, -280617, "-inf", 0, -280617 },
    { "VantorGain", Op::Format, -160205, "-20dB", 0 },
    { "VantorGain", Op::FromDisplay, -100, nullptr, -300000 },
    { "VantorGain", Op::FromDisplay, 5.5, nullptr, 55000 },
    { "VantorGain", Op::FromDisplay, -20, nullptr, -160205 },
    { "VantorGain", Op::FromDisplay, -80, nullptr, -280617 },
    { "VantorGain", Op::Denormalise, 0, nullptr, -280617 },
    { "VantorGain", Op::Parse, 0, "-inf", -280617 },
    { "VantorDecibels", Op::Format, -60000, "-6dB", 0 },
    { "VantorNotch", Op::Format, -150000, "Notch", 0, -150000 },
    { "VantorDelay", Op::Format, 96, "1ms", 0 },
    { "VantorDelay", Op::Format, 48, "500us", 0 },
    { "VantorDelay", Op::Parse, 0, "1ms", 96 },
    { "VantorDelay", Op::Step, 96, nullptr, 99, 0, 100000, 3 },
    { "VantorDelay", Op::Step, 1, nullptr, 0, 0, 100000, -5 },
    { "VantorFrequency", Op::Format, 3000000, "1kHz", 0 },
    { "VantorFrequency", Op::FromDisplay, 0, nullptr, INT_MIN },
    { "VantorFrequency", Op::Denormalise, 0.5, nullptr, 2801030, 1301030, 4301030 },
    { "VantorSpeed", Op::Format, 0, "1ms", 0 },
    { "VantorPercentage", Op::Format, 5000, "50%", 0 },
    { "VantorCardInputGain", Op::Format, 3, "18", 0 },
    { "VantorPan", Op::Format, 0, "Left", 0, 0, 10000 },
    { "VantorPan", Op::Format, 10000, "Right", 0, 0, 10000 },
    { "VantorPan", Op::Format, 5000, "Centre", 0, 0, 10000 },
    { "VantorPan", Op::Format, 2500, "50L", 0, 0, 10000 },
    { "VantorPan", Op::Format, 7500, "50R", 0, 0, 10000 },
    { "VantorPan", Op::Format, 4999, "0.02L", 0, 0, 10000 },
    { "VantorPan", Op::Parse, 0, "50L", 2500 },
    { "VantorPan", Op::Parse, 0, "Right", 9999 },
    { "VantorPan", Op::Parse, 0, "C", 5000 },
    { "VantorPan", Op::Parse, 0, "0.25", 2500 },
    { "VantorPan", Op::Parse, 0, "150L", 0 },
    { "VantorPan", Op::Parse, 0, "Left", 0 },
    { "VantorPan", Op::Parse, 0, "1", 9999 },
    { "VantorRatio", Op::Clamp, 200000, nullptr, 200000 },
    { "VantorRatio", Op::Clamp, 200001, nullptr, 200001 },
    { "VantorRatio", Op::Clamp, 300000, nullptr, 200001 },
    { "VantorRatio", Op::Format, 200001, "inf", 0 },
    { "VantorIPAddress", Op::Format, 3232235796.0, "192.168.1.20", 0 },
    { "VantorIPAddress", Op::Parse, 0, "192.168.1.20", 3232235796.0 },
    { "VantorIPAddress", Op::Parse, 0, "10.1", 167837696 },
    { "VantorIPAddress", Op::Parse, 0, "1.2.3.4.5.6", 16909060 },
    { "VantorHex8", Op::Format, 255, "0x000000ff", 0 },
    { "VantorHex", Op::Format, 255, "0xff", 0 },
    { "VantorHex", Op::Format, 4294967295.0, "0xffffffff", 0 },
    { "VantorHex", Op::Parse, 0, "0x1F", 31 },
    { "VantorHex", Op::Parse, 0, "ff", 255 },
    { "VantorHex", Op::Parse, 0, "zz", 0 },
    { "VantorTimeSpan", Op::Format, 59, "00:59", 0 },
    { "VantorTimeSpan", Op::Format, 3661, "01:01:01", 0 },
    { "VantorTimeSpan", Op::Format, 360000, "100:00:00", 0 },
    { "VantorTimeSpan", Op::Format, 2147483648.0, "596523:14:08", 0 },
    { "VantorTimeSpan", Op::Parse, 0, "1:01:01", 3661 },
    { "VantorTimeSpan", Op::Parse, 0, "2:30", 150 },
    { "VantorTimeSpan", Op::Parse, 0, "45", 45 },
    { "VantorTimeSpan", Op::Parse, 0, "9999999:0:0", 1640258032 },
    { "VantorRealTimeClock", Op::Format, 0, "Thursday, January 01, 1970 00:00:00", 0 },
    { "VantorRealTimeClock", Op::Format, 1700000000, "Tuesday, November 14, 2023 22:13:20", 0 },
    { "VantorRealTimeClock", Op::Parse, 0, "86400", 86400 },
    { "VantorByte", Op::Format, 4294967295.0, "4294967295", 0 },
    { "VantorByte", Op::Clamp, 4294967295.0, nullptr, 255, 0, 255 },
    { "VantorByte", Op::Clamp, 100, nullptr, 100, 0, 255 },
    { "VantorMute", Op::Format, 1, "Muted", 0 },
    { "VantorOnline", Op::Format, 1, "Pending", 0 },
    // A position step of 1/50 where the span allows it, raw units otherwise.
    { "VantorDiscrete", Op::Step, 500, nullptr, 520, 0, 1000, 1 },
    { "VantorDiscrete", Op::Step, 5, nullptr, 6, 0, 10, 1 },
    { "VantorDiscrete", Op::Step, 10, nullptr, 10, 0, 10, 1 },
    { "VantorDiscrete", Op::Step, 7, nullptr, 8, -2147483647, 2147483647, 1 },
    { "VantorDiscrete", Op::Step, 2147483647, nullptr, 2147483647, -2147483647, 2147483647, 1 },
    { "VantorDiscrete", Op::Step, -2147483647, nullptr, -2147483647, -2147483647, 2147483647, -3 },
};

// Numbers above INT_MAX in the rows are unsigned readings of a 32-bit value. Time spans wrap at
// that width: 9999999 hours are 35999996400 seconds, which leaves 1640258032 after taking off 8 *
// 4294967296. Addresses fill from the left, so "10.1" is 10 * 16777216 + 1 * 65536 = 167837696,
// and parts after the fourth are ignored. Steps stop at the bounds instead of overflowing.
void runRows()
{
    for (const Row& row : rows)
        runRow<int>(row);
}

} // namespace

TEST_F(VantorLaws, GoldenRows)
{
    runRows();
}

TEST_F(VantorLaws, GoldenRowsUnderCommaDecimalLocale)
{
    // Parsing is affected as well as printing: "0.25" must still be read as a quarter and give pan
    // position 2500, not stop at the point.
    QUILLON_USE_COMMA_DECIMAL_LOCALE();
    runRows();
}

TEST_F(VantorLaws, ClockTextFollowsNoLocale)
{
    QUILLON_USE_COMMA_DECIMAL_LOCALE();
    ::setenv("LC_ALL", "de_DE.UTF-8", 1);
    // setlocale answers null if the locale cannot be set. The test has to stop then, since the
    // English day and month names below would prove nothing in an unchanged locale.
    ASSERT_NE(std::setlocale(LC_ALL, ""), nullptr);
    EXPECT_EQ(
        law("VantorRealTimeClock").format(0, 0, -1, true, true, lawFormat()), "Thursday, January 01, 1970 00:00:00");
}

TEST_F(VantorLaws, Catalogue)
{
    const auto ids = registeredIds();
    EXPECT_EQ(ids.size(), 56u);
    EXPECT_FALSE(hasControlLaw(108));
    EXPECT_EQ(getControlLawId("VantorFreeMemory"), 917);
    EXPECT_TRUE(hasControlLaw(139));
    EXPECT_EQ(getControlLaw(908)->getType(), 9);
    EXPECT_EQ(law("VantorGain").getScalePoints().size(), 9u);
    EXPECT_EQ(law("VantorNotch").getMinOut().text, "Notch");
    // A raw unit of delay is one sample at 96000 per second, which is why the rows have 96 as 1ms
    // and 48 as 500us.
    EXPECT_EQ(law("VantorDelay").getDisplayScale(), 1.0 / 96000);
    // Two decimals are needed to tell the positions next to the centre apart: one raw unit is 0.02
    // percent.
    EXPECT_EQ(law("VantorPan").getStringFormat().precision(), 2);
    for (std::uint16_t id : ids) {
        ControlLawBase* base = getControlLaw(id);
        if (base->isEnumerated()) {
            // The reference cast throws std::bad_cast for an enumerated law that is not
            // integer-valued, so the loop checks the value type too. Labels count from raw 0,
            // hence one more than the maximum.
            auto& typed = dynamic_cast<ControlLaw<int>&>(*base);
            EXPECT_EQ(static_cast<int>(base->getEnumLabels().size()), typed.getMax() + 1) << id;
        }
    }
}
