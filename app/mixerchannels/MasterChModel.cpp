/*
 * Keeps the main master's state in step with the mixer. Local changes leave as command lines
 * through send, while changes reported by the mixer are only stored and announced. The mute has no
 * line of its own: it travels as one value of the mute-group mask, so setMute and setMuteAll both
 * write the flag.
 */
#include "MasterChModel.h"

#include "CompressorModel.h"
#include "core/Presets.h"
#include "mixerlink/MixerConnect.h"
#include "mixerlink/MixerLine.h"
#include "mixerlink/MixerModel.h"

namespace Vorp {

MasterChModel::MasterChModel(MixerModel* parent)
    : QObject(parent)
    , m_compModel(new CompressorModel(this))
{ }

void MasterChModel::send(const QByteArray& line) const
{
    // With no mixer as parent or no link yet, the line is dropped; the setters still store their
    // value.
    auto* mixer = qobject_cast<MixerModel*>(parent());
    if (mixer != nullptr && mixer->mixerLink() != nullptr)
        mixer->mixerLink()->appendCommand(line);
}

void MasterChModel::setGain(double gain, bool fromDevice, bool fromCache)
{
    // A cached value passes even when equal, so a recall sends it again. The comparison is
    // relative, so against 0 just an exact 0 counts as unchanged.
    if (!fromCache && qFuzzyCompare(m_gain, gain))
        return;
    if (!fromDevice)
        send(MixerLine::setdReal("m.mix", gain));
    m_gain = gain;
    emit gainChanged(gain);
}

void MasterChModel::setMute(bool mute, bool fromDevice, bool fromCache)
{
    if ((!fromCache && mute == m_mute) || fromDevice)
        return;
    m_mute = mute;
    // This replaces the whole mask: muting sends the master bit alone and unmuting sends 0, so
    // group bits set before are cleared too.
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
    // The whole mask must match: the master bit together with another group bit reads as not
    // muted.
    m_mute = mask == masterMuteMask;
    emit muteChanged();
}

void MasterChModel::setShowPrePost(bool showPrePost)
{
    if (showPrePost == m_showPrePost)
        return;
    m_showPrePost = showPrePost;
    emit showPrePostChanged();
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
    // fromVariant must leave out the same names, so that it reads back the set written here.
    Presets::writeProperties(this, map, Presets::storedPropertyNames(this, { QStringLiteral("objectName") }));
    return map;
}

void MasterChModel::fromVariant(const QVariant& variant)
{
    Presets::readProperties(
        variant.toMap(), this, Presets::storedPropertyNames(this, { QStringLiteral("objectName") }));
}

} // namespace Vorp
