/*
 * Represents a parameter at the end of a console path and lists its elements with their values.
 * Listing asks the device for the parameter's size and reads each element, whatever index was
 * assigned. The index and kind matter when the step is copied to another path.
 */
#include "scripting/ParamPathElement.h"

#include "objects/VexInterface.h"
#include "scripting/ConsolePath.h"

#include <string>

namespace TQ2 {

void ParamPathElement::assign(const LocalDAAddress& address, std::uint32_t parameterId, const DAParameterIndex& index,
    const VexString& name, int kind, ConsolePathElement* parent, Console* console, std::uint32_t deviceId)
{
    ConsolePathElement::setContext(parent, console, deviceId);
    m_address = address;
    m_parameterId = parameterId;
    m_index = index;
    m_kind = kind;
    setName(name);
}

void ParamPathElement::copyTo(ConsolePath& path) const
{
    // Only kinds 1 and 2 pass the index on; any other kind is pushed as a plain parameter without
    // it.
    if (m_kind == 1)
        path.pushParamKind1(getDeviceId(), m_address, m_parameterId, m_index, getName());
    else if (m_kind == 2)
        path.pushParamKind2(getDeviceId(), m_address, m_parameterId, m_index, getName());
    else
        path.pushParam(getDeviceId(), m_address, m_parameterId, getName());
}

void ParamPathElement::listChildren(std::vector<VexString>& names, std::vector<VexString>& values)
{
    VexInterface& vex = device();
    const DAParameterIndex size = vex.getDAParameterSize(m_address, m_parameterId, internalRequester);
    for (std::uint32_t y = 0; y < size.y; ++y) {
        for (std::uint32_t x = 0; x < size.x; ++x) {
            std::string name;
            // A dimension of size 1 gets no suffix. Size 2 by 2 lists [0]{0}, [1]{0}, [0]{1},
            // [1]{1}; size 1 by 1 gives one empty name, and a zero size gives no entries.
            if (size.x > 1)
                name += "[" + std::to_string(x) + "]";
            if (size.y > 1)
                name += "{" + std::to_string(y) + "}";
            names.push_back(name);
            values.push_back(
                vex.getDAParameterValue(m_address, m_parameterId, DAParameterIndex(x, y), asReader()).toString());
        }
    }
}

} // namespace TQ2
