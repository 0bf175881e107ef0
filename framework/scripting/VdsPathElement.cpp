#include "scripting/VdsPathElement.h"

#include "values/Unbuilt.h"

namespace TQ2 {

void VdsPathElement::copyTo(ConsolePath&) const
{
    unbuilt("VdsPathElement::copyTo");
}

void VdsPathElement::setContext(ConsolePathElement*, Console*, std::uint32_t)
{
    unbuilt("VdsPathElement::setContext");
}

void VdsPathElement::getChild(const VexString&, ConsolePath&)
{
    unbuilt("VdsPathElement::getChild");
}

void VdsPathElement::listChildren(std::vector<VexString>&, std::vector<VexString>&)
{
    unbuilt("VdsPathElement::listChildren");
}

} // namespace TQ2
