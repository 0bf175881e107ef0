#pragma once

#include "values/VexString.h"

#include <cstdint>

namespace TQ2 {

class VexObject;
class VexObjectSettings;
class VexObjectStructure;

// Makes processing objects of one registered class.
class VexObjectFactory
{
public:
    virtual ~VexObjectFactory() = default;
    virtual VexObject* createObject(std::uint32_t objectId, const VexString& name, VexObjectSettings* settings) = 0;
    virtual std::uint16_t getClassId() const = 0;
};

} // namespace TQ2
