/*
 * Computes a number and writes it over one of the four instance offsets, leaving the other three
 * as they were.
 */
#include "definitions/ExpandInfoMember.h"

#include "scripting/ScriptManager.h"
#include "values/NumericView.h"
#include "values/StreamOperators.h"

namespace TQ2 {

void ExpandInfoMember::applyExpandInfo(InstanceOffsets& offsets)
{
    // Without an expression, m_value stays as the stream or the default 0 left it.
    if (!m_expression.empty()) {
        const double value = ScriptManager::getInstance().evaluateNumber(m_expression, this, 0.0);
        // The unsigned result is recast as signed, so 4294967295 becomes the offset -1.
        m_value = static_cast<std::int32_t>(doubleToInteger<std::uint32_t>(value, true));
    }
    switch (m_target) {
    case SvId:
        offsets.svId = m_value;
        break;
    case DaId:
        offsets.daId = m_value;
        break;
    case IndexX:
        offsets.x = m_value;
        break;
    case IndexY:
        offsets.y = m_value;
        break;
    // The target is streamed as a plain number, so it can lie outside the enum; such a value
    // changes no offset.
    default:
        break;
    }
}

void ExpandInfoMember::writeToStream(VexStream& stream)
{
    StructureMember::writeToStream(stream);
    stream << m_value << m_target << m_expression;
}

void ExpandInfoMember::readFromStream(VexStream& stream)
{
    StructureMember::readFromStream(stream);
    stream >> m_value >> m_target >> m_expression;
}

} // namespace TQ2
