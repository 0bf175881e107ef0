#pragma once

#include "objects/DAParameterListener.h"

#include <cstdint>

namespace TQ2 {

class SVBinding;

// Passes value changes between a bound state variable and its device-abstraction element.
class BindingCallback : public DAParameterListener
{
public:
    void onParameterChange(
        DeviceAbstraction* abstraction, DAParameterBase* parameter, const DAParameterIndex& index) override;
};

} // namespace TQ2
