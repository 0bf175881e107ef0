#include "scripting/ConsolePathElement.h"

#include "scripting/Console.h"
#include "values/Exceptions.h"

namespace TQ2 {

void ConsolePathElement::setContext(ConsolePathElement* parent, Console* console, std::uint32_t deviceId)
{
    m_parent = parent;
    m_console = console;
    m_deviceId = deviceId;
}

ControlLawStringFormat ConsolePathElement::defaultFormat()
{
    return ControlLawStringFormat(
        6, StringFormat::StripZeros | ControlLawStringFormat::UsesLawFormat | ControlLawStringFormat::ShowsUnits);
}

VexInterface& ConsolePathElement::device() const
{
    if (m_console == nullptr)
        throw TQ2Exception("Device not found");
    return *m_console->getInterface(m_deviceId);
}

const GlobalAddress& ConsolePathElement::asConsole() const
{
    return *m_console->getAddress();
}

const GlobalAddress& ConsolePathElement::asReader() const
{
    if (m_console->hasUserTable())
        return asConsole();
    return internalRequester;
}

bool ConsolePathElement::namesMode() const
{
    return m_console->getNameMode() == 1;
}

void ConsolePathElement::get(const VexString&, bool, VexString&, const VexString&) { }

bool ConsolePathElement::set(const VexString&)
{
    return false;
}

void ConsolePathElement::acknowledge(const VexString&) { }

bool ConsolePathElement::bump(const VexString&)
{
    return false;
}

void ConsolePathElement::subscribe(const VexString&, bool, const VexString&) { }

void ConsolePathElement::unsubscribe(const VexString&) { }

bool ConsolePathElement::lock(const VexString&)
{
    return false;
}

void ConsolePathElement::unlock(const VexString&) { }

void ConsolePathElement::getChild(const VexString&, ConsolePath&)
{
    throw ConsoleException("Child not found");
}

void ConsolePathElement::listChildren(std::vector<VexString>& names, std::vector<VexString>& values)
{
    if (m_parent != nullptr) {
        names.emplace_back("..");
        values.emplace_back();
    }
}

} // namespace TQ2
