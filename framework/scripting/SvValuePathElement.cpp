#include "scripting/SvValuePathElement.h"

#include "values/Unbuilt.h"

namespace TQ2 {

void SvValuePathElement::copyTo(ConsolePath&) const
{
    unbuilt("SvValuePathElement::copyTo");
}

void SvValuePathElement::get(const VexString&, bool, VexString&, const VexString&)
{
    unbuilt("SvValuePathElement::get");
}

bool SvValuePathElement::set(const VexString&)
{
    unbuilt("SvValuePathElement::set");
}

void SvValuePathElement::acknowledge(const VexString&)
{
    unbuilt("SvValuePathElement::acknowledge");
}

bool SvValuePathElement::bump(const VexString&)
{
    unbuilt("SvValuePathElement::bump");
}

void SvValuePathElement::subscribe(const VexString&, bool, const VexString&)
{
    unbuilt("SvValuePathElement::subscribe");
}

void SvValuePathElement::unsubscribe(const VexString&)
{
    unbuilt("SvValuePathElement::unsubscribe");
}

} // namespace TQ2
