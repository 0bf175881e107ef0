#pragma once

#include "definitions/DefinitionBase.h"
#include "definitions/VexObjectStructure.h"

namespace TQ2 {

enum class InstantiationCategory : unsigned;

// What input and output ports share: a reference name, expanded in the
// enclosing groups, and a type mask (1 audio, 2 logic, 4 signal name,
// 8 response, all bits any type).
class PortDefinition : public DefinitionBase
{
public:
    static constexpr std::uint32_t anyType = 0xFFFFFFFF;

    const VexString& getName() const { return m_name; }
    std::uint32_t getPortType() const { return m_portType; }

    void writeToStream(VexStream& stream) override;
    void readFromStream(VexStream& stream) override;

protected:
    PortDefinition() = default;
    PortDefinition(const VexString& name, std::uint32_t portType)
        : m_name(name)
        , m_portType(portType)
    { }

    // Opens the port, builds the members that belong to it, closes it.
    template <typename Port>
    void buildPort(void (VexObjectStructure::*operation)(bool, const VexString&, Port*), Port* self,
        InstantiationCategory category, VexObjectStructure& builder, const InstanceOffsets& offsets, MemberInfo& info,
        bool reevaluate)
    {
        if (!isToBeBuilt(builder, category, reevaluate))
            return;
        VexString portName;
        info.expandReference(portName, m_name);
        (builder.*operation)(true, portName, self);
        instantiateChildren(builder, offsets, info);
        (builder.*operation)(false, portName, self);
    }

private:
    VexString m_name;
    std::uint32_t m_portType = 0;
};

} // namespace TQ2
