/*
 * Snaps a control value to a grid or a list of points, working in display units. Each test method
 * converts the value with the law, snaps it, converts it back in place and reports whether it
 * changed.
 */
#include "laws/SnapDisplayUnits.h"
#include "laws/SnapUnits.h"
#include "laws/vqmMcControlLaw.h"

namespace TQ2 {

namespace {

const std::vector<SnapPoint>& noSnapPoints()
{
    static const std::vector<SnapPoint> empty;
    return empty;
}

// The step must not be zero. With step 2, 7.3 becomes 3.65 steps, then 4, then 8.
double roundToStep(double d, double step)
{
    return step * roundToNearest(d / step);
}

} // namespace

bool SnapUnits<float>::test(const ControlLaw<float>& law, const float&, const float&, bool, bool, float& value) const
{
    const float old = value;
    value = law.fromDisplay(roundToStep(law.toDisplay(value), m_step));
    // Written as a negated equality so that a NaN result counts as a change.
    return !(value == old);
}

SnapDisplayUnits<float>::SnapDisplayUnits()
    : m_step(1.0)
    , m_points(noSnapPoints())
{ }

SnapDisplayUnits<float>::SnapDisplayUnits(double step)
    : m_step(step)
    , m_points(noSnapPoints())
{ }

SnapDisplayUnits<float>::SnapDisplayUnits(const std::vector<SnapPoint>& points)
    : m_step(1.0)
    , m_points(points)
{ }

// Points must be in ascending order of bound. A threshold between two points decides which one
// wins: with 0, threshold 3 and 10, 2 gives 0 and 4 gives 10.
double SnapDisplayUnits<float>::snap(double d, const std::vector<SnapPoint>& points, double step)
{
    if (points.empty())
        return roundToStep(d, step);
    if (points.front().bound > d)
        return points.front().bound;
    double lastBound = points.front().bound;
    double thresholdBound = 0.0;
    bool afterThreshold = false;
    for (const SnapPoint& point : points) {
        if (point.threshold) {
            thresholdBound = point.bound;
            afterThreshold = true;
        } else if (point.bound > d) {
            if (afterThreshold)
                return d < thresholdBound ? lastBound : point.bound;
            // Without a threshold, the upper point's step sets the grid for the interval.
            return roundToStep(d, point.step);
        } else {
            lastBound = point.bound;
            afterThreshold = false;
        }
    }
    // Reached when no ordinary point lies above d, so the last one caps the result.
    return lastBound;
}

bool SnapDisplayUnits<float>::test(
    const ControlLaw<float>& law, const float&, const float&, bool, bool, float& value) const
{
    const float old = value;
    // Only vqm laws carry the second display mapping; others snap their plain
    // display value.
    if (const auto* vqm = dynamic_cast<const vqmMcControlLaw<float>*>(&law))
        value = vqm->fromMcDisplay(snap(vqm->toMcDisplay(value), m_points, m_step));
    else
        value = law.fromDisplay(snap(law.toDisplay(value), m_points, m_step));
    return !(value == old);
}

} // namespace TQ2
