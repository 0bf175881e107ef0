/*
 * Reads and writes one named attribute of a state variable through the device's interface. The
 * address and name stored by assign are used by the other methods, so assign has to come first.
 */
#include "scripting/SvAttribValuePathElement.h"

#include "objects/VexInterface.h"
#include "scripting/ConsolePath.h"

namespace TQ2 {

void SvAttribValuePathElement::assign(const LocalSVAddress& address, const VexString& name, ConsolePathElement* parent,
    Console* console, std::uint32_t deviceId)
{
    ConsolePathElement::setContext(parent, console, deviceId);
    m_address = address;
    m_attributeName = name;
    setName(name);
}

void SvAttribValuePathElement::copyTo(ConsolePath& path) const
{
    path.pushSvAttribValue(getDeviceId(), m_address, m_attributeName);
}

// Answers at once even when an asynchronous reply is asked for, and appends, so text already in
// the reply stays.
void SvAttribValuePathElement::get(const VexString&, bool, VexString& reply, const VexString&)
{
    reply += device().getSVAttribute(m_address, m_attributeName, asReader()).toString();
}

bool SvAttribValuePathElement::set(const VexString& value)
{
    VexInterface& vex = device();
    // The text is parsed over the attribute's current value, so what that value already carries,
    // such as its type, is there when setFromString runs.
    VexValue attribute = vex.getSVAttribute(m_address, m_attributeName, asConsole());
    attribute.setFromString(value);
    vex.setSVAttributeByName(m_address, m_attributeName, attribute, asConsole());
    return true;
}

} // namespace TQ2
