/*
 * Forwards SV changes and sensor read requests from the object to the binding it owns.
 */
#include "objects/BindingCallback.h"

#include <string>

namespace TQ2 {

BindingCallback::BindingCallback(VexObject& object, SVBase& sv, DeviceAbstraction& da, const SVBindingInfo& info)
    : m_binding(object, sv, da, info)
{ }

// The callback passes on unchanged sets as well, leaving the binding to judge the changed flag.
void BindingCallback::onSVChange(VexObject*, SVBase* sv, bool changed, const GlobalAddress&)
{
    m_binding.applyToParameter(*sv, changed);
}

void BindingCallback::requestSensorRead(VexObject*, SVBase*)
{
    m_binding.requestSensorRead();
}

VexString BindingCallback::getDescription() const
{
    return "Binding callback to " + std::to_string(m_binding.getInfo().getSvId());
}

} // namespace TQ2
