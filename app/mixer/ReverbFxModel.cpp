#include "ReverbFxModel.h"

#include "EffectParameterRoute.h"

namespace Vorp {

namespace {

const EffectParameterRoute<ReverbFxModel> routes[] = {
    { "par1", &ReverbFxModel::setReverbTime },
    { "par2", &ReverbFxModel::setReverbHF },
    { "par3", &ReverbFxModel::setReverbBass },
    { "par4", &ReverbFxModel::setReverbLPF },
    { "par5", &ReverbFxModel::setReverbHPF },
};

} // namespace

ReverbFxModel::ReverbFxModel(MixerModel* mixer)
    : FxModel(mixer)
{ }

bool ReverbFxModel::applyParameter(const QString& name, double value)
{
    return applyEffectParameter(this, routes, name, value);
}

void ReverbFxModel::setReverbTime(double reverbTime, bool fromDevice)
{
    if (takeParameter(m_reverbTime, reverbTime, fromDevice, index(), ".par1", "reverbTime", TenDecimals))
        emit reverbTimeChanged();
}

void ReverbFxModel::setReverbHF(double reverbHF, bool fromDevice)
{
    if (takeParameter(m_reverbHF, reverbHF, fromDevice, index(), ".par2", "reverbHF", TenDecimals))
        emit reverbHFChanged();
}

void ReverbFxModel::setReverbBass(double reverbBass, bool fromDevice)
{
    if (takeParameter(m_reverbBass, reverbBass, fromDevice, index(), ".par3", "reverbBass", TenDecimals))
        emit reverbBassChanged();
}

void ReverbFxModel::setReverbLPF(double reverbLPF, bool fromDevice)
{
    if (takeParameter(m_reverbLPF, reverbLPF, fromDevice, index(), ".par4", "reverbLPF", TenDecimals))
        emit reverbLPFChanged();
}

void ReverbFxModel::setReverbHPF(double reverbHPF, bool fromDevice)
{
    if (takeParameter(m_reverbHPF, reverbHPF, fromDevice, index(), ".par5", "reverbHPF", TenDecimals))
        emit reverbHPFChanged();
}

} // namespace Vorp
