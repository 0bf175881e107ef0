#pragma once

#include "definitions/StructureMember.h"

namespace TQ2 {

// One enumeration text for the state variable or attribute being built: a
// plain label, or an expression whose text is the label.
class EnumDefinition : public StructureMember
{
public:
    EnumDefinition() = default;
    EnumDefinition(const VexString& text, bool isExpression)
        : m_text(text)
        , m_isExpression(isExpression)
    { }

    std::uint32_t getKind() const override { return 16; }
    void instantiate(VexObjectStructure& builder, std::int32_t svIdOffset, std::int32_t daIdOffset,
        std::int32_t xOffset, std::int32_t yOffset, MemberInfo& info, bool reevaluate) override;
    void writeToStream(VexStream& stream) override;
    void readFromStream(VexStream& stream) override;

    const VexString& getText() const { return m_text; }
    bool isExpression() const { return m_isExpression; }

private:
    VexString m_text;
    bool m_isExpression = false;
};

} // namespace TQ2
