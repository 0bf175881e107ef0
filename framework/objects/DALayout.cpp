#include "objects/DALayout.h"

#include "definitions/PortElementDefinition.h"
#include "objects/VexObject.h"
#include "values/Exceptions.h"
#include "values/Unbuilt.h"

namespace TQ2 {

namespace {

enum MemberKind : std::uint32_t
{
    FromInput = 11,
    ToOutput = 12,
    LayoutDA = 13,
    ToDA = 14,
    FromDA = 15
};

// The ends one element stands for: a port end, or for a device abstraction
// its input side and output side.
struct ElementEnds
{
    WireEnd input;
    WireEnd output;
};

std::uint32_t memberPortType(const StructureMember& member)
{
    return dynamic_cast<const PortElementDefinition&>(member).getPortType();
}

WireEnd portEnd(VexObject& object, const DALayoutElement& element, bool input)
{
    const std::uint32_t index
        = input ? object.getInputPortIndex(element.getName()) : object.getOutputPortIndex(element.getName());
    const VexObjectPort& port = input ? object.getInputPorts()[index] : object.getOutputPorts()[index];
    const std::uint32_t memberType = memberPortType(*element.getDefinition());
    if ((memberType & port.getType()) == 0)
        throw TQ2Exception("Port does not match layout type");
    return WireEnd(object.getLocalAddress(), index, memberType, input);
}

// The DA input side (ToDA), output side (FromDA) or both (LayoutDA).
ElementEnds daEnds(VexObject&, const DALayoutElement&)
{
    unbuilt("DALayout: device-abstraction ends");
}

} // namespace

void DALayout::addElement(const VexString& name, const StructureMember* definition, const DAParameterIndex& element)
{
    m_elements.push_back(DALayoutElement(name, definition, element));
}

void DALayout::apply(VexObject& object, WireMap& wires) const
{
    if (m_type == SinglePath)
        applySinglePath(object, wires);
    else if (m_type == Auto)
        applyAuto(object, wires);
}

void DALayout::applySinglePath(VexObject& object, WireMap& wires) const
{
    if (m_elements.size() <= 1)
        return;
    WireEnd current;
    bool open = false;
    const auto requireOpen = [&](bool wanted) {
        if (open != wanted)
            throw TQ2Exception("Error in Single Path");
    };
    for (const DALayoutElement& element : m_elements) {
        switch (element.getKind()) {
        case FromInput:
            requireOpen(false);
            current = portEnd(object, element, true);
            open = true;
            break;
        case FromDA:
            requireOpen(false);
            current = daEnds(object, element).output;
            open = true;
            break;
        case ToOutput:
            requireOpen(true);
            wires[portEnd(object, element, false)] = current;
            open = false;
            break;
        case ToDA:
            requireOpen(true);
            wires[daEnds(object, element).input] = current;
            open = false;
            break;
        case LayoutDA: {
            requireOpen(true);
            const ElementEnds ends = daEnds(object, element);
            wires[ends.input] = current;
            current = ends.output;
            break;
        }
        default:
            break;
        }
    }
}

void DALayout::applyAuto(VexObject& object, WireMap& wires) const
{
    std::vector<WireEnd> sources;
    std::vector<WireEnd> sinks;
    for (const DALayoutElement& element : m_elements) {
        switch (element.getKind()) {
        case FromInput:
            sources.push_back(portEnd(object, element, true));
            break;
        case FromDA:
            sources.push_back(daEnds(object, element).output);
            break;
        case ToOutput:
            sinks.push_back(portEnd(object, element, false));
            break;
        case ToDA:
            sinks.push_back(daEnds(object, element).input);
            break;
        case LayoutDA: {
            const ElementEnds ends = daEnds(object, element);
            sources.push_back(ends.output);
            sinks.push_back(ends.input);
            break;
        }
        default:
            break;
        }
    }
    if (sources.size() != sinks.size())
        throw TQ2Exception("Error in auto layout");
    for (std::size_t i = 0; i < sinks.size(); ++i)
        wires[sinks[i]] = sources[i];
}

} // namespace TQ2
