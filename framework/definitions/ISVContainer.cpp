/*
 * Rejects a parsed state variable that has no name; alias, flags and the argument are not checked.
 */
#include "definitions/ISVContainer.h"

#include "values/TQ2Exception.h"
#include "values/VexStringStreams.h"

namespace TQ2 {

void ISVContainer::validate(bool)
{
    if (!name.empty())
        return;
    VexStringOStream message;
    message << "SV ID: " << svId << ", not all resources provided";
    throw TQ2Exception(message.str());
}

} // namespace TQ2
