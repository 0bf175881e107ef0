/*
 * Holds the description of one binding: which state variable, which parameter element, and how the
 * two are linked. Names are stored rather than ids, and instantiate resolves them at build time,
 * so one definition can serve several repetitions of a group.
 */
#pragma once

#include "definitions/StructureMember.h"

namespace TQ2 {

// Binds a state variable to an element of a device-abstraction parameter;
// the group offsets move the element per repetition.
class BindingDefinition : public StructureMember
{
public:
    // Leaves the names empty and both flags false; readFromStream then overwrites each field
    // declared here.
    BindingDefinition() = default;
    BindingDefinition(const VexString& svName, const VexString& daName, const VexString& parameterName, bool rawCopy,
        bool onChange, const DAParameterIndex& elementIndex, const VexString& script)
        : m_svName(svName)
        , m_daName(daName)
        , m_parameterName(parameterName)
        , m_rawCopy(rawCopy)
        , m_onChange(onChange)
        , m_elementIndex(elementIndex)
        , m_script(script)
    { }

    std::uint32_t getKind() const override { return 7; }
    void instantiate(VexObjectStructure& builder, std::int32_t svIdOffset, std::int32_t daIdOffset,
        std::int32_t xOffset, std::int32_t yOffset, MemberInfo& info, bool reevaluate) override;
    void writeToStream(VexStream& stream) override;
    void readFromStream(VexStream& stream) override;

    const VexString& getSvName() const { return m_svName; }
    const VexString& getDaName() const { return m_daName; }
    const VexString& getParameterName() const { return m_parameterName; }
    bool isRawCopy() const { return m_rawCopy; }
    bool isOnChange() const { return m_onChange; }
    DAParameterIndex getElementIndex() const { return m_elementIndex; }
    const VexString& getScript() const { return m_script; }

private:
    // This name and the next are expanded by instantiate, while the parameter name reaches the
    // builder as it stands, inside the definition.
    VexString m_svName;
    VexString m_daName;
    VexString m_parameterName;
    bool m_rawCopy = false;
    bool m_onChange = false;
    // The element before the group offsets are added: index (1, 0) with offsets (4, 0) binds
    // element (5, 0).
    DAParameterIndex m_elementIndex;
    VexString m_script;
};

} // namespace TQ2
