#include "objects/DALayout.h"

#include "values/Unbuilt.h"

namespace TQ2 {

void DALayout::addElement(const DALayoutElement&)
{
    unbuilt("DALayout::addElement");
}

const std::vector<DALayoutElement>& DALayout::getElements() const
{
    unbuilt("DALayout::getElements");
}

void DALayout::writeToStream(VexStream&) const
{
    unbuilt("DALayout::writeToStream");
}

void DALayout::readFromStream(VexStream&)
{
    unbuilt("DALayout::readFromStream");
}

} // namespace TQ2
