#include "definitions/DA_SystemSourcesInterface.h"

#include "values/Unbuilt.h"

namespace TQ2 {

DA_SystemSourcesInterface::DA_SystemSourcesInterface()
    : DeviceAbstractionInterface(typeId, "SystemSources")
{
    unbuilt("DA_SystemSourcesInterface::DA_SystemSourcesInterface");
}

} // namespace TQ2
