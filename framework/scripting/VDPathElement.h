#pragma once

#include "scripting/ObjectPathElement.h"

#include <cstdint>

namespace TQ2 {

// A path element naming a virtual device.
class VDPathElement : public ObjectPathElement
{
public:
    void copyTo(ConsolePath& path) const override;
};

} // namespace TQ2
