/*
 * Shows one raw delay as a time, feet and metres, and reads any of the three back. The text is
 * joined from three laws working on the same raw value, with formats made once in the constructor
 * in place of the caller's. parse() picks the law by the unit after the first number.
 */
#include "laws/vqmDelayControlLaw.h"

namespace TQ2 {

namespace {

ControlLawStringFormat partFormat(const UnitsFormatter& units, const std::string& unit)
{
    ControlLawStringFormat format(2, StringFormat::StripZeros | ControlLawStringFormat::ShowsUnits);
    format.setScale(units.getScale(unit));
    return format;
}

} // namespace

vqmDelayControlLaw::vqmDelayControlLaw()
    : vqmMcControlLaw<float>(unitsSeconds, 0, 100000)
    , m_timeFormat(partFormat(m_unitsFormatter, "ms"))
    , m_feetFormat(partFormat(m_unitsFormatter, "ft"))
    , m_metresFormat(partFormat(m_unitsFormatter, "m"))
{
    // The plain display is seconds; the mc display stays the raw value.
    m_displayScale = 0.00001;
}

VexString vqmDelayControlLaw::format(const float& value, const float& lo, const float& hi, bool useMinOut,
    bool useMaxOut, const ControlLawStringFormat&) const
{
    VexString text;
    text.reserve(96);
    appendFormat(text, value, lo, hi, useMinOut, useMaxOut, m_timeFormat);
    text += '/';
    m_feetLaw.appendFormat(text, value, lo, hi, useMinOut, useMaxOut, m_feetFormat);
    text += '/';
    m_metresLaw.appendFormat(text, value, lo, hi, useMinOut, useMaxOut, m_metresFormat);
    return text;
}

float vqmDelayControlLaw::parse(const VexString& text) const
{
    const NumberAndUnit read = readNumberAndUnit(text);
    if (unitsFeet.isUnit(read.unit))
        return m_feetLaw.parse(text);
    if (unitsMetres.isUnit(read.unit))
        return m_metresLaw.parse(text);
    // Other units, or none, are read as a time. Of a joined text just the part before the first
    // '/' counts; without a slash the whole text is used.
    return ControlLaw<float>::parse(text.substr(0, text.find('/')));
}

} // namespace TQ2
