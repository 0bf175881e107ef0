/*
 * Takes new chorus values and passes each to FxModel::takeParameter() with its field, the fixed
 * slot and its property name. That call compares, sends a user's change and stores; the setter
 * announces only when it returns true.
 */
#include "ChorusFxModel.h"

namespace Vorp {

namespace {

// The mixer runs a chorus in slot 2 only.
constexpr int chorusSlot = 2;
constexpr double chorusTolerance = 0.00001;

} // namespace

ChorusFxModel::ChorusFxModel(MixerModel* mixer)
    : FxModel(mixer, MixerEffect::Chorus)
{ }

void ChorusFxModel::setChorusDetune(double chorusDetune, bool fromDevice)
{
    // The slot is the constant, not index(), so setIndex() does not move these lines.
    if (takeParameter(m_chorusDetune, chorusDetune, fromDevice, chorusSlot, "chorusDetune", chorusTolerance))
        emit chorusDetuneChanged(chorusDetune);
}

void ChorusFxModel::setChorusDensity(double chorusDensity, bool fromDevice)
{
    if (takeParameter(m_chorusDensity, chorusDensity, fromDevice, chorusSlot, "chorusDensity", chorusTolerance))
        emit chorusDensityChanged(chorusDensity);
}

void ChorusFxModel::setChorusLPF(double chorusLPF, bool fromDevice)
{
    if (takeParameter(m_chorusLPF, chorusLPF, fromDevice, chorusSlot, "chorusLPF", chorusTolerance))
        emit chorusLPFChanged(chorusLPF);
}

} // namespace Vorp
