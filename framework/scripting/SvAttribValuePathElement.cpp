#include "scripting/SvAttribValuePathElement.h"

#include "scripting/ConsolePath.h"
#include "values/Unbuilt.h"

namespace TQ2 {

void SvAttribValuePathElement::assign(const LocalSVAddress& address, const VexString& name, ConsolePathElement* parent,
    Console* console, std::uint32_t deviceId)
{
    setContext(parent, console, deviceId);
    m_address = address;
    m_attributeName = name;
    setName(name);
}

void SvAttribValuePathElement::copyTo(ConsolePath& path) const
{
    path.pushSvAttribValue(getDeviceId(), m_address, m_attributeName);
}

void SvAttribValuePathElement::get(const VexString&, bool, VexString&, const VexString&)
{
    unbuilt("SvAttribValuePathElement::get");
}

bool SvAttribValuePathElement::set(const VexString&)
{
    unbuilt("SvAttribValuePathElement::set");
}

} // namespace TQ2
