#include "scripting/AtPathElement.h"

#include "values/Unbuilt.h"

namespace TQ2 {

void AtPathElement::copyTo(ConsolePath&) const
{
    unbuilt("AtPathElement::copyTo");
}

void AtPathElement::get(const VexString&, bool, VexString&, const VexString&)
{
    unbuilt("AtPathElement::get");
}

bool AtPathElement::set(const VexString&)
{
    unbuilt("AtPathElement::set");
}

void AtPathElement::getChild(const VexString&, ConsolePath&)
{
    unbuilt("AtPathElement::getChild");
}

void AtPathElement::listChildren(std::vector<VexString>&, std::vector<VexString>&)
{
    unbuilt("AtPathElement::listChildren");
}

} // namespace TQ2
