/*
 * Converts integer control values to and from display numbers, text and 0..1 positions for several
 * kinds of control. VantorControlLaw supplies linear positions and stepping; the derived laws
 * replace the parts where their scale, text or range differs. Stepping goes through the virtual
 * normalise and denormalise, so a law that overrides those also changes how it steps. The
 * unsigned, address, hex, time span and clock code keeps 32-bit unsigned values in an int, so it
 * converts with asUnsigned and fromUnsigned around arithmetic and text.
 */
#include "laws/VantorControlLaw.h"

#include "laws/LawText.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <ctime>

namespace TQ2 {

namespace {

int truncated(double x)
{
    return doubleToInteger<int>(x, true);
}

// value + steps without overflow, held in the int range.
int addSteps(int value, int steps)
{
    const long long sum = static_cast<long long>(value) + steps;
    return static_cast<int>(sum < INT_MIN ? INT_MIN : (sum > INT_MAX ? INT_MAX : sum));
}

// Reads the same 32 bits as unsigned: -1 becomes 4294967295. fromUnsigned is the way back.
std::uint32_t asUnsigned(int value)
{
    return static_cast<std::uint32_t>(value);
}

int fromUnsigned(std::uint32_t value)
{
    return static_cast<int>(value);
}

// Pads to at least two digits but never cuts: 7 gives "07" and 123 gives "123".
void appendTwoDigits(std::string& out, std::uint32_t v)
{
    if (v < 10)
        out += '0';
    out += std::to_string(v);
}

} // namespace

VantorControlLaw::VantorControlLaw(
    const UnitsFormatter& units, int min, int max, const OutValue<int>& minOut, const OutValue<int>& maxOut)
    : ControlLaw<int>(units, min, max, minOut, maxOut)
{
    m_stringFormat.setPrecision(2);
}

void VantorControlLaw::stepRaw(
    int steps, const int& lo, const int& hi, bool useMinOut, bool useMaxOut, int& value) const
{
    // addSteps saturates, so clamp sees a value on the correct side of the range rather than one
    // that wrapped round.
    value = addSteps(value, steps);
    clamp(lo, hi, useMinOut, useMaxOut, value);
}

void VantorControlLaw::step(int steps, const int& lo, const int& hi, bool useMinOut, bool useMaxOut, int& value) const
{
    // Computed in long long because hi - lo can overflow an int.
    const long long span = static_cast<long long>(hi) - lo;
    // Wide ranges move a fiftieth of the range per step: from 5000 in 0..10000, one step goes to
    // position 0.52, which is 5200. Under a span of 100 that would be less than two raw units, so
    // narrow ranges move one raw unit per step instead.
    if (span >= 100 && span <= INT_MAX) {
        const double x = normalise(value, lo, hi);
        value = denormalise(x + steps / 50.0, lo, hi, value);
    } else {
        stepRaw(steps, lo, hi, useMinOut, useMaxOut, value);
    }
}

double VantorControlLaw::normalise(const int& value, const int& lo, const int& hi) const
{
    // Out values have positions of their own and must be looked up before the linear formula.
    double out = 0.0;
    if (outPosition(value, out))
        return out;
    const double l = lowerBound(lo);
    const double d = static_cast<double>(upperBound(hi)) - l;
    // An empty range would divide by zero, so it reports position 0.
    return d == 0 ? 0.0 : (value - l) / d;
}

int VantorControlLaw::denormalise(double position, const int& lo, const int& hi, const int&) const
{
    position = clampPosition(position);
    int out = 0;
    if (outAtPosition(position, out))
        return out;
    const double l = lowerBound(lo);
    const double h = upperBound(hi);
    // Adding 0.5 before truncating rounds a positive result to the nearest integer: 3333.7 becomes
    // 3334.
    return truncated(l + position * (h - l) + 0.5);
}

VantorPanControlLaw::VantorPanControlLaw()
    : VantorScalarControlLaw(unitsNone, 0, 10000)
{ }

VexString VantorPanControlLaw::format(const int& value, const int& lo, const int& hi, bool useMinOut, bool useMaxOut,
    const ControlLawStringFormat& fmt) const
{
    const ControlLawStringFormat& f = chosenFormat(fmt);
    const double x = normalise(value, lo, hi);
    if (value == lo && useMinOut)
        return "Left";
    if (value == hi && useMaxOut)
        return "Right";
    // The side is chosen from the raw value, the amount from the position: 0.25 gives 50 with "L",
    // 0.75 gives 50 with "R". The end words above appear only when their out flag is set.
    if (value <= 4999)
        return TQ2::toString((0.5 - x) * 200, f) + "L";
    if (value == 5000)
        return "Centre";
    return TQ2::toString((x - 0.5) * 200, f) + "R";
}

int VantorPanControlLaw::parse(const VexString& text) const
{
    double v = 0.0;
    const char* p = text.data();
    extractDouble(p, p + text.size(), v);
    // A number without a letter is taken as a 0..1 position, so 0.5 becomes 5000.
    double raw = v * 10000;
    const auto has = [&](char upper, char lower) {
        return text.find(upper) != std::string::npos || text.find(lower) != std::string::npos;
    };
    // The bare words must be tested before the letter search: they carry no number, and v at 0
    // would put them in the centre. "50L" takes the next branch and gives (0.5 - 0.25) * 10000 =
    // 2500. "Centre" contains an r and so takes the R branch, which also gives 5000 when v is 0.
    if (text == "L" || text == "l" || text == "Left")
        raw = 0;
    else if (has('L', 'l'))
        raw = (0.5 - v / 200) * 10000;
    else if (text == "R" || text == "r" || text == "Right")
        raw = 9999;
    else if (has('R', 'r'))
        raw = (v / 200 + 0.5) * 10000;
    else if (has('C', 'c'))
        raw = 5000;
    const int result = truncated(raw);
    // Parsed results are held in 0..9999, so "100R" gives 9999, the same as "Right".
    return result < 0 ? 0 : (result > 9999 ? 9999 : result);
}

// The max out value sits one above the normal maximum and carries the text "inf".
VantorRatioControlLaw::VantorRatioControlLaw()
    : VantorScalarControlLaw(unitsRatio, fullMin, 200000, OutValue<int>(), OutValue<int>(200001, "inf"))
{ }

// The ends differ: a value equal to lo already moves to an enabled min out value, while one equal
// to hi stays. With hi at 200000, 200000 is kept and 200001 goes to the max out value, or back to
// 200000 if that is not in use.
bool VantorRatioControlLaw::clamp(const int& lo, const int& hi, bool useMinOut, bool useMaxOut, int& value) const
{
    int result = value;
    if (value <= lo)
        result = useMinOut && m_minOut.enabled ? m_minOut.value : lo;
    if (value > hi)
        result = useMaxOut && m_maxOut.enabled ? m_maxOut.value : hi;
    const bool changed = result != value;
    value = result;
    return changed;
}

VantorGainControlLaw::VantorGainControlLaw(const OutValue<int>& minOut, const OutValue<int>& maxOut)
    : VantorControlLaw(unitsDecibel, -800000, 300000, minOut, maxOut)
{
    auto adder = scalePointAdder();
    for (double display : { 20, 10, -50, -30, -10, -20, -40, -60, -70 })
        adder.addDisplayScalePoint(display);
}

// Linear at 10000 raw units per dB down to -10 dB, then exponential below. Both formulas give -10
// at raw -100000, so the curve has no jump; raw -300000 gives -100.
double VantorGainControlLaw::toDisplay(const int& value) const
{
    if (value >= -100000)
        return value / 10000.0;
    return -10 * std::pow(10.0, std::fabs((value + 100000) / 200000.0));
}

int VantorGainControlLaw::fromDisplay(double display) const
{
    // NaN fails every comparison, so it has to be caught before the range test.
    if (std::isnan(display))
        return m_min;
    // Inverse of the exponential part: -100 gives log10(10) = 1, then -200000 - 100000 = -300000.
    // The breakpoint must match toDisplay.
    if (display < -10)
        return truncated(-std::log10(std::fabs(display / 10)) * 200000) - 100000;
    return truncated(display * 10000);
}

// Replaces the inherited version without an out value lookup: anything below lo is 0 and anything
// above hi is 1.
double VantorGainControlLaw::normalise(const int& value, const int& lo, const int& hi) const
{
    if (value < lo)
        return 0.0;
    if (value > hi)
        return 1.0;
    if (lo == hi)
        return 0.0;
    return (static_cast<double>(value) - lo) / (static_cast<double>(hi) - lo);
}

int VantorGainControlLaw::denormalise(double position, const int& lo, const int& hi, const int&) const
{
    // Position 0 selects the min out value itself rather than lo, and does so without checking
    // whether it is enabled.
    if (std::isnan(position) || position == 0)
        return m_minOut.value;
    return truncated(lo + position * (static_cast<double>(hi) - lo));
}

VantorDelayControlLaw::VantorDelayControlLaw()
    : VantorControlLaw(unitsSeconds, 0, fullMax)
{
    // One second corresponds to 96000 raw units.
    m_displayScale = 1.0 / 96000;
}

void VantorDelayControlLaw::step(
    int steps, const int& lo, const int& hi, bool useMinOut, bool useMaxOut, int& value) const
{
    // Moves one raw unit per step however wide the range is, avoiding the fiftieth-of-range jump
    // of the inherited step.
    stepRaw(steps, lo, hi, useMinOut, useMaxOut, value);
}

double VantorLogControlLaw::toDisplay(const int& value) const
{
    // A million raw units make one decade: 2000000 displays as 100.
    return std::pow(10.0, value / 1000000.0);
}

int VantorLogControlLaw::fromDisplay(double display) const
{
    if (std::isnan(display))
        return m_min;
    // Zero and negative numbers have no logarithm, so they map to the lowest int.
    if (display <= 0)
        return INT_MIN;
    return truncated(std::log10(display) * 1000000);
}

VantorSpeedControlLaw::VantorSpeedControlLaw(int min, int max)
    : VantorLogControlLaw(unitsSeconds, min, max)
{ }

double VantorSpeedControlLaw::toDisplay(const int& value) const
{
    // The raw value is a logarithm of milliseconds, shown in seconds: 3000000 gives 1000 ms,
    // displayed as 1. fromDisplay multiplies by 1000 to undo this.
    return std::pow(10.0, value / 1000000.0) / 1000;
}

int VantorSpeedControlLaw::fromDisplay(double display) const
{
    if (std::isnan(display))
        return m_min;
    if (display <= 0)
        return INT_MIN;
    return truncated(std::log10(display * 1000) * 1000000);
}

// The maximum is stored as -1, so a signed comparison would place it below the minimum.
VantorUnsignedControlLaw::VantorUnsignedControlLaw()
    : VantorControlLaw(unitsNone, 0, fromUnsigned(0xFFFFFFFFu))
{ }

// Compares as unsigned and includes both ends, so a value equal to lo or hi moves to that side's
// out value when it is in use. If both tests match, the upper one wins.
bool VantorUnsignedControlLaw::clamp(const int& lo, const int& hi, bool useMinOut, bool useMaxOut, int& value) const
{
    int result = value;
    if (asUnsigned(value) <= asUnsigned(lo))
        result = useMinOut && m_minOut.enabled ? m_minOut.value : lo;
    if (asUnsigned(value) >= asUnsigned(hi))
        result = useMaxOut && m_maxOut.enabled ? m_maxOut.value : hi;
    const bool changed = result != value;
    value = result;
    return changed;
}

VexString VantorUnsignedControlLaw::format(
    const int& value, const int&, const int&, bool, bool, const ControlLawStringFormat&) const
{
    return TQ2::toString(asUnsigned(value));
}

double VantorUnsignedControlLaw::toDisplay(const int& value) const
{
    return asUnsigned(value);
}

double VantorUnsignedControlLaw::normalise(const int& value, const int& lo, const int& hi) const
{
    // Goes straight to ControlLaw<int>, because the formula in VantorControlLaw works on the
    // signed value, where the top of this range is -1. denormalise bypasses it for the same reason
    // and the two must stay paired.
    return ControlLaw<int>::normalise(value, lo, hi);
}

int VantorUnsignedControlLaw::parse(const VexString& text) const
{
    unsigned v = 0;
    TQ2::fromString(v, text);
    return fromUnsigned(v);
}

int VantorUnsignedControlLaw::fromDisplay(double display) const
{
    // The detour through long long leaves room for values above INT_MAX: 4294967295 fits and then
    // becomes raw -1.
    return fromUnsigned(static_cast<std::uint32_t>(doubleToInteger<long long>(display, true)));
}

int VantorUnsignedControlLaw::denormalise(double position, const int& lo, const int& hi, const int& current) const
{
    return ControlLaw<int>::denormalise(position, lo, hi, current);
}

VexString VantorIPAddressControlLaw::format(
    const int& value, const int&, const int&, bool, bool, const ControlLawStringFormat&) const
{
    const std::uint32_t v = asUnsigned(value);
    VexString text;
    // The highest byte comes first: 0x01020304 yields the parts 1, 2, 3 and 4.
    for (int shift = 24; shift >= 0; shift -= 8) {
        text += std::to_string((v >> shift) & 0xFF);
        if (shift > 0)
            text += '.';
    }
    return text;
}

int VantorIPAddressControlLaw::parse(const VexString& text) const
{
    // Missing parts count as 0; parts after the fourth are ignored.
    std::uint32_t v = 0;
    std::size_t start = 0;
    for (int part = 0; part < 4; ++part) {
        unsigned char byte = 0;
        // substr throws when its start is past the end, so this check is needed once the text has
        // run out. A trailing dot leaves start equal to the size, which is still allowed and gives
        // an empty part.
        if (start <= text.size()) {
            const std::size_t dot = text.find('.', start);
            TQ2::fromString(byte, text.substr(start, dot == std::string::npos ? std::string::npos : dot - start));
            start = dot == std::string::npos ? text.size() + 1 : dot + 1;
        }
        // Shifts on each of the four passes even without input, so the parts given keep the high
        // bytes: just 1 and 2 make 0x01020000.
        v = (v << 8) | byte;
    }
    return fromUnsigned(v);
}

VexString VantorHexControlLaw::format(
    const int& value, const int&, const int&, bool, bool, const ControlLawStringFormat&) const
{
    // Eight hex digits are the most 32 bits can need. to_chars adds no terminator, so the end
    // pointer marks the length.
    char digits[9];
    const auto end = std::to_chars(digits, digits + sizeof digits, asUnsigned(value), 16).ptr;
    const int count = static_cast<int>(end - digits);
    VexString text("0x");
    // m_width is a minimum: with width 4, 255 becomes "0x00ff", and longer values are not cut.
    if (m_width > count)
        text.append(static_cast<std::size_t>(m_width - count), '0');
    text.append(digits, end);
    return text;
}

int VantorHexControlLaw::parse(const VexString& text) const
{
    // from_chars accepts neither leading spaces nor a "0x" prefix, so both are skipped by hand.
    std::size_t start = text.find_first_not_of(" \t\n\v\f\r");
    if (start == std::string::npos)
        return 0;
    if (text.compare(start, 2, "0x") == 0 || text.compare(start, 2, "0X") == 0)
        start += 2;
    unsigned long long v = 0;
    const auto result = std::from_chars(text.data() + start, text.data() + text.size(), v, 16);
    // from_chars leaves v unchanged when the number is out of range, so the error code must be
    // tested as well as the size. Too large a number is held at the maximum, and text without
    // digits gives 0.
    if (result.ec == std::errc::result_out_of_range || v > 0xFFFFFFFFull)
        v = 0xFFFFFFFFull;
    else if (result.ec != std::errc())
        v = 0;
    return fromUnsigned(static_cast<std::uint32_t>(v));
}

VexString VantorTimeSpanControlLaw::format(
    const int& value, const int&, const int&, bool, bool, const ControlLawStringFormat&) const
{
    // Raw values of 2^31 and above are seconds too, not negative times.
    const std::uint32_t seconds = asUnsigned(value);
    const std::uint32_t hours = seconds / 3600;
    const std::uint32_t minutes = seconds % 3600 / 60;
    VexString text;
    // Hours are left out when zero: 65 gives "01:05" and 3725 gives "01:02:05".
    if (hours > 0) {
        appendTwoDigits(text, hours);
        text += ':';
    }
    appendTwoDigits(text, minutes);
    text += ':';
    appendTwoDigits(text, seconds % 60);
    return text;
}

int VantorTimeSpanControlLaw::parse(const VexString& text) const
{
    const char* p = text.data();
    const char* const end = p + text.size();
    long long parts[3] = { 0, 0, 0 };
    int count = 0;
    while (count < 3) {
        while (p < end && (*p == ' ' || *p == '\t'))
            ++p;
        long long part = 0;
        const auto result = std::from_chars(p, end, part);
        // A part that fails to parse ends the reading but keeps those before it, so "5:x" counts
        // one part and means 5 seconds.
        if (result.ec != std::errc())
            break;
        parts[count++] = part;
        p = result.ptr;
        if (p == end || *p != ':')
            break;
        ++p;
    }
    // The number of parts read sets their meaning: "90" and "1:30" both give 90, and "1:02:05"
    // gives 3725. No parts at all gives 0.
    long long seconds = parts[0];
    if (count == 2)
        seconds = parts[0] * 60 + parts[1];
    else if (count == 3)
        seconds = parts[0] * 3600 + parts[1] * 60 + parts[2];
    return fromUnsigned(static_cast<std::uint32_t>(static_cast<unsigned long long>(seconds)));
}

VexString VantorRealTimeClockControlLaw::format(
    const int& value, const int&, const int&, bool, bool, const ControlLawStringFormat&) const
{
    // English names whatever LC_TIME says: "%A, %B %d, %Y %H:%M:%S".
    static const char* const days[] = { "Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday" };
    static const char* const months[] = { "January", "February", "March", "April", "May", "June", "July", "August",
        "September", "October", "November", "December" };
    // Going through unsigned keeps raw values with the top bit set as later times instead of times
    // before the epoch.
    const std::time_t seconds = static_cast<std::time_t>(asUnsigned(value));
    std::tm utc {};
    // Fills a local struct in UTC, avoiding the shared buffer of gmtime. A failed conversion
    // yields empty text.
    if (gmtime_r(&seconds, &utc) == nullptr)
        return VexString();
    // tm_wday and tm_mon count from 0 and index the tables directly, whereas tm_year counts from
    // 1900 and needs the offset added below.
    VexString text(days[utc.tm_wday]);
    text += ", ";
    text += months[utc.tm_mon];
    text += ' ';
    appendTwoDigits(text, static_cast<std::uint32_t>(utc.tm_mday));
    text += ", ";
    text += std::to_string(utc.tm_year + 1900);
    text += ' ';
    appendTwoDigits(text, static_cast<std::uint32_t>(utc.tm_hour));
    text += ':';
    appendTwoDigits(text, static_cast<std::uint32_t>(utc.tm_min));
    text += ':';
    appendTwoDigits(text, static_cast<std::uint32_t>(utc.tm_sec));
    return text;
}

int VantorRealTimeClockControlLaw::parse(const VexString& text) const
{
    int v = 0;
    // Reads a plain integer, not the weekday and month text that format writes.
    TQ2::fromString(v, text);
    return v;
}

} // namespace TQ2
