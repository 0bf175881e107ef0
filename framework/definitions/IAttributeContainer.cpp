/*
 * Rejects a parsed attribute that lacks its name or its element name; the flag argument plays no
 * part in the check.
 */
#include "definitions/IAttributeContainer.h"

#include "values/TQ2Exception.h"
#include "values/VexStringStreams.h"

namespace TQ2 {

void IAttributeContainer::validate(bool)
{
    if (!name.empty() && !elementName.empty())
        return;
    VexStringOStream message;
    message << "Attribute ID: " << attributeId << ", not all resources provided";
    throw TQ2Exception(message.str());
}

} // namespace TQ2
