/*
 * Represents the fixed "DA" step between an object and its device abstractions. The constructor
 * sets the name, so assign needs only the object's address and the context, and the same address
 * serves both lookup and listing.
 */
#pragma once

#include "scripting/ConsolePathElement.h"
#include "values/LocalObjectAddress.h"

#include <cstdint>

namespace TQ2 {

// The device abstractions of an object ("DA").
class DasPathElement final : public ConsolePathElement
{
public:
    DasPathElement()
        : ConsolePathElement("DA")
    { }
    virtual void assign(
        const LocalObjectAddress& address, ConsolePathElement* parent, Console* console, std::uint32_t deviceId);
    void copyTo(ConsolePath& path) const override;
    void getChild(const VexString& token, ConsolePath& path) override;
    void listChildren(std::vector<VexString>& names, std::vector<VexString>& values) override;
    const LocalObjectAddress& getAddress() const { return m_address; }

private:
    LocalObjectAddress m_address;
};

} // namespace TQ2
