#pragma once

#include "definitions/StructureMember.h"

namespace TQ2 {

// Replaces one offset that its following siblings receive by the value of an
// expression.
class ExpandInfoMember : public StructureMember
{
public:
    // Which offset the value replaces.
    enum Target : std::uint32_t
    {
        SvId = 0,
        DaId = 1,
        IndexX = 2,
        IndexY = 3
    };

    ExpandInfoMember() = default;
    ExpandInfoMember(std::uint32_t target, const VexString& expression)
        : m_target(target)
        , m_expression(expression)
    { }

    std::uint32_t getKind() const override { return 21; }
    void applyExpandInfo(InstanceOffsets& offsets) override;
    void writeToStream(VexStream& stream) override;
    void readFromStream(VexStream& stream) override;

    std::int32_t getValue() const { return m_value; }
    std::uint32_t getTarget() const { return m_target; }
    const VexString& getExpression() const { return m_expression; }

private:
    std::int32_t m_value = 0;
    std::uint32_t m_target = SvId;
    VexString m_expression;
};

} // namespace TQ2
