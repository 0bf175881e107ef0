/*
 * Copies a value between an SV and one parameter element, in the direction set by the parameter's
 * sensor flag. A set of the SV goes through applyToParameter, which leaves sensor bindings alone.
 * A parameter notification goes through onParameterChange to applyFromParameter, which acts for
 * sensor bindings only. Numeric copies pass through transform, whose script can read back through
 * getVariable.
 */
#include "objects/SVBinding.h"

#include "objects/DeviceAbstraction.h"
#include "objects/VexObject.h"
#include "scripting/ScriptManager.h"
#include "statevariables/SVBase.h"

namespace TQ2 {

// m_isSensor is read from m_parameter, so m_parameter must stay declared before it. The parameter
// must outlive the binding, because the destructor calls it to unregister.
SVBinding::SVBinding(VexObject& object, SVBase& sv, DeviceAbstraction& da, const SVBindingInfo& info)
    : m_object(object)
    , m_sv(sv)
    , m_da(da)
    , m_parameter(da.getParameter(info.getParameterId()))
    , m_info(info)
    , m_hasScript(!info.getScript().empty())
    , m_isSensor(m_parameter->isSensor())
{
    m_parameter->addListener(this);
}

SVBinding::~SVBinding()
{
    m_parameter->removeListener(this);
}

VexValue SVBinding::getVariable(const VexString&)
{
    return VexValue(m_isSensor ? m_lastSensorValue : m_sv.getDisplayValue(internalRequester, false));
}

bool SVBinding::hasVariable(const VexString& name)
{
    return name == "sv";
}

ScriptVariableContext* SVBinding::getParentContext()
{
    return &m_object;
}

double SVBinding::transform(double value)
{
    return m_hasScript ? ScriptManager::getInstance().evaluateNumber(m_info.getScript(), this, value) : value;
}

void SVBinding::applyToParameter(SVBase& sv, bool changed)
{
    if (m_isSensor || (!changed && m_info.isOnChange()))
        return;
    if (m_info.isRawCopy()) {
        m_da.setParameterValue(m_info.getParameterId(), sv.getVexValue(internalRequester, false), m_info.getElement());
        return;
    }
    const double value = transform(sv.getDisplayValue(internalRequester, false));
    m_da.setParameterFromDouble(m_info.getParameterId(), value, m_info.getElement());
}

void SVBinding::applyFromParameter(DAParameterBase& parameter)
{
    if (!m_isSensor)
        return;
    if (m_info.isRawCopy()) {
        m_sv.setVexValue(parameter.getValue(m_info.getElement()), internalRequester, true);
        return;
    }
    // Stored first: the script reads it as "sv".
    m_lastSensorValue = parameter.getValueAsDouble(m_info.getElement());
    // With a reading of 4 and a script that doubles, "sv" is 4 during the run; then 8 is stored
    // and set on the SV.
    m_lastSensorValue = transform(m_lastSensorValue);
    m_sv.setDisplayValue(m_lastSensorValue, internalRequester, true);
}

void SVBinding::onParameterChange(DAParameterBase& parameter, const DAParameterIndex& element, bool)
{
    // The listener sits on the whole parameter, so changes of its other elements arrive here too.
    if (element == m_info.getElement())
        applyFromParameter(parameter);
}

bool SVBinding::requestSensorRead()
{
    if (!m_isSensor)
        return false;
    m_da.requestSensorRead(*m_parameter, m_info.getElement());
    return true;
}

} // namespace TQ2
