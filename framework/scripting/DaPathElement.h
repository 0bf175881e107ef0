/*
 * Represents one device abstraction as a step of a console path, identified by a LocalDAAddress.
 * assign takes the address, name and context, and the overrides cover copying the step to another
 * path, resolving a token below it and listing its children.
 */
#pragma once

#include "scripting/ConsolePathElement.h"
#include "values/LocalDAAddress.h"

#include <cstdint>

namespace TQ2 {

// One device abstraction; its children are its parameters.
class DaPathElement final : public ConsolePathElement
{
public:
    virtual void assign(const LocalDAAddress& address, const VexString& name, ConsolePathElement* parent,
        Console* console, std::uint32_t deviceId);
    void copyTo(ConsolePath& path) const override;
    void getChild(const VexString& token, ConsolePath& path) override;
    void listChildren(std::vector<VexString>& names, std::vector<VexString>& values) override;
    const LocalDAAddress& getAddress() const { return m_address; }

private:
    LocalDAAddress m_address;
};

} // namespace TQ2
