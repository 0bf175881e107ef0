#include "objects/SVBinding.h"

#include "values/Unbuilt.h"

namespace TQ2 {

void SVBinding::bind(SVBase*, DeviceAbstraction*, DAParameterBase*, const DAParameterIndex&)
{
    unbuilt("SVBinding::bind");
}

void SVBinding::unbind()
{
    unbuilt("SVBinding::unbind");
}

void SVBinding::svChanged(const GlobalAddress&)
{
    unbuilt("SVBinding::svChanged");
}

void SVBinding::parameterChanged()
{
    unbuilt("SVBinding::parameterChanged");
}

void SVBinding::requestSensorRead()
{
    unbuilt("SVBinding::requestSensorRead");
}

} // namespace TQ2
