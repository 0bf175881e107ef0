#pragma once

#include "objects/ObjectCallback.h"
#include "objects/SVBinding.h"

namespace TQ2 {

// The object's end of a binding: filed under the bound SV's id, it hands
// every set of that SV to the binding it owns.
class BindingCallback : public ObjectCallback
{
public:
    BindingCallback(VexObject& object, SVBase& sv, DeviceAbstraction& da, const SVBindingInfo& info);

    void onSVChange(VexObject* origin, SVBase* sv, bool changed, const GlobalAddress& requester) override;
    void requestSensorRead(VexObject* origin, SVBase* sv) override;
    VexString getDescription() const override;
    bool isSvFiltered() const override { return true; }
    std::uint16_t getSvId() const override { return m_binding.getInfo().getSvId(); }

    SVBinding& getBinding() { return m_binding; }

private:
    SVBinding m_binding;
};

} // namespace TQ2
