/*
 * Looks up and lists the parameters of one DA, asking the device anew on each call. Ids, names and
 * sizes are read as the internal requester, while values go through asReader and so may be read as
 * the console.
 */
#include "scripting/DaPathElement.h"

#include "objects/VexInterface.h"
#include "scripting/ConsolePath.h"

#include <string>

namespace TQ2 {

void DaPathElement::assign(const LocalDAAddress& address, const VexString& name, ConsolePathElement* parent,
    Console* console, std::uint32_t deviceId)
{
    ConsolePathElement::setContext(parent, console, deviceId);
    m_address = address;
    setName(name);
}

void DaPathElement::copyTo(ConsolePath& path) const
{
    path.pushDa(getDeviceId(), m_address, getName());
}

void DaPathElement::getChild(const VexString& token, ConsolePath& path)
{
    VexInterface& vex = device();
    std::vector<std::uint32_t> ids;
    vex.getDAParameterIds(m_address, ids, internalRequester);
    for (const std::uint32_t id : ids) {
        // The first id whose name matches wins, so a later duplicate cannot be reached by name.
        if (vex.getDAParameterName(m_address, id, internalRequester) == token) {
            path.pushParam(getDeviceId(), m_address, id, token);
            return;
        }
    }
    // A mistyped name must not leave the path at the DA as if it were found.
    throw ConsoleException("Child not found");
}

void DaPathElement::listChildren(std::vector<VexString>& names, std::vector<VexString>& values)
{
    VexInterface& vex = device();
    std::vector<std::uint32_t> ids;
    vex.getDAParameterIds(m_address, ids, internalRequester);
    for (const std::uint32_t id : ids) {
        names.push_back(vex.getDAParameterName(m_address, id, internalRequester));
        const DAParameterIndex size = vex.getDAParameterSize(m_address, id, internalRequester);
        // Only a single-cell parameter shows its value; one of size 3 by 2 is listed as [3][2].
        // Either branch adds one entry, which keeps both lists aligned.
        if (size.x == 1 && size.y == 1)
            values.push_back(vex.getDAParameterValue(m_address, id, DAParameterIndex(0, 0), asReader()).toString());
        else
            values.push_back("[" + std::to_string(size.x) + "][" + std::to_string(size.y) + "]");
    }
}

} // namespace TQ2
