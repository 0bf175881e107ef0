/*
 * Resolves and lists the attributes of one object. getChild turns a name into an attribute address
 * and pushes it on the path as its own element, while listChildren asks for the ids and reads a
 * name and a value for each. Both start from the object address that assign stores.
 */
#include "scripting/AtsPathElement.h"

#include "objects/VexInterface.h"
#include "scripting/ConsolePath.h"
#include "scripting/ConsoleSecrets.h"

namespace TQ2 {

void AtsPathElement::assign(
    const LocalObjectAddress& address, ConsolePathElement* parent, Console* console, std::uint32_t deviceId)
{
    ConsolePathElement::setContext(parent, console, deviceId);
    m_address = address;
}

void AtsPathElement::copyTo(ConsolePath& path) const
{
    path.pushAts(getDeviceId(), m_address);
}

void AtsPathElement::getChild(const VexString& token, ConsolePath& path)
{
    m_lookup = token;
    lookUp(
        [&] {
            const LocalAttributeAddress attribute
                = device().getAttributeAddressByName(m_address, m_lookup, asConsole());
            path.pushAt(getDeviceId(), attribute);
        },
        "Attribute not found");
}

void AtsPathElement::listChildren(std::vector<VexString>& names, std::vector<VexString>& values)
{
    ConsolePathElement::listChildren(names, values);
    VexInterface& vex = device();
    std::vector<std::uint16_t> ids;
    vex.getAttributeIds(m_address, ids, asConsole());
    for (const std::uint16_t id : ids) {
        const LocalAttributeAddress attribute(m_address, id);
        // The name is pushed first because the next line reads it back with names.back(); each id
        // adds one entry to both lists.
        names.push_back(vex.getAttributeName(attribute, internalRequester));
        values.push_back(shownAttributeText(names.back(), vex.getAttributeValueText(attribute, asReader())));
    }
}

} // namespace TQ2
