/*
 * Streams a numbering pair as two unsigned longs, start before step in both directions.
 */
#include "definitions/StartDelta.h"

#include "values/VexStream.h"

namespace TQ2 {

void StartDelta::write(VexStream& stream) const
{
    stream.writeULong(start);
    stream.writeULong(step);
}

void StartDelta::read(VexStream& stream)
{
    start = stream.readULong();
    step = stream.readULong();
}

} // namespace TQ2
