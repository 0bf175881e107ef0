#include "objects/Node.h"

#include "values/Unbuilt.h"

namespace TQ2 {

VexString Node::getTypeName() const
{
    unbuilt("Node::getTypeName");
}

Device& Node::getDevice() const
{
    unbuilt("Node::getDevice");
}

VD* Node::getVD(std::uint8_t, const GlobalAddress&)
{
    unbuilt("Node::getVD");
}

VD* Node::getNodeVD()
{
    unbuilt("Node::getNodeVD");
}

void Node::addVD(VD*)
{
    unbuilt("Node::addVD");
}

void Node::removeVD(std::uint8_t)
{
    unbuilt("Node::removeVD");
}

void Node::rebuildVDs()
{
    unbuilt("Node::rebuildVDs");
}

void Node::resetVDs()
{
    unbuilt("Node::resetVDs");
}

void Node::visitSVs(Scene&)
{
    unbuilt("Node::visitSVs");
}

void Node::recallScene(const Scene&, const GlobalAddress&)
{
    unbuilt("Node::recallScene");
}

void Node::storeScene(Scene&)
{
    unbuilt("Node::storeScene");
}

VenueTable& Node::getVenueTable()
{
    unbuilt("Node::getVenueTable");
}

void Node::createNodeVD(VexObjectSettings*)
{
    unbuilt("Node::createNodeVD");
}

} // namespace TQ2
