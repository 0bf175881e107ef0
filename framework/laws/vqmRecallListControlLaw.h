#pragma once

#include "laws/vqmMcControlLaw.h"

namespace TQ2 {

// How many presets a recall covers: "1 to n", or "All Presets" at 25.
class vqmRecallListControlLaw : public vqmMcControlLaw<float>
{
public:
    vqmRecallListControlLaw()
        : vqmMcControlLaw<float>(unitsNone, 0, 100)
    { }

    VexString format(const float& value, const float& lo, const float& hi, bool useMinOut, bool useMaxOut,
        const ControlLawStringFormat& format) const override;
    float parse(const VexString& text) const override;
};

} // namespace TQ2
