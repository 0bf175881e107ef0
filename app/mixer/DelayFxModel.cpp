/*
 * Passes each delay value to FxModel::takeParameter() and announces it when that reports a change.
 * The field is already stored by then, so listeners can read the getter.
 */
#include "DelayFxModel.h"

namespace Vorp {

DelayFxModel::DelayFxModel(MixerModel* mixer)
    : FxModel(mixer, MixerEffect::Delay)
{ }

void DelayFxModel::setDelayLength(double delayLength, bool fromDevice)
{
    // index() is asked on each call, so a line names the slot the model has at that moment.
    if (takeParameter(m_delayLength, delayLength, fromDevice, index(), "delayLength"))
        emit delayLengthChanged();
}

void DelayFxModel::setDelayDiv(double delayDiv, bool fromDevice)
{
    if (takeParameter(m_delayDiv, delayDiv, fromDevice, index(), "delayDiv"))
        emit delayDivChanged();
}

void DelayFxModel::setDelayFback(double delayFback, bool fromDevice)
{
    if (takeParameter(m_delayFback, delayFback, fromDevice, index(), "delayFback"))
        emit delayFbackChanged();
}

void DelayFxModel::setDelayLPF(double delayLPF, bool fromDevice)
{
    if (takeParameter(m_delayLPF, delayLPF, fromDevice, index(), "delayLPF"))
        emit delayLPFChanged();
}

void DelayFxModel::setDelayBPM(int delayBPM, bool fromDevice)
{
    // The int argument picks the overload without a tolerance.
    if (takeParameter(m_delayBPM, delayBPM, fromDevice, index(), "delayBPM"))
        emit delayBPMChanged();
}

} // namespace Vorp
