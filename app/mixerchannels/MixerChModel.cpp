#include "MixerChModel.h"

#include "mixerlink/MixerLine.h"
#include "mixerlink/MixerModel.h"

namespace Vorp {

MixerChModel::MixerChModel(MixerModel* parent)
    : MixerChModel(QUuid::createUuid(), parent)
{ }

MixerChModel::MixerChModel(const QUuid& key, MixerModel* parent)
    : ChModel(parent)
    , m_key(key)
{ }

MixerChModel* MixerChModel::parentChannel() const
{
    if (m_parentKey.isNull() || mixerModel() == nullptr)
        return nullptr;
    return mixerModel()->channelByKey(m_parentKey);
}

void MixerChModel::setChannelIndex(int channelIndex)
{
    if (m_channelIndex == channelIndex)
        return;
    m_channelIndex = channelIndex;
    emit channelIndexChanged(channelIndex);
}

void MixerChModel::setMute(bool mute, bool fromDevice, bool fromCache)
{
    if (!takeFlag(m_mute, mute, fromDevice, fromCache, ".mute"))
        return;
    emit muteChanged(m_mute);
    recordProperty(QStringLiteral("mute"), m_mute, fromCache);
}

void MixerChModel::setSolo(bool solo, bool fromDevice, bool fromCache)
{
    if (!takeFlag(m_solo, solo, fromDevice, fromCache, ".solo"))
        return;
    emit soloChanged(m_solo);
    recordProperty(QStringLiteral("solo"), m_solo, fromCache);
}

bool MixerChModel::inLanBusMode() const
{
    return mixerModel() != nullptr && mixerModel()->inLanBusMode();
}

void MixerChModel::setInputGain(double inputGain, bool fromDevice, bool fromCache)
{
    if (!fromCache && qFuzzyCompare(m_inputGain, inputGain))
        return;
    if (!fromDevice && !inLanBusMode()) {
        sendReal(".gain", inputGain);
        sendLine(MixerLine::setdReal("hw." + QByteArray::number(channelIndex()) + ".gain", inputGain));
    }
    m_inputGain = inputGain;
    emit inputGainInDb(inputGain);
    emit inputGainChanged();
    recordProperty(QStringLiteral("preamp"), m_inputGain, fromCache);
}

void MixerChModel::setPhantom(bool phantom, bool fromDevice, bool fromCache)
{
    if (!fromCache && m_phantom == phantom)
        return;
    if (!fromDevice && !inLanBusMode()) {
        sendFlag(".phantom", phantom);
        sendLine(MixerLine::setdFlag("hw." + QByteArray::number(channelIndex()) + ".phantom", phantom));
    }
    m_phantom = phantom;
    emit phantomChanged();
    recordProperty(QStringLiteral("phantom"), m_phantom, fromCache);
}

void MixerChModel::setHiZ(bool hiZ, bool fromDevice)
{
    if (m_hiZ == hiZ)
        return;
    if (!fromDevice)
        sendFlag(".hiz", hiZ);
    m_hiZ = hiZ;
    emit hiZChanged();
}

void MixerChModel::setInvert(bool invert, bool fromDevice)
{
    if (m_invert == invert)
        return;
    if (!fromDevice)
        sendFlag(".invert", invert);
    m_invert = invert;
    emit invertChanged();
}

void MixerChModel::setUserName(const QString& userName, bool fromDevice, bool fromCache)
{
    if (!fromCache && m_userName == userName)
        return;
    if (!fromDevice) {
        const std::optional<QByteArray> line = MixerLine::sets(channelPath(".name"), userName);
        if (!line)
            return;
        sendLine(*line);
    }
    m_userName = userName;
    emit userNameChanged();
    recordProperty(QStringLiteral("userName"), m_userName, fromCache);
}

void MixerChModel::setMuteGroupVal(quint64 muteGroups, bool fromDevice)
{
    if (m_muteGroups == muteGroups)
        return;
    if (!fromDevice)
        sendLine(MixerLine::setdMask(channelPath(".mgmask"), muteGroups));
    m_muteGroups = muteGroups;
    emit muteGroupsChanged();
}

void MixerChModel::setVuPre(double vuPre)
{
    m_vuPre = vuPre;
    emit vuPreChanged(vuPre);
}

} // namespace Vorp
