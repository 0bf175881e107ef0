/*
 * Tests the law classes on instances built inside each test, without the registered catalogues,
 * apart from the last test, which measures allocations on three registered laws. It covers display
 * mapping, clamping with special end values, labels, NaN and overflow, validators and non-numeric
 * types. Two recording classes work as a pair: the validator writes into the log of the law that
 * runs it, so one list shows how tests and clamps interleave. Many expected values pin down edge
 * behaviour, such as ties, excluded bounds and equal ends.
 */
#include "LawTestSupport.h"

#include "AllocationCounter.h"
#include "laws/IllegalRange.h"
#include "laws/LogControlLaw.h"
#include "laws/SnapDisplayUnits.h"
#include "laws/SnapUnits.h"
#include "laws/vqmMcControlLaw.h"

#include <cmath>
#include <limits>

using namespace TQ2;

namespace {

const double notANumber = std::numeric_limits<double>::quiet_NaN();
const double infinity = std::numeric_limits<double>::infinity();

// Records every test and every clamp, so the chain's order shows.
class RecordingLaw : public ControlLaw<float>
{
public:
    // The range 0 to 10 is narrow on purpose of the chain test: a validator result of 50 lies
    // outside it and must show up as clamped.
    RecordingLaw()
        : ControlLaw<float>(unitsNone, 0, 10)
    { }
    bool clamp(const float& lo, const float& hi, bool useMinOut, bool useMaxOut, float& value) const override
    {
        // Logged before the base class runs, so the entry holds the incoming value: "clamp 50",
        // not the 10 that comes out.
        log.push_back("clamp " + std::to_string(static_cast<int>(value)));
        return ControlLaw<float>::clamp(lo, hi, useMinOut, useMaxOut, value);
    }
    // Mutable because clamp is const here and validators also see the law through a const
    // reference.
    mutable std::vector<std::string> log;
};

// Replaces whatever it is given with a fixed result, so the value the next element logs can come
// only from this result and the clamp after it.
class RecordingValidator : public ControlLaw<float>::Validator
{
public:
    RecordingValidator(const char* name, float result, int* destroyed)
        : m_name(name)
        , m_result(result)
        , m_destroyed(destroyed)
    { }
    // Writes through a pointer held since construction, so the counter must outlive the validator.
    ~RecordingValidator() override { ++*m_destroyed; }
    bool test(const ControlLaw<float>& law, const float&, const float&, bool, bool, float& value) const override
    {
        // The static_cast holds only while this validator is attached to a RecordingLaw; on
        // another law it would be undefined behaviour.
        static_cast<const RecordingLaw&>(law).log.push_back(m_name + " " + std::to_string(static_cast<int>(value)));
        // Compared before the overwrite, since afterwards the two would be equal and the change
        // lost.
        const bool changed = value != m_result;
        value = m_result;
        return changed;
    }

private:
    std::string m_name;
    float m_result;
    int* m_destroyed;
};

} // namespace

TEST(LawMechanics, NewLawDefaults)
{
    // A new law maps raw to display one to one, scale 1 and offset 0, so its display bounds equal
    // the raw bounds 0 and 255.
    ControlLaw<unsigned char> law(unitsNone, 0, 255);
    EXPECT_EQ(law.getDisplayScale(), 1.0);
    EXPECT_EQ(law.getDisplayOffset(), 0.0);
    EXPECT_EQ(law.getDisplayMin(), 0.0);
    EXPECT_EQ(law.getDisplayMax(), 255.0);
    EXPECT_FALSE(law.isEnumerated());
    EXPECT_TRUE(law.getScalePoints().empty());
    EXPECT_EQ(law.getStringFormat().toString(), ".6fZU[A]");
    unsigned char v = 200;
    // Without validators nothing is clamped: 200 stays although the upper bound passed in is 100.
    EXPECT_FALSE(law.validate(10, 100, true, true, v));
    EXPECT_EQ(v, 200);
}

TEST(LawMechanics, DisplayRange)
{
    ControlLaw<unsigned char> law(unitsNone, 0, 240);
    // The scale is the display span over the raw span, 120 / 240 = 0.5, and the offset puts raw 0
    // at -100. Raw 240 then reads 240 * 0.5 - 100 = 20.
    law.setDisplayRange(-100, 20);
    EXPECT_EQ(law.getDisplayScale(), 0.5);
    EXPECT_EQ(law.getDisplayOffset(), -100.0);
    EXPECT_EQ(law.toDisplay(static_cast<unsigned char>(240)), 20.0);
    EXPECT_EQ(law.toDisplay(static_cast<unsigned char>(0)), -100.0);
    // Still the raw bound 240, not the display end 20, even after the range was set.
    EXPECT_EQ(law.getDisplayMax(), 240.0);

    ControlLaw<float> flat(unitsNone, 3, 3);
    // A raw span of 0 would mean dividing by zero, so the law keeps the identity mapping.
    flat.setDisplayRange(-5, 9);
    EXPECT_EQ(flat.getDisplayScale(), 1.0);
    EXPECT_EQ(flat.getDisplayOffset(), 0.0);

    // Text and block laws have no numbers to span: the identity mapping.
    ControlLaw<VexString> text(unitsNone, "a", "z");
    text.setDisplayRange(0, 100);
    EXPECT_EQ(text.getDisplayScale(), 1.0);
    EXPECT_EQ(text.getDisplayOffset(), 0.0);

    // The raw span 3.4e308 overflows a double to infinity. A scale of 2 / infinity would be 0 and
    // still finite, so it is the check at 1.7e308 that catches it.
    ControlLaw<double> wide(unitsNone, -1.7e308, 1.7e308);
    wide.setDisplayRange(-1, 1);
    EXPECT_TRUE(std::isfinite(wide.getDisplayScale()));
    EXPECT_NEAR(wide.toDisplay(1.7e308), 1.0, 1e-12);
}

TEST(LawMechanics, ClampAndOutValues)
{
    // The special values lie just outside the bounds, at -1 and 101, so a result tells a plain
    // bound from a special value.
    ControlLaw<float> law(unitsNone, 0, 100, OutValue<float>(-1, "off"), OutValue<float>(101, "Off"));
    const struct
    {
        float in;
        bool useMinOut;
        bool useMaxOut;
        float out;
        bool changed;
    } rows[] = {
        { -5, false, false, 0, true },
        { -5, true, false, -1, true },
        { 0, true, true, -1, true }, // the bound itself turns into the special value
        { 0, false, true, 0, false },
        { 50, true, true, 50, false },
        { 100, true, true, 101, true },
        { 100, true, false, 100, false },
        { 150, false, false, 100, true },
    };
    // Reaching a bound is enough to switch to the special value when its flag is set; with the
    // flag off, -5 stops at 0 and 150 at 100.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.in);
        float v = row.in;
        EXPECT_EQ(law.clamp(0, 100, row.useMinOut, row.useMaxOut, v), row.changed);
        EXPECT_EQ(v, row.out);
    }
    EXPECT_EQ(law.format(100, 0, 100, true, true, lawFormat()), "Off");
    EXPECT_EQ(law.format(100, 0, 100, true, false, lawFormat()), "100");
    // The special values take the end positions whatever range is passed in; on the straight line
    // from 20 to 80, -1 would give -0.35.
    EXPECT_EQ(law.normalise(-1, 20, 80), 0.0);
    EXPECT_EQ(law.normalise(101, 20, 80), 1.0);
    EXPECT_EQ(law.denormalise(-3, 20, 80, 0), -1);
    EXPECT_EQ(law.denormalise(7, 20, 80, 0), 101);
    // Equal bounds: position 0.
    EXPECT_EQ(law.normalise(50, 40, 40), 0.0);
    // Ordinary values outside the range are not held at the ends: (10 - 20) / 60 is -1/6.
    EXPECT_EQ(law.normalise(10, 20, 80), -1.0 / 6);

    // Without a special value, "-inf" reads as the law's own minimum -120, while position 0 gives
    // the lower bound of the range passed in, -100.
    ControlLaw<float> noOut(unitsDecibel, -120, 10);
    EXPECT_EQ(noOut.parse("-inf"), -120);
    EXPECT_EQ(noOut.denormalise(0, -100, 0, 0), -100);

    // For long long, clamping and positions do nothing: clamp leaves 1000 and reports no change,
    // normalise gives 0, and denormalise returns the current value, 77.
    ControlLaw<long long> wide(unitsNone, 0, 10);
    long long big = 1000;
    EXPECT_FALSE(wide.clamp(0, 10, false, false, big));
    EXPECT_EQ(big, 1000);
    EXPECT_EQ(wide.normalise(5, 0, 10), 0.0);
    EXPECT_EQ(wide.denormalise(0.5, 0, 10, 77), 77);
    EXPECT_EQ(wide.format(-12345678901234ll, 0, 10, true, true, lawFormat()), "-12345678901234");
    // Too many digits stop at the type's maximum, not at the law's own upper bound of 10.
    EXPECT_EQ(wide.parse("99999999999999999999"), std::numeric_limits<long long>::max());
}

TEST(LawMechanics, LabelsAndTheirLimits)
{
    ControlLaw<unsigned char> law(unitsNone, 0, 2, OutValue<unsigned char>(0, "min"));
    // Labels number themselves in the order they are added, from 0, so the order of this chain is
    // part of the result.
    law.labelAdder().addLabel("Under").addLabel("Knee").addLabel("Over");
    EXPECT_EQ(law.format(1, 0, 2, true, true, lawFormat()), "Knee");
    // A label wins over an enabled min-out text.
    EXPECT_EQ(law.format(0, 0, 2, true, true, lawFormat()), "Under");

    ControlLaw<float> two(unitsNone, -5, 1e30f);
    two.setEnumLabels({ "Off", "On" });
    // The label index is the value cut towards zero, so 0.9 and -0.5 both give 0, "Off". -1 and 2
    // have no label and show as numbers.
    const struct
    {
        float value;
        const char* text;
    } rows[] = {
        { 0.9f, "Off" },
        { 1, "On" },
        { -0.5f, "Off" },
        { -1, "-1" },
        { 2, "2" },
        { 4294967296.0f + 1, "4294967296" }, // no low-bit wrap to a label
        { 1e30f, "1000000015047466219876688855040" },
    };
    for (const auto& row : rows)
        EXPECT_EQ(two.format(row.value, -5, 1e30f, true, true, lawFormat()), row.text) << row.value;
    // NaN must be caught before the label lookup, as converting it to an integer is undefined.
    EXPECT_EQ(two.format(static_cast<float>(notANumber), -5, 1e30f, true, true, lawFormat()), "nan");

    ControlLaw<float> empty(unitsNone, 0, 10);
    // An empty list still makes the law enumerated, so the lookup has to cope with having no label
    // for 0.
    empty.setEnumLabels({});
    EXPECT_TRUE(empty.isEnumerated());
    EXPECT_EQ(empty.format(0, 0, 10, true, true, lawFormat()), "0");
}

TEST(LawMechanics, NoNaNLeavesALaw)
{
    // Here hi - lo is infinite. A plain (v - lo) / (hi - lo) would give 0 for the middle and NaN,
    // infinity over infinity, at the top.
    ControlLaw<double> wide(unitsNone, -1.7e308, 1.7e308);
    EXPECT_EQ(wide.normalise(0, -1.7e308, 1.7e308), 0.5);
    EXPECT_EQ(wide.normalise(1.7e308, -1.7e308, 1.7e308), 1.0);
    EXPECT_EQ(wide.denormalise(0.5, -1.7e308, 1.7e308, 0), 0.0);
    EXPECT_EQ(wide.denormalise(1, -1.7e308, 1.7e308, 0), 1.7e308);
    EXPECT_EQ(wide.denormalise(0, -1.7e308, 1.7e308, 0), -1.7e308);
    // A NaN input falls to the lower end in each direction: position 0, or the lower bound.
    EXPECT_EQ(wide.normalise(notANumber, -1.7e308, 1.7e308), 0.0);
    EXPECT_EQ(wide.denormalise(notANumber, -1.7e308, 1.7e308, 0), -1.7e308);
    EXPECT_EQ(wide.fromDisplay(notANumber), -1.7e308);

    ControlLaw<VexPercent> percent(unitsNone, VexPercent(-1.7e308), VexPercent(1.7e308));
    EXPECT_EQ(percent.normalise(VexPercent(0), VexPercent(-1.7e308), VexPercent(1.7e308)), 0.5);

    ControlLaw<float> flat(unitsNone, 0, 10);
    // With scale 0 the way back from display 3 would be 0 / 0; the law answers with its minimum
    // instead.
    flat.setDisplayScale(0, 3);
    EXPECT_EQ(flat.fromDisplay(3), 0);
    ControlLaw<int> integer(unitsNone, -10, 10);
    EXPECT_EQ(integer.fromDisplay(notANumber), -10);
    // Halves round away from zero. Adding 0.5 and cutting would turn -2.5 into -2.
    EXPECT_EQ(integer.fromDisplay(2.5), 3);
    EXPECT_EQ(integer.fromDisplay(-2.5), -3);
    EXPECT_EQ(integer.fromDisplay(10.4), 10);

    // A power curve with a fractional exponent never takes a root of a
    // negative ratio.
    PowerControlLaw<float> root(unitsNone, 0, 10, 0.5);
    // The ratio is (-5 - 2) / 8 = -0.875, whose square root would be NaN.
    EXPECT_EQ(root.normalise(-5, 2, 10), 0.0);
    EXPECT_EQ(root.normalise(6, 2, 10), std::sqrt(0.5));

    vqmMcControlLaw<float> vqm(unitsNone, 0, 10);
    EXPECT_EQ(vqm.fromDisplay(notANumber), 0);
    EXPECT_EQ(vqm.fromMcDisplay(notANumber), 0);
    // Infinity ends at the law's maximum, whereas NaN goes to the minimum.
    EXPECT_EQ(vqm.fromMcDisplay(infinity), 10);
    vqm.setMcDisplayScale(0, 1);
    EXPECT_EQ(vqm.fromMcDisplay(4), 0);

    // The byte instance converts any mc display value without UB.
    vqmMcControlLaw<unsigned char> bytes(unitsNone, 0, 255);
    bytes.setMcDisplayScale(1e30, 0);
    EXPECT_EQ(bytes.toMcDisplay(5), 0);
    bytes.setMcDisplayScale(notANumber, 0);
    EXPECT_EQ(bytes.toMcDisplay(5), 0);
    bytes.setMcDisplayScale(1, 0.5);
    EXPECT_EQ(bytes.toMcDisplay(5), 5);
}

TEST(LawMechanics, ValidatorChainClampsAfterEachElement)
{
    int destroyed = 0;
    {
        // Created with new so that the delete below falls inside the test and the validators'
        // destruction can be counted. The law takes ownership of both, and the test must not
        // delete them itself.
        auto* owned = new RecordingLaw();
        owned->addValidator(new RecordingValidator("first", 50, &destroyed));
        owned->addValidator(new RecordingValidator("second", 7, &destroyed));
        float value = 3;
        EXPECT_TRUE(owned->validate(0, 10, false, false, value));
        EXPECT_EQ(value, 7);
        // The first result (50) was clamped to 10 before the second ran.
        EXPECT_EQ(owned->log, (std::vector<std::string> { "first 3", "clamp 50", "second 10", "clamp 7" }));
        delete owned;
    }
    EXPECT_EQ(destroyed, 2);

    ControlLaw<float> crossOver(unitsHertz, 15.9f, 20100, OutValue<float>(15.9f, "Out"));
    crossOver.addValidator(new IllegalRange<float>(0, 16, 0));
    // Each range moves an illegal value to one of its ends and the clamp after it brings it back
    // inside: 10 goes to 0 and then 15.9, 20050 goes to 3.4e38 and then 20100.
    crossOver.addValidator(new IllegalRange<float>(20000, 3.4e38f, 1));
    const struct
    {
        float in;
        float out;
        bool changed;
    } rows[] = { { 10, 15.9f, true }, { 20050, 20100, true }, { 1000, 1000, false } };
    for (const auto& row : rows) {
        float v = row.in;
        EXPECT_EQ(crossOver.validate(15.9f, 20100, true, true, v), row.changed) << row.in;
        EXPECT_EQ(v, row.out);
    }

    ControlLaw<float> plain(unitsNone, 0, 100);
    // With 2 as last argument the nearer end wins and the tie at 8 goes up to 16. The ends 0 and
    // 16 are themselves legal. With 3 the value stays.
    const IllegalRange<float> nearest(0, 16, 2);
    const IllegalRange<float> idle(0, 16, 3);
    const struct
    {
        const IllegalRange<float>* validator;
        float in;
        float out;
        bool changed;
    } ranges[] = { { &nearest, 8, 16, true }, { &nearest, 7.9f, 0, true }, { &nearest, 0, 0, false },
        { &nearest, 16, 16, false }, { &idle, 8, 8, false } };
    for (const auto& row : ranges) {
        float v = row.in;
        // Called directly and not through validate, so no clamp follows and the result is the
        // validator's own.
        EXPECT_EQ(row.validator->test(plain, 0, 100, false, false, v), row.changed) << row.in;
        EXPECT_EQ(v, row.out);
    }
    float v = static_cast<float>(notANumber);
    // NaN compares unequal even to itself, so true here does not mean that the value was replaced.
    EXPECT_TRUE(idle.test(plain, 0, 100, false, false, v));
}

TEST(LawMechanics, SnapValidators)
{
    ControlLaw<float> plain(unitsNone, -100, 100);
    // 1.26 is 2.52 halves and rounds to 3, giving 1.5. The tie at -0.25 goes away from zero, to
    // -0.5.
    const SnapUnits<float> half(0.5);
    const struct
    {
        float in;
        float out;
    } units[] = { { 1.26f, 1.5f }, { 1.24f, 1.0f }, { -0.25f, -0.5f } };
    for (const auto& row : units) {
        float v = row.in;
        half.test(plain, -100, 100, false, false, v);
        EXPECT_EQ(v, row.out) << row.in;
    }

    vqmMcControlLaw<float> law(unitsNone, 0, 30000);
    // The step comes from the point at the upper end of a segment: 555.5 lies between 100 and 1000
    // and snaps by 1 to 556. Values beyond the first or last point move to that point.
    const std::vector<SnapPoint> ordinary { { 20, 0.1 }, { 100, 0.1 }, { 1000, 1 }, { 10000, 10 }, { 20100, 100 } };
    // The flagged point has step 0, which cannot be divided by: values between 16 and 24 drop to
    // 16. From 24 on the step is 16, and 24 itself is a tie that goes up to 32.
    const std::vector<SnapPoint> thresholds { { 16, 0.2 }, { 24, 0, true }, { 32, 16 } };
    const SnapDisplayUnits<float> byOrdinary(ordinary);
    const SnapDisplayUnits<float> byThresholds(thresholds);
    const SnapDisplayUnits<float> byStep;
    const struct
    {
        const SnapDisplayUnits<float>* validator;
        float in;
        float out;
    } rows[] = {
        { &byOrdinary, 15, 20 },
        { &byOrdinary, 55.57f, 55.6f },
        { &byOrdinary, 555.5f, 556 },
        { &byOrdinary, 5555, 5560 },
        { &byOrdinary, 15049, 15000 },
        { &byOrdinary, 25000, 20100 },
        { &byThresholds, 20, 16 },
        { &byThresholds, 24, 32 },
        { &byThresholds, 30, 32 },
        { &byStep, 2.5f, 3 },
    };
    for (const auto& row : rows) {
        float v = row.in;
        row.validator->test(law, 0, 30000, false, false, v);
        // Compared with a few units of rounding slack, because multiples of 0.1 have no exact
        // binary form; the halves above do, so they are compared exactly.
        EXPECT_FLOAT_EQ(v, row.out) << row.in;
    }
}

TEST(LawMechanics, NonNumericLaws)
{
    ControlLaw<VexString> text(unitsNone, "a", "z", OutValue<VexString>("a", "min"));
    // Labels have no effect on text laws, whose format returns the value unchanged.
    text.setEnumLabels({ "x" });
    EXPECT_EQ(text.format("abc", "a", "z", true, true, lawFormat()), "abc");
    EXPECT_EQ(text.parse("  padded  "), "  padded  ");
    EXPECT_EQ(text.normalise("q", "a", "z"), 0.0);
    EXPECT_EQ(text.denormalise(0.7, "a", "z", "cur"), "cur");
    VexString v("m");
    // Text has no increments: a step up goes to the upper bound, a step down to the lower one, and
    // a step of 0 leaves an empty string.
    text.step(1, "a", "z", false, false, v);
    EXPECT_EQ(v, "z");
    text.step(-1, "a", "z", false, false, v);
    EXPECT_EQ(v, "a");
    text.step(0, "a", "z", false, false, v);
    EXPECT_EQ(v, "");
    // Returns false although "" sorts before "b", as text is not clamped.
    EXPECT_FALSE(text.clamp("b", "c", true, true, v));

    ControlLaw<VexBlock> block(unitsNone, VexBlock(), VexBlock());
    const VexBlock parsed = block.parse("1 2 3");
    EXPECT_EQ(parsed.bytes.size(), 3u);
    EXPECT_EQ(block.format(parsed, VexBlock(), VexBlock(), true, true, lawFormat()), "1 2 3");

    ControlLaw<VexError> error(unitsNone, VexError(0), VexError(100));
    // Error codes are cut, 2.9 to 2, unlike the int law above, which rounds.
    EXPECT_EQ(error.fromDisplay(2.9).code, 2u);
    EXPECT_EQ(error.normalise(VexError(50), VexError(0), VexError(100)), 0.5);
    EXPECT_EQ(error.format(VexError(3), VexError(0), VexError(100), true, true, lawFormat()), "3");

    ControlLaw<VexPercent> percent(unitsNone, VexPercent(-100), VexPercent(100));
    EXPECT_EQ(percent.toDisplay(VexPercent(42.5)), 42.5);
    EXPECT_EQ(percent.fromDisplay(42.5).value, 42.5);
    ControlLaw<VexUnits> units(unitsNone, VexUnits(-100), VexUnits(100));
    EXPECT_EQ(units.getType(), 125);
    EXPECT_EQ(units.fromDisplay(42.5).value, 42.5);

    // The forms on VexValue never convert between types.
    ControlLaw<float> f(unitsNone, 0, 10);
    // VexValue(5) holds an int, so the float law reads no number and gives 0; formatValue still
    // prints the value as it is.
    EXPECT_EQ(f.toDisplay(VexValue(5)), 0.0);
    EXPECT_EQ(f.formatValue(VexValue(5), 0, 10, true, true, lawFormat()), "5");
    EXPECT_EQ(f.formatValue(VexValue(2.5f), 0, 10, true, true, lawFormat()), "2.5");
    EXPECT_TRUE(f.valueFromText("3") == VexValue(3.0f));
    EXPECT_TRUE(f.valueFromDisplay(20) == VexValue(10.0f));
    EXPECT_TRUE(f.getMaxValue() == VexValue(10.0f));
    // Display points are held to the law's range as they are added, -5 to 0 and 50 to 10, and the
    // list keeps the order of adding: 0, 10, 2.5.
    f.scalePointAdder().addDisplayScalePoint(-5).addDisplayScalePoint(50);
    f.addScalePoint("2.5");
    ASSERT_EQ(f.getScalePoints().size(), 3u);
    EXPECT_TRUE(f.getScalePoints()[0] == VexValue(0.0f));
    EXPECT_TRUE(f.getScalePoints()[1] == VexValue(10.0f));
    EXPECT_TRUE(f.getScalePoints()[2] == VexValue(2.5f));
}

TEST_F(RegisteredLaws, ConversionsAllocateNothingAndFormatOnlyItsResult)
{
    auto& power = law<float>("PowerGain");
    auto& peq = law<float>("vqmPeqFrequency");
    auto& delay = law<float>("vqmDelay");
    for (ControlLaw<float>* l : { &power, &peq, &delay }) {
        // Set up before the counter starts, as building a trace message may itself allocate.
        SCOPED_TRACE(l->getType());
        const float lo = l->getMin();
        const float hi = l->getMax();
        FrameworkTest::AllocationCounter counter;
        float v = (lo + hi) / 2;
        l->clamp(lo, hi, true, true, v);
        l->validate(lo, hi, true, true, v);
        l->step(1, lo, hi, true, true, v);
        // Each result feeds the next call, so the conversions run on values the law itself
        // produced.
        const double p = l->normalise(v, lo, hi);
        v = l->denormalise(p, lo, hi, v);
        v = l->fromDisplay(l->toDisplay(v));
        const float parsed = l->parse("1.5kHz");
        (void)parsed;
        EXPECT_EQ(counter.allocations(), 0u);
        // A second counter, so that the one allocation granted to format is not mixed with the
        // conversions, which must have none.
        const FrameworkTest::AllocationCounter formatting;
        const VexString text = power.format(v, lo, hi, true, true, lawFormat());
        // The returned string may need heap memory, but a short text can fit inside the object,
        // hence at most one and not exactly one.
        EXPECT_LE(formatting.allocations(), 1u);
    }
}
