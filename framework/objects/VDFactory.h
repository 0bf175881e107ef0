#pragma once

#include "values/VexString.h"

#include <cstdint>

namespace TQ2 {

class VD;
class VexObjectSettings;

// Makes virtual devices of one special class.
class VDFactory
{
public:
    virtual ~VDFactory() = default;
    virtual VD* createVD(std::uint8_t vdId, const VexString& name, VexObjectSettings* settings) = 0;
};

} // namespace TQ2
