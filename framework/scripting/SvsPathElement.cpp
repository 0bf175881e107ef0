/*
 * Gives access to the state variables of one object. getChild turns a name into a state variable
 * element by asking the device for its address, and listChildren walks the ids that the device
 * reports. Without names mode the listing shows ids, and getChild accepts only *.
 */
#include "scripting/SvsPathElement.h"

#include "objects/VexInterface.h"
#include "scripting/ConsolePath.h"

#include <string>

namespace TQ2 {

void SvsPathElement::assign(
    const LocalObjectAddress& address, ConsolePathElement* parent, Console* console, std::uint32_t deviceId)
{
    ConsolePathElement::setContext(parent, console, deviceId);
    m_address = address;
}

void SvsPathElement::copyTo(ConsolePath& path) const
{
    path.pushSvs(getDeviceId(), m_address);
}

void SvsPathElement::getChild(const VexString& token, ConsolePath& path)
{
    // Tested before names mode, so * works in either mode.
    if (isWord(token, "*")) {
        path.pushAllSvs(getDeviceId(), m_address);
        return;
    }
    if (!namesMode())
        throw ConsoleException("SV not found");
    // The lambda below takes the name from m_lookup, so it has to be stored before lookUp is
    // called.
    m_lookup = token;
    lookUp(
        [&] {
            const LocalSVAddress sv = device().getSVAddressByName(m_address, m_lookup, internalRequester);
            path.pushSv(getDeviceId(), sv, m_lookup);
        },
        "SV not found");
}

void SvsPathElement::listChildren(std::vector<VexString>& names, std::vector<VexString>& values)
{
    ConsolePathElement::listChildren(names, values);
    VexInterface& vex = device();
    const ControlLawStringFormat format = defaultFormat();
    std::vector<std::uint16_t> ids;
    vex.getSVIds(m_address, ids, asConsole());
    for (const std::uint16_t id : ids) {
        const LocalSVAddress sv(m_address, id);
        // Outside names mode the id stands in for the name, so id 7 is listed as 7.
        names.push_back(namesMode() ? vex.getSVName(sv, internalRequester) : VexString(std::to_string(id)));
        values.push_back(vex.getSVValueString(sv, asReader(), format));
    }
    // The entry for all variables comes last and has an empty value, which keeps both lists the
    // same length.
    names.emplace_back("*");
    values.emplace_back();
}

} // namespace TQ2
