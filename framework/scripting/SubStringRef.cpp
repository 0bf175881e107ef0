#include "scripting/SubStringRef.h"

#include "values/Unbuilt.h"

namespace TQ2 {

VexString SubStringRef::toString() const
{
    unbuilt("SubStringRef::toString");
}

bool SubStringRef::equals(const char*) const
{
    unbuilt("SubStringRef::equals");
}

} // namespace TQ2
