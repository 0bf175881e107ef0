/*
 * Lists the enumeration labels of a state variable, each with its position as the value. The
 * labels are there for listing only: getChild rejects every token, so no path leads below this
 * element.
 */
#include "scripting/SvEnumsPathElement.h"

#include "objects/VexInterface.h"
#include "scripting/ConsolePath.h"

#include <string>

namespace TQ2 {

void SvEnumsPathElement::assign(
    const LocalSVAddress& address, ConsolePathElement* parent, Console* console, std::uint32_t deviceId)
{
    ConsolePathElement::setContext(parent, console, deviceId);
    m_address = address;
}

void SvEnumsPathElement::copyTo(ConsolePath& path) const
{
    path.pushSvEnums(getDeviceId(), m_address);
}

void SvEnumsPathElement::getChild(const VexString&, ConsolePath&)
{
    throw ConsoleException("Enum not found");
}

void SvEnumsPathElement::listChildren(std::vector<VexString>& names, std::vector<VexString>& values)
{
    ConsolePathElement::listChildren(names, values);
    const std::vector<VexString>& labels = device().getSVEnumLabels(m_address, asReader());
    // Positions count from 0, so the labels Off and On are listed as Off with 0 and On with 1.
    for (std::size_t i = 0; i < labels.size(); ++i) {
        names.push_back(labels[i]);
        values.push_back(std::to_string(i));
    }
}

} // namespace TQ2
