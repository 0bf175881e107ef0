#pragma once

#include "definitions/DefinitionBase.h"

namespace TQ2 {

// Creates, reuses or shares a device abstraction of the object being built.
// Its properties are the DA's values from the class; the property instances
// below it set the ones that come from expressions.
class DeviceAbstractionDefinition : public DefinitionBase
{
public:
    DeviceAbstractionDefinition() = default;
    DeviceAbstractionDefinition(std::uint32_t daId, std::uint32_t typeId, const VexString& name)
        : m_daId(daId)
        , m_typeId(typeId)
        , m_name(name)
    { }
    DeviceAbstractionDefinition(std::uint32_t daId, const VexString& typeName, const VexString& name)
        : m_daId(daId)
        , m_name(name)
        , m_typeName(typeName)
    { }

    std::uint32_t getKind() const override { return 4; }
    // "id" is the DA id before offsets, for the expressions below the member.
    VexValue getVariable(const VexString& name) override;
    bool hasVariable(const VexString& name) override;
    void instantiate(VexObjectStructure& builder, std::int32_t svIdOffset, std::int32_t daIdOffset,
        std::int32_t xOffset, std::int32_t yOffset, MemberInfo& info, bool reevaluate) override;
    void writeToStream(VexStream& stream) override;
    void readFromStream(VexStream& stream) override;

    std::uint32_t getDaId() const { return m_daId; }
    // 0 when the type is given by name.
    std::uint32_t getTypeId() const { return m_typeId; }
    const VexString& getName() const { return m_name; }
    // Empty when the type is given by number.
    const VexString& getTypeName() const { return m_typeName; }

protected:
    // The DA id after the group offset and the name decorated by the groups;
    // the member's own name stays in info for later members to replace.
    std::uint32_t builtId(std::int32_t daIdOffset) const { return static_cast<std::uint32_t>(daIdOffset) + m_daId; }
    static VexString decoratedName(MemberInfo& info, const VexString& name);

private:
    std::uint32_t m_daId = 0;
    std::uint32_t m_typeId = 0;
    VexString m_name;
    VexString m_typeName;
};

} // namespace TQ2
