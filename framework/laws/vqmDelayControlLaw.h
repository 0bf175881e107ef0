#pragma once

#include "laws/vqmDistanceControlLaws.h"
#include "laws/vqmMcControlLaw.h"

namespace TQ2 {

// A delay in 10-microsecond units (0..1 s), shown at once as milliseconds,
// feet and metres ("10ms/11.27ft/3.43m"); typed as a time, a distance or the
// whole joined text.
class vqmDelayControlLaw : public vqmMcControlLaw<float>
{
public:
    vqmDelayControlLaw();

    VexString format(const float& value, const float& lo, const float& hi, bool useMinOut, bool useMaxOut,
        const ControlLawStringFormat& format) const override;
    float parse(const VexString& text) const override;

private:
    vqmFeetControlLaw m_feetLaw;
    vqmMetresControlLaw m_metresLaw;
    // Two places, zeros stripped, units shown, at the scales of "ms", "ft"
    // and "m" in this law's units.
    ControlLawStringFormat m_timeFormat;
    ControlLawStringFormat m_feetFormat;
    ControlLawStringFormat m_metresFormat;
};

} // namespace TQ2
