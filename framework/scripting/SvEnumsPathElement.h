/*
 * Path element for the label list of one state variable. It holds the variable's address, given by
 * assign, and no labels; these are read from the device whenever the children are listed.
 */
#pragma once

#include "scripting/ConsolePathElement.h"
#include "values/LocalSVAddress.h"

#include <cstdint>

namespace TQ2 {

// The enumeration labels of a state variable ("EN").
class SvEnumsPathElement final : public ConsolePathElement
{
public:
    // The name is fixed here because assign takes none.
    SvEnumsPathElement()
        : ConsolePathElement("EN")
    { }
    virtual void assign(
        const LocalSVAddress& address, ConsolePathElement* parent, Console* console, std::uint32_t deviceId);
    void copyTo(ConsolePath& path) const override;
    void getChild(const VexString& token, ConsolePath& path) override;
    void listChildren(std::vector<VexString>& names, std::vector<VexString>& values) override;
    const LocalSVAddress& getAddress() const { return m_address; }

private:
    LocalSVAddress m_address;
};

} // namespace TQ2
