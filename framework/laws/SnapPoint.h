#pragma once

namespace TQ2 {

// One entry of a stepping table: values below `bound` move in `step`; a
// threshold point instead splits the choice between the bounds around it.
struct SnapPoint
{
    SnapPoint(double bound, double step, bool threshold = false)
        : bound(bound)
        , step(step)
        , threshold(threshold)
    { }

    double bound;
    double step;
    bool threshold;
};

} // namespace TQ2
