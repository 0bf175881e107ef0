#include "scripting/SvAttribValuePathElement.h"

#include "values/Unbuilt.h"

namespace TQ2 {

void SvAttribValuePathElement::copyTo(ConsolePath&) const
{
    unbuilt("SvAttribValuePathElement::copyTo");
}

void SvAttribValuePathElement::get(const VexString&, bool, VexString&, const VexString&)
{
    unbuilt("SvAttribValuePathElement::get");
}

bool SvAttribValuePathElement::set(const VexString&)
{
    unbuilt("SvAttribValuePathElement::set");
}

} // namespace TQ2
