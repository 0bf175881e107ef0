#include "scripting/DasPathElement.h"

#include "values/Unbuilt.h"

namespace TQ2 {

void DasPathElement::copyTo(ConsolePath&) const
{
    unbuilt("DasPathElement::copyTo");
}

void DasPathElement::getChild(const VexString&, ConsolePath&)
{
    unbuilt("DasPathElement::getChild");
}

void DasPathElement::listChildren(std::vector<VexString>&, std::vector<VexString>&)
{
    unbuilt("DasPathElement::listChildren");
}

} // namespace TQ2
