/*
 * Runs one strip for two mixer legs by writing commands for the left leg and copying them to the
 * right. The copying happens in sendLine; setPan goes round it, because there the legs need
 * different values. A record made by toJsonObject is played back by fromJsonObject through the
 * strip's own setters, so a restore updates the strip and the mixer together.
 */
#include "LineInChannel.h"

#include "mixer/EffectSendsRecord.h"
#include "mixer/MixerModel.h"
#include "mixer/SavedValue.h"
#include "mixerlink/MixerConnect.h"
#include "mixerlink/MixerLine.h"
#include "presets/PresetCh.h"

#include <QtCore/QDebug>

namespace Vorp {

namespace {

const QByteArray leftPath = "^l.0.";

} // namespace

LineInChannel::LineInChannel(MixerModel* parent)
    : MixerChModel(parent)
{
    setChannelState(ChannelInfo::Normal);
    setChannelType(ChannelInfo::LineInput);
    setChannelView(ChannelInfo::NormalView);
    // Before the strip has a channel number, so straight to the link.
    if (parent != nullptr && parent->mixerLink() != nullptr) {
        // The legs need different indexes, and the copying in sendLine would carry the left leg's
        // value over unchanged.
        parent->mixerLink()->appendCommand(MixerLine::setdInteger("l.0.stereoIndex", 0));
        parent->mixerLink()->appendCommand(MixerLine::setdInteger("l.1.stereoIndex", 1));
    }
}

// Names the left leg only; sendLine derives the right leg's line from it. The suffix must bring
// its own dot, or leftPath will not match and the right leg gets nothing.
QByteArray LineInChannel::channelPath(const QByteArray& suffix) const
{
    return "l.0" + suffix;
}

void LineInChannel::sendLine(const QByteArray& line) const
{
    MixerChModel::sendLine(line);
    const int leg = line.indexOf(leftPath);
    if (leg < 0)
        return;
    QByteArray right = line;
    // The leg digit stands three places after the caret, so "^l.0.mute" becomes "^l.1.mute" with
    // its value untouched.
    right[leg + 3] = '1';
    MixerChModel::sendLine(right);
}

void LineInChannel::recordProperty(const QString& key, const QVariant& value, bool fromCache) const
{
    // Other keys stop here; pan, gain and the rest are saved through toJsonObject.
    if (key == QLatin1String("userName"))
        MixerChModel::recordProperty(key, value, fromCache);
}

void LineInChannel::setPan(double pan, bool fromDevice, bool fromCache)
{
    if (fromDevice || (!fromCache && pan == this->pan()))
        return;
    // The leg on the favoured side moves off its end while the other stays put: 0.75 sends 0.5 and
    // 1, 0.25 sends 0 and 0.5. The centre, 0.5, enters both branches, and both give 0 and 1. The
    // base class's sendLine is used so that the left value is not copied over the right.
    if (pan >= 0.5) {
        MixerChModel::sendLine(MixerLine::setdReal("l.0.pan", (pan - 0.5) * 2));
        MixerChModel::sendLine(MixerLine::setdInteger("l.1.pan", 1));
    }
    if (pan <= 0.5) {
        MixerChModel::sendLine(MixerLine::setdInteger("l.0.pan", 0));
        MixerChModel::sendLine(MixerLine::setdReal("l.1.pan", pan * 2));
    }
    // Stored as the mixer's report would be: already sent.
    MixerChModel::setPan(pan, true, true);
}

void LineInChannel::setAuxSendGain(double value, bool fromDevice, bool fromCache)
{
    const int aux = selectedAuxIndex();
    if (aux == -1 || (!fromCache && qFuzzyCompare(auxSendGainAt(aux), value)))
        return;
    if (!fromDevice)
        qWarning() << "Setting auxSends " << channelIndex() << aux << value;
    // The comparison is made: store and send as a push.
    MixerChModel::setAuxSendGain(value, fromDevice, true);
}

QJsonObject LineInChannel::toJsonObject() const
{
    const PresetCh* wholeChannel = channelPreset();
    QJsonObject record {
        { QStringLiteral("pan"), pan() },
        { QStringLiteral("gain"), gain() },
        { QStringLiteral("mute"), mute() },
        { QStringLiteral("solo"), solo() },
        { QStringLiteral("userName"), userName() },
        { QStringLiteral("presetName"), wholeChannel->presetName() },
        { QStringLiteral("isFactoryPreset"), wholeChannel->isFactoryPreset(wholeChannel->presetName()) },
        { QStringLiteral("preset"), wholeChannel->systemRecord() },
        { QStringLiteral("appVersion"), QStringLiteral("1.1.3") },
    };
    EffectSendsRecord::write(*this, record);
    return record;
}

void LineInChannel::fromJsonObject(const QJsonObject& json)
{
    if (json.isEmpty())
        return;
    // The arguments false, true mean "not a report, but push anyway": without the second, a saved
    // pan equal to the current one would be skipped and never reach the mixer.
    setPan(SavedValue::number(json, QStringLiteral("pan")), false, true);
    setGain(SavedValue::number(json, QStringLiteral("gain")), false, true);
    setMute(SavedValue::flag(json, QStringLiteral("mute")), false, true);
    setSolo(SavedValue::flag(json, QStringLiteral("solo")), false, true);
    setUserName(json.value(QStringLiteral("userName")).toString(), false, true);
    EffectSendsRecord::restore(*this, json);
    restoreChannelPreset(json.value(QStringLiteral("presetName")).toString(),
        json.value(QStringLiteral("preset")).toObject(), SavedValue::flag(json, QStringLiteral("isFactoryPreset")));
}

void LineInChannel::followMixer(const QString& param, const QString& value)
{
    for (Preset* p : { preset(), eqPreset(), dynPreset() })
        p->follow(param, value);
}

} // namespace Vorp
