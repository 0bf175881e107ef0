/*
 * Stores a state variable's default under its address if the scene wants it; capturing the same
 * address again replaces the value.
 */
#include "statevariables/DefaultValuesScene.h"

#include "statevariables/SVBase.h"

namespace TQ2 {

void DefaultValuesScene::capture(SVBase& sv)
{
    if (wants(sv))
        (*this)[sv.getAddress()] = sv.getAttribute(SVAttributeDefault);
}

} // namespace TQ2
