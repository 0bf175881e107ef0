/*
 * Keeps one effect engine's working object in step with the mixer model and sends recalls to that
 * engine. Parameter changes come from MixerModel, recall replies from the link. Both are tied to
 * m_fxIndex, which starts at -1 until setFxIndex names an engine.
 */
#include "PresetFx.h"

#include "mixer/MixerModel.h"
#include "mixerlink/MixerConnect.h"

#include <QtCore/QLocale>

namespace Vorp {

PresetFx::PresetFx(SystemFileWriter& files, MixerModel* mixerModel, QObject* parent)
    : Preset(files, mixerModel, QStringLiteral("fxrev"), parent)
{
    if (MixerConnect* mixerLink = link()) {
        connect(mixerLink, &MixerConnect::fxPresetData, this, &PresetFx::onPresetData);
        connect(mixerLink, &MixerConnect::loadOfflineUserPresetList, this, &PresetFx::onLoadOfflineUserPresets);
    }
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

void PresetFx::onParamChanged(int fxIndex, const QString& param, const QString& val)
{
    // Template keys carry a leading dot, so "par1" is looked up as ".par1".
    const QString key = QLatin1Char('.') + param;
    if (fxIndex != m_fxIndex || m_presetJson.isEmpty() || !templateJson().contains(key))
        return;
    // The C locale reads "0.5" alike under every system language; text that is no number is stored
    // as 0.
    m_presetJson.insert(key, QLocale::c().toDouble(val));
}

void PresetFx::takePresetData(const QString& presetName, const Data& data, bool factory)
{
    if (!takeAwaitedData(presetName))
        return;
    Preset::takePresetData(presetName, data, factory);
    // The base class has already taken the data, so without an engine only the sending is skipped.
    if (m_fxIndex >= 0)
        applyWorkingObject({ "f." + QByteArray::number(m_fxIndex) });
}

void PresetFx::onLoadOfflineUserPresets()
{
    loadLocalPresetNames();
}

} // namespace Vorp
