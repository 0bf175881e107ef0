#pragma once

#include "scripting/ConsolePathElement.h"

#include <cstdint>

namespace TQ2 {

// The root that names the devices a console knows.
class DevicesPathElement final : public ConsolePathElement
{
public:
    void setContext(ConsolePathElement* parent, Console* console, std::uint32_t deviceId) override;
    void copyTo(ConsolePath& path) const override;
    void getChild(const VexString& token, ConsolePath& path) override;
    void listChildren(std::vector<VexString>& names, std::vector<VexString>& values) override;
};

} // namespace TQ2
