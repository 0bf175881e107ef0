#pragma once

namespace TQ2 {

// A breakpoint of a piecewise-linear position curve: a (mc) display value and
// its position.
struct TaperPoint
{
    TaperPoint(double display, double position)
        : display(display)
        , position(position)
    { }

    double display;
    double position;
};

} // namespace TQ2
