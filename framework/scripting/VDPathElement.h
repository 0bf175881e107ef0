#pragma once

#include "scripting/ObjectPathElement.h"

#include <cstdint>

namespace TQ2 {

// A virtual device: an object element whose address has object id 0.
class VDPathElement final : public ObjectPathElement
{
public:
    void assign(const LocalObjectAddress& address, const VexString& name, ConsolePathElement* parent, Console* console,
        std::uint32_t deviceId) override;
    void copyTo(ConsolePath& path) const override;
};

} // namespace TQ2
