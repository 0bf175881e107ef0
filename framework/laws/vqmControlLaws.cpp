/*
 * Builds the signal-processor laws and registers them by id and name. A law is first constructed
 * with units, range and optional out values, then given its format, scale points, labels, snapping
 * and taper as needed, and registered last, once it is complete. The helpers share these steps
 * among the float laws; delay, long time, recall list and the gate meter use classes of their own.
 * Snap points and validators are separate: snapByPoints adds both, while vqmZvfFrequency has
 * points only.
 */
#include "laws/vqmControlLaws.h"

#include "laws/ControlLawRegistry.h"
#include "laws/IllegalRange.h"
#include "laws/SnapDisplayUnits.h"
#include "laws/SnapUnits.h"
#include "laws/vqmDelayControlLaw.h"
#include "laws/vqmLongTimeControlLaw.h"
#include "laws/vqmMcAgcLimThrMeterLaw.h"
#include "laws/vqmRecallListControlLaw.h"

#include <initializer_list>

namespace TQ2 {

namespace {

// Their texts carry the blank between number and unit.
const UnitsFormatter unitsMsSpaced(" ms, ms");
const UnitsFormatter unitsDegSpaced(" deg, degrees");

// Just under the largest finite float, about 3.403e38: in effect no upper limit, yet still an
// ordinary number for comparisons.
constexpr float largest = 3.4e38f;

using FloatLaw = vqmMcControlLaw<float>;

// The law's own format: precision, and whether trailing zeros are stripped.
void setFormat(ControlLawBase& law, int precision, bool stripZeros)
{
    law.getStringFormat().setPrecision(precision);
    law.getStringFormat().setStripZeros(stripZeros);
}

void addScalePoints(ControlLaw<float>& law, std::initializer_list<double> displays)
{
    auto adder = law.scalePointAdder();
    for (double display : displays)
        adder.addDisplayScalePoint(display);
}

void addLabels(ControlLawBase& law, std::initializer_list<const char*> labels)
{
    auto adder = law.labelAdder();
    for (const char* label : labels)
        adder.addLabel(label);
}

// Snap points, then a validator snapping to them.
void snapByPoints(FloatLaw& law, std::initializer_list<SnapPoint> points)
{
    // The points go in first, since the validator is built from the law's list and has to find it
    // complete.
    for (const SnapPoint& point : points)
        law.addSnapPoint(point);
    law.addValidator(new SnapDisplayUnits<float>(law.getSnapPoints()));
}

// One step for the whole range, in display units. It governs snapping only; the step size is a
// separate setting, made by the caller with setStepSize.
void snapByStep(FloatLaw& law, double step)
{
    law.addValidator(new SnapDisplayUnits<float>(step));
}

FloatLaw* floatLaw(const UnitsFormatter& units, float min, float max, int precision, bool stripZeros,
    const OutValue<float>& minOut = OutValue<float>(), const OutValue<float>& maxOut = OutValue<float>())
{
    auto* law = new FloatLaw(units, min, max, minOut, maxOut);
    setFormat(*law, precision, stripZeros);
    return law;
}

// Shared by the crossover and zvf frequency laws. The lowest point is left out because it differs,
// 16 or 20, and is added by the caller.
const std::initializer_list<double> frequencyScalePoints = { 1000, 5000, 20000, 100, 2000, 10000, 50, 500, 200 };
const std::initializer_list<double> gainScalePoints = { 0, -50, 50, -20, 20, -10, 10 };

// Both crossover laws come from here and differ in which end is the out position: 15.9 for one,
// 20100 for the other. Those ends lie just outside 16 to 20000, so "Out" replaces no usable
// frequency.
FloatLaw* crossOverLaw(const OutValue<float>& minOut, const OutValue<float>& maxOut)
{
    FloatLaw* law = floatLaw(unitsHertz, 15.9f, 20100, 2, true, minOut, maxOut);
    law->scalePointAdder().addDisplayScalePoint(16);
    addScalePoints(*law, frequencyScalePoints);
    law->addValidator(new IllegalRange<float>(0, 16, 0));
    law->addValidator(new IllegalRange<float>(20000, largest, 1));
    snapByPoints(*law, { { 15.9f, 0.1 }, { 100, 0.1 }, { 1000, 1 }, { 10000, 10 }, { 20100, 100 } });
    law->setLogTaper(true);
    return law;
}

} // namespace

void registerVqmControlLaws()
{
    auto* limiterMeter = new ControlLaw<unsigned char>(unitsNone, 0, 2);
    addLabels(*limiterMeter, { "Under", "Knee", "Over" });
    registerControlLaw(2505, limiterMeter, "vqmQx16LimiterThresholdMeterControlLaw");

    FloatLaw* peqType = floatLaw(unitsNone, 0, 2, 6, true);
    addLabels(*peqType, { "Off", "On", "Maybe" });
    snapByStep(*peqType, 1);
    registerControlLaw(2707, peqType, "vqmAutoEqPeqType");

    auto* delay = new vqmDelayControlLaw();
    setFormat(*delay, 2, true);
    // Points in raw units of 10 microseconds: 2.08333 is 20.8333 microseconds, or 1/48000 s, and
    // the later steps are 3, 12 and 48 times that. They are not added through snapByPoints because
    // this law gets a different validator, SnapUnits with a step of its own.
    for (const SnapPoint& point : { SnapPoint(0, 2.0833332538604736), SnapPoint(100.00000762939453, 2.0833332538604736),
             SnapPoint(1000, 6.250000476837158), SnapPoint(10000, 25.000001907348633),
             SnapPoint(100000, 100.00000762939453) })
        delay->addSnapPoint(point);
    delay->addValidator(new SnapUnits<float>(2.0833333333333333e-05));
    registerControlLaw(2700, delay, "vqmDelay");

    FloatLaw* ratio = floatLaw(unitsRatio, 1, 100, 1, true, OutValue<float>(), OutValue<float>(100, "Inf:1"));
    // The last step, 60, is the whole distance from 40 to 100, with the flagged point 70 halfway,
    // so no step falls between 40 and "Inf:1".
    snapByPoints(*ratio, { { 1, 0.1 }, { 2, 0.1 }, { 4, 0.2 }, { 15, 1 }, { 40, 5 }, { 70, 0.1, true }, { 100, 60 } });
    registerControlLaw(2701, ratio, "vqmRatio");

    FloatLaw* ratioNG = floatLaw(unitsNone, 1, 15, 1, true);
    ratioNG->setPrefix("1:");
    snapByPoints(*ratioNG, { { 1, 0.1 }, { 2, 0.1 }, { 4, 0.2 }, { 15, 1 } });
    registerControlLaw(2717, ratioNG, "vqmRatioNG");

    registerControlLaw(2702, crossOverLaw(OutValue<float>(15.9f, "Out"), OutValue<float>()), "vqmCrossOverFrequency");
    registerControlLaw(2721, crossOverLaw(OutValue<float>(), OutValue<float>(20100, "Out")), "vqmCrossOverFrequencyLP");

    FloatLaw* peqFrequency = floatLaw(unitsHertz, 20, 22000, 2, true);
    peqFrequency->scalePointAdder().addDisplayScalePoint(20);
    addScalePoints(*peqFrequency, { 1000, 5000, 22000, 100, 2000, 10000, 50, 500, 200 });
    peqFrequency->addValidator(new IllegalRange<float>(0, 20, 0));
    peqFrequency->addValidator(new IllegalRange<float>(22000, largest, 1));
    snapByPoints(*peqFrequency, { { 20, 0.1 }, { 100, 0.1 }, { 1000, 1 }, { 10000, 10 }, { 22000, 100 } });
    peqFrequency->setLogTaper(true);
    registerControlLaw(2706, peqFrequency, "vqmPeqFrequency");

    FloatLaw* zvfFrequency = floatLaw(unitsHertz, 0, 20000, 2, false, OutValue<float>(0, "-"));
    zvfFrequency->scalePointAdder().addDisplayScalePoint(20);
    addScalePoints(*zvfFrequency, frequencyScalePoints);
    for (const SnapPoint& point :
        { SnapPoint(0, 0.1), SnapPoint(100, 0.1), SnapPoint(1000, 1), SnapPoint(10000, 10), SnapPoint(20000, 100) })
        zvfFrequency->addSnapPoint(point);
    zvfFrequency->setLogTaper(true);
    registerControlLaw(2708, zvfFrequency, "vqmZvfFrequency");

    FloatLaw* zvfGain = floatLaw(unitsDecibel, -200, 0, 1, true, OutValue<float>(), OutValue<float>(0, "-"));
    zvfGain->setStepSize(0.1);
    snapByStep(*zvfGain, 0.1);
    registerControlLaw(2709, zvfGain, "vqmZvfGain");

    auto* zvfQ = new ControlLaw<float>(unitsNone, 0, 200, OutValue<float>(0, "-"));
    setFormat(*zvfQ, 1, true);
    registerControlLaw(2710, zvfQ, "vqmZvfQ");

    FloatLaw* zvfHighPass = floatLaw(unitsHertz, 28, 500, 0, true, OutValue<float>(28, "Off"));
    // 28 itself reads "Off"; with a step of 2 the lowest frequency shown as a number is 30.
    snapByPoints(*zvfHighPass, { { 28, 2 }, { 60, 2 }, { 120, 5 }, { 240, 10 }, { 500, 20 } });
    registerControlLaw(2723, zvfHighPass, "vqmZVFhp");

    FloatLaw* linearGain = floatLaw(unitsDecibel, -200, 200, 1, false);
    addScalePoints(*linearGain, gainScalePoints);
    linearGain->setStepSize(0.1);
    snapByStep(*linearGain, 0.1);
    registerControlLaw(2703, linearGain, "vqmLinearGain");

    FloatLaw* linearGain1 = floatLaw(unitsDecibel, -200, 200, 0, false);
    addScalePoints(*linearGain1, gainScalePoints);
    linearGain1->setStepSize(1);
    snapByStep(*linearGain1, 1);
    registerControlLaw(2724, linearGain1, "vqmLinearGain1");

    FloatLaw* filterQ = floatLaw(unitsNone, 0.1f, 128, 3, true);
    // Above 16 the steps 16, 32 and 64 equal the distances 16..32, 32..64 and 64..128, which
    // leaves just the powers of two; the flagged points 24, 48 and 96 lie halfway between them.
    snapByPoints(*filterQ,
        { { 0.1f, 0.001 }, { 0.2, 0.002 }, { 0.4, 0.004 }, { 1, 0.008 }, { 2, 0.02 }, { 4, 0.04 }, { 10, 0.08 },
            { 16, 0.2 }, { 24, 0, true }, { 32, 16 }, { 48, 0, true }, { 64, 32 }, { 96, 0, true }, { 128, 64 } });
    registerControlLaw(2704, filterQ, "vqmFilterQ");

    FloatLaw* filterSlope = floatLaw(unitsNone, 3, 15, 3, true);
    snapByPoints(*filterSlope, { { 3, 0.01 }, { 4.2, 0.15 }, { 6, 0.2 }, { 10.5, 0.3 }, { 15, 0.5 } });
    registerControlLaw(2705, filterSlope, "vqmFilterSlope");

    auto* longTime = new vqmLongTimeControlLaw();
    setFormat(*longTime, 1, true);
    registerControlLaw(2711, longTime, "vqmLongTime");

    FloatLaw* timeMs01 = floatLaw(unitsMsSpaced, 0, largest, 1, false);
    timeMs01->setStepSize(0.1);
    snapByPoints(*timeMs01, { { 0.1f, 0.1 }, { 10, 0.1 }, { 30, 0.2 }, { 100, 0.5 }, { 360, 1 } });
    registerControlLaw(2712, timeMs01, "vqmTimeMs01");

    FloatLaw* timeMs = floatLaw(unitsMsSpaced, 0, largest, 1, true);
    snapByStep(*timeMs, 1);
    registerControlLaw(2713, timeMs, "vqmTimeMs");

    FloatLaw* timeS = floatLaw(unitsSeconds, 0, largest, 1, true);
    timeS->setStepSize(0.1);
    snapByStep(*timeS, 0.1);
    registerControlLaw(2714, timeS, "vqmTimeS");

    // Shown value = 365 - raw.
    FloatLaw* release = floatLaw(unitsDbPerSecond, 5, 360, 1, true);
    // 365 is 5 + 360, so the range maps onto itself in reverse: raw 5 shows 360 and raw 360 shows
    // 5. The mc display and the plain display need the same scale and offset, or they would show
    // different values for one raw value.
    release->setMcDisplayScale(-1, 365);
    release->setDisplayScale(-1, 365);
    snapByPoints(*release, { { 5, 1 }, { 50, 1 }, { 150, 2 }, { 360, 5 } });
    registerControlLaw(2715, release, "vqmRelease");

    // Shown value = 10.1 - raw.
    FloatLaw* release01 = floatLaw(unitsDbPerSecond, 0.1f, 10, 1, false);
    release01->setStepSize(0.1);
    // 10.1 is 0.1 + 10, so raw 0.1 shows 10. The offset is a multiple of 0.1, so snapping the
    // display by 0.1 keeps the raw value on the same grid.
    release01->setMcDisplayScale(-1, 10.1);
    release01->setDisplayScale(-1, 10.1);
    snapByStep(*release01, 0.1);
    registerControlLaw(2716, release01, "vqmRelease_01_10");

    auto* gateMeter = new vqmMcAgcLimThrMeterLaw<unsigned char>(unitsNone, 0, 2);
    // The law treats 2 like 1, so the third label repeats the second.
    addLabels(*gateMeter, { "Under", "Over", "Over" });
    registerControlLaw(2718, gateMeter, "vqmGateThresholdMeter");

    FloatLaw* maxAtten = floatLaw(unitsDecibel, 0, 120, 0, false, OutValue<float>(), OutValue<float>(120, "Inf"));
    snapByStep(*maxAtten, 1);
    registerControlLaw(2719, maxAtten, "vqmMaxAtten");

    FloatLaw* levelGain = floatLaw(unitsDecibel, -200, 200, 1, false);
    addScalePoints(*levelGain, { 0, -30, 30, -10, 10, 6, 6 });
    snapByPoints(*levelGain, { { -120, 1 }, { -30, 1 }, { -10, 0.5 }, { 6, 0.2 } });
    // Pairs of level and position: -10 dB sits at the middle and 6 dB at the top, so the last 16
    // dB take half the travel, as much as the 110 dB from -120 to -10.
    for (const TaperPoint& point :
        { TaperPoint(-120, 0), TaperPoint(-30, 0.125), TaperPoint(-10, 0.5), TaperPoint(6, 1) })
        levelGain->addTaperPoint(point);
    registerControlLaw(2500, levelGain, "QX16LevelGain");

    FloatLaw* phase = floatLaw(unitsDegSpaced, -180, 0, 0, false);
    // Step size and snap grid are equal, so a step from a snapped phase lands on the next one;
    // -180 and 0 are both multiples of 5.
    phase->setStepSize(5);
    snapByStep(*phase, 5);
    registerControlLaw(2720, phase, "vqmPhase");

    auto* recallList = new vqmRecallListControlLaw();
    setFormat(*recallList, 0, true);
    recallList->setStepSize(1);
    snapByStep(*recallList, 1);
    registerControlLaw(2722, recallList, "vqmRecallList");
}

} // namespace TQ2
