#pragma once

#include <cstdint>

namespace TQ2 {

class VexStream;
class WireEnd;

// A connection from an output end to an input end.
class Wire
{
public:
    const WireEnd& getFrom() const;
    const WireEnd& getTo() const;
    void writeToStream(VexStream& stream) const;
    void readFromStream(VexStream& stream);
};

} // namespace TQ2
