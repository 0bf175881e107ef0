#pragma once

#include "definitions/StructureMember.h"
#include "definitions/VexObjectStructure.h"

namespace TQ2 {

enum class InstantiationCategory : unsigned;

// What the layout elements that connect to an input or output port share:
// the port's reference name and a type mask that the wired layout compares
// with the port's.
class PortElementDefinition : public StructureMember
{
public:
    const VexString& getName() const { return m_name; }
    std::uint32_t getPortType() const { return m_portType; }

    void writeToStream(VexStream& stream) override;
    void readFromStream(VexStream& stream) override;

protected:
    PortElementDefinition() = default;
    PortElementDefinition(const VexString& name, std::uint32_t portType)
        : m_name(name)
        , m_portType(portType)
    { }

    // "<label> : <text> Type : <mask>".
    VexString describeAs(const char* label, const VexString& text) const;

    template <typename Element>
    void addElement(void (VexObjectStructure::*operation)(const VexString&, Element*), Element* self,
        InstantiationCategory category, VexObjectStructure& builder, const MemberInfo& info, bool reevaluate)
    {
        if (!isToBeBuilt(builder, category, reevaluate))
            return;
        VexString portName;
        info.expandReference(portName, m_name);
        (builder.*operation)(portName, self);
    }

private:
    VexString m_name;
    std::uint32_t m_portType = 0;
};

} // namespace TQ2
