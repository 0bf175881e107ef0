#pragma once

#include "definitions/DeviceAbstractionDefinition.h"

namespace TQ2 {

// Enters a device abstraction of the object or of an enclosing object under
// its own id and name, without owning it. The reference is a DA name,
// decorated like a DA definition at this place, or an expression that yields
// the name as it stands. The type is carried but not used.
class DAReferenceDefinition : public DeviceAbstractionDefinition
{
public:
    DAReferenceDefinition() = default;
    DAReferenceDefinition(std::uint32_t daId, std::uint32_t typeId, const VexString& name, const VexString& reference,
        bool referenceIsScript)
        : DeviceAbstractionDefinition(daId, typeId, name)
        , m_reference(reference)
        , m_referenceIsScript(referenceIsScript)
    { }
    DAReferenceDefinition(std::uint32_t daId, const VexString& typeName, const VexString& name,
        const VexString& reference, bool referenceIsScript)
        : DeviceAbstractionDefinition(daId, typeName, name)
        , m_reference(reference)
        , m_referenceIsScript(referenceIsScript)
    { }

    std::uint32_t getKind() const override { return 5; }
    void instantiate(VexObjectStructure& builder, std::int32_t svIdOffset, std::int32_t daIdOffset,
        std::int32_t xOffset, std::int32_t yOffset, MemberInfo& info, bool reevaluate) override;
    void writeToStream(VexStream& stream) override;
    void readFromStream(VexStream& stream) override;

    const VexString& getReference() const { return m_reference; }
    bool isReferenceScript() const { return m_referenceIsScript; }

private:
    VexString m_reference;
    bool m_referenceIsScript = false;
};

} // namespace TQ2
