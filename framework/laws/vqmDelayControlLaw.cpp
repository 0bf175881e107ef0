#include "laws/vqmDelayControlLaw.h"

namespace TQ2 {

vqmDelayControlLaw::vqmDelayControlLaw()
    : vqmMcControlLaw<float>(unitsSeconds, 0, 100000)
{
    // The plain display is seconds; the mc display stays the raw value.
    m_displayScale = 0.00001;
}

VexString vqmDelayControlLaw::format(const float& value, const float& lo, const float& hi, bool useMinOut,
    bool useMaxOut, const ControlLawStringFormat&) const
{
    const auto part = [&](const std::string& unit) {
        ControlLawStringFormat format(2, StringFormat::StripZeros | ControlLawStringFormat::ShowsUnits);
        format.setScale(m_unitsFormatter.getScale(unit));
        return format;
    };
    VexString text = ControlLaw<float>::format(value, lo, hi, useMinOut, useMaxOut, part("ms"));
    text += '/';
    text += m_feetLaw.format(value, lo, hi, useMinOut, useMaxOut, part("ft"));
    text += '/';
    text += m_metresLaw.format(value, lo, hi, useMinOut, useMaxOut, part("m"));
    return text;
}

float vqmDelayControlLaw::parse(const VexString& text) const
{
    const NumberAndUnit read = readNumberAndUnit(text);
    if (unitsFeet.isUnit(read.unit))
        return m_feetLaw.parse(text);
    if (unitsMetres.isUnit(read.unit))
        return m_metresLaw.parse(text);
    return ControlLaw<float>::parse(text.substr(0, text.find('/')));
}

} // namespace TQ2
