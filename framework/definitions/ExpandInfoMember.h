#pragma once

#include "definitions/StructureMember.h"

namespace TQ2 {

// Replaces one offset that its following siblings receive by the value of an expression.
class ExpandInfoMember : public StructureMember
{
public:
    std::uint32_t getKind() const override { return 21; }
    void applyExpandInfo(InstanceOffsets& offsets) override;
    void writeToStream(VexStream& stream) override;
    void readFromStream(VexStream& stream) override;
};

} // namespace TQ2
