/*
 * Identifies one parameter by its device abstraction's address and a parameter id, with an index
 * and a kind that tell how the step was formed. assign sets these together with the name and
 * context, and copyTo needs them to recreate the same step.
 */
#pragma once

#include "scripting/ConsolePathElement.h"
#include "values/DAParameterIndex.h"
#include "values/LocalDAAddress.h"

#include <cstdint>

namespace TQ2 {

// One parameter of a device abstraction; a leaf.
class ParamPathElement final : public ConsolePathElement
{
public:
    virtual void assign(const LocalDAAddress& address, std::uint32_t parameterId, const DAParameterIndex& index,
        const VexString& name, int kind, ConsolePathElement* parent, Console* console, std::uint32_t deviceId);
    void copyTo(ConsolePath& path) const override;
    void listChildren(std::vector<VexString>& names, std::vector<VexString>& values) override;
    const LocalDAAddress& getAddress() const { return m_address; }
    std::uint32_t getParameterId() const { return m_parameterId; }
    int getKind() const { return m_kind; }

private:
    LocalDAAddress m_address;
    std::uint32_t m_parameterId = 0;
    DAParameterIndex m_index { 0, 0 };
    // 1 and 2 select their own push function in copyTo; other values, such as this default, mean
    // the plain one.
    int m_kind = 0;
};

} // namespace TQ2
