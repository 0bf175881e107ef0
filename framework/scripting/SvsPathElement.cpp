#include "scripting/SvsPathElement.h"

#include "values/Unbuilt.h"

namespace TQ2 {

void SvsPathElement::copyTo(ConsolePath&) const
{
    unbuilt("SvsPathElement::copyTo");
}

void SvsPathElement::getChild(const VexString&, ConsolePath&)
{
    unbuilt("SvsPathElement::getChild");
}

void SvsPathElement::listChildren(std::vector<VexString>&, std::vector<VexString>&)
{
    unbuilt("SvsPathElement::listChildren");
}

} // namespace TQ2
