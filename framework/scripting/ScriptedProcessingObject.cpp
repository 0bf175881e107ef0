/*
 * Connects a processing object to the Lua script of its class. Construction registers it with the
 * script host, initialise runs the base first and then the init hook, and each SV change goes
 * through the base before the class's hook. The script pointer is borrowed, so the script must
 * outlive the hook calls.
 */
#include "scripting/ScriptedProcessingObject.h"

#include "definitions/VexObjectStructure.h"
#include "scripting/ObjectScript.h"
#include "scripting/ScriptManager.h"
#include "statevariables/SVBase.h"

namespace TQ2 {

namespace {

// Counts one active hook call for as long as it runs, also when it throws.
class HookCall
{
public:
    explicit HookCall(std::uint32_t& depth)
        : m_depth(depth)
    {
        ++m_depth;
    }
    ~HookCall() { --m_depth; }
    HookCall(const HookCall&) = delete;
    HookCall& operator=(const HookCall&) = delete;

private:
    std::uint32_t& m_depth;
};

} // namespace

ScriptedProcessingObject::ScriptedProcessingObject(std::uint32_t objectId, std::uint16_t classId, const VexString& name,
    const VexObjectStructure& structure, ObjectScript* script)
    : VexObject(objectId, classId, name, &structure)
    , m_script(script)
{
    ScriptManager::getInstance().addObject(this, true);
}

ScriptedProcessingObject::ScriptedProcessingObject(std::uint16_t classId, ObjectScript* script)
    : VexObject(classId)
    , m_script(script)
{
    ScriptManager::getInstance().addObject(this, true);
}

void ScriptedProcessingObject::initialise(const VexObjectSettings& settings)
{
    VexObject::initialise(settings);
    m_script->callInit(this);
}

void ScriptedProcessingObject::onSVChange(SVBase* sv, bool changed, const GlobalAddress& requester)
{
    VexObject::onSVChange(sv, changed, requester);
    // Tested before the changed flag, so even a notification without a change throws at the limit.
    // Depths 0 to 4 may enter the hook; a sixth nested call finds 5 and throws.
    if (m_hookDepth >= maximumHookDepth)
        throw TQ2Exception("Recursion detected in onSVChange");
    if (!changed)
        return;
    const HookCall call(m_hookDepth);
    m_script->callOnSvChange(this, sv->getId(), sv);
}

} // namespace TQ2
