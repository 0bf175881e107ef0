#include "definitions/StartDelta.h"

#include "values/Unbuilt.h"

namespace TQ2 {

void StartDelta::write(VexStream&) const
{
    unbuilt("StartDelta::write");
}

void StartDelta::read(VexStream&)
{
    unbuilt("StartDelta::read");
}

} // namespace TQ2
