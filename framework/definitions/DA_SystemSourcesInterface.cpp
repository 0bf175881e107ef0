/*
 * Sets up the type with one text output-port parameter sized by the "channels" property.
 */
#include "definitions/DA_SystemSourcesInterface.h"

namespace TQ2 {

DA_SystemSourcesInterface::DA_SystemSourcesInterface()
    : DeviceAbstractionInterface(typeId, "SystemSources")
{
    addChannelTextParameter(0xFDE80001, "o_sources", DAParameterOutputPort);
}

} // namespace TQ2
