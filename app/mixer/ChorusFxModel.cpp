#include "ChorusFxModel.h"

#include "EffectParameterRoute.h"

namespace Vorp {

namespace {

// The mixer runs a chorus in slot 2 only.
constexpr int chorusSlot = 2;
constexpr double chorusTolerance = 0.00001;
const EffectParameterRoute<ChorusFxModel> routes[] = {
    { "par1", &ChorusFxModel::setChorusDetune },
    { "par2", &ChorusFxModel::setChorusDensity },
    { "par3", &ChorusFxModel::setChorusLPF },
};

} // namespace

ChorusFxModel::ChorusFxModel(MixerModel* mixer)
    : FxModel(mixer)
{ }

bool ChorusFxModel::applyParameter(const QString& name, double value)
{
    return applyEffectParameter(this, routes, name, value);
}

void ChorusFxModel::setChorusDetune(double chorusDetune, bool fromDevice)
{
    if (takeParameter(
            m_chorusDetune, chorusDetune, fromDevice, chorusSlot, ".par1", "chorusDetune", SixFigures, chorusTolerance))
        emit chorusDetuneChanged(chorusDetune);
}

void ChorusFxModel::setChorusDensity(double chorusDensity, bool fromDevice)
{
    if (takeParameter(m_chorusDensity, chorusDensity, fromDevice, chorusSlot, ".par2", "chorusDensity", SixFigures,
            chorusTolerance))
        emit chorusDensityChanged(chorusDensity);
}

void ChorusFxModel::setChorusLPF(double chorusLPF, bool fromDevice)
{
    if (takeParameter(
            m_chorusLPF, chorusLPF, fromDevice, chorusSlot, ".par3", "chorusLPF", SixFigures, chorusTolerance))
        emit chorusLPFChanged(chorusLPF);
}

} // namespace Vorp
