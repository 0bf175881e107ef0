/*
 * Resolves what lies below a processing object: its "SV", "AT" and "DA" groups and, in names mode,
 * child objects by name. The stored address supplies the VD and object id for each query and for
 * each step pushed onto the path.
 */
#include "scripting/ObjectPathElement.h"

#include "objects/VexInterface.h"
#include "scripting/Console.h"
#include "scripting/ConsolePath.h"
#include "scripting/ResolvedPathElement.h"

#include <string>

namespace TQ2 {

ObjectPathElement::ObjectPathElement(const ObjectPathElement& other)
    : ConsolePathElement(other)
    , m_address(other.m_address)
{
    detachCopy();
}

// resolvedPathElement makes the copy while its temporary path is alive, and the copy constructor
// detaches it, so the new element does not depend on that path.
ObjectPathElement::ObjectPathElement(Console& console, const std::string& text)
    : ObjectPathElement(resolvedPathElement<ObjectPathElement>(console, text))
{ }

void ObjectPathElement::assign(const LocalObjectAddress& address, const VexString& name, ConsolePathElement* parent,
    Console* console, std::uint32_t deviceId)
{
    ConsolePathElement::setContext(parent, console, deviceId);
    m_address = address;
    setName(name);
}

void ObjectPathElement::copyTo(ConsolePath& path) const
{
    path.pushObject(getDeviceId(), m_address, getName());
}

void ObjectPathElement::getChild(const VexString& token, ConsolePath& path)
{
    // The fixed words come first, so a child object whose name matches one of them is not found by
    // this method.
    if (isWord(token, "SV")) {
        path.pushSvs(getDeviceId(), m_address);
    } else if (isWord(token, "AT")) {
        path.pushAts(getDeviceId(), m_address);
    } else if (isWord(token, "DA")) {
        path.pushDas(getDeviceId(), m_address);
    } else {
        if (!namesMode())
            throw ConsoleException("Child object not found");
        m_lookup = token;
        lookUp(
            [&] {
                const LocalObjectAddress child = device().getChildAddressByName(m_address, m_lookup, internalRequester);
                path.pushObject(getDeviceId(), child, m_lookup);
            },
            "Child object not found");
    }
}

void ObjectPathElement::listChildren(std::vector<VexString>& names, std::vector<VexString>& values)
{
    ConsolePathElement::listChildren(names, values);
    VexInterface& vex = device();
    std::vector<std::uint32_t> ids;
    vex.getChildIds(m_address, ids, asConsole());
    for (const std::uint32_t id : ids) {
        // Object id 0 denotes the VD itself, so it is not a child.
        if (id == 0)
            continue;
        // Children share this object's VD id. Outside names mode the id itself is the name, so 12
        // is listed as "12".
        names.push_back(namesMode() ? vex.getObjectName(LocalObjectAddress(m_address.vdId, id), internalRequester)
                                    : VexString(std::to_string(id)));
        values.emplace_back();
    }
    // These are the words getChild accepts; a new group has to be added in both places.
    for (const char* name : { "SV", "AT", "DA" }) {
        names.emplace_back(name);
        values.emplace_back();
    }
}

} // namespace TQ2
