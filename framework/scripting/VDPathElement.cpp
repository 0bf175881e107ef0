/*
 * Adapts the object element to virtual devices: assign passes everything on unchanged, and copyTo
 * pushes the address and name as a virtual device.
 */
#include "scripting/VDPathElement.h"

#include "scripting/ConsolePath.h"

namespace TQ2 {

void VDPathElement::assign(const LocalObjectAddress& address, const VexString& name, ConsolePathElement* parent,
    Console* console, std::uint32_t deviceId)
{
    ObjectPathElement::assign(address, name, parent, console, deviceId);
}

void VDPathElement::copyTo(ConsolePath& path) const
{
    path.pushVD(getDeviceId(), getAddress(), getName());
}

} // namespace TQ2
