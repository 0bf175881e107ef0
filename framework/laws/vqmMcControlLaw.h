#pragma once

#include "laws/ControlLaw.h"
#include "laws/SnapPoint.h"
#include "laws/TaperPoint.h"

#include <string>
#include <vector>

namespace TQ2 {

// The signal-processor law family: a stepping table (snap points) with a
// fixed step as fallback, a second display mapping ("mc display") used for
// texts, positions and stepping, a text prefix, and a log or piecewise-linear
// position curve. Parsing and fromDisplay use the plain display mapping.
template <typename T> class vqmMcControlLaw : public ControlLaw<T>
{
public:
    vqmMcControlLaw(const UnitsFormatter& units, const T& min, const T& max, const OutValue<T>& minOut = OutValue<T>(),
        const OutValue<T>& maxOut = OutValue<T>())
        : ControlLaw<T>(units, min, max, minOut, maxOut)
    { }

    void setStepSize(double step) { m_stepSize = step; }
    void setMcDisplayScale(double scale, double offset)
    {
        m_mcDisplayScale = scale;
        m_mcDisplayOffset = offset;
    }
    void setLogTaper(bool on) { m_logTaper = on; }
    void setPrefix(const std::string& prefix) { m_prefix = prefix; }
    void addSnapPoint(const SnapPoint& point) { m_snapPoints.push_back(point); }
    const std::vector<SnapPoint>& getSnapPoints() const { return m_snapPoints; }
    void addTaperPoint(const TaperPoint& point) { m_taperPoints.push_back(point); }

    void step(int steps, const T& lo, const T& hi, bool useMinOut, bool useMaxOut, T& value) const override;
    VexString format(const T& value, const T& lo, const T& hi, bool useMinOut, bool useMaxOut,
        const ControlLawStringFormat& format) const override;
    double normalise(const T& value, const T& lo, const T& hi) const override;
    T parse(const VexString& text) const override;
    T fromDisplay(double display) const override;
    T denormalise(double position, const T& lo, const T& hi, const T& current) const override;

    virtual T toMcDisplay(const T& value) const;
    virtual T fromMcDisplay(double display) const;

protected:
    // The display value held inside displayMin..displayMax (NaN stays).
    double clampDisplay(double d) const
    {
        return d < this->m_displayMin ? this->m_displayMin : (d > this->m_displayMax ? this->m_displayMax : d);
    }
    // fromDouble((d - offset) / scale) after clamping; NaN and a zero scale
    // give the minimum.
    T fromMapping(double d, double scale, double offset) const;

    double m_stepSize = 1.0;
    double m_mcDisplayScale = 1.0;
    double m_mcDisplayOffset = 0.0;
    std::string m_prefix;
    std::vector<SnapPoint> m_snapPoints;
    std::vector<TaperPoint> m_taperPoints;
    bool m_logTaper = false;
};

extern template class vqmMcControlLaw<float>;
extern template class vqmMcControlLaw<unsigned char>;

} // namespace TQ2
