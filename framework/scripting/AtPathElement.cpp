/*
 * Reads, writes and watches one attribute of an object for the console. assign stores the address
 * and takes the element's name from the device; get and set then pass that address on with the
 * console as requester. Subscriptions are found again through key, so subscribe and unsubscribe
 * agree without comparing paths.
 */
#include "scripting/AtPathElement.h"

#include "objects/VexInterface.h"
#include "scripting/Console.h"
#include "scripting/ConsoleCallback.h"
#include "scripting/ConsolePath.h"
#include "scripting/ConsoleSecrets.h"

#include <memory>

namespace TQ2 {

void AtPathElement::assign(
    const LocalAttributeAddress& address, ConsolePathElement* parent, Console* console, std::uint32_t deviceId)
{
    ConsolePathElement::setContext(parent, console, deviceId);
    m_address = address;
    // The lookup goes through device() and asConsole(), so the context is set first.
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
    // The value passes through shownAttributeText with its name, as it does in the listing of
    // AtsPathElement.
    reply += shownAttributeText(getName(), device().getAttributeValueText(m_address, asConsole()));
    reply += quote;
}

bool AtPathElement::set(const VexString& value)
{
    device().setAttributeText(m_address, value, asConsole());
    return true;
}

ConsoleSubscriptionKey AtPathElement::key() const
{
    return ConsoleSubscriptionKey(m_address.objectAddress, getDeviceId(), 0, m_address.attributeId, 0);
}

void AtPathElement::subscribe(const VexString& path, bool throttled, const VexString&)
{
    VexInterface& vex = device();
    Console* console = getConsole();
    // A second request for the same attribute keeps the first callback, with its path and
    // throttling.
    if (console->findSubscription(key()) != nullptr)
        return;
    fileSubscription(vex,
        std::make_unique<ConsoleCallback>(
            console, path, m_address.objectAddress, getDeviceId(), m_address.attributeId, throttled, true, false),
        m_address.objectAddress);
}

void AtPathElement::unsubscribe(const VexString&)
{
    unsubscribeKey(key());
}

} // namespace TQ2
