#pragma once

#include "laws/ControlLaw.h"
#include "laws/SnapPoint.h"

#include <vector>

namespace TQ2 {

// Snaps the second (mc) display value of a vqm law to its stepping table, or
// to a fixed step when the table is empty. The table belongs to the law.
template <typename T> class SnapDisplayUnits;

template <> class SnapDisplayUnits<float> : public ControlLaw<float>::Validator
{
public:
    SnapDisplayUnits();
    explicit SnapDisplayUnits(double step);
    explicit SnapDisplayUnits(const std::vector<SnapPoint>& points);

    bool test(const ControlLaw<float>& law, const float& lo, const float& hi, bool useMinOut, bool useMaxOut,
        float& value) const override;

    // The display value d snapped to the table (or to the step without one).
    static double snap(double d, const std::vector<SnapPoint>& points, double step);

private:
    double m_step;
    const std::vector<SnapPoint>& m_points;
};

} // namespace TQ2
