#include "objects/DAElementRef.h"

#include "values/Unbuilt.h"

namespace TQ2 {

DAParameterBase* DAElementRef::getParameter() const
{
    unbuilt("DAElementRef::getParameter");
}

DAParameterIndex DAElementRef::getIndex() const
{
    unbuilt("DAElementRef::getIndex");
}

} // namespace TQ2
