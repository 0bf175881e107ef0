#include "scripting/AllSvsPathElement.h"

#include "scripting/ConsolePath.h"
#include "values/Unbuilt.h"

namespace TQ2 {

namespace {

const char* const everySvViews[] = { "$", "f", "%", "r", "*" };

} // namespace

void AllSvsPathElement::assign(
    const LocalObjectAddress& address, ConsolePathElement* parent, Console* console, std::uint32_t deviceId)
{
    setContext(parent, console, deviceId);
    m_address = address;
    setName("*");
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

void AllSvsPathElement::subscribe(const VexString&, bool, const VexString&)
{
    unbuilt("AllSvsPathElement::subscribe");
}

void AllSvsPathElement::unsubscribe(const VexString&)
{
    unbuilt("AllSvsPathElement::unsubscribe");
}

bool AllSvsPathElement::lock(const VexString&)
{
    unbuilt("AllSvsPathElement::lock");
}

void AllSvsPathElement::unlock(const VexString&)
{
    unbuilt("AllSvsPathElement::unlock");
}

} // namespace TQ2
