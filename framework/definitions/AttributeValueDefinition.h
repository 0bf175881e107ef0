#pragma once

#include "definitions/StructureMember.h"

namespace TQ2 {

// Sets one attribute of the state variable being built from an expression:
// a number (or truth) through the number, anything else, a failure too,
// through the text.
class AttributeValueDefinition : public StructureMember
{
public:
    AttributeValueDefinition() = default;
    AttributeValueDefinition(const VexString& attributeName, const VexString& script)
        : m_attributeName(attributeName)
        , m_script(script)
    { }

    std::uint32_t getKind() const override { return 18; }
    void instantiate(VexObjectStructure& builder, std::int32_t svIdOffset, std::int32_t daIdOffset,
        std::int32_t xOffset, std::int32_t yOffset, MemberInfo& info, bool reevaluate) override;
    void writeToStream(VexStream& stream) override;
    void readFromStream(VexStream& stream) override;

    const VexString& getAttributeName() const { return m_attributeName; }
    const VexString& getScript() const { return m_script; }

private:
    VexString m_attributeName;
    VexString m_script;
};

} // namespace TQ2
