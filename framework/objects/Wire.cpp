#include "objects/Wire.h"

#include "values/Unbuilt.h"

namespace TQ2 {

const WireEnd& Wire::getFrom() const
{
    unbuilt("Wire::getFrom");
}

const WireEnd& Wire::getTo() const
{
    unbuilt("Wire::getTo");
}

void Wire::writeToStream(VexStream&) const
{
    unbuilt("Wire::writeToStream");
}

void Wire::readFromStream(VexStream&)
{
    unbuilt("Wire::readFromStream");
}

} // namespace TQ2
