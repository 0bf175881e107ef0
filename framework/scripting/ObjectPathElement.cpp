#include "scripting/ObjectPathElement.h"

#include "values/Unbuilt.h"

namespace TQ2 {

void ObjectPathElement::copyTo(ConsolePath&) const
{
    unbuilt("ObjectPathElement::copyTo");
}

void ObjectPathElement::getChild(const VexString&, ConsolePath&)
{
    unbuilt("ObjectPathElement::getChild");
}

void ObjectPathElement::listChildren(std::vector<VexString>&, std::vector<VexString>&)
{
    unbuilt("ObjectPathElement::listChildren");
}

} // namespace TQ2
