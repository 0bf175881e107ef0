#pragma once

#include "values/LocalObjectAddress.h"

#include <cstdint>

namespace TQ2 {

// What one console subscription or asynchronous get listens to: an SV, one
// of its views, every SV of an object, or an object attribute.
class ConsoleSubscriptionKey
{
public:
    ConsoleSubscriptionKey() = default;
    ConsoleSubscriptionKey(const LocalObjectAddress& objectAddress, std::uint32_t deviceId, std::uint16_t svId,
        std::uint16_t attributeId, std::int32_t viewCode)
        : objectAddress(objectAddress)
        , deviceId(deviceId)
        , svId(svId)
        , attributeId(attributeId)
        , viewCode(viewCode)
    { }

    // VD, object, device, SV, attribute, then the view code as a signed number.
    bool operator<(const ConsoleSubscriptionKey& other) const;
    bool operator==(const ConsoleSubscriptionKey& other) const { return !(*this < other) && !(other < *this); }

    LocalObjectAddress objectAddress;
    std::uint32_t deviceId = 0;
    std::uint16_t svId = 0;
    std::uint16_t attributeId = 0;
    std::int32_t viewCode = 0;
};

} // namespace TQ2
