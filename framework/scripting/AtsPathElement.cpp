#include "scripting/AtsPathElement.h"

#include "values/Unbuilt.h"

namespace TQ2 {

void AtsPathElement::copyTo(ConsolePath&) const
{
    unbuilt("AtsPathElement::copyTo");
}

void AtsPathElement::getChild(const VexString&, ConsolePath&)
{
    unbuilt("AtsPathElement::getChild");
}

void AtsPathElement::listChildren(std::vector<VexString>&, std::vector<VexString>&)
{
    unbuilt("AtsPathElement::listChildren");
}

} // namespace TQ2
