#include "PresetFx.h"

#include "mixerlink/MixerConnect.h"
#include "mixerlink/MixerModel.h"

namespace Vorp {

PresetFx::PresetFx(MixerModel* mixerModel, QObject* parent)
    : Preset(mixerModel, QStringLiteral("fxrev"), parent)
{
    if (MixerConnect* mixerLink = link())
        connect(mixerLink, &MixerConnect::fxPresetData, this, &PresetFx::onPresetData);
    if (mixerModel != nullptr)
        connect(mixerModel, &MixerModel::fxParamChanged, this, &PresetFx::onParamChanged);
}

void PresetFx::setFxIndex(int fxIndex)
{
    if (fxIndex == m_fxIndex)
        return;
    m_fxIndex = fxIndex;
    emit fxIndexChanged(fxIndex);
}

void PresetFx::onPresetData(const QString& presetName, const QString& presetJsonData, bool factory)
{
    if (!loadPending() || presetName != this->presetName())
        return;
    markDone();
    Preset::onPresetData(presetName, presetJsonData, factory);
    if (m_fxIndex >= 0)
        sendWorkingObject("f." + QByteArray::number(m_fxIndex));
}

void PresetFx::onParamChanged(int fxIndex, const QString& param, const QString& val)
{
    const QString key = QLatin1Char('.') + param;
    if (fxIndex != m_fxIndex || !m_presetJson.contains(key))
        return;
    m_presetJson.insert(key, val.toDouble());
}

} // namespace Vorp
