/*
 * Finds ports by name and turns an object tree's layouts and wires into one map from destination
 * end to source end. collectConnections lets the layouts add their entries, then adds the object's
 * own wires, then goes down into the children with the same map. An end is stored as object
 * address, port index, signal kinds and side, so port names are resolved here and do not reach the
 * map.
 */
#include "objects/VexObject.h"

#include "values/Exceptions.h"

namespace TQ2 {

namespace {

std::uint32_t portIndex(const std::vector<VexObjectPort>& ports, const VexString& name, const char* missing)
{
    // The first match wins when two ports share a name. The result is a position in the list, so
    // it holds only while the list keeps its order.
    for (std::size_t i = 0; i < ports.size(); ++i)
        if (ports[i].getName() == name)
            return static_cast<std::uint32_t>(i);
    throw TQ2Exception(std::string(missing) + " " + name);
}

} // namespace

std::uint32_t VexObject::getInputPortIndex(const VexString& name) const
{
    return portIndex(m_inputPorts, name, "Input port not found");
}

std::uint32_t VexObject::getOutputPortIndex(const VexString& name) const
{
    return portIndex(m_outputPorts, name, "Output port not found");
}

void VexObject::addWires(const std::vector<Wire>& wires)
{
    for (const Wire& wire : wires)
        addWire(wire);
}

namespace {

// One end of a wire: the port named, or the port at the index when no name
// is given, on the input or the output side of the object.
WireEnd wireEnd(VexObject& object, bool isOutput, const VexString& portName, std::uint32_t index, std::uint32_t& type)
{
    const std::vector<VexObjectPort>& ports = isOutput ? object.getOutputPorts() : object.getInputPorts();
    // A name overrides the index given. Only an index from the caller needs the range check, as
    // one found by name is within the list.
    if (!portName.empty())
        index = isOutput ? object.getOutputPortIndex(portName) : object.getInputPortIndex(portName);
    else if (index >= ports.size())
        throw TQ2Exception(isOutput ? "Output port not found" : "Input port not found");
    type = ports[index].getType();
    return WireEnd(object.getLocalAddress(), index, type, !isOutput);
}

} // namespace

void VexObject::collectConnections(WireMap& wires)
{
    for (DALayout& layout : m_layouts)
        layout.apply(*this, wires);
    for (const Wire& wire : m_wires) {
        // An end that names no child means this object, so a wire can join one of its own ports to
        // a child's.
        VexObject& source = hasChild(wire.getSourceObject(), internalRequester, true)
            ? *getChild(wire.getSourceObject(), internalRequester, true)
            : *this;
        VexObject& destination = hasChild(wire.getDestinationObject(), internalRequester, true)
            ? *getChild(wire.getDestinationObject(), internalRequester, true)
            : *this;
        std::uint32_t sourceType = 0;
        std::uint32_t destinationType = 0;
        const WireEnd from
            = wireEnd(source, wire.isSourceOutput(), wire.getSourcePort(), wire.getSourcePortIndex(), sourceType);
        const WireEnd to = wireEnd(destination, wire.isDestinationOutput(), wire.getDestinationPort(),
            wire.getDestinationPortIndex(), destinationType);
        // Only kinds that both ports carry go over the wire: a source with 3 (1 and 2) and a
        // destination with 6 (2 and 4) give 2.
        const std::uint32_t type = sourceType & destinationType;
        // The destination is the key, so a later wire with an equal key replaces the earlier
        // source, while one source may feed several destinations.
        wires[WireEnd(to.getObject(), to.getPortIndex(), type, to.getKind() == WireEnd::InputPort)]
            = WireEnd(from.getObject(), from.getPortIndex(), type, from.getKind() == WireEnd::InputPort);
    }
    for (auto& entry : m_childrenById)
        if (entry.second != this)
            entry.second->collectConnections(wires);
}

} // namespace TQ2
