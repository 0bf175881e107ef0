/*
 * Represents one device in a console path and resolves the virtual devices below it. It is set up
 * in one of three ways: setContext names it OB, assign takes a given name, and assignRoot makes it
 * a root without a parent. After that getChild finds a virtual device by name, and listChildren
 * shows those the device reports, by name or by id depending on names mode.
 */
#include "scripting/VdsPathElement.h"

#include "objects/VexInterface.h"
#include "scripting/ConsolePath.h"

#include <string>

namespace TQ2 {

void VdsPathElement::setContext(ConsolePathElement* parent, Console* console, std::uint32_t deviceId)
{
    ConsolePathElement::setContext(parent, console, deviceId);
    setName("OB");
}

void VdsPathElement::assign(const VexString& name, ConsolePathElement* parent, Console* console, std::uint32_t deviceId)
{
    // The name is given here, so the root name of setContext is not needed.
    ConsolePathElement::setContext(parent, console, deviceId);
    setName(name);
}

void VdsPathElement::assignRoot(Console* console, std::uint32_t deviceId)
{
    ConsolePathElement::setContext(nullptr, console, deviceId);
    // Named otherwise only below the devices root.
    if (!isWord(getName(), "OB"))
        setName("OB");
}

void VdsPathElement::copyTo(ConsolePath& path) const
{
    path.pushDevice(getDeviceId(), getName());
}

void VdsPathElement::getChild(const VexString& token, ConsolePath& path)
{
    m_lookup = token;
    // Without names mode every token is refused, ids included.
    if (!namesMode())
        throw ConsoleException("VD not found");
    lookUp(
        [&] {
            const std::uint8_t vdId = device().getVDIdByName(m_lookup, internalRequester);
            // Object id 0 addresses the virtual device itself, so a device found with id 3 gets
            // the address 3, 0.
            path.pushVD(getDeviceId(), LocalObjectAddress(vdId, 0), m_lookup);
        },
        "VD not found");
}

void VdsPathElement::listChildren(std::vector<VexString>& names, std::vector<VexString>& values)
{
    ConsolePathElement::listChildren(names, values);
    VexInterface& vex = device();
    std::vector<unsigned char> ids;
    vex.getVDIds(ids, asConsole());
    for (const unsigned char id : ids) {
        // The ids were fetched as the console, while their names are read as the internal
        // requester.
        names.push_back(namesMode() ? vex.getObjectName(LocalObjectAddress(id, 0), internalRequester)
                                    : VexString(std::to_string(id)));
        // Virtual devices are listed without a value; the empty entry keeps both lists the same
        // length.
        values.emplace_back();
    }
}

} // namespace TQ2
