#include "scripting/SvAttribsPathElement.h"

#include "values/Unbuilt.h"

namespace TQ2 {

void SvAttribsPathElement::copyTo(ConsolePath&) const
{
    unbuilt("SvAttribsPathElement::copyTo");
}

void SvAttribsPathElement::getChild(const VexString&, ConsolePath&)
{
    unbuilt("SvAttribsPathElement::getChild");
}

void SvAttribsPathElement::listChildren(std::vector<VexString>&, std::vector<VexString>&)
{
    unbuilt("SvAttribsPathElement::listChildren");
}

} // namespace TQ2
