/*
 * Passes new values for the five reverb parameters through one shared path. Every setter hands its
 * member, the value, the slot and a parameter key to takeParameter, and emits its change signal
 * only if that call returns true.
 */
#include "ReverbFxModel.h"

namespace Vorp {

ReverbFxModel::ReverbFxModel(MixerModel* mixer)
    : FxModel(mixer, MixerEffect::Reverb)
{ }

void ReverbFxModel::setReverbTime(double reverbTime, bool fromDevice)
{
    // The slot is asked for on every call through index(), so a reverb is not tied to one fixed
    // slot.
    if (takeParameter(m_reverbTime, reverbTime, fromDevice, index(), "reverbTime"))
        emit reverbTimeChanged();
}

void ReverbFxModel::setReverbHF(double reverbHF, bool fromDevice)
{
    if (takeParameter(m_reverbHF, reverbHF, fromDevice, index(), "reverbHF"))
        emit reverbHFChanged();
}

void ReverbFxModel::setReverbBass(double reverbBass, bool fromDevice)
{
    if (takeParameter(m_reverbBass, reverbBass, fromDevice, index(), "reverbBass"))
        emit reverbBassChanged();
}

void ReverbFxModel::setReverbLPF(double reverbLPF, bool fromDevice)
{
    if (takeParameter(m_reverbLPF, reverbLPF, fromDevice, index(), "reverbLPF"))
        emit reverbLPFChanged();
}

void ReverbFxModel::setReverbHPF(double reverbHPF, bool fromDevice)
{
    if (takeParameter(m_reverbHPF, reverbHPF, fromDevice, index(), "reverbHPF"))
        emit reverbHPFChanged();
}

} // namespace Vorp
