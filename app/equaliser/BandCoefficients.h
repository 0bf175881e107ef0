#pragma once

#include <array>

namespace Vorp {

// One band's display filter. The analog form is
// H(s) = (c0·s² + c1·w0·s + c2·w0²) / (c3·s² + c4·w0·s + c5·w0²) at s = jω;
// the sampled form keeps the power coefficients u0 .. u5 of
// |H(e^jω)|² = (u0 + u1·cos ω + u2·cos 2ω) / (u3 + u4·cos ω + u5·cos 2ω) in c.
struct BandCoefficients
{
    float w0 = 1.0f;
    std::array<double, 6> c { 0.0, 0.0, 1.0, 0.0, 0.0, 1.0 };

    // Both draw flat: H = w0² / w0² and |H|² = u0 / u3.
    static BandCoefficients analogIdentity() { return {}; }
    static BandCoefficients sampledIdentity() { return { 1.0f, { 1.0, 0.0, 0.0, 1.0, 0.0, 0.0 } }; }

    // Equal records draw the same curve.
    friend bool operator==(const BandCoefficients& a, const BandCoefficients& b) { return a.w0 == b.w0 && a.c == b.c; }
    friend bool operator!=(const BandCoefficients& a, const BandCoefficients& b) { return !(a == b); }
};

} // namespace Vorp
