#pragma once

#include "laws/ControlLaw.h"

namespace TQ2 {

// Rounds the display value to a multiple of a fixed step.
template <typename T> class SnapUnits;

template <> class SnapUnits<float> : public ControlLaw<float>::Validator
{
public:
    explicit SnapUnits(double step)
        : m_step(step)
    { }

    bool test(const ControlLaw<float>& law, const float& lo, const float& hi, bool useMinOut, bool useMaxOut,
        float& value) const override;

private:
    double m_step;
};

} // namespace TQ2
