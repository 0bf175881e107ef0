#include "PresetCh.h"

#include "mixer/GlobalFXModel.h"
#include "mixer/LineInChannel.h"
#include "mixer/MixerChModel.h"
#include "mixer/MixerModel.h"
#include "mixerlink/MixerConnect.h"

namespace Vorp {

namespace {

const QString equaliserSwitch = QStringLiteral(".eq.bypass");
// No key of the preset: a recall always turns dynamics on.
const QString dynamicsSwitch = QStringLiteral(".dyn.bypass");

} // namespace

PresetCh::PresetCh(SystemFileWriter& files, MixerModel* mixerModel, QObject* parent)
    : Preset(files, mixerModel, QStringLiteral("ch"), parent)
{
    setSelectedLineIn(-1);
    if (MixerConnect* mixerLink = link()) {
        connect(mixerLink, &MixerConnect::chPresetData, this, &PresetCh::onPresetData);
        connect(mixerLink, &MixerConnect::dynParamChanged, this, &PresetCh::onParamChanged);
        connect(mixerLink, &MixerConnect::eqParamChanged, this, &PresetCh::onParamChanged);
        connect(mixerLink, &MixerConnect::gateParamChanged, this, &PresetCh::onParamChanged);
        connect(mixerLink, &MixerConnect::loadOfflineUserPresetList, this, &PresetCh::onLoadOfflineUserPresets);
    }
    // The gate is the strip's whoever set it (a restore, the user offline,
    // the mixer's echo), so a saved preset or system file holds it as shown,
    // also before any line about it.
    if (auto* owner = qobject_cast<MixerChModel*>(parent)) {
        followGate();
        for (auto changed : { &ChModel::gateThresholdChanged, &ChModel::gateDepthChanged, &ChModel::gateAttackChanged,
                 &ChModel::gateReleaseChanged, &ChModel::gateHoldChanged })
            connect(owner, changed, this, &PresetCh::followGate);
        connect(owner, &ChModel::gateBypassChanged, this, &PresetCh::followGate);
        connect(owner, &ChModel::channelTypeChanged, this, &PresetCh::followGate);
    }
}

void PresetCh::followGate()
{
    const auto* owner = qobject_cast<MixerChModel*>(parent());
    if (owner == nullptr)
        return;
    // The line input has no gate: its presets keep none to send.
    const bool hasGate = owner->channelType() != ChannelInfo::LineInput;
    const std::pair<const char*, double> gate[] = {
        { ".gate.bypass", owner->gateBypass() ? 1 : 0 },
        { ".gate.thresh", owner->gateThreshold() },
        { ".gate.depth", owner->gateDepth() },
        { ".gate.attack", owner->gateAttack() },
        { ".gate.release", owner->gateRelease() },
        { ".gate.hold", owner->gateHold() },
    };
    for (const auto& [key, value] : gate)
        if (const auto slot = m_presetJson.find(QLatin1String(key)); slot != m_presetJson.end())
            *slot = hasGate ? QJsonValue(value) : QJsonValue();
}

QJsonObject PresetCh::systemRecord() const
{
    QJsonObject record = m_presetJson;
    if (const auto* owner = qobject_cast<const MixerChModel*>(parent()))
        record.insert(dynamicsSwitch, owner->dynBypass() ? 1 : 0);
    return record;
}

MixerChModel* PresetCh::strip() const
{
    if (auto* owner = qobject_cast<MixerChModel*>(parent()))
        return owner;
    MixerModel* model = mixerModel();
    if (model == nullptr)
        return nullptr;
    if (selectedChannelIndex() >= 0 && selectedChannelIndex() < model->numInputs())
        if (MixerChModel* input = model->channelModelAt(selectedChannelIndex()))
            return input;
    if (selectedLineIn() > 0)
        return model->lineInChannel();
    if (fxChannelIndex() >= 0 && fxChannelIndex() <= 3)
        return model->fxChannelAt(fxChannelIndex());
    return nullptr;
}

bool PresetCh::sharesChannelNumber() const
{
    MixerModel* model = mixerModel();
    if (selectedLineIn() > 0)
        return true;
    return model != nullptr && parent() != nullptr && parent() == model->playerChannel();
}

void PresetCh::loadPreset(const QString& presetName, bool fromCache)
{
    MixerChModel* channel = strip();
    if (channel != nullptr) {
        m_nameBeforeRecall = channel->presetName();
        m_factoryBeforeRecall = channel->isFactoryPreset();
    }
    Preset::loadPreset(presetName, fromCache);
    // A refused preset file leaves the strip as it was.
    if (channel == nullptr || Preset::presetName() != presetName)
        return;
    channel->setIsFactoryPreset(isFactoryPreset(presetName), fromCache);
    channel->setPresetName(presetName, fromCache);
    channel->setSelectedPresetIndex(userPresetIndex(presetName), fromCache);
}

void PresetCh::awaitedDataRefused(const QString& presetName)
{
    MixerChModel* channel = strip();
    if (channel == nullptr || channel->presetName() != presetName)
        return;
    channel->setIsFactoryPreset(m_factoryBeforeRecall, false);
    channel->setPresetName(m_nameBeforeRecall, false);
    channel->setSelectedPresetIndex(userPresetIndex(m_nameBeforeRecall), false);
}

void PresetCh::onParamChanged(int chIndex, const QString& param, const QString& val)
{
    // Reports for the shared number are the first effect return's.
    if (!sharesChannelNumber())
        Preset::onParamChanged(chIndex, param, val);
}

void PresetCh::takePresetData(const QString& presetName, const Data& data, bool factory)
{
    if (!takeAwaitedData(presetName))
        return;
    MixerChModel* channel = strip();
    if (channel != nullptr && !data.restores()) {
        if (channel->eqBypass())
            channel->setEqBypass(false, false, false);
        if (channel->dynBypass())
            channel->setDynBypass(false, false, false);
    }
    Preset::takePresetData(presetName, data, factory);
    // The working object followed the switch just cleared, or the preset was
    // saved with the EQ off: sent as it stands, it would turn the EQ off again.
    if (const auto slot = m_presetJson.find(equaliserSwitch);
        !data.restores() && slot != m_presetJson.end() && !slot->isNull())
        *slot = 0;
    if (selectedLineIn() >= 1)
        applyWorkingObject({ "l.0", "l.1" });
    else if (fxChannelIndex() >= 0 && fxChannelIndex() <= 3)
        applyWorkingObject({ "f." + QByteArray::number(fxChannelIndex()) });
    else
        applyWorkingObject({ "i." + QByteArray::number(selectedChannelIndex()) });
    // Files made before the switch was kept leave it as it is.
    if (const QJsonValue dynamics = data.object().value(dynamicsSwitch);
        channel != nullptr && data.restores() && (dynamics.isBool() || dynamics.isDouble()))
        channel->setDynBypass(dynamics.toBool() || dynamics.toDouble() != 0, false, true);
}

void PresetCh::onLoadOfflineUserPresets()
{
    loadLocalPresetNames();
}

} // namespace Vorp
