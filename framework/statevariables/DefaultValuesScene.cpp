#include "statevariables/DefaultValuesScene.h"

#include "values/Unbuilt.h"

namespace TQ2 {

void DefaultValuesScene::capture(SVBase&)
{
    // Needs the state variables' attribute 6 (the default).
    unbuilt("DefaultValuesScene::capture");
}

} // namespace TQ2
