#pragma once

#include "statevariables/Scene.h"

namespace TQ2 {

// A scene of the defaults (from an override when there is one) instead of
// the current values.
class DefaultValuesScene : public Scene
{
public:
    using Scene::Scene;

    void capture(SVBase& sv) override;
};

} // namespace TQ2
