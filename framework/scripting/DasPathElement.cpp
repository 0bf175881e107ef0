/*
 * Resolves and lists the device abstractions of one object for the console. The object address
 * given to assign is the base for each query to the device, and a match is pushed onto the
 * caller's path as the next step.
 */
#include "scripting/DasPathElement.h"

#include "objects/VexInterface.h"
#include "scripting/ConsolePath.h"

namespace TQ2 {

void DasPathElement::assign(
    const LocalObjectAddress& address, ConsolePathElement* parent, Console* console, std::uint32_t deviceId)
{
    ConsolePathElement::setContext(parent, console, deviceId);
    m_address = address;
}

void DasPathElement::copyTo(ConsolePath& path) const
{
    path.pushDas(getDeviceId(), m_address);
}

void DasPathElement::getChild(const VexString& token, ConsolePath& path)
{
    m_lookup = token;
    lookUp(
        [&] {
            const LocalDAAddress da = device().getDAAddressByName(m_address, m_lookup, internalRequester);
            // Pushed only once the name has given an address, so a lookup that throws adds no
            // step.
            path.pushDa(getDeviceId(), da, m_lookup);
        },
        "DA not found");
}

void DasPathElement::listChildren(std::vector<VexString>& names, std::vector<VexString>& values)
{
    ConsolePathElement::listChildren(names, values);
    VexInterface& vex = device();
    std::vector<std::uint32_t> ids;
    vex.getDeviceAbstractionIds(m_address, ids);
    for (const std::uint32_t id : ids) {
        // The ids count within the object, so each needs the object's address to form a full
        // LocalDAAddress.
        names.push_back(vex.getDAName(LocalDAAddress(m_address, id), internalRequester));
        values.emplace_back();
    }
}

} // namespace TQ2
