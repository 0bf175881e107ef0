#pragma once

#include "values/DAParameterIndex.h"
#include "values/VexString.h"

#include <cstdint>

namespace TQ2 {

class VexStream;

// What a binding ties together: an SV of the object and one element of a
// parameter of one of its device abstractions, with how values are copied.
class SVBindingInfo
{
public:
    SVBindingInfo() = default;
    SVBindingInfo(std::uint16_t svId, std::uint32_t daId, std::uint32_t parameterId, const VexString& script,
        bool rawCopy, bool onChange, const DAParameterIndex& element);
    virtual ~SVBindingInfo() = default;
    virtual void writeToStream(VexStream& stream) const;
    virtual void readFromStream(VexStream& stream);

    std::uint16_t getSvId() const { return m_svId; }
    std::uint32_t getDAId() const { return m_daId; }
    std::uint32_t getParameterId() const { return m_parameterId; }
    const DAParameterIndex& getElement() const { return m_element; }
    // An expression applied to every numeric copy; empty for none.
    const VexString& getScript() const { return m_script; }
    // Copy the typed value instead of a number.
    bool isRawCopy() const { return m_rawCopy; }
    // Copy from the SV only when a set changed its value.
    bool isOnChange() const { return m_onChange; }

private:
    std::uint16_t m_svId = 0;
    std::uint32_t m_daId = 0;
    std::uint32_t m_parameterId = 0;
    DAParameterIndex m_element;
    VexString m_script;
    bool m_rawCopy = false;
    bool m_onChange = false;
};

} // namespace TQ2
