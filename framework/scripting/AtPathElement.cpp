#include "scripting/AtPathElement.h"

#include "objects/VexInterface.h"
#include "scripting/Console.h"
#include "scripting/ConsolePath.h"
#include "scripting/ConsoleSecrets.h"
#include "values/Unbuilt.h"

namespace TQ2 {

void AtPathElement::assign(
    const LocalAttributeAddress& address, ConsolePathElement* parent, Console* console, std::uint32_t deviceId)
{
    setContext(parent, console, deviceId);
    m_address = address;
    setName(device().getAttributeName(address, asConsole()));
}

void AtPathElement::copyTo(ConsolePath& path) const
{
    path.pushAt(getDeviceId(), m_address);
}

void AtPathElement::get(const VexString&, bool, VexString& reply, const VexString&)
{
    const std::string& quote = getConsole()->getQuote();
    reply += quote;
    reply += shownAttributeText(getName(), device().getAttributeValueText(m_address, asConsole()));
    reply += quote;
}

bool AtPathElement::set(const VexString& value)
{
    device().setAttributeText(m_address, value, asConsole());
    return true;
}

void AtPathElement::subscribe(const VexString&, bool, const VexString&)
{
    unbuilt("AtPathElement::subscribe");
}

void AtPathElement::unsubscribe(const VexString&)
{
    unbuilt("AtPathElement::unsubscribe");
}

} // namespace TQ2
