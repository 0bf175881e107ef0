#pragma once

#include "objects/VexObjectFactory.h"

#include <cstdint>

namespace TQ2 {

// Makes scripted processing objects of one class.
class ScriptedProcessingObjectFactory : public VexObjectFactory
{
public:
    VexObject* createObject(std::uint32_t objectId, const VexString& name, VexObjectSettings* settings) override;
    std::uint16_t getClassId() const override;
};

} // namespace TQ2
