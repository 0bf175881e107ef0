#include "scripting/SvPathElement.h"

#include "objects/VexInterface.h"
#include "scripting/Console.h"
#include "scripting/ConsolePath.h"
#include "scripting/ResolvedPathElement.h"
#include "scripting/SvValuePathElement.h"
#include "values/Unbuilt.h"
#include "values/ValueText.h"

#include <sstream>

namespace TQ2 {

namespace {

struct SvView
{
    const char* name;
    int code;
};

// In the order they are looked up.
const SvView svViews[] = { { "$", SvValuePathElement::Text }, { "f", SvValuePathElement::Display },
    { "%", SvValuePathElement::Percent }, { "r", SvValuePathElement::Raw }, { "*", SvValuePathElement::AllViews },
    { "Enabled", SvValuePathElement::Enabled }, { "Type", SvValuePathElement::Type },
    { "step", SvValuePathElement::Step }, { "Min", SvValuePathElement::Min }, { "Max", SvValuePathElement::Max } };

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
    detachCopy();
}

SvPathElement::SvPathElement(Console& console, const std::string& text)
    : SvPathElement(resolvedPathElement<SvPathElement>(console, text))
{ }

void SvPathElement::assign(const LocalSVAddress& address, const VexString& name, ConsolePathElement* parent,
    Console* console, std::uint32_t deviceId)
{
    setContext(parent, console, deviceId);
    m_address = address;
    setName(name);
}

void SvPathElement::copyTo(ConsolePath& path) const
{
    path.pushSv(getDeviceId(), m_address, getName());
}

void SvPathElement::get(const VexString&, bool asynchronous, VexString& reply, const VexString& format)
{
    if (asynchronous)
        unbuilt("SvPathElement::get asynchronous");
    ControlLawStringFormat shown = defaultFormat();
    if (!format.empty())
        shown.parse(format);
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
    unbuilt("SvPathElement::acknowledge");
}

bool SvPathElement::bump(const VexString& amount)
{
    device().addSVText(m_address, amount, asConsole());
    return true;
}

void SvPathElement::subscribe(const VexString&, bool, const VexString&)
{
    unbuilt("SvPathElement::subscribe");
}

void SvPathElement::unsubscribe(const VexString&)
{
    unbuilt("SvPathElement::unsubscribe");
}

bool SvPathElement::lock(const VexString&)
{
    unbuilt("SvPathElement::lock");
}

void SvPathElement::unlock(const VexString&)
{
    unbuilt("SvPathElement::unlock");
}

void SvPathElement::getChild(const VexString& token, ConsolePath& path)
{
    for (const SvView& view : svViews) {
        if (token == view.name) {
            path.pushSvValue(getDeviceId(), m_address, view.code);
            return;
        }
    }
    if (token == "AT")
        path.pushSvAttribs(getDeviceId(), m_address);
    else if (token == "EN")
        path.pushSvEnums(getDeviceId(), m_address);
    else if (token == "Sensor")
        path.pushSvValue(getDeviceId(), m_address, SvValuePathElement::Sensor);
    else
        throw ConsoleException("Error");
}

void SvPathElement::listChildren(std::vector<VexString>& names, std::vector<VexString>& values)
{
    ConsolePathElement::listChildren(names, values);
    VexInterface& vex = device();
    const GlobalAddress& reader = asReader();
    const VexString text = vex.getSVValueString(m_address, reader, defaultFormat());
    const std::string display = streamed(vex.getSVDisplayValue(m_address, reader));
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
    // The attribute views need SV attributes through the guarded interface.
    unbuilt("SvPathElement::listChildren Min and Max");
}

} // namespace TQ2
