#pragma once

#include "objects/DALayoutElement.h"
#include "objects/WireEnd.h"

#include <cstdint>
#include <vector>

namespace TQ2 {

class StructureMember;
class VexObject;

// How audio passes through an object's device abstractions: the members of
// one layout section in order, turned into wires when the object gathers
// its connections.
class DALayout
{
public:
    enum Type : std::uint32_t
    {
        SinglePath = 0,
        Auto = 1
    };

    DALayout() = default;
    explicit DALayout(std::uint32_t type)
        : m_type(type)
    { }

    void setType(std::uint32_t type) { m_type = type; }
    std::uint32_t getType() const { return m_type; }
    const std::vector<DALayoutElement>& getElements() const { return m_elements; }
    void addElement(const VexString& name, const StructureMember* definition, const DAParameterIndex& element);

    // Enters the layout's wires into the map: a single path (type 0) or
    // sources and sinks paired in order (type 1); other types enter nothing.
    void apply(VexObject& object, WireMap& wires) const;

private:
    void applySinglePath(VexObject& object, WireMap& wires) const;
    void applyAuto(VexObject& object, WireMap& wires) const;

    std::uint32_t m_type = SinglePath;
    std::vector<DALayoutElement> m_elements;
};

} // namespace TQ2
