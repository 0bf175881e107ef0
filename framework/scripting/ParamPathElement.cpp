#include "scripting/ParamPathElement.h"

#include "values/Unbuilt.h"

namespace TQ2 {

void ParamPathElement::copyTo(ConsolePath&) const
{
    unbuilt("ParamPathElement::copyTo");
}

void ParamPathElement::get(const VexString&, bool, VexString&, const VexString&)
{
    unbuilt("ParamPathElement::get");
}

bool ParamPathElement::set(const VexString&)
{
    unbuilt("ParamPathElement::set");
}

bool ParamPathElement::bump(const VexString&)
{
    unbuilt("ParamPathElement::bump");
}

void ParamPathElement::subscribe(const VexString&, bool, const VexString&)
{
    unbuilt("ParamPathElement::subscribe");
}

void ParamPathElement::unsubscribe(const VexString&)
{
    unbuilt("ParamPathElement::unsubscribe");
}

void ParamPathElement::acknowledge(const VexString&)
{
    unbuilt("ParamPathElement::acknowledge");
}

void ParamPathElement::getChild(const VexString&, ConsolePath&)
{
    unbuilt("ParamPathElement::getChild");
}

void ParamPathElement::listChildren(std::vector<VexString>&, std::vector<VexString>&)
{
    unbuilt("ParamPathElement::listChildren");
}

} // namespace TQ2
