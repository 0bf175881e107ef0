#pragma once

#include "laws/vqmMcControlLaw.h"

namespace TQ2 {

// A meter state 0, 1 or 2 where 2 shows and sits like 1.
template <typename T> class vqmMcAgcLimThrMeterLaw;

template <> class vqmMcAgcLimThrMeterLaw<unsigned char> : public vqmMcControlLaw<unsigned char>
{
public:
    using vqmMcControlLaw<unsigned char>::vqmMcControlLaw;
    using ControlLaw<unsigned char>::toDisplay;

    double toDisplay(const unsigned char& value) const override { return value >= 2 ? 1.0 : value; }
    unsigned char toMcDisplay(const unsigned char& value) const override { return value > 1 ? 1 : value; }
};

} // namespace TQ2
