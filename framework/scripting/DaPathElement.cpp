#include "scripting/DaPathElement.h"

#include "values/Unbuilt.h"

namespace TQ2 {

void DaPathElement::copyTo(ConsolePath&) const
{
    unbuilt("DaPathElement::copyTo");
}

void DaPathElement::getChild(const VexString&, ConsolePath&)
{
    unbuilt("DaPathElement::getChild");
}

void DaPathElement::listChildren(std::vector<VexString>&, std::vector<VexString>&)
{
    unbuilt("DaPathElement::listChildren");
}

} // namespace TQ2
