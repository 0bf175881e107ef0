#pragma once

#include "definitions/StructureMember.h"
#include "definitions/VexObjectStructure.h"

namespace TQ2 {

enum class InstantiationCategory : unsigned;

// What the layout elements at a device abstraction share: the DA's name,
// decorated by the groups when built, and the element index, from the group
// offsets or from the X and Y scripts. The port parameter names sit between
// the name and the scripts in the stream form; the layout reads them from its
// copy of the member when it is wired.
class DALayoutMember : public StructureMember
{
public:
    const VexString& getDaName() const { return m_daName; }
    const VexString& getXScript() const { return m_xScript; }
    const VexString& getYScript() const { return m_yScript; }

    void writeToStream(VexStream& stream) final;
    // Streams up to version 10 carry no scripts.
    void readFromStream(VexStream& stream) final;

protected:
    DALayoutMember() = default;
    DALayoutMember(const VexString& daName, const VexString& xScript, const VexString& yScript)
        : m_daName(daName)
        , m_xScript(xScript)
        , m_yScript(yScript)
    { }

    virtual void writePorts(VexStream& stream) = 0;
    virtual void readPorts(VexStream& stream) = 0;

    template <typename Element>
    void addElement(void (VexObjectStructure::*operation)(const VexString&, Element*, const DAParameterIndex&),
        Element* self, InstantiationCategory category, VexObjectStructure& builder, std::int32_t xOffset,
        std::int32_t yOffset, const MemberInfo& info, bool reevaluate)
    {
        if (!isToBeBuilt(builder, category, reevaluate))
            return;
        VexString daName;
        info.expandReference(daName, m_daName);
        const DAParameterIndex index(indexFrom(m_xScript, xOffset), indexFrom(m_yScript, yOffset));
        (builder.*operation)(daName, self, index);
    }

private:
    // A script's result replaces the offset; it is truncated, and what no
    // 32-bit index holds (NaN, infinities) gives 0.
    std::uint32_t indexFrom(const VexString& script, std::int32_t offset);

    VexString m_daName;
    VexString m_xScript;
    VexString m_yScript;
};

} // namespace TQ2
