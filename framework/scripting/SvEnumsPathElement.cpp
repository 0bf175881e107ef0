#include "scripting/SvEnumsPathElement.h"

#include "values/Unbuilt.h"

namespace TQ2 {

void SvEnumsPathElement::copyTo(ConsolePath&) const
{
    unbuilt("SvEnumsPathElement::copyTo");
}

void SvEnumsPathElement::getChild(const VexString&, ConsolePath&)
{
    unbuilt("SvEnumsPathElement::getChild");
}

void SvEnumsPathElement::listChildren(std::vector<VexString>&, std::vector<VexString>&)
{
    unbuilt("SvEnumsPathElement::listChildren");
}

} // namespace TQ2
