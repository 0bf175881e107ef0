#pragma once

#include "laws/ControlLaw.h"

namespace TQ2 {

// The amplifier byte laws: built from units and two bounds, out values off.
class TundraControlLaw : public ControlLaw<unsigned char>
{
public:
    TundraControlLaw(const UnitsFormatter& units, unsigned char min, unsigned char max)
        : ControlLaw<unsigned char>(units, min, max)
    { }
};

// Half-decibel steps upwards from -100: raw 0 is -100, raw 240 is +20.
class TundraGainControlLaw : public TundraControlLaw
{
public:
    TundraGainControlLaw()
        : TundraGainControlLaw(unitsDecibel)
    { }

    double toDisplay(const unsigned char& value) const override { return value / 2.0 - 100.0; }
    // Not limited to the maximum 240: clamp does that.
    unsigned char fromDisplay(double display) const override;
    using ControlLaw<unsigned char>::toDisplay;

protected:
    explicit TundraGainControlLaw(const UnitsFormatter& units)
        : TundraControlLaw(units, 0, 240)
    { }
};

// The gain law's numbers in dBFS.
class TundraGainReductionControlLaw : public TundraGainControlLaw
{
public:
    TundraGainReductionControlLaw()
        : TundraGainControlLaw(unitsDbfs)
    { }
};

} // namespace TQ2
