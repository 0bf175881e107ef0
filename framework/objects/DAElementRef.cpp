/*
 * Orders element references field by field, so that they can serve as sorted map keys.
 */
#include "objects/DAElementRef.h"

#include <tuple>

namespace TQ2 {

bool DAElementRef::operator<(const DAElementRef& other) const
{
    return std::tie(daId, parameterId, index.x, index.y)
        < std::tie(other.daId, other.parameterId, other.index.x, other.index.y);
}

} // namespace TQ2
