#pragma once

#include "values/LocalObjectAddress.h"
#include "values/VexString.h"

#include <cstdint>

namespace TQ2 {

class VexStream;

// One end of a wire: an object port or a device-abstraction port, input or output.
class WireEnd
{
public:
    virtual ~WireEnd() = default;
    virtual std::uint32_t getKind() const;
    bool operator<(const WireEnd& other) const;
    virtual void writeToStream(VexStream& stream) const;
    virtual void readFromStream(VexStream& stream);
};

} // namespace TQ2
