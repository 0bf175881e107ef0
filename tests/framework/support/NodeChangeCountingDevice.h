#pragma once

#include "objects/Device.h"

#include <cstdint>

namespace FrameworkTest {

// Counts the node's reports that its stored state (the venue table, say)
// changed, which the device would save.
class NodeChangeCountingDevice : public TQ2::Device
{
public:
    NodeChangeCountingDevice(std::uint32_t deviceId, std::uint16_t nodeVDClassId, const TQ2::VexString& name)
        : Device(deviceId, 1000, nodeVDClassId, name)
    { }
    void onNodeChanged() override { ++nodeChanges; }
    int nodeChanges = 0;
};

} // namespace FrameworkTest
