#pragma once

#include "objects/VexObject.h"

#include <cstdint>

namespace TQ2 {

class ObjectScript;
class VexObjectStructure;

// A processing object of a scripted class: its initialisation ends with the
// class's init function and its SV changes call the class's onSvChange, at
// most five of them nested.
class ScriptedProcessingObject : public VexObject
{
public:
    static constexpr std::uint32_t maximumHookDepth = 5;

    // Registers the object with the script host as a scripted one.
    ScriptedProcessingObject(std::uint32_t objectId, std::uint16_t classId, const VexString& name,
        const VexObjectStructure& structure, ObjectScript* script);
    ScriptedProcessingObject(std::uint16_t classId, ObjectScript* script);
    ~ScriptedProcessingObject() override = default;

    void initialise(const VexObjectSettings& settings) override;
    // TQ2Exception "Recursion detected in onSVChange" while five hook calls
    // are active.
    void onSVChange(SVBase* sv, bool changed, const GlobalAddress& requester) override;

    ObjectScript* getScript() const { return m_script; }
    std::uint32_t getHookDepth() const { return m_hookDepth; }

private:
    ObjectScript* m_script;
    std::uint32_t m_hookDepth = 0;
};

} // namespace TQ2
