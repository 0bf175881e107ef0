#pragma once

#include "definitions/StructureMember.h"

namespace TQ2 {

// A member other code finds again by its definition id, numbered from 1 in
// pre-order each time the tree is bound to an object.
class DefinitionBase : public StructureMember
{
public:
    void assignIds(VexObject* owner, std::uint32_t& counter) override;
    DefinitionBase* findDefinition(std::uint32_t definitionId) override;
    virtual std::uint32_t getId() const { return m_definitionId; }

    VexObject* getOwner() const { return m_owner; }

protected:
    // For the kinds whose stream form carries the id.
    void setId(std::uint32_t definitionId) { m_definitionId = definitionId; }

private:
    VexObject* m_owner = nullptr;
    std::uint32_t m_definitionId = 0;
};

} // namespace TQ2
