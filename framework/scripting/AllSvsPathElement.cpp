#include "scripting/AllSvsPathElement.h"

#include "values/Unbuilt.h"

namespace TQ2 {

void AllSvsPathElement::copyTo(ConsolePath&) const
{
    unbuilt("AllSvsPathElement::copyTo");
}

void AllSvsPathElement::getChild(const VexString&, ConsolePath&)
{
    unbuilt("AllSvsPathElement::getChild");
}

void AllSvsPathElement::listChildren(std::vector<VexString>&, std::vector<VexString>&)
{
    unbuilt("AllSvsPathElement::listChildren");
}

void AllSvsPathElement::subscribe(const VexString&, bool, const VexString&)
{
    unbuilt("AllSvsPathElement::subscribe");
}

void AllSvsPathElement::unsubscribe(const VexString&)
{
    unbuilt("AllSvsPathElement::unsubscribe");
}

bool AllSvsPathElement::lock(const VexString&)
{
    unbuilt("AllSvsPathElement::lock");
}

void AllSvsPathElement::unlock(const VexString&)
{
    unbuilt("AllSvsPathElement::unlock");
}

} // namespace TQ2
