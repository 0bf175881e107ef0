/*
 * Serves the console path element that addresses all state variables of an object at once.
 * getChild turns one of five view tokens into an SV value element, while subscribe and lock act on
 * the object's address with 0 in the place of an SV id. assign has to run first, since the other
 * methods work with the address it stores.
 */
#include "scripting/AllSvsPathElement.h"

#include "objects/ObjectRights.h"
#include "objects/VexInterface.h"
#include "scripting/Console.h"
#include "scripting/ConsolePath.h"
#include "scripting/ConsoleSubscriptionKey.h"

namespace TQ2 {

namespace {

// The position selects the view number 13 + i in getChild, so "%" at index 2 gives 15; order and
// length must match that loop.
const char* const everySvViews[] = { "$", "f", "%", "r", "*" };

} // namespace

void AllSvsPathElement::assign(
    const LocalObjectAddress& address, ConsolePathElement* parent, Console* console, std::uint32_t deviceId)
{
    ConsolePathElement::setContext(parent, console, deviceId);
    m_address = address;
}

void AllSvsPathElement::copyTo(ConsolePath& path) const
{
    path.pushAllSvs(getDeviceId(), m_address);
}

void AllSvsPathElement::getChild(const VexString& token, ConsolePath& path)
{
    for (int i = 0; i < 5; ++i) {
        if (token == everySvViews[i]) {
            path.pushSvValue(getDeviceId(), LocalSVAddress(m_address, 0), 13 + i);
            return;
        }
    }
    throw ConsoleException("Child not found");
}

void AllSvsPathElement::listChildren(std::vector<VexString>& names, std::vector<VexString>& values)
{
    ConsolePathElement::listChildren(names, values);
    for (const char* view : everySvViews) {
        names.emplace_back(view);
        values.emplace_back();
    }
}

void AllSvsPathElement::subscribe(const VexString& path, bool throttled, const VexString&)
{
    // Every SV keeps the callback's own format.
    subscribeSv(path, LocalSVAddress(m_address, 0), 12, throttled, nullptr);
}

void AllSvsPathElement::unsubscribe(const VexString&)
{
    // The object, the device and the 12 have to match what subscribe used.
    unsubscribeKey(ConsoleSubscriptionKey(m_address, getDeviceId(), 0, 0, 12));
}

bool AllSvsPathElement::lock(const VexString& lockName)
{
    // The right to set every SV is the object's own set right, not that of
    // one SV id.
    if (!device().hasObjectRights(m_address, RightSetSV, asConsole()))
        return false;
    lockSvs(lockName, m_address, 0, true);
    return true;
}

void AllSvsPathElement::unlock(const VexString& lockName)
{
    unlockNamed(lockName);
}

} // namespace TQ2
