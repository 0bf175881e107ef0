#pragma once

#include "definitions/StructureMember.h"

namespace TQ2 {

// The layout section of a class: its elements make the object's layout.
class LayoutDefinition : public StructureMember
{
public:
    enum LayoutType : std::uint32_t
    {
        SinglePath = 0,
        Auto = 1
    };

    LayoutDefinition() = default;
    explicit LayoutDefinition(std::uint32_t layoutType)
        : m_layoutType(layoutType)
    { }

    std::uint32_t getKind() const override { return 10; }
    void instantiate(VexObjectStructure& builder, std::int32_t svIdOffset, std::int32_t daIdOffset,
        std::int32_t xOffset, std::int32_t yOffset, MemberInfo& info, bool reevaluate) override;
    void writeToStream(VexStream& stream) override;
    void readFromStream(VexStream& stream) override;

    std::uint32_t getLayoutType() const { return m_layoutType; }
    // "Single Path", "Auto", else "Unknown".
    static VexString getLayoutTypeName(std::uint32_t layoutType);

private:
    std::uint32_t m_layoutType = SinglePath;
};

} // namespace TQ2
