/*
 * Orders keys field by field, the first difference deciding; operator== is built on it, so a new
 * field must be added to both ties.
 */
#include "scripting/ConsoleSubscriptionKey.h"

#include <tuple>

namespace TQ2 {

bool ConsoleSubscriptionKey::operator<(const ConsoleSubscriptionKey& other) const
{
    return std::tie(objectAddress.vdId, objectAddress.objectId, deviceId, svId, attributeId, viewCode)
        < std::tie(other.objectAddress.vdId, other.objectAddress.objectId, other.deviceId, other.svId,
            other.attributeId, other.viewCode);
}

} // namespace TQ2
