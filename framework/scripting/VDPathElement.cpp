#include "scripting/VDPathElement.h"

#include "values/Unbuilt.h"

namespace TQ2 {

void VDPathElement::copyTo(ConsolePath&) const
{
    unbuilt("VDPathElement::copyTo");
}

} // namespace TQ2
