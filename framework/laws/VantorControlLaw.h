#pragma once

#include "laws/ControlLaw.h"

#include <climits>

namespace TQ2 {

// The Vantor processor laws: 32-bit raw values that carry fixed-point or
// encoded engineering values. Positions are linear in raw values (the log
// laws' raw values are already logarithms).
class VantorControlLaw : public ControlLaw<int>
{
public:
    static constexpr int fullMin = -2147483647;
    static constexpr int fullMax = 2147483647;

    VantorControlLaw(const UnitsFormatter& units, int min = fullMin, int max = fullMax,
        const OutValue<int>& minOut = OutValue<int>(), const OutValue<int>& maxOut = OutValue<int>());

    // A fader step of 1/50 on ranges of 100 raw units and more; one raw unit
    // otherwise, also on the full range (whose 50th is 86 million units).
    void step(int steps, const int& lo, const int& hi, bool useMinOut, bool useMaxOut, int& value) const override;
    double normalise(const int& value, const int& lo, const int& hi) const override;
    int denormalise(double position, const int& lo, const int& hi, const int& current) const override;

protected:
    // value + steps, held in the int range, then clamped.
    void stepRaw(int steps, const int& lo, const int& hi, bool useMinOut, bool useMaxOut, int& value) const;
    int lowerBound(int lo) const { return lo < m_min ? m_min : lo; }
    int upperBound(int hi) const { return hi > m_max ? m_max : hi; }
};

// Display = raw × 0.0001 (ten-thousandths of a unit).
class VantorScalarControlLaw : public VantorControlLaw
{
public:
    VantorScalarControlLaw(const UnitsFormatter& units, int min = fullMin, int max = fullMax,
        const OutValue<int>& minOut = OutValue<int>(), const OutValue<int>& maxOut = OutValue<int>())
        : VantorControlLaw(units, min, max, minOut, maxOut)
    {
        m_displayScale = 0.0001;
    }
};

// Left 0 .. centre 5000 .. right 10000, shown as "50L", "Centre", "50R".
class VantorPanControlLaw : public VantorScalarControlLaw
{
public:
    VantorPanControlLaw();

    VexString format(const int& value, const int& lo, const int& hi, bool useMinOut, bool useMaxOut,
        const ControlLawStringFormat& format) const override;
    int parse(const VexString& text) const override;
};

// A ratio up to 20:1 (200000) with "inf" just above it.
class VantorRatioControlLaw : public VantorScalarControlLaw
{
public:
    VantorRatioControlLaw();

    // A value equal to hi stays a number.
    bool clamp(const int& lo, const int& hi, bool useMinOut, bool useMaxOut, int& value) const override;
};

// Ten-thousandths of a decibel above -10 dB, a logarithmic taper below.
class VantorGainControlLaw : public VantorControlLaw
{
public:
    VantorGainControlLaw(const OutValue<int>& minOut = OutValue<int>(), const OutValue<int>& maxOut = OutValue<int>());

    double toDisplay(const int& value) const override;
    int fromDisplay(double display) const override;
    double normalise(const int& value, const int& lo, const int& hi) const override;
    int denormalise(double position, const int& lo, const int& hi, const int& current) const override;
    using ControlLaw<int>::toDisplay;
};

// Samples at 96 kHz, shown in seconds; steps always move single samples.
class VantorDelayControlLaw : public VantorControlLaw
{
public:
    VantorDelayControlLaw();

    void step(int steps, const int& lo, const int& hi, bool useMinOut, bool useMaxOut, int& value) const override;
};

// Raw = 1,000,000 × log10 of the display value.
class VantorLogControlLaw : public VantorControlLaw
{
public:
    using VantorControlLaw::VantorControlLaw;

    double toDisplay(const int& value) const override;
    int fromDisplay(double display) const override;
    using ControlLaw<int>::toDisplay;
};

// Seconds, with raw = 1,000,000 × log10 of milliseconds.
class VantorSpeedControlLaw : public VantorLogControlLaw
{
public:
    VantorSpeedControlLaw(int min = fullMin, int max = fullMax);

    double toDisplay(const int& value) const override;
    int fromDisplay(double display) const override;
    using ControlLaw<int>::toDisplay;
};

// A law over the full range with a fixed display scale.
class VantorScaledControlLaw : public VantorControlLaw
{
public:
    VantorScaledControlLaw(const UnitsFormatter& units, int min, double scale)
        : VantorControlLaw(units, min, fullMax)
    {
        m_displayScale = scale;
    }
};

class VantorInputGainControlLaw : public VantorScaledControlLaw
{
public:
    VantorInputGainControlLaw()
        : VantorScaledControlLaw(unitsNone, 0, 6.0)
    { }
};

class VantorTempControlLaw : public VantorScaledControlLaw
{
public:
    VantorTempControlLaw()
        : VantorScaledControlLaw(unitsNone, fullMin, 0.01)
    { }
};

class VantorLevelPerSecControlLaw : public VantorScaledControlLaw
{
public:
    VantorLevelPerSecControlLaw()
        : VantorScaledControlLaw(unitsDbPerSecond, fullMin, 0.01)
    { }
};

class VantorPercentControlLaw : public VantorScaledControlLaw
{
public:
    VantorPercentControlLaw()
        : VantorScaledControlLaw(unitsPercent, fullMin, 0.01)
    { }
};

// The 32-bit raw pattern read as unsigned, 0 .. 4294967295.
class VantorUnsignedControlLaw : public VantorControlLaw
{
public:
    VantorUnsignedControlLaw();

    bool clamp(const int& lo, const int& hi, bool useMinOut, bool useMaxOut, int& value) const override;
    VexString format(const int& value, const int& lo, const int& hi, bool useMinOut, bool useMaxOut,
        const ControlLawStringFormat& format) const override;
    double toDisplay(const int& value) const override;
    double normalise(const int& value, const int& lo, const int& hi) const override;
    int parse(const VexString& text) const override;
    int fromDisplay(double display) const override;
    int denormalise(double position, const int& lo, const int& hi, const int& current) const override;
    using ControlLaw<int>::toDisplay;
};

// "192.168.1.20", most significant byte first.
class VantorIPAddressControlLaw : public VantorUnsignedControlLaw
{
public:
    VexString format(const int& value, const int& lo, const int& hi, bool useMinOut, bool useMaxOut,
        const ControlLawStringFormat& format) const override;
    int parse(const VexString& text) const override;
};

// "0x" and lower-case hexadecimal, filled to a width.
class VantorHexControlLaw : public VantorUnsignedControlLaw
{
public:
    explicit VantorHexControlLaw(int width)
        : m_width(width)
    { }

    VexString format(const int& value, const int& lo, const int& hi, bool useMinOut, bool useMaxOut,
        const ControlLawStringFormat& format) const override;
    int parse(const VexString& text) const override;

private:
    int m_width;
};

// Seconds as "mm:ss" or "hh:mm:ss".
class VantorTimeSpanControlLaw : public VantorUnsignedControlLaw
{
public:
    VexString format(const int& value, const int& lo, const int& hi, bool useMinOut, bool useMaxOut,
        const ControlLawStringFormat& format) const override;
    int parse(const VexString& text) const override;
};

// Seconds since 1970-01-01 00:00 UTC, shown as an English date and time.
class VantorRealTimeClockControlLaw : public VantorUnsignedControlLaw
{
public:
    VexString format(const int& value, const int& lo, const int& hi, bool useMinOut, bool useMaxOut,
        const ControlLawStringFormat& format) const override;
    int parse(const VexString& text) const override;
};

} // namespace TQ2
