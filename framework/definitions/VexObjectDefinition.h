#pragma once

#include "definitions/StructureMember.h"

namespace TQ2 {

// Adds a child object of a registered class, named like any member of the
// enclosing groups.
class VexObjectDefinition : public StructureMember
{
public:
    VexObjectDefinition() = default;
    VexObjectDefinition(std::uint16_t classId, const VexString& name)
        : m_classId(classId)
        , m_name(name)
    { }

    std::uint32_t getKind() const override { return 6; }
    void instantiate(VexObjectStructure& builder, std::int32_t svIdOffset, std::int32_t daIdOffset,
        std::int32_t xOffset, std::int32_t yOffset, MemberInfo& info, bool reevaluate) override;
    void writeToStream(VexStream& stream) override;
    void readFromStream(VexStream& stream) override;

    std::uint16_t getClassId() const { return m_classId; }
    const VexString& getName() const { return m_name; }

private:
    std::uint16_t m_classId = 0;
    VexString m_name;
};

} // namespace TQ2
