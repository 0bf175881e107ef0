/*
 * Gives callbacks handlers that do nothing, so a subclass overrides just those it needs, and
 * implements the SV lock. The lock answers through isSvLocked whether a requester is barred, and
 * in validateSVChange replaces a barred requester's new value with the current one.
 */
#include "objects/ObjectCallback.h"

#include "objects/VexObject.h"
#include "statevariables/SVBase.h"

namespace TQ2 {

ObjectCallback::~ObjectCallback()
{
    if (m_object != nullptr)
        m_object->removeCallback(this);
}

void ObjectCallback::onSVChange(VexObject*, SVBase*, bool, const GlobalAddress&) { }

void ObjectCallback::validateSVChange(VexObject*, SVBase*, VexValue&, const GlobalAddress&) { }

void ObjectCallback::onSVAttributeChange(VexObject*, SVBase*, std::uint16_t, const GlobalAddress&) { }

void ObjectCallback::onAttributeChange(VexObject*, AttributeBase*, const GlobalAddress&) { }

void ObjectCallback::onStructureBuild(VexObject*, StructureMember*, bool) { }

void ObjectCallback::requestSensorRead(VexObject*, SVBase*) { }

bool ObjectCallback::isSvLocked(VexObject*, SVBase*, const GlobalAddress&)
{
    return false;
}

void ObjectCallback::setEnabled(bool enabled)
{
    // The flag changes before the object is told, because Node counts callbacks by their enabled
    // state.
    m_enabled = enabled;
    if (m_object != nullptr)
        m_object->callbackEnabledChanged(this, enabled);
}

void ObjectCallback::onChildAdded(VexObject*, VexObject*, bool) { }

template <typename Holder> bool SVLock<Holder>::covers(VexObject* origin, SVBase* sv) const
{
    // A lock on all SVs ignores the origin. A lock on SV 3 does not cover SV 3 of a child object.
    return m_allSvs || (origin == getObject() && sv->getId() == m_svId);
}

template <typename Holder>
void SVLock<Holder>::validateSVChange(VexObject* origin, SVBase* sv, VexValue& value, const GlobalAddress& requester)
{
    if (m_holder == requester)
        return;
    // Another requester's set stores the value as it is.
    if (covers(origin, sv))
        value = sv->getVexValue(requester, true);
}

template <typename Holder>
bool SVLock<Holder>::isSvLocked(VexObject* origin, SVBase* sv, const GlobalAddress& requester)
{
    return !(m_holder == requester) && covers(origin, sv);
}

// The member templates are defined here, so another holder type needs its own line to link.
template class SVLock<ConsoleAddress>;
template class SVLock<InternalAddress>;
template class SVLock<NetObjectAddress>;

} // namespace TQ2
