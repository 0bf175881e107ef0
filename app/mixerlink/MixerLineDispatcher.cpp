/*
 * Takes the mixer's text lines one at a time, splits them at the carets and picks a handler by the
 * first word. Parameter lines are then sorted by their dotted path, which loses its leading parts
 * on the way down: dispatchParameter strips the target and index, handleChannelLine strips the
 * group name, and the group handlers see only what is left. A value ends in a setter of the
 * channel model, in a signal of the link, or in both. Lines whose index is missing or unreadable
 * are counted and logged by malformed, while unknown names mostly pass without a log entry.
 */
#include "MixerLineDispatcher.h"

#include "MeterFrame.h"
#include "MixerConnect.h"
#include "MixerFirmware.h"
#include "MixerModel.h"
#include "MixerValue.h"
#include "mixerchannels/LineInChannel.h"

#include <QtCore/QDebug>

#include <algorithm>
#include <limits>

namespace Vorp {

namespace {

// Converts the fields from the given position to the end; the list is empty when the line has no
// field there.
QStringList texts(const QList<QByteArray>& fields, int from)
{
    QStringList list;
    for (int i = from; i < fields.size(); ++i)
        list.append(QString::fromUtf8(fields.at(i)));
    return list;
}

QString text(const QByteArray& bytes)
{
    return QString::fromUtf8(bytes);
}

// The first few malformed lines are logged, then one in this many.
constexpr int malformedLogEvery = 1000;
constexpr int malformedLoggedFirst = 10;

} // namespace

// The model and the link are kept by reference, so both have to outlive the dispatcher. The
// model's stored inputs must exist by now, since their connections are made here once.
MixerLineDispatcher::MixerLineDispatcher(MixerModel& mixerModel, MixerConnect& link)
    : m_mixerModel(mixerModel)
    , m_link(link)
{
    // Each input picks its own instrument lines and follows the mixer type.
    for (int i = 0; i < MixerModel::storedInputCount; ++i) {
        MixerChModel* input = mixerModel.channelModelAt(i);
        QObject::connect(
            &link, &MixerConnect::setInstrumentTextFromDevice, input, &MixerChModel::onSetInstrumentTextFromDevice);
        QObject::connect(&link, &MixerConnect::mixerWMTypeChanged, input, &MixerChModel::getWMType);
    }
}

// Accepts plain digits only, so signs, spaces and empty text fail. Nine digits at most keep the
// number within an int: 999999999 still fits, while ten digits might not.
bool MixerLineDispatcher::isIndex(const QByteArray& text)
{
    if (text.isEmpty() || text.size() > 9)
        return false;
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Clamps before narrowing, so an oversized number becomes the nearest int limit instead of
// wrapping round to some other value. This matters for values, which do not go through isIndex
// first.
int MixerLineDispatcher::toInt(const QByteArray& text)
{
    const qint64 value = MixerValue::integer(text);
    return static_cast<int>(
        std::clamp<qint64>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

void MixerLineDispatcher::malformed(const QByteArray& line)
{
    ++m_malformed;
    // Logs occurrences 1 to 10, then 1000, 2000 and so on, so a stream of bad lines cannot flood
    // the log. The text is cut to 80 bytes for the same reason.
    if (m_malformed <= malformedLoggedFirst || m_malformed % malformedLogEvery == 0)
        qWarning().noquote() << "Mixer line not applied (" << m_malformed
                             << "so far):" << QString::fromUtf8(line.left(80));
}

// The first matching prefix wins. The special words have to be tested before the last branch,
// which takes a line with three or more fields as a parameter, whatever its first word is.
void MixerLineDispatcher::dispatchLine(const QByteArray& line)
{
    if (line.startsWith("SNAPSHOTLIST^") || line.startsWith("RTA^"))
        return;
    const QList<QByteArray> fields = line.split('^');
    if (line.startsWith("VU2^")) {
        // value(1) gives an empty array when the field is missing, where at(1) would be out of
        // range.
        handleMeters(fields.value(1));
    } else if (line.startsWith("PRESETLIST^")) {
        // "PRESETLIST^ch^A^B" is announced as "ch" with the names "A" and "B".
        emit m_link.presetNameList(text(fields.value(1)), texts(fields, 2));
    } else if (line.startsWith("READPRESET^")) {
        // The JSON is the fourth field, so a shorter answer has nothing to deliver.
        if (fields.size() <= 3)
            return;
        const QString type = text(fields.at(1));
        const bool factory = fields.at(2).startsWith("f:");
        // The first two characters are the origin mark: "f:Vocal" gives the factory preset
        // "Vocal". The mark is cut off whatever it is, and anything but "f:" counts as not
        // factory.
        const QString name = text(fields.at(2).mid(2));
        const QString json = text(fields.at(3));
        if (type == QLatin1String("ch"))
            emit m_link.chPresetData(name, json, factory);
        else if (type == QLatin1String("eqch"))
            emit m_link.eqChPresetData(name, json, factory);
        else if (type == QLatin1String("dynch"))
            emit m_link.dynChPresetData(name, json, factory);
        else if (type == QLatin1String("gate"))
            emit m_link.gateChPresetData(name, json, factory);
        else if (QStringList({ "fxrev", "fxdel", "fxcho", "fxroom" }).contains(type))
            emit m_link.fxPresetData(name, json, factory);
    } else if (line.startsWith("PLIST_TRACKS^")) {
        // Starts at field 0, so the list handed on begins with the word "PLIST_TRACKS" itself and
        // the tracks follow from position 1. The "PLISTS" branch does the same.
        emit m_link.TracksUpdated(texts(fields, 0));
    } else if (line.startsWith("PLISTS^")) {
        emit m_link.PlayListUpdated(texts(fields, 0));
    } else if (line.startsWith("UPDATE_PLAYLIST")) {
        emit m_link.UpdatePlayList();
    } else if (line.startsWith("MSG^") && fields.value(1).startsWith("$MOUNT")) {
        emit m_link.usbMounted(line);
    } else if (line.startsWith("MSG^") && fields.value(1).startsWith("$UNMOUNT")) {
        emit m_link.usbUnMounted(line);
    } else if (line.startsWith("USBMOUNTS")) {
        emit m_link.usbMounts(line);
    } else if (line.startsWith("MSG^") && fields.value(1).startsWith("[LANBUS]")) {
        // "[LANBUS].3:Desk" splits at the dot into the tag and "3:Desk", then at the colon into
        // index 3 and name "Desk".
        const QList<QByteArray> parts = fields.at(1).split('.');
        const QList<QByteArray> device = parts.value(1).split(':');
        if (parts.size() < 2 || device.size() < 2 || !isIndex(device.at(0)))
            return malformed(line);
        emit m_mixerModel.lanBusDeviceAdded(toInt(device.at(0)), text(device.at(1)));
    } else if (fields.size() > 2) {
        // Lines with fewer than three fields that matched no word above end without effect and
        // without being counted as malformed.
        dispatchParameter(line, fields);
    }
}

void MixerLineDispatcher::dispatchParameter(const QByteArray& line, const QList<QByteArray>& fields)
{
    // split returns at least one element even for an empty path, so at(0) below is valid.
    const QList<QByteArray> path = fields.at(1).split('.');
    const QByteArray& value = fields.at(2);
    const QByteArray& target = path.at(0);
    if (target == "var") {
        emit m_link.VarCmdReceived(line);
    } else if (target == "firmware") {
        // A report with extra carets is ignored rather than judged by its third field alone.
        if (fields.size() != 3)
            return;
        if (const std::optional<QString> version = MixerFirmware::outdatedVersion(value))
            emit m_link.showFirmwareVersionWarning(*version);
    } else if (target == "p") {
        emit m_link.playerCommandRecieved(line);
    } else if (target == "i" || target == "hw") {
        // Three parts (target, index, name) are the least a channel line can have.
        // handleChannelLine relies on this check, because it reads the first part after the index
        // without testing for it.
        if (path.size() < 3 || !isIndex(path.at(1)))
            return malformed(line);
        // An index without a channel yields null, and the line is dropped without counting as
        // malformed. "i" and "hw" use the same channel numbers.
        if (MixerChModel* channel = m_mixerModel.channelModelAt(toInt(path.at(1))))
            handleChannelLine(channel, path.mid(2), value);
    } else if (target == "l") {
        // Both sides ("l.0", "l.1") are the one line input.
        if (path.size() < 3 || !isIndex(path.at(1)))
            return malformed(line);
        handleChannelLine(m_mixerModel.lineInChannel(), path.mid(2), value);
    } else if (target == "f") {
        if (path.size() < 3 || !isIndex(path.at(1)))
            return malformed(line);
        // The whole line is announced for any index, before handleFxReturn limits itself to 0 to
        // 3. The path passed on keeps its index as the first part.
        emit m_link.updateFxChannelParams(toInt(path.at(1)), line);
        handleFxReturn(path.mid(1), value);
    } else if (target == "a") {
        if (path.size() < 3 || !isIndex(path.at(1)))
            return malformed(line);
        emit m_link.auxChannelCommands(toInt(path.at(1)), text(path.at(2)), text(value));
    }
}

// Applies one parameter to a channel. The path starts at the parameter name: "i.2.aux.1.value"
// arrives as "aux", "1", "value".
void MixerLineDispatcher::handleChannelLine(
    MixerChModel* channel, const QList<QByteArray>& path, const QByteArray& value)
{
    const QByteArray& name = path.at(0);
    // Both readings are made up front for the branches below; each branch uses the one that fits
    // its parameter, and the text branches use neither.
    const double real = MixerValue::real(value);
    const bool flag = MixerValue::flag(value);
    if (name == "name") {
        channel->setUserName(text(value), true);
    } else if (name == "mix") {
        channel->setGain(real, true);
    } else if (name == "mute") {
        // Mute, like the de-esser's "enabled", is read with exactlyOne, while the other switches
        // are read with flag. Keep the two readers apart when adding parameters.
        channel->setMute(MixerValue::exactlyOne(value), true);
    } else if (name == "solo") {
        channel->setSolo(flag, true);
    } else if (name == "gain") {
        channel->setInputGain(real, true);
    } else if (name == "aux") {
        // Only the remaining path is at hand here, so that is what the log shows for a bad aux
        // line, not the full line.
        if (path.size() < 3 || !isIndex(path.at(1)))
            return malformed(path.join('.'));
        const int aux = toInt(path.at(1));
        if (path.at(2) == "value")
            channel->setAuxSendGain(aux, real, true);
        else if (path.at(2) == "mute")
            channel->setAuxSendMute(aux, flag, true);
        else if (path.at(2) == "post")
            channel->setAuxSendPrePost(aux, flag, true);
    } else if (name == "pan") {
        channel->setPan(real, true);
    } else if (name == "hiz") {
        channel->setHiZ(flag, true);
    } else if (name == "phantom") {
        channel->setPhantom(flag, true);
    } else if (name == "invert") {
        channel->setInvert(flag, true);
    } else if (name == "instrument") {
        // Goes out through the link to the inputs connected in the constructor; the channel index
        // tells them whose text it is.
        emit m_link.setInstrumentTextFromDevice(channel->channelIndex(), text(value));
    } else if (name == "deesser") {
        handleDeEsser(channel, path.mid(1), value);
    } else if (name == "eq") {
        handleEq(channel, path.mid(1), value);
    } else if (name == "dyn") {
        handleDynamics(channel, path.mid(1), value);
    } else if (name == "gate") {
        handleGate(channel, path.mid(1), value);
    } else if (name == "fx") {
        handleFxSend(channel, path.mid(1), value);
    } else if (name == "mgmask") {
        channel->setMuteGroupVal(MixerValue::mask(value), true);
    } else if (name == "stereoIndex") {
        // Stereo links and VCA assignments are only announced with the channel's index; no setter
        // of this channel is called for them here.
        emit m_link.stereoIndexCommandRecieved(channel->channelIndex(), toInt(value));
    } else if (name == "vca") {
        emit m_link.vcaCommandRecieved(channel->channelIndex(), toInt(value));
    }
}

void MixerLineDispatcher::handleEq(MixerChModel* channel, const QList<QByteArray>& path, const QByteArray& value)
{
    // A bare "i.0.eq" leaves no parts after the group name, and at(0) would then be out of range.
    if (path.isEmpty())
        return;
    const int c = channel->channelIndex();
    const QString name = text(path.at(0));
    if (name == QLatin1String("bypass")) {
        channel->setEqBypass(MixerValue::flag(value), true);
        emit m_link.eqParamChanged(c, QStringLiteral(".eq.bypass"), text(value));
    } else if (name == QLatin1String("prname") || name == QLatin1String("prmod") || name == QLatin1String("easy")) {
        // These three have no setter call here; they are only passed on as text under their full
        // key.
        emit m_link.eqParamChanged(c, QStringLiteral(".eq.") + name, text(value));
    } else if (path.size() == 2) {
        // Looks the band up by its protocol name, up to and including lowPassBand. An unknown band
        // stays at -1 and the line is dropped without a signal.
        int band = -1;
        for (int b = 0; b <= ChModel::lowPassBand; ++b)
            if (path.at(0) == ChModel::eqBandName(b))
                band = b;
        if (band < 0)
            return;
        const double real = MixerValue::real(value);
        if (path.at(1) == "freq")
            channel->setEqFreq(band, real, true);
        else if (path.at(1) == "gain")
            channel->setEqGain(band, real, true);
        else if (path.at(1) == "q")
            channel->setEqQ(band, real, true);
        // Sent after the setter, and also for a second part other than freq, gain or q. The key is
        // rebuilt from the path, as in ".eq.", band name, ".freq".
        emit m_link.eqParamChanged(c, QStringLiteral(".eq.") + name + '.' + text(path.at(1)), text(value));
    }
}

void MixerLineDispatcher::handleDeEsser(MixerChModel* channel, const QList<QByteArray>& path, const QByteArray& value)
{
    if (path.isEmpty())
        return;
    const QByteArray& name = path.at(0);
    const double real = MixerValue::real(value);
    if (name == "threshold")
        channel->setDSThreshold(real, true);
    else if (name == "freq")
        channel->setDSFreq(real, true);
    else if (name == "ratio")
        channel->setDSRatio(real, true);
    else if (name == "enabled")
        channel->setDSEnabled(MixerValue::exactlyOne(value), true);
    // Names without a setter above are announced too, with their text unchanged.
    emit m_link.eqParamChanged(channel->channelIndex(), QStringLiteral(".deesser.") + text(name), text(value));
}

void MixerLineDispatcher::handleDynamics(MixerChModel* channel, const QList<QByteArray>& path, const QByteArray& value)
{
    // Preset names and modes are dropped here and in handleGate, whereas handleEq passes its own
    // on.
    if (path.isEmpty() || path.at(0) == "prname" || path.at(0) == "prmod")
        return;
    const QByteArray& name = path.at(0);
    const double real = MixerValue::real(value);
    if (name == "bypass")
        channel->setDynBypass(MixerValue::flag(value), true);
    else if (name == "threshold")
        channel->setDynThreshold(real, true);
    else if (name == "ratio")
        channel->setDynRatio(real, true);
    else if (name == "attack")
        channel->setDynAttack(real, true);
    else if (name == "release")
        channel->setDynRelease(real, true);
    else if (name == "outgain")
        channel->setDynGain(real, true);
    else if (name == "softknee")
        channel->setDynSoftKnee(MixerValue::flag(value), true);
    // Uses the mixer's word, not the setter's name: make-up of the key for "outgain" is
    // ".dyn.outgain", although the setter is setDynGain.
    emit m_link.dynParamChanged(channel->channelIndex(), QStringLiteral(".dyn.") + text(name), text(value));
}

void MixerLineDispatcher::handleGate(MixerChModel* channel, const QList<QByteArray>& path, const QByteArray& value)
{
    if (path.isEmpty() || path.at(0) == "prname" || path.at(0) == "prmod")
        return;
    // The gate's word is "thresh", while dynamics and the de-esser use "threshold".
    const QByteArray& name = path.at(0);
    const double real = MixerValue::real(value);
    if (name == "bypass")
        channel->setGateBypass(MixerValue::flag(value), true);
    else if (name == "thresh")
        channel->setGateThreshold(real, true);
    else if (name == "attack")
        channel->setGateAttack(real, true);
    else if (name == "release")
        channel->setGateRelease(real, true);
    else if (name == "hold")
        channel->setGateHold(real, true);
    else if (name == "depth")
        channel->setGateDepth(real, true);
    emit m_link.gateParamChanged(channel->channelIndex(), QStringLiteral(".gate.") + text(name), text(value));
}

void MixerLineDispatcher::handleFxSend(MixerChModel* channel, const QList<QByteArray>& path, const QByteArray& value)
{
    // Needs the effect number and the property: "i.2.fx.1.mute" arrives as "1" and "mute" and sets
    // the delay mute.
    if (path.size() < 2)
        return;
    const QByteArray& fx = path.at(0);
    const QByteArray& what = path.at(1);
    if (what == "value") {
        const double real = MixerValue::real(value);
        // The effect numbers are fixed: 0 reverb, 1 delay, 2 chorus, 3 room. They are compared as
        // text, so "00" matches none.
        if (fx == "0")
            channel->setFxReverb(real, true);
        else if (fx == "1")
            channel->setFxDelay(real, true);
        else if (fx == "2")
            channel->setFxChorus(real, true);
        else if (fx == "3")
            channel->setFxRoom(real, true);
    } else if (what == "mute") {
        const bool flag = MixerValue::flag(value);
        if (fx == "0")
            channel->setFxReverbMute(flag, true);
        else if (fx == "1")
            channel->setFxDelayMute(flag, true);
        else if (fx == "2")
            channel->setFxChorusMute(flag, true);
        else if (fx == "3")
            channel->setFxRoomMute(flag, true);
    }
}

void MixerLineDispatcher::handleFxReturn(const QList<QByteArray>& path, const QByteArray& value)
{
    // The caller has already checked the index with isIndex and made sure that a name follows it,
    // so at(1) below is valid.
    const int index = toInt(path.at(0));
    if (index < 0 || index > 3)
        return;
    // The new effect type is announced first and then once more as an ordinary parameter, so the
    // model change reaches listeners before the parameter. The type signal takes the value before
    // the index.
    if (path.at(1) == "fxtype")
        emit m_link.updateFxModel(toInt(value), index);
    emit m_link.updateFxParam(text(path.at(1)), index, MixerValue::real(value));
}

void MixerLineDispatcher::handleMeters(const QByteArray& base64)
{
    const std::optional<MeterFrame> frame = MeterFrame::decode(base64);
    // A frame that cannot be decoded is skipped whole, leaving the last levels in place; it does
    // not count as malformed.
    if (!frame)
        return;
    for (int i = 0; i < frame->inputCount(); ++i) {
        MixerChModel* channel = m_mixerModel.channelModelAt(i);
        // A frame may carry more inputs than the model has channels; the first missing channel
        // ends the loop, and the remaining inputs are ignored.
        if (channel == nullptr)
            break;
        const MeterLevels levels = frame->input(i);
        channel->setVuPre(levels.pre);
        channel->setVuPost(levels.post);
        channel->setVuPostFader(levels.postFader);
        // Gate and compressor levels belong to the channel's dynamics model, the other three
        // levels to the channel itself.
        CompressorModel* dynamics = channel->dynModel();
        dynamics->setVuGateIn(levels.gateIn);
        dynamics->setVuCompOut(levels.compOut);
        dynamics->setVuCompMeter(levels.compMeter);
        dynamics->setGated(levels.gated ? 1 : 0);
    }
    for (int i = 0; i < frame->playerCount(); ++i) {
        const MeterLevels levels = frame->player(i);
        emit m_link.PlayerMetersUpdated(i, levels.pre, levels.post, levels.postFader, levels.gateIn, levels.compOut,
            levels.compMeter, levels.gated);
    }
    // The effect and aux blocks are handed on undivided, and only when the frame has entries for
    // them. The effect count comes from the frame, but the aux signal carries the model's own aux
    // count.
    if (frame->fxReturnCount() > 0)
        emit m_link.fxMeterCommands(frame->fxReturnCount(), frame->fxReturnBlock());
    if (frame->auxCount() > 0)
        emit m_link.auxMeterCommands(m_mixerModel.numAux(), frame->auxBlock());
}

} // namespace Vorp
