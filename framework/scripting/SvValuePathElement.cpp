/*
 * Reads, sets, bumps and subscribes to one view of a state variable, such as its text, its percent
 * or a limit. The view code stored by assign selects the branch in get, set and bump and becomes
 * part of the subscription key. Numbers typed on the console are converted here into what the
 * device's interface takes, with percent being a hundred times the position.
 */
#include "scripting/SvValuePathElement.h"

#include "objects/VexInterface.h"
#include "scripting/Console.h"
#include "scripting/ConsolePath.h"
#include "scripting/ConsoleSubscriptionKey.h"
#include "statevariables/SVBase.h"
#include "values/ValueText.h"

namespace TQ2 {

namespace {

// Indexed by view code, from Value at 0 to EverySvAll at 17, so the order has to follow the enum.
// Entries 12 to 17 repeat the first six names for the views of every variable: codes 3 and 15 both
// give %.
const char* const viewNames[]
    = { "", "$", "f", "%", "r", "*", "Min", "Max", "Enabled", "step", "Type", "Sensor", "", "$", "f", "%", "r", "*" };

double number(const VexString& text)
{
    // Starting from 0 keeps the result defined even if fromString assigns nothing.
    double value = 0;
    fromString(value, text);
    return value;
}

int steps(const VexString& text)
{
    int value = 0;
    fromString(value, text);
    return value;
}

} // namespace

void SvValuePathElement::assign(
    const LocalSVAddress& address, int view, ConsolePathElement* parent, Console* console, std::uint32_t deviceId)
{
    ConsolePathElement::setContext(parent, console, deviceId);
    m_address = address;
    m_view = view;
    // The check keeps the index within the 18 names; for a code outside them the name is not set
    // here.
    if (view >= Value && view <= EverySvAll)
        setName(viewNames[view]);
}

void SvValuePathElement::copyTo(ConsolePath& path) const
{
    path.pushSvValue(getDeviceId(), m_address, m_view);
}

// The view is part of the key, so subscriptions to $ and to % of the same variable are told apart.
// It is the same code that subscribe hands to subscribeSv.
ConsoleSubscriptionKey SvValuePathElement::key() const
{
    return ConsoleSubscriptionKey(m_address.objectAddress, getDeviceId(), m_address.svId, 0, m_view);
}

void SvValuePathElement::get(const VexString& path, bool asynchronous, VexString& reply, const VexString& format)
{
    const ControlLawStringFormat shown = formatOf(format);
    if (asynchronous) {
        getAsynchronously(path, m_address, m_view, shown, false);
        return;
    }
    const std::string& quote = getConsole()->getQuote();
    VexInterface& vex = device();
    const GlobalAddress& reader = asReader();
    // Display and percent use this fixed format; in a direct answer the requested format affects
    // the text form only.
    const StringFormat plain(6, StringFormat::StripZeros);
    const auto quoted = [&](const std::string& text) { return quote + text + quote; };
    // The four forms are lambdas so that the device is asked only for what the view shows;
    // AllViews is the one case that runs them all.
    const auto text = [&] { return quoted(vex.getSVValueString(m_address, reader, shown)); };
    const auto display = [&] { return quoted(toString(vex.getSVDisplayValue(m_address, reader), plain)); };
    const auto percent = [&] { return quoted(toString(vex.getSVPosition(m_address, reader) * 100, plain) + "%"); };
    const auto raw = [&] { return quoted(vex.getSVValue(m_address, reader).toString()); };
    switch (m_view) {
    case Text:
        reply += text();
        break;
    case Display:
        reply += display();
        break;
    case Percent:
        reply += percent();
        break;
    case Raw:
        reply += raw();
        break;
    case AllViews:
        // Each part carries its own quotes, unlike the single joined text that SvPathElement lists
        // for *.
        reply += text() + " " + display() + " " + percent() + " " + raw();
        break;
    case Enabled:
        reply += quoted(vex.isSVEnabled(m_address, reader) ? "true" : "false");
        break;
    case Sensor:
        reply += quoted(vex.isSVSensor(m_address, reader) ? "true" : "false");
        break;
    case Step:
        // There is nothing to read for a step, so the answer is a pair of quotes with nothing
        // between them.
        reply += quote + quote;
        break;
    case Type:
        reply += quoted(getTypeName(static_cast<int>(vex.getSVValue(m_address, reader).getType())));
        break;
    case Min:
    case Max: {
        const VexValue limit
            = vex.getSVAttribute(m_address, m_view == Min ? SVAttributeNames::min : SVAttributeNames::max, reader);
        // Limits are shown in the default format, not in the requested one.
        reply += quoted(vex.getSVTextOf(m_address, limit, reader, defaultFormat()));
        break;
    }
    // Value and the codes for every variable add nothing to the reply when read directly.
    default:
        break;
    }
}

bool SvValuePathElement::set(const VexString& value)
{
    VexInterface& vex = device();
    switch (m_view) {
    case Text:
        vex.setSVText(m_address, value, asConsole());
        return true;
    case Display:
        vex.setSVDisplayValue(m_address, number(value), asConsole());
        return true;
    case Percent:
        // Undoes the scaling of get: 25 on the console is set as position 0.25.
        vex.setSVPosition(m_address, number(value) / 100, asConsole());
        return true;
    case Raw: {
        // The current value is fetched so that the text is parsed over a value that already has
        // the variable's type.
        VexValue raw = vex.getSVValue(m_address, asConsole());
        raw.setFromString(value);
        vex.setSVValue(m_address, raw, asConsole());
        return true;
    }
    case Min:
    case Max:
        // The text is first converted to a value of this variable, the reverse of getSVTextOf in
        // get. The conversion runs as the internal requester; only storing the limit is done as
        // the console.
        vex.setSVAttribute(m_address, m_view == Min ? SVAttributeMin : SVAttributeMax,
            vex.textToSVValue(m_address, value, internalRequester), asConsole());
        return true;
    case Enabled:
        // With security on, as the console: no switching off SVs without rights.
        vex.setSVEnabled(m_address, value == "true", asReader());
        return true;
    // The step is passed on and the result is still false, as in bump, so false does not tell the
    // caller that nothing was done.
    case Step:
        vex.stepSV(m_address, steps(value), asReader());
        return false;
    // These two views can only be read.
    case Type:
    case Sensor:
        return false;
    default:
        return true;
    }
}

void SvValuePathElement::acknowledge(const VexString&)
{
    acknowledgeKey(key());
}

// Text, Display and Percent add the amount to the variable and Step steps it. Other views, Raw and
// the limits among them, return false and change nothing.
bool SvValuePathElement::bump(const VexString& amount)
{
    VexInterface& vex = device();
    switch (m_view) {
    case Text:
        vex.addSVText(m_address, amount, asConsole());
        return true;
    case Display:
        vex.addSVDisplayValue(m_address, number(amount), asConsole());
        return true;
    case Percent:
        // An amount of 5 is passed on as 0.05, in the same scale as the position.
        vex.addSVPosition(m_address, number(amount) / 100, asConsole());
        return true;
    case Step:
        vex.stepSV(m_address, steps(amount), asConsole());
        return false;
    default:
        return false;
    }
}

void SvValuePathElement::subscribe(const VexString& path, bool throttled, const VexString& format)
{
    const ControlLawStringFormat shown = formatOf(format);
    subscribeSv(path, m_address, m_view, throttled, &shown);
}

void SvValuePathElement::unsubscribe(const VexString&)
{
    unsubscribeKey(key());
}

} // namespace TQ2
