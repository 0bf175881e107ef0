#pragma once

#include <cstdint>

namespace Vexlink3 {

// Progress and completion of firmware transfers, per device number. Called on
// the transfers' io thread; device 0 with success means every job is done.
class IFWUPDTEventSink
{
public:
    virtual void OnFWUPDTProgress(std::uint32_t deviceID, double fraction) = 0;
    virtual void OnFWUPDTCompleted(std::uint32_t deviceID, bool success) = 0;

protected:
    ~IFWUPDTEventSink() = default;
};

} // namespace Vexlink3
