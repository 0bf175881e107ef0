#pragma once

#include "laws/LogControlLaw.h"

namespace TQ2 {

// Seconds shown as minutes and seconds ("1m 30s"), snapped to 1 s below a
// minute, 5 s below five minutes and whole minutes above.
class vqmLongTimeControlLaw : public LogControlLaw<float>
{
public:
    vqmLongTimeControlLaw();

    bool validate(const float& lo, const float& hi, bool useMinOut, bool useMaxOut, float& value) const override;
    void step(int steps, const float& lo, const float& hi, bool useMinOut, bool useMaxOut, float& value) const override;
    VexString format(const float& value, const float& lo, const float& hi, bool useMinOut, bool useMaxOut,
        const ControlLawStringFormat& format) const override;
    float parse(const VexString& text) const override;
};

} // namespace TQ2
