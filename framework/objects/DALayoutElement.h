#pragma once

#include "definitions/DAParameterIndex.h"
#include "values/VexString.h"

#include <cstdint>

namespace TQ2 {

class StructureMember;
class VexStream;

// One element of an object's signal-flow layout, with a copy of the member it was built from.
class DALayoutElement
{
public:
    VexString getName() const;
    DAParameterIndex getIndex() const;
    StructureMember* getMember() const;
    void writeToStream(VexStream& stream) const;
    void readFromStream(VexStream& stream);
};

} // namespace TQ2
