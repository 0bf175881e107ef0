#pragma once

#include "values/VexString.h"

#include <cstdint>

namespace TQ2 {

class VD;
class VexObjectStructure;

// Makes the virtual devices of classes of a special kind.
class VDFactory
{
public:
    virtual ~VDFactory() = default;
    virtual VD* createVD(
        std::uint8_t vdId, std::uint16_t classId, const VexString& name, const VexObjectStructure& structure)
        = 0;
    // An empty VD of the class, to be read from a stream.
    virtual VD* createVD(std::uint16_t classId) = 0;
};

} // namespace TQ2
