#include "objects/WireEnd.h"

#include "values/Unbuilt.h"

namespace TQ2 {

std::uint32_t WireEnd::getKind() const
{
    unbuilt("WireEnd::getKind");
}

bool WireEnd::operator<(const WireEnd&) const
{
    unbuilt("WireEnd::operator<");
}

void WireEnd::writeToStream(VexStream&) const
{
    unbuilt("WireEnd::writeToStream");
}

void WireEnd::readFromStream(VexStream&)
{
    unbuilt("WireEnd::readFromStream");
}

} // namespace TQ2
