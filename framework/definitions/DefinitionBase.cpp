/*
 * Numbers definitions from a shared counter and finds them again by that number.
 */
#include "definitions/DefinitionBase.h"

namespace TQ2 {

void DefinitionBase::assignIds(VexObject* owner, std::uint32_t& counter)
{
    m_owner = owner;
    // Numbered before the base call advances the counter further: at 5, this member takes 5 and
    // passes on 6.
    m_definitionId = counter++;
    StructureMember::assignIds(owner, counter);
}

DefinitionBase* DefinitionBase::findDefinition(std::uint32_t definitionId)
{
    if (definitionId == m_definitionId)
        return this;
    return StructureMember::findDefinition(definitionId);
}

} // namespace TQ2
