#include "objects/BindingCallback.h"

#include "values/Unbuilt.h"

namespace TQ2 {

void BindingCallback::onParameterChange(DeviceAbstraction*, DAParameterBase*, const DAParameterIndex&)
{
    unbuilt("BindingCallback::onParameterChange");
}

} // namespace TQ2
