/*
 * Turns changes reported to a console into text lines: set or get, a quoted path and, for most
 * views, a quoted value. A handler first filters the change and checks the console's read right,
 * then the line is built in m_line. SV value lines and object attribute lines go on through send,
 * which writes or holds them. With throttling, m_busy and m_held tie send to sendHeld: one line is
 * out at a time and the newest later one waits.
 */
#include "scripting/ConsoleCallback.h"

#include "objects/Attribute.h"
#include "objects/VexObject.h"
#include "scripting/Console.h"
#include "scripting/ConsoleSecrets.h"
#include "statevariables/SVBase.h"
#include "values/ValueText.h"

namespace TQ2 {

namespace {

// Indexed by view code minus 12, so view 15 takes entry 3, "%". The order has to match the cases
// in appendLine.
const char* const everySvViewNames[] = { "", "$", "f", "%", "r", "*" };

} // namespace

ConsoleCallback::ConsoleCallback(Console* console, const std::string& path, const LocalObjectAddress& address,
    std::uint32_t deviceId, std::uint16_t svId, std::int32_t viewCode, bool throttled, bool setLines, bool oneShot,
    bool changesOnly)
    : m_format(6, StringFormat::StripZeros | ControlLawStringFormat::ShowsUnits)
    , m_console(console)
    , m_path(path)
    , m_key(address, deviceId, svId, 0, viewCode)
    , m_svForm(true)
    , m_throttled(throttled)
    , m_setLines(setLines)
    , m_oneShot(oneShot)
    , m_changesOnly(changesOnly)
{
    // Enabled last, once the members that the handlers read are in place.
    setEnabled(true);
}

ConsoleCallback::ConsoleCallback(Console* console, const std::string& path, const LocalObjectAddress& address,
    std::uint32_t deviceId, std::uint16_t attributeId, bool throttled, bool setLines, bool oneShot)
    : m_format(6, StringFormat::StripZeros | ControlLawStringFormat::ShowsUnits)
    , m_console(console)
    , m_path(path)
    , m_key(address, deviceId, 0, attributeId, 0)
    , m_svForm(false)
    , m_throttled(throttled)
    , m_setLines(setLines)
    , m_oneShot(oneShot)
    , m_changesOnly(false)
{
    setEnabled(true);
}

ConsoleCallback::~ConsoleCallback()
{
    // Disabled while the members the handlers use still exist.
    setEnabled(false);
}

ObjectCallbackOwner* ConsoleCallback::getOwner() const
{
    return m_console;
}

bool ConsoleCallback::qualifies(VexObject* origin, SVBase* sv) const
{
    if (m_key.viewCode >= 12)
        return true;
    return sv->getId() == m_key.svId && origin->getLocalAddress() == m_key.objectAddress;
}

void ConsoleCallback::appendObjectPath(VexObject* object)
{
    // Recurses up to the object with id 0 before adding a name, so the names come out top down: a
    // top object A with child B gives A, separator, B, separator.
    if (object->getId() != 0)
        appendObjectPath(object->getParentPO());
    m_line += object->getName();
    m_line += m_console->getSeparator();
}

void ConsoleCallback::onSVChange(VexObject* origin, SVBase* sv, bool changed, const GlobalAddress&)
{
    if (!m_svForm)
        return;
    // An unchanged value is dropped only by a changes-only subscription, and an event SV passes
    // even there.
    if (!(changed || !m_changesOnly || sv->isEvent()) || !qualifies(origin, sv))
        return;
    const ConsoleAddress& reader = *m_console->getAddress();
    if (!origin->hasSvRights(reader, sv->getId(), SVBase::readRight))
        return;
    // A failing read leaves no half line for the next event.
    m_line.clear();
    appendLine(origin, sv);
    send();
}

void ConsoleCallback::appendLine(VexObject* origin, SVBase* sv)
{
    const std::string& quote = m_console->getQuote();
    const ConsoleAddress& reader = *m_console->getAddress();
    const StringFormat plain(6, StringFormat::StripZeros);
    // These lambdas read the SV only when the switch below calls them, so a view costs only its
    // own reading.
    const auto quoted = [&](const std::string& text) { return quote + text + quote; };
    const auto text = [&] { return quoted(sv->getText(reader, m_format, true)); };
    const auto display = [&] { return quoted(toString(sv->getDisplayValue(reader, true), plain)); };
    // A position of 0.25 is shown as 25%, with the sign inside the quotes.
    const auto percent = [&] { return quoted(toString(sv->getPosition(reader, true) * 100.0, plain) + "%"); };
    const auto raw
        = [&](const GlobalAddress& requester) { return quoted(sv->getVexValue(requester, true).toString()); };
    const auto every = [&] { return text() + " " + display() + " " + percent() + " " + raw(internalRequester); };

    m_line += m_setLines ? "set " : "get ";
    m_line += quote;
    const int view = m_key.viewCode;
    if (view <= 5) {
        m_line += m_path;
        m_line += quote;
    } else {
        // The path is rebuilt from the SV that changed. The views 6 to 11
        // name only the SV, without a closing quote or a value.
        m_line += m_console->getRootPrefix();
        appendObjectPath(origin);
        m_line += "SV";
        m_line += m_console->getSeparator();
        m_line += sv->getName();
        if (view > 12) {
            m_line += m_console->getSeparator();
            m_line += everySvViewNames[view - 12];
        }
        if (view >= 12)
            m_line += quote;
    }
    // A code from 12 to 17 formats like the code 12 below it: 15 gives the percentage, as 3 does.
    switch (view) {
    case 0:
    case 1:
    case 12:
    case 13:
        m_line += " " + text();
        break;
    case 2:
    case 14:
        m_line += " " + display();
        break;
    case 3:
    case 15:
        m_line += " " + percent();
        break;
    case 4:
    case 16:
        m_line += " " + raw(reader);
        break;
    case 5:
    case 17:
        m_line += " " + every();
        break;
    default:
        break;
    }
    m_line += "\n";
}

void ConsoleCallback::send()
{
    // Only the newest line is held: a second change before the acknowledgement overwrites the
    // first.
    if (m_busy && m_throttled) {
        m_held = m_line;
    } else {
        m_console->write(m_line);
        m_busy = true;
    }
    // Switched off rather than deleted, since send runs inside a handler of this very object.
    if (m_oneShot)
        setEnabled(false);
    m_line.clear();
}

void ConsoleCallback::onSVAttributeChange(VexObject* origin, SVBase* sv, std::uint16_t attribute, const GlobalAddress&)
{
    if (sv->getId() != m_key.svId || attribute != SVBase::instanceFlagsAttribute)
        return;
    if (!origin->hasSvRights(*m_console->getAddress(), sv->getId(), SVBase::readRight))
        return;
    const std::string& quote = m_console->getQuote();
    const std::string& separator = m_console->getSeparator();
    m_line = "set " + quote + m_console->getRootPrefix();
    appendObjectPath(origin);
    m_line += "SV" + separator + sv->getName() + separator + "Enabled" + quote + " " + quote
        + (sv->isEnabled() ? "true" : "false") + quote + "\n";
    // Written directly and not through send, so this line is never held, does not mark the
    // callback busy and does not use up a one-shot.
    m_console->write(m_line);
    m_line.clear();
}

void ConsoleCallback::onAttributeChange(VexObject* origin, AttributeBase* attribute, const GlobalAddress&)
{
    // The form is tested first because the key of an SV subscription carries attribute id 0, which
    // must not be compared with real attributes.
    if (m_svForm || attribute->getId() != m_key.attributeId)
        return;
    if (!origin->hasRights(*m_console->getAddress(), 0x1))
        return;
    const std::string& quote = m_console->getQuote();
    const VexString name = attribute->getName();
    m_line = m_setLines ? "set " : "get ";
    m_line += quote + m_console->getRootPrefix();
    appendObjectPath(origin);
    m_line += "AT" + m_console->getSeparator() + name + quote + " " + quote
        + shownAttributeText(name, attribute->getValueAsString()) + quote + "\n";
    send();
}

void ConsoleCallback::sendHeld()
{
    // After a held line goes out m_busy stays true, so the next change waits for another
    // acknowledgement.
    if (m_busy && !m_held.empty() && m_throttled) {
        m_console->write(m_held);
        m_held.clear();
    } else {
        m_busy = false;
    }
}

} // namespace TQ2
