/*
 * Turns a list of layout elements into wires of one object, each filed in the map under its sink
 * with its source as the value. Elements are resolved by name into wire ends, which are either
 * ports of the object or parameters of its device abstractions. A single path joins the elements
 * in list order and keeps one open source as it goes. The automatic layout gathers all sources and
 * sinks first and then pairs them by position. Names, types or orders that do not fit end in an
 * exception.
 */
#include "objects/DALayout.h"

#include "definitions/DAParameterFlags.h"
#include "definitions/DAPortElementDefinition.h"
#include "definitions/LayoutDADefinition.h"
#include "definitions/PortElementDefinition.h"
#include "objects/DAParameter.h"
#include "objects/DeviceAbstraction.h"
#include "objects/VexObject.h"
#include "values/Exceptions.h"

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

// The reference cast throws std::bad_cast if the member is not a port element.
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
    // Port types are bit masks, and one shared bit is enough: member type 1 fits port type 3, but
    // member type 2 does not fit port type 1.
    if ((memberType & port.getType()) == 0)
        throw TQ2Exception("Port does not match layout type");
    return WireEnd(object.getLocalAddress(), index, memberType, input);
}

// The port parameter the member names, or else the DA's only parameter that
// carries the side's port flag.
const DAParameterBase& portParameter(const DeviceAbstraction& da, const VexString& name, std::uint32_t flag)
{
    if (!name.empty())
        return *da.getParameter(da.getParameterId(name));
    std::vector<DAParameterBase*> candidates;
    da.getParametersWithFlag(flag, candidates);
    // No candidate at all is refused in the same way as several.
    if (candidates.size() != 1)
        throw TQ2Exception("Ambiguous DA param");
    return *candidates.front();
}

// Where a DA end points: the DA's owner, with the id the owner files the DA
// under. An object that holds the DA by reference may file it under another
// id, which at the owner's address would name another DA or none.
struct DAPlace
{
    LocalObjectAddress owner;
    std::uint32_t daId;
};

DAPlace placeOf(VexObject& object, std::uint32_t daId, const DeviceAbstraction& da)
{
    VexObject& owner = *da.getParentPO();
    // The owner is searched by the identity of the DA, not by name. If the object files the DA
    // under 3 and its owner files it under 7, the end gets the owner's address and id 7. If the
    // search finds nothing, the given id is kept.
    if (&owner != &object) {
        std::vector<std::uint32_t> ids;
        owner.getDeviceAbstractions(ids);
        for (std::uint32_t id : ids)
            if (owner.getDeviceAbstraction(id) == &da)
                return { owner.getLocalAddress(), id };
    }
    return { owner.getLocalAddress(), daId };
}

WireEnd daEnd(
    const DAPlace& place, const DAParameterBase& parameter, const DALayoutElement& element, std::uint32_t signalType)
{
    return WireEnd(place.owner, DAElementRef(place.daId, parameter.getId(), element.getElement()), signalType);
}

// The DA input side (ToDA), output side (FromDA) or both (LayoutDA).
ElementEnds daEnds(VexObject& object, const DALayoutElement& element)
{
    const std::uint32_t daId = object.getDeviceAbstractionId(element.getName());
    const DeviceAbstraction& da = *object.getDeviceAbstraction(daId);
    const StructureMember& member = *element.getDefinition();
    // For ToDA and FromDA one side is filled and the other stays default, so callers must read
    // just the side that fits the kind.
    ElementEnds ends;
    switch (element.getKind()) {
    case ToDA:
    case FromDA: {
        const bool input = element.getKind() == ToDA;
        const DAPlace place = placeOf(object, daId, da);
        const DAParameterBase& port
            = portParameter(da, dynamic_cast<const DAPortElementDefinition&>(member).getPortName(),
                input ? DAParameterInputPort : DAParameterOutputPort);
        (input ? ends.input : ends.output) = daEnd(place, port, element, port.getPortType());
        break;
    }
    // Both appliers call this function for three kinds, so LayoutDA is the one that arrives here.
    // The DA is passed through, and its member may name a port for each side.
    default: {
        const auto& through = dynamic_cast<const LayoutDADefinition&>(member);
        const DAParameterBase& input = portParameter(da, through.getInPort(), DAParameterInputPort);
        const DAParameterBase& output = portParameter(da, through.getOutPort(), DAParameterOutputPort);
        const DAPlace place = placeOf(object, daId, da);
        // Each side carries the other parameter's port type; the ports of a
        // description all have type 1, so the two agree.
        ends.input = daEnd(place, input, element, output.getPortType());
        ends.output = daEnd(place, output, element, input.getPortType());
        break;
    }
    }
    return ends;
}

} // namespace

// The order of the calls matters: it is the path order for a single path and the pairing order for
// an automatic layout.
void DALayout::addElement(const VexString& name, const StructureMember* definition, const DAParameterIndex& element)
{
    m_elements.push_back(DALayoutElement(name, definition, element));
}

// A layout of any other type adds no wires.
void DALayout::apply(VexObject& object, WireMap& wires) const
{
    if (m_type == SinglePath)
        applySinglePath(object, wires);
    else if (m_type == Auto)
        applyAuto(object, wires);
}

void DALayout::applySinglePath(VexObject& object, WireMap& wires) const
{
    // A lone element cannot form a wire, so it is ignored without being resolved or checked.
    if (m_elements.size() <= 1)
        return;
    WireEnd current;
    bool open = false;
    // A source may start only when no path is open, and a sink or a pass-through needs an open
    // one. Two sources in a row therefore throw, as does a sink at the start.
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
            // Because the sink is the key, it has one source, and a later wire to the same sink
            // replaces the earlier one.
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
            // The open source ends at the DA's input and the DA's output takes its place, so the
            // path stays open. An input, a DA and an output give two wires: port to DA and DA to
            // port.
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
            // A pass-through DA adds to both lists. For input A, DA D and output B, the sources
            // are A and D's output and the sinks are D's input and B, so A feeds D and D feeds B.
            const ElementEnds ends = daEnds(object, element);
            sources.push_back(ends.output);
            sinks.push_back(ends.input);
            break;
        }
        default:
            break;
        }
    }
    // The counts are compared before the first wire is written, so a mismatch leaves the map
    // untouched.
    if (sources.size() != sinks.size())
        throw TQ2Exception("Error in auto layout");
    for (std::size_t i = 0; i < sinks.size(); ++i)
        wires[sinks[i]] = sources[i];
}

} // namespace TQ2
