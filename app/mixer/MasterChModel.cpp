/*
 * Holds the master strip's state and turns gain and mute changes made in the program into mixer
 * lines. Values flagged as coming from the device are not sent back. Mute has no line of its own:
 * it is the mute-group mask with one particular value, so setMute works through setMuteAll, and a
 * mute reported by the mixer is taken in there too. The remaining setters only store and announce.
 */
#include "MasterChModel.h"

#include "CompressorModel.h"
#include "core/Presets.h"
#include "mixer/MixerModel.h"
#include "mixerlink/MixerConnect.h"
#include "mixerlink/MixerLine.h"

#include <iterator>

namespace Vorp {

namespace {

// By key, which is also the stepping order.
const char* const masterPresetNames[] = { "ROCK", "COUNTRY" };
constexpr int masterPresetCount = static_cast<int>(std::size(masterPresetNames));

} // namespace

MasterChModel::MasterChModel(QObject* parent)
    : QObject(parent)
    , m_compModel(new CompressorModel(this))
{ }

void MasterChModel::send(const QByteArray& line) const
{
    // Without a MixerModel as parent, or without its link, the line is dropped, while the calling
    // setter still changes its value and signals it.
    auto* mixer = qobject_cast<MixerModel*>(parent());
    if (mixer != nullptr && mixer->mixerLink() != nullptr)
        mixer->mixerLink()->appendCommand(line);
}

QString MasterChModel::presetName() const
{
    return QString::fromLatin1(masterPresetNames[m_presetKey]);
}

void MasterChModel::setGain(double gain, bool fromDevice, bool fromCache)
{
    if (!fromCache && qFuzzyCompare(m_gain, gain))
        return;
    if (!fromDevice)
        send(MixerLine::setdReal("m.mix", gain));
    m_gain = gain;
    emit gainChanged(gain);
}

void MasterChModel::setMute(bool mute, bool fromDevice, bool fromCache)
{
    // A report is ignored here because m_mute follows the mask, which setMuteAll receives.
    if ((!fromCache && mute == m_mute) || fromDevice)
        return;
    m_mute = mute;
    setMuteAll(mute ? masterMuteMask : 0, false);
    emit muteChanged();
}

void MasterChModel::setMuteAll(quint64 mask, bool fromDevice)
{
    if (mask == m_muteGroupMask)
        return;
    if (!fromDevice)
        send(MixerLine::setdMask("mgmask", mask));
    m_muteGroupMask = mask;
    // Only the exact master mask counts as muted; a mask with just some of its bits is stored but
    // leaves m_mute false.
    m_mute = mask == masterMuteMask;
    emit muteChanged();
}

void MasterChModel::setPrevPreset()
{
    // Stepping wraps at both ends: with two presets, going back from key 0 lands on key 1. Only
    // the key and the name change; no line is sent.
    m_presetKey = m_presetKey == 0 ? masterPresetCount - 1 : m_presetKey - 1;
    emit presetNameChanged();
}

void MasterChModel::setNextPreset()
{
    m_presetKey = m_presetKey == masterPresetCount - 1 ? 0 : m_presetKey + 1;
    emit presetNameChanged();
}

void MasterChModel::setShowPrePost(bool showPrePost)
{
    // No comparison is made, here or in the setters down to the meters, so setting an unchanged
    // value signals again.
    m_showPrePost = showPrePost;
    emit showPrePostChanged();
}

void MasterChModel::setLink(bool link)
{
    m_link = link;
    emit linkChanged();
}

void MasterChModel::setShowControls(bool showControls)
{
    m_showControls = showControls;
    emit showControlsChanged();
}

void MasterChModel::setShowMenu(bool showMenu)
{
    m_showMenu = showMenu;
    emit showMenuChanged();
}

void MasterChModel::setVuPostL(double meter)
{
    m_vuPostL = meter;
    emit vuPostLChanged();
}

void MasterChModel::setVuPostFaderL(double meter)
{
    m_vuPostFaderL = meter;
    emit vuPostFaderLChanged();
}

void MasterChModel::setVuPostR(double meter)
{
    m_vuPostR = meter;
    emit vuPostRChanged();
}

void MasterChModel::setVuPostFaderR(double meter)
{
    m_vuPostFaderR = meter;
    emit vuPostFaderRChanged();
}

QVariant MasterChModel::toVariant() const
{
    QVariantMap map;
    Presets::writeProperties(this, map, Presets::storedPropertyNames(this));
    // Stored by name and not by key, so reordering masterPresetNames does not change what a saved
    // record means.
    map.insert(QStringLiteral("presetName"), presetName());
    return map;
}

void MasterChModel::fromVariant(const QVariant& variant)
{
    const QVariantMap map = variant.toMap();
    Presets::readProperties(map, this, Presets::storedPropertyNames(this));
    const QString name = map.value(QStringLiteral("presetName")).toString();
    // The match is exact, case included. A missing or unknown name keeps the current preset and
    // emits nothing for it, though the other properties have been read by then.
    for (int key = 0; key < masterPresetCount; ++key) {
        if (name == QLatin1String(masterPresetNames[key])) {
            m_presetKey = key;
            emit presetNameChanged();
            return;
        }
    }
}

} // namespace Vorp
