/*
 * Builds the framework's own control laws and hands each one to registerControlLaw with its id and
 * name. The generic laws come first, without a unit, and the numeric ones get bounds at or near
 * the limits of their type. The engineering laws then follow one path: construct with unit and
 * range, set precision, labels or scale points, and register last. That order matters because a
 * registered law is shared and treated as read-only.
 */
#include "laws/BuiltInControlLaws.h"

#include "laws/ControlLawRegistry.h"
#include "laws/LogControlLaw.h"

#include <limits>

namespace TQ2 {

namespace {

// Both limits lie just below the largest finite float and double, so the bounds themselves stay
// finite. The distance from -1.7e308 to 1.7e308 still overflows a double, which is why
// setDisplayRange can fall back to halved numbers.
constexpr float float32Limit = 3.4e38f;
constexpr double float64Limit = 1.7e308;

// T is named at each call instead of deduced, so int literals such as 0 and 255 convert to the
// law's own type.
template <typename T> void registerGeneric(std::uint16_t id, const char* name, const T& min, const T& max)
{
    registerControlLaw(id, new ControlLaw<T>(unitsNone, min, max), name);
}

template <typename T> void addDisplayScalePoints(ControlLaw<T>& law, std::initializer_list<double> points)
{
    // The adder holds a pointer to the law, so this copy of it still adds to the same law. Its
    // points are display numbers: with scale 1 and offset 0, the point 20000 of linearFrequency is
    // stored as raw 20000.
    auto adder = law.scalePointAdder();
    for (double point : points)
        adder.addDisplayScalePoint(point);
}

// Precision of the law's own format; zeros kept when asked.
void setPrecision(ControlLawBase& law, int precision, bool keepZeros = false)
{
    law.getStringFormat().setPrecision(precision);
    if (keepZeros)
        law.getStringFormat().setStripZeros(false);
}

// At namespace scope the arrays behind these lists live as long as the program, so several laws
// can read them.
const std::initializer_list<double> frequencyPoints = { 20, 1000, 5000, 20000, 100, 2000, 10000, 50, 500, 200 };
const std::initializer_list<double> gainPoints = { 0, -50, 50, -20, 20, -10, 10 };

} // namespace

void registerBuiltInControlLaws()
{
    registerGeneric<signed char>(1500, "BYTE", -128, 127);
    registerGeneric<unsigned char>(1501, "UBYTE", 0, 255);
    registerGeneric<short>(1502, "WORD", -32768, 32767);
    registerGeneric<unsigned short>(1503, "UWORD", 0, 65535);
    registerGeneric<int>(1504, "LONG", std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    registerGeneric<unsigned int>(1505, "ULONG", 0, std::numeric_limits<unsigned int>::max());
    registerGeneric<float>(1506, "FLOAT32", -float32Limit, float32Limit);
    registerGeneric<double>(1507, "FLOAT64", -float64Limit, float64Limit);
    registerGeneric<VexBlock>(1508, "BLOCK", VexBlock(), VexBlock());
    registerGeneric<VexString>(1509, "STRING", VexString(), VexString());
    registerGeneric<long long>(
        1510, "LONG64", std::numeric_limits<long long>::min(), std::numeric_limits<long long>::max());
    registerGeneric<unsigned long long>(1511, "ULONG64", 0, std::numeric_limits<unsigned long long>::max());
    registerGeneric<VexBigBlock>(1512, "BIGBLOCK", VexBigBlock(), VexBigBlock());
    registerGeneric<VexUnits>(1513, "UNITS", VexUnits(-float64Limit), VexUnits(float64Limit));
    registerGeneric<VexPercent>(1514, "PERCENT", VexPercent(-float64Limit), VexPercent(float64Limit));
    registerGeneric<VexError>(1515, "ERROR", VexError(0), VexError(0));

    auto* onOff = new ControlLaw<signed char>(unitsNone, 0, 1);
    // Labels are picked by position in the list, so "Off" has to come first to stand for 0 and
    // "On" second for 1.
    onOff->labelAdder().addLabel("Off").addLabel("On");
    registerControlLaw(1600, onOff, "OnOff");

    auto* floatFrequency = new LogControlLaw<float>(unitsHertz, 0, 96000);
    setPrecision(*floatFrequency, 1);
    addDisplayScalePoints(*floatFrequency, frequencyPoints);
    registerControlLaw(1601, floatFrequency, "FloatFrequency");

    auto* time = new ControlLaw<float>(unitsSeconds, 0, float32Limit);
    setPrecision(*time, 6);
    registerControlLaw(1604, time, "Time");

    auto* linearGain = new ControlLaw<float>(unitsDecibel, -200, 200);
    setPrecision(*linearGain, 1, true);
    addDisplayScalePoints(*linearGain, gainPoints);
    registerControlLaw(1606, linearGain, "LinearGain");

    auto* linearPercent = new ControlLaw<float>(unitsPercent, -float32Limit, float32Limit);
    setPrecision(*linearPercent, 1);
    registerControlLaw(1610, linearPercent, "LinearPercent");

    // Same unit, range, precision and points as law 1601, but built on ControlLaw, whose positions
    // are linear.
    auto* linearFrequency = new ControlLaw<float>(unitsHertz, 0, 96000);
    setPrecision(*linearFrequency, 1);
    addDisplayScalePoints(*linearFrequency, frequencyPoints);
    registerControlLaw(1611, linearFrequency, "LinearFloatFrequency");

    auto* linearDbu = new ControlLaw<float>(unitsDbu, -1000, 1000);
    setPrecision(*linearDbu, 1, true);
    addDisplayScalePoints(*linearDbu, gainPoints);
    registerControlLaw(1612, linearDbu, "LineardBu");

    auto* celsius = new ControlLaw<float>(unitsCelsius, -1000, 1000);
    setPrecision(*celsius, 1);
    addDisplayScalePoints(*celsius, { -100, 0, 100 });
    registerControlLaw(1613, celsius, "TempCelsius");

    // The special value equals the lower bound, -120, and carries the text "-inf".
    auto* powerGain = new PowerControlLaw<float>(unitsDecibel, -120, 200, 2.0, OutValue<float>(-120, "-inf"));
    setPrecision(*powerGain, 1, true);
    registerControlLaw(1614, powerGain, "PowerGain");
}

} // namespace TQ2
