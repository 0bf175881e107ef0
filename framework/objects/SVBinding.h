#pragma once

#include "definitions/ScriptVariableContext.h"
#include "objects/DAParameterListener.h"
#include "objects/SVBindingInfo.h"

namespace TQ2 {

class DAParameterBase;
class DeviceAbstraction;
class SVBase;
class VexObject;

// Keeps an SV and one parameter element equal. The parameter fixes the
// direction: an ordinary parameter follows the SV, the SV follows a sensor
// parameter. Values travel as numbers, through the script when there is one,
// or raw as typed values. While its script runs, "sv" is the number copied.
class SVBinding : public ScriptVariableContext, public DAParameterListener
{
public:
    // BadDAParameterException when the DA has no such parameter. Copies nothing.
    SVBinding(VexObject& object, SVBase& sv, DeviceAbstraction& da, const SVBindingInfo& info);
    SVBinding(const SVBinding&) = delete;
    SVBinding& operator=(const SVBinding&) = delete;

    VexValue getVariable(const VexString& name) override;
    bool hasVariable(const VexString& name) override;
    ScriptVariableContext* getParentContext() override;
    ~SVBinding() override;
    // SV to DA, after a set of the SV.
    virtual void applyToParameter(SVBase& sv, bool changed);
    // DA to SV, after a set of the bound element.
    virtual void applyFromParameter(DAParameterBase& parameter);
    void onParameterChange(DAParameterBase& parameter, const DAParameterIndex& element, bool changed) override;
    // For a sensor binding, asks the DA to read the element.
    virtual bool requestSensorRead();

    const SVBindingInfo& getInfo() const { return m_info; }

private:
    double transform(double value);

    VexObject& m_object;
    SVBase& m_sv;
    DeviceAbstraction& m_da;
    DAParameterBase* m_parameter;
    SVBindingInfo m_info;
    bool m_hasScript;
    bool m_isSensor;
    double m_lastSensorValue = 0.0;
};

} // namespace TQ2
