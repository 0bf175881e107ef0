#pragma once

#include "values/DAParameterIndex.h"
#include "values/VexString.h"

#include <cstdint>
#include <memory>

namespace TQ2 {

class StructureMember;

// One member of a layout section: an object port (FromInput, ToOutput) or a
// device abstraction (LayoutDA, ToDA, FromDA) by name, with the parameter
// element it refers to and its own copy of the member it was made from.
class DALayoutElement
{
public:
    // No member kind: an element without a member copy is skipped.
    static constexpr std::uint32_t NoKind = 22;

    DALayoutElement(const VexString& name, const StructureMember* definition, const DAParameterIndex& element);
    DALayoutElement(const DALayoutElement& other);
    DALayoutElement& operator=(const DALayoutElement& other);
    DALayoutElement(DALayoutElement&& other) noexcept;
    DALayoutElement& operator=(DALayoutElement&& other) noexcept;
    virtual ~DALayoutElement();

    virtual std::uint32_t getKind() const;
    const VexString& getName() const { return m_name; }
    const DAParameterIndex& getElement() const { return m_element; }
    const StructureMember* getDefinition() const { return m_definition.get(); }

private:
    VexString m_name;
    DAParameterIndex m_element;
    std::unique_ptr<StructureMember> m_definition;
};

} // namespace TQ2
