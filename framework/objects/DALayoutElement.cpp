#include "objects/DALayoutElement.h"

#include "values/Unbuilt.h"

namespace TQ2 {

VexString DALayoutElement::getName() const
{
    unbuilt("DALayoutElement::getName");
}

DAParameterIndex DALayoutElement::getIndex() const
{
    unbuilt("DALayoutElement::getIndex");
}

StructureMember* DALayoutElement::getMember() const
{
    unbuilt("DALayoutElement::getMember");
}

void DALayoutElement::writeToStream(VexStream&) const
{
    unbuilt("DALayoutElement::writeToStream");
}

void DALayoutElement::readFromStream(VexStream&)
{
    unbuilt("DALayoutElement::readFromStream");
}

} // namespace TQ2
