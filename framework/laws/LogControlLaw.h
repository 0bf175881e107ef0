#pragma once

#include "laws/ControlLaw.h"

namespace TQ2 {

// Fader positions on a log10 curve of the display value. Bounds or values at
// or below 0 have no place on it: their position reads as 0, and a position
// that finds no display value gives the lower bound.
template <typename T> class LogControlLaw : public ControlLaw<T>
{
public:
    LogControlLaw(const UnitsFormatter& units, const T& min, const T& max, const OutValue<T>& minOut = OutValue<T>(),
        const OutValue<T>& maxOut = OutValue<T>())
        : ControlLaw<T>(units, min, max, minOut, maxOut)
    { }

    double normalise(const T& value, const T& lo, const T& hi) const override
    {
        double out = 0.0;
        if (this->outPosition(value, out))
            return out;
        const T l = this->clampedBound(lo);
        const T h = this->clampedBound(hi);
        const double dlo = this->toDisplay(l);
        const double dhi = this->toDisplay(h);
        if (dhi == dlo)
            return 0.0;
        return logPosition(this->toDisplay(value), dlo, dhi);
    }

    T denormalise(double position, const T& lo, const T& hi, const T&) const override
    {
        position = clampPosition(position);
        T out {};
        if (this->outAtPosition(position, out))
            return out;
        const T l = this->clampedBound(lo);
        const T h = this->clampedBound(hi);
        const double dlo = this->toDisplay(l);
        const double display = logDisplay(dlo, this->toDisplay(h), position);
        return this->fromDisplay(std::isfinite(display) ? display : dlo);
    }
};

// Fader positions on a power curve: position = ratio ^ exponent. The ratio is
// held at 0 below the lower bound, so no value mirrors above it.
template <typename T> class PowerControlLaw : public ControlLaw<T>
{
public:
    PowerControlLaw(const UnitsFormatter& units, const T& min, const T& max, double exponent,
        const OutValue<T>& minOut = OutValue<T>(), const OutValue<T>& maxOut = OutValue<T>())
        : ControlLaw<T>(units, min, max, minOut, maxOut)
        , m_exponent(exponent)
    { }

    double normalise(const T& value, const T& lo, const T& hi) const override
    {
        double out = 0.0;
        if (this->outPosition(value, out))
            return out;
        const T l = this->clampedBound(lo);
        const T h = this->clampedBound(hi);
        const double ratio = linearPosition(this->toDisplay(value), this->toDisplay(l), this->toDisplay(h));
        const double held = ratio > 0 ? ratio : 0.0;
        const double position = m_exponent == 2 ? held * held : std::pow(held, m_exponent);
        return std::isnan(position) ? 0.0 : position;
    }

    T denormalise(double position, const T& lo, const T& hi, const T&) const override
    {
        position = clampPosition(position);
        T out {};
        if (this->outAtPosition(position, out))
            return out;
        const T l = this->clampedBound(lo);
        const T h = this->clampedBound(hi);
        const double curved = m_exponent == 2 ? std::sqrt(position) : std::pow(position, 1.0 / m_exponent);
        return this->fromDisplay(
            linearDisplay(this->toDisplay(l), this->toDisplay(h), std::isnan(curved) ? 0 : curved));
    }

    double exponent() const { return m_exponent; }

private:
    double m_exponent;
};

extern template class LogControlLaw<float>;
extern template class PowerControlLaw<float>;

} // namespace TQ2
