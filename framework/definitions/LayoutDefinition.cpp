/*
 * Builds a layout section by opening it on the builder, instantiating its elements and closing it
 * again. The section's type is carried in the stream after the base data.
 */
#include "definitions/LayoutDefinition.h"

#include "definitions/VexObjectStructure.h"
#include "objects/VexObjectSettings.h"
#include "values/StreamOperators.h"

namespace TQ2 {

void LayoutDefinition::instantiate(VexObjectStructure& builder, std::int32_t svIdOffset, std::int32_t daIdOffset,
    std::int32_t xOffset, std::int32_t yOffset, MemberInfo& info, bool reevaluate)
{
    if (!isToBeBuilt(builder, InstantiationCategory::Layouts, reevaluate))
        return;
    // The true and false calls bracket the children, so the elements are added while this section
    // is open.
    builder.buildLayout(true, this);
    instantiateChildren(builder, InstanceOffsets { svIdOffset, daIdOffset, xOffset, yOffset }, info);
    builder.buildLayout(false, this);
}

VexString LayoutDefinition::getLayoutTypeName(std::uint32_t layoutType)
{
    // The type is a plain number read from a stream, so values outside the enumeration must be
    // expected here.
    switch (layoutType) {
    case SinglePath:
        return "Single Path";
    case Auto:
        return "Auto";
    default:
        return "Unknown";
    }
}

void LayoutDefinition::writeToStream(VexStream& stream)
{
    StructureMember::writeToStream(stream);
    stream << m_layoutType;
}

void LayoutDefinition::readFromStream(VexStream& stream)
{
    StructureMember::readFromStream(stream);
    stream >> m_layoutType;
}

} // namespace TQ2
