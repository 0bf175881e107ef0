#include "DelayFxModel.h"

#include "EffectParameterRoute.h"

#include "mixerlink/MixerValue.h"

namespace Vorp {

namespace {

const EffectParameterRoute<DelayFxModel> routes[] = {
    { "par1", &DelayFxModel::setDelayLength },
    { "par2", &DelayFxModel::setDelayDiv },
    { "par3", &DelayFxModel::setDelayFback },
    { "par4", &DelayFxModel::setDelayLPF },
};

} // namespace

DelayFxModel::DelayFxModel(MixerModel* mixer)
    : FxModel(mixer)
{ }

bool DelayFxModel::applyParameter(const QString& name, double value)
{
    if (name == QLatin1String("bpm")) {
        setDelayBPM(MixerValue::saturatedInt(value), true);
        return true;
    }
    return applyEffectParameter(this, routes, name, value);
}

void DelayFxModel::setDelayLength(double delayLength, bool fromDevice)
{
    if (takeParameter(m_delayLength, delayLength, fromDevice, index(), ".par1", "delayLength", SixFigures))
        emit delayLengthChanged();
}

void DelayFxModel::setDelayDiv(double delayDiv, bool fromDevice)
{
    if (takeParameter(m_delayDiv, delayDiv, fromDevice, index(), ".par2", "delayDiv", SixFigures))
        emit delayDivChanged();
}

void DelayFxModel::setDelayFback(double delayFback, bool fromDevice)
{
    if (takeParameter(m_delayFback, delayFback, fromDevice, index(), ".par3", "delayFback", SixFigures))
        emit delayFbackChanged();
}

void DelayFxModel::setDelayLPF(double delayLPF, bool fromDevice)
{
    if (takeParameter(m_delayLPF, delayLPF, fromDevice, index(), ".par4", "delayLPF", SixFigures))
        emit delayLPFChanged();
}

void DelayFxModel::setDelayBPM(int delayBPM, bool fromDevice)
{
    markKnown("delayBPM");
    if (delayBPM == m_delayBPM)
        return;
    if (!fromDevice)
        sendInteger(index(), ".bpm", delayBPM);
    m_delayBPM = delayBPM;
    emit delayBPMChanged();
}

} // namespace Vorp
