/*
 * Lets a console path read, set, bump, subscribe to and lock one state variable. The element gets
 * its address and context from assign; the operations then pass the address to the device's
 * interface or to helpers of the base class. Views of the variable, such as percent or raw, are
 * elements of their own: getChild pushes them by token, and listChildren shows them with their
 * current values.
 */
#include "scripting/SvPathElement.h"

#include "objects/VexInterface.h"
#include "scripting/Console.h"
#include "scripting/ConsolePath.h"
#include "scripting/ConsoleSubscriptionKey.h"
#include "scripting/ResolvedPathElement.h"
#include "scripting/SvValuePathElement.h"
#include "statevariables/SVBase.h"
#include "values/ValueText.h"

#include <sstream>

namespace TQ2 {

namespace {

struct SvView
{
    const char* name;
    // One of the SvValuePathElement::View codes.
    int code;
};

// In the order they are looked up.
const SvView svViews[] = { { "$", SvValuePathElement::Text }, { "f", SvValuePathElement::Display },
    { "%", SvValuePathElement::Percent }, { "r", SvValuePathElement::Raw }, { "*", SvValuePathElement::AllViews },
    { "Enabled", SvValuePathElement::Enabled }, { "Type", SvValuePathElement::Type },
    { "step", SvValuePathElement::Step }, { "Min", SvValuePathElement::Min }, { "Max", SvValuePathElement::Max } };

// Default stream formatting keeps six significant digits, so 0.5 stays 0.5 and 1234567 becomes
// 1.23457e+06.
std::string streamed(double value)
{
    std::ostringstream out;
    out << value;
    return out.str();
}

} // namespace

SvPathElement::SvPathElement(const SvPathElement& other)
    : ConsolePathElement(other)
    , m_address(other.m_address)
{
    // Reduces what the base constructor copied to the device id and the name.
    detachCopy();
}

SvPathElement::SvPathElement(Console& console, const std::string& text)
    : SvPathElement(resolvedPathElement<SvPathElement>(console, text))
{ }

void SvPathElement::assign(const LocalSVAddress& address, const VexString& name, ConsolePathElement* parent,
    Console* console, std::uint32_t deviceId)
{
    ConsolePathElement::setContext(parent, console, deviceId);
    m_address = address;
    setName(name);
}

void SvPathElement::copyTo(ConsolePath& path) const
{
    path.pushSv(getDeviceId(), m_address, getName());
}

// The last argument is the view: 0 means the variable itself, where a view element passes its own
// code. It agrees with the 0 that subscribe hands to subscribeSv, and the two have to change
// together.
ConsoleSubscriptionKey SvPathElement::key() const
{
    return ConsoleSubscriptionKey(m_address.objectAddress, getDeviceId(), m_address.svId, 0, 0);
}

void SvPathElement::get(const VexString& path, bool asynchronous, VexString& reply, const VexString& format)
{
    const ControlLawStringFormat shown = formatOf(format);
    // An asynchronous request adds nothing to the reply here; the path goes along with the request
    // instead.
    if (asynchronous) {
        getAsynchronously(path, m_address, 0, shown, true);
        return;
    }
    const std::string& quote = getConsole()->getQuote();
    reply += quote;
    reply += device().getSVValueString(m_address, asConsole(), shown);
    reply += quote;
}

bool SvPathElement::set(const VexString& value)
{
    device().setSVText(m_address, value, asConsole());
    return true;
}

void SvPathElement::acknowledge(const VexString&)
{
    acknowledgeKey(key());
}

// The amount stays text at this point, so interpreting it is left to the device's interface.
bool SvPathElement::bump(const VexString& amount)
{
    device().addSVText(m_address, amount, asConsole());
    return true;
}

void SvPathElement::subscribe(const VexString& path, bool throttled, const VexString& format)
{
    const ControlLawStringFormat shown = formatOf(format);
    subscribeSv(path, m_address, 0, throttled, &shown);
}

void SvPathElement::unsubscribe(const VexString&)
{
    unsubscribeKey(key());
}

bool SvPathElement::lock(const VexString& lockName)
{
    // The right to set is checked before the lock is taken, so a console that may not change the
    // variable gets false and this call locks nothing.
    if (!device().canSetSV(m_address, asConsole()))
        return false;
    lockSvs(lockName, m_address.objectAddress, m_address.svId, false);
    return true;
}

// The lock is released by its name alone; the element's address plays no part.
void SvPathElement::unlock(const VexString& lockName)
{
    unlockNamed(lockName);
}

// The view table is searched first, then the words AT, EN and Sensor. The token % for example
// pushes a value element with view 3, while AT pushes the attributes element. A token that matches
// nothing throws.
void SvPathElement::getChild(const VexString& token, ConsolePath& path)
{
    for (const SvView& view : svViews) {
        if (token == view.name) {
            path.pushSvValue(getDeviceId(), m_address, view.code);
            return;
        }
    }
    if (isWord(token, "AT"))
        path.pushSvAttribs(getDeviceId(), m_address);
    else if (isWord(token, "EN"))
        path.pushSvEnums(getDeviceId(), m_address);
    else if (isWord(token, "Sensor"))
        path.pushSvValue(getDeviceId(), m_address, SvValuePathElement::Sensor);
    else
        throw ConsoleException("Error");
}

void SvPathElement::listChildren(std::vector<VexString>& names, std::vector<VexString>& values)
{
    ConsolePathElement::listChildren(names, values);
    VexInterface& vex = device();
    const GlobalAddress& reader = asReader();
    // The four forms are read once up front because the * entry joins them again, and Type is
    // taken from the raw value.
    const VexString text = vex.getSVValueString(m_address, reader, defaultFormat());
    const std::string display = streamed(vex.getSVDisplayValue(m_address, reader));
    // The position is scaled by 100, so 0.25 is listed as 25%.
    const std::string percent = streamed(vex.getSVPosition(m_address, reader) * 100) + "%";
    const VexValue raw = vex.getSVValue(m_address, reader);
    const auto add = [&](const char* name, const std::string& value) {
        names.emplace_back(name);
        values.emplace_back(value);
    };
    add("$", text);
    add("f", display);
    add("%", percent);
    add("r", raw.toString());
    add("*", text + " " + display + " " + percent + " " + raw.toString());
    for (const VexString* limit : { &SVAttributeNames::min, &SVAttributeNames::max }) {
        const VexValue value = vex.getSVAttribute(m_address, *limit, reader);
        // The attribute is a plain value; getSVTextOf turns it into the variable's own text form,
        // in the same default format as the $ entry.
        add(limit->c_str(), vex.getSVTextOf(m_address, value, reader, defaultFormat()));
    }
    add("Sensor", vex.isSVSensor(m_address, reader) ? "true" : "false");
    add("Enabled", vex.isSVEnabled(m_address, reader) ? "true" : "false");
    add("Type", getTypeName(static_cast<int>(raw.getType())));
    // AT and EN lead to elements with their own listings, so they carry no value here.
    add("AT", "");
    add("EN", "");
}

} // namespace TQ2
