#include "scripting/SvPathElement.h"

#include "values/Unbuilt.h"

namespace TQ2 {

void SvPathElement::copyTo(ConsolePath&) const
{
    unbuilt("SvPathElement::copyTo");
}

void SvPathElement::get(const VexString&, bool, VexString&, const VexString&)
{
    unbuilt("SvPathElement::get");
}

bool SvPathElement::set(const VexString&)
{
    unbuilt("SvPathElement::set");
}

void SvPathElement::acknowledge(const VexString&)
{
    unbuilt("SvPathElement::acknowledge");
}

bool SvPathElement::bump(const VexString&)
{
    unbuilt("SvPathElement::bump");
}

void SvPathElement::subscribe(const VexString&, bool, const VexString&)
{
    unbuilt("SvPathElement::subscribe");
}

void SvPathElement::unsubscribe(const VexString&)
{
    unbuilt("SvPathElement::unsubscribe");
}

bool SvPathElement::lock(const VexString&)
{
    unbuilt("SvPathElement::lock");
}

void SvPathElement::unlock(const VexString&)
{
    unbuilt("SvPathElement::unlock");
}

void SvPathElement::getChild(const VexString&, ConsolePath&)
{
    unbuilt("SvPathElement::getChild");
}

void SvPathElement::listChildren(std::vector<VexString>&, std::vector<VexString>&)
{
    unbuilt("SvPathElement::listChildren");
}

} // namespace TQ2
