#pragma once

#include "scripting/ConsolePathElement.h"

#include <cstdint>

namespace TQ2 {

// One device: the root of a console, or a device below the devices root.
class VdsPathElement final : public ConsolePathElement
{
public:
    // The root of the own device until named otherwise.
    VdsPathElement()
        : ConsolePathElement("OB")
    { }
    void setContext(ConsolePathElement* parent, Console* console, std::uint32_t deviceId) override;
    virtual void assign(const VexString& name, ConsolePathElement* parent, Console* console, std::uint32_t deviceId);
    // As the root of the own device.
    void assignRoot(Console* console, std::uint32_t deviceId);
    void copyTo(ConsolePath& path) const override;
    void getChild(const VexString& token, ConsolePath& path) override;
    void listChildren(std::vector<VexString>& names, std::vector<VexString>& values) override;
};

} // namespace TQ2
