/*
 * Gives each layout element its own deep copy of a structure member by writing the member to a
 * memory stream and reading it back. Construction from a definition, copying and copy assignment
 * go through that round trip; moves just hand the copy over.
 */
#include "objects/DALayoutElement.h"

#include "definitions/StructureMember.h"
#include "values/VexMemoryStream.h"

namespace TQ2 {

namespace {

// Elements never share a member: each keeps a copy made through the
// member's stream form.
std::unique_ptr<StructureMember> copyOf(const StructureMember* member)
{
    if (member == nullptr)
        return nullptr;
    VexMemoryStream stream(100);
    StructureMember::writeMember(stream, const_cast<StructureMember*>(member));
    return std::unique_ptr<StructureMember>(StructureMember::readMember(stream));
}

} // namespace

DALayoutElement::DALayoutElement(
    const VexString& name, const StructureMember* definition, const DAParameterIndex& element)
    : m_name(name)
    , m_element(element)
    , m_definition(copyOf(definition))
{ }

DALayoutElement::DALayoutElement(const DALayoutElement& other)
    : m_name(other.m_name)
    , m_element(other.m_element)
    , m_definition(copyOf(other.m_definition.get()))
{ }

DALayoutElement& DALayoutElement::operator=(const DALayoutElement& other)
{
    if (this != &other) {
        // Copied first, so a failure in the stream round trip leaves this element as it was.
        m_definition = copyOf(other.m_definition.get());
        m_name = other.m_name;
        m_element = other.m_element;
    }
    return *this;
}

// Defaulted here, where StructureMember is complete, because unique_ptr must be able to delete it.
// A moved-from element has no member left and reports NoKind.
DALayoutElement::DALayoutElement(DALayoutElement&& other) noexcept = default;
DALayoutElement& DALayoutElement::operator=(DALayoutElement&& other) noexcept = default;
DALayoutElement::~DALayoutElement() = default;

std::uint32_t DALayoutElement::getKind() const
{
    return m_definition != nullptr ? m_definition->getKind() : NoKind;
}

} // namespace TQ2
