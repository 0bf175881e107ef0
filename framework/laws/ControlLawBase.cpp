/*
 * Keeps the settings of a law that do not depend on its value type: the raw to display mapping,
 * the text format and the labels.
 */
#include "laws/ControlLawBase.h"

namespace TQ2 {

ControlLawBase::ControlLawBase(const UnitsFormatter& units)
    : m_unitsFormatter(units)
    , m_stringFormat(6, StringFormat::StripZeros | ControlLawStringFormat::ShowsUnits)
{ }

void ControlLawBase::setDisplayScale(double scale, double offset)
{
    m_displayScale = scale;
    m_displayOffset = offset;
}

void ControlLawBase::addEnumLabel(const VexString& label)
{
    m_enumLabels.push_back(label);
    m_enumerated = true;
}

void ControlLawBase::setEnumLabels(const std::vector<VexString>& labels)
{
    m_enumLabels = labels;
    m_enumerated = true;
}

const VexString* ControlLawBase::labelFor(double display) const
{
    // The cast below truncates toward zero, so with two labels -0.5 picks the first and 1.9 the
    // second.
    if (!m_enumerated || !(display > -1.0 && display < static_cast<double>(m_enumLabels.size())))
        return nullptr;
    return &m_enumLabels[static_cast<std::size_t>(display)];
}

} // namespace TQ2
