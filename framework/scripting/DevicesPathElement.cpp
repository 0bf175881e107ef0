#include "scripting/DevicesPathElement.h"

#include "values/Unbuilt.h"

namespace TQ2 {

void DevicesPathElement::copyTo(ConsolePath&) const
{
    unbuilt("DevicesPathElement::copyTo");
}

void DevicesPathElement::setContext(ConsolePathElement*, Console*, std::uint32_t)
{
    unbuilt("DevicesPathElement::setContext");
}

void DevicesPathElement::getChild(const VexString&, ConsolePath&)
{
    unbuilt("DevicesPathElement::getChild");
}

void DevicesPathElement::listChildren(std::vector<VexString>&, std::vector<VexString>&)
{
    unbuilt("DevicesPathElement::listChildren");
}

} // namespace TQ2
