/*
 * Path element for a single attribute of a state variable, found by the variable's address and the
 * attribute's name. It holds no attribute value, so get and set go to the device each time.
 */
#pragma once

#include "scripting/ConsolePathElement.h"
#include "values/LocalSVAddress.h"

#include <cstdint>

namespace TQ2 {

// One attribute of a state variable, by name.
class SvAttribValuePathElement final : public ConsolePathElement
{
public:
    virtual void assign(const LocalSVAddress& address, const VexString& name, ConsolePathElement* parent,
        Console* console, std::uint32_t deviceId);
    void copyTo(ConsolePath& path) const override;
    void get(const VexString& path, bool asynchronous, VexString& reply, const VexString& format) override;
    bool set(const VexString& value) override;
    const LocalSVAddress& getAddress() const { return m_address; }

private:
    LocalSVAddress m_address;
    // assign gives the same text to setName, so the element's name in the path and the attribute's
    // name agree.
    VexString m_attributeName;
};

} // namespace TQ2
