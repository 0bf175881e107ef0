/*
 * Takes one text line from the mixer at a time, splits it at '^' into fields and its path at dots,
 * and either sets values in the models or emits a signal of the link. Parameter lines run from
 * dispatchLine through dispatchChecked, which may refuse or replace the value, to
 * dispatchParameter, which picks a handler by the first part of the path. List, preset, USB and
 * meter lines are dealt with in dispatchLine without that check. Pieces are views into the line's
 * bytes, so the line must outlive the handling of them. Warnings pass through the shared log
 * limiter, which has no say in whether a value is applied.
 */
#include "MixerLineDispatcher.h"

#include "MixerModel.h"
#include "core/PeerText.h"
#include "mixer/GlobalFXModel.h"
#include "mixer/LineInChannel.h"
#include "mixer/MasterChModel.h"
#include "mixerlink/MeterFrame.h"
#include "mixerlink/MixerConnect.h"
#include "mixerlink/MixerFirmware.h"
#include "mixerlink/MixerPeerLog.h"
#include "mixerlink/MixerValue.h"
#include "mixerlink/MixerValueCheck.h"

#include <QtCore/QDebug>

#include <algorithm>
#include <limits>

namespace Vorp {

namespace {

using Piece = MixerLineDispatcher::Piece;
using Path = MixerLineDispatcher::Path;

// Every text the mixer sends reaches the models as the screens show it.
QString text(const QByteArray& bytes)
{
    return PeerText::shown(QString::fromUtf8(bytes));
}

// A start past the last field gives an empty list, so a PRESETLIST line without names reports a
// preset type with no entries.
QStringList texts(const QList<QByteArray>& fields, int from)
{
    QStringList list;
    for (int i = from; i < fields.size(); ++i)
        list.append(text(fields.at(i)));
    return list;
}

QString text(Piece piece)
{
    return PeerText::shown(QString::fromUtf8(piece.data(), static_cast<int>(piece.size())));
}

// The value readers take the field as the mixer sent it.
QByteArray bytes(Piece piece)
{
    return QByteArray(piece.data(), static_cast<int>(piece.size()));
}

double real(Piece value)
{
    return MixerValue::real(bytes(value));
}

qint64 integer(Piece value)
{
    return MixerValue::integer(bytes(value));
}

// Any number but 0 counts as on, so 2 is on here and off in exactlyOne. Swapping the two readers
// changes what such a value does.
bool flag(Piece value)
{
    return integer(value) != 0;
}

bool exactlyOne(Piece value)
{
    return integer(value) == 1;
}

bool isIndex(Piece text)
{
    // The empty text needs its own test, since all_of is true for no characters. Nine digits give
    // at most 999999999, which fits a 32-bit int; ten could overflow it in indexValue.
    if (text.empty() || text.size() > 9)
        return false;
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Only for pieces isIndex accepted: at most nine digits.
int indexValue(Piece text)
{
    int value = 0;
    // Each digit moves the earlier ones up a place: "12" gives 1, then 1 * 10 + 2 = 12.
    for (char c : text)
        value = value * 10 + (c - '0');
    return value;
}

// Cuts a path at its dots: "i.3.eq.b1.freq" gives the five parts i, 3, eq, b1 and freq. An empty
// text still gives one empty part, and a dot at the end adds an empty last part.
Path splitPath(Piece text)
{
    Path path;
    std::size_t start = 0;
    while (true) {
        const std::size_t dot = text.find('.', start);
        const Piece part = text.substr(start, dot == Piece::npos ? Piece::npos : dot - start);
        // Parts beyond maxParts are counted but not stored, so size can be larger than the number
        // of parts held. Length tests on size therefore see the true length of the path.
        if (path.size < Path::maxParts)
            path.parts[path.size] = part;
        ++path.size;
        if (dot == Piece::npos)
            return path;
        start = dot + 1;
    }
}

bool startsWith(Piece text, Piece word)
{
    // substr stops at the end of the text, so a text shorter than the word compares as unequal and
    // nothing is read past its end.
    return text.substr(0, word.size()) == word;
}

// The position in this array is the band number handleEq gives to the channel: b1 is 0, b4 is 3,
// hpf is 4 and lpf is 5. Reordering the names would send values to other bands.
const Piece eqBandNames[] = { "b1", "b2", "b3", "b4", "hpf", "lpf" };

} // namespace

MixerLineDispatcher::MixerLineDispatcher(MixerModel& mixerModel, MixerConnect& link)
    : m_mixerModel(mixerModel)
    , m_link(link)
{
    // Each input picks its own instrument lines and follows the mixer type.
    for (int i = 0; i < MixerModel::storedInputCount; ++i) {
        MixerChModel* input = mixerModel.channelModelAt(i);
        // handleChannelLine emits this signal with a channel index instead of calling the channel.
        // Every stored input hears it, so the index is what tells them apart.
        QObject::connect(
            &link, &MixerConnect::setInstrumentTextFromDevice, input, &MixerChModel::onSetInstrumentTextFromDevice);
        QObject::connect(&link, &MixerConnect::mixerWMTypeChanged, input, &MixerChModel::getWMType);
    }
}

bool MixerLineDispatcher::isIndex(const QByteArray& text)
{
    // The qualified name reaches the file's own helper. A plain isIndex would find this member
    // first, as it hides the function outside the class.
    return Vorp::isIndex(Piece(text.constData(), static_cast<std::size_t>(text.size())));
}

// handleEq passes these words to the presets without setting anything in the channel.
bool MixerLineDispatcher::isPresetOnlyEqWord(Piece word)
{
    return word == "prname" || word == "prmod" || word == "easy" || word == "bass" || word == "mid"
        || word == "treble";
}

// Holds a 64-bit number to the int range before the cast: 3000000000 becomes 2147483647 instead of
// turning into some other number.
int MixerLineDispatcher::toInt(const QByteArray& text)
{
    const qint64 value = MixerValue::integer(text);
    return static_cast<int>(
        std::clamp<qint64>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// Callers print their warning only when this returns true, and put untold at its end.
bool MixerLineDispatcher::admitLog(const char* kind, QByteArray& untold)
{
    return m_log.admit(m_mixerModel.ipAddress(), kind, untold);
}

// Returns nothing, so that the void handlers can report a line and leave in one return statement.
// The quoted part of the line ends after 80 bytes.
void MixerLineDispatcher::malformed(const QByteArray& line)
{
    QByteArray untold;
    if (admitLog("line", untold))
        qWarning().noquote() << "Mixer line not applied:"
                             << QString::fromUtf8(line.left(80)) + QString::fromLatin1(untold);
}

// Puts the value check between the reading of a line and its effect. A value taken goes on with
// the original line, a refused one goes no further, and a held one goes on in a rebuilt line.
void MixerLineDispatcher::dispatchChecked(const QByteArray& line, Piece path, Piece value, bool threeFields)
{
    const MixerValueCheck::Verdict verdict = MixerValueCheck::check(path, value);
    if (verdict.outcome == MixerValueCheck::Outcome::Taken)
        return dispatchParameter(line, path, value, threeFields);
    QByteArray untold;
    if (admitLog("value", untold)) {
        // Quoted: peer text is logged with its control characters escaped.
        const QString verb = verdict.outcome == MixerValueCheck::Outcome::Refused
            ? QStringLiteral("refused")
            : QStringLiteral("held to %1").arg(verdict.value);
        qWarning() << "Mixer value for" << text(path).left(80) << qPrintable(verb + QLatin1Char(':'))
                   << text(value).left(80) << untold.constData();
    }
    // This stands outside the logging block because a refused value must be dropped even when the
    // limiter lets no warning through.
    if (verdict.outcome == MixerValueCheck::Outcome::Refused)
        return;
    // The line as if the mixer had sent the held value: handlers that read the
    // whole line see that value too.
    QByteArray held = line.left(line.indexOf('^') + 1);
    held.append(path.data(), static_cast<int>(path.size())).append('^');
    // If 1.5 in "SETD^i.0.mix^1.5" is held to 1, the new line is "SETD^i.0.mix^1". The command
    // takes 5 bytes, the path 7 and the '^' one, so valueStart is 13 and the path is found again
    // at 13 - 1 - 7 = 5.
    const int valueStart = held.size();
    held.append(QByteArray::number(verdict.value, 'g', 6));
    // Taken only after the last append, since appending may move the bytes and leave an earlier
    // view pointing at freed memory.
    const Piece whole(held.constData(), static_cast<std::size_t>(held.size()));
    // The rebuilt line ends with its value, whatever fields the mixer's line had after it, so it
    // counts as having three fields.
    dispatchParameter(held, whole.substr(valueStart - 1 - path.size(), path.size()), whole.substr(valueStart), true);
}

void MixerLineDispatcher::dispatchLine(const QByteArray& line)
{
    const Piece whole(line.constData(), static_cast<std::size_t>(line.size()));
    // The mixer's parameter reports and the echoes, nearly all lines: read in place.
    if (startsWith(whole, "SETD^") || startsWith(whole, "SETS^")) {
        // Both command words take 5 bytes with their '^', so the path starts at 5. In
        // "SETD^i.0.mix^0.5" the path ends at 12 and the value starts at 13. With no further '^'
        // the value runs to the end and the line has three fields; otherwise it stops at the next
        // '^'.
        const std::size_t pathEnd = whole.find('^', 5);
        if (pathEnd == Piece::npos)
            return;
        const std::size_t valueEnd = whole.find('^', pathEnd + 1);
        dispatchChecked(line, whole.substr(5, pathEnd - 5),
            whole.substr(pathEnd + 1, valueEnd == Piece::npos ? Piece::npos : valueEnd - pathEnd - 1),
            valueEnd == Piece::npos);
        return;
    }
    // These must leave before the last branch below, which would take their second field for a
    // parameter path. Leaving before the split also saves cutting up a line nobody reads.
    if (line.startsWith("SNAPSHOTLIST^") || line.startsWith("RTA^"))
        return;
    const QList<QByteArray> fields = line.split('^');
    if (line.startsWith("VU2^")) {
        handleMeters(fields.value(1));
    } else if (line.startsWith("PRESETLIST^")) {
        emit m_link.presetNameList(text(fields.value(1)), texts(fields, 2));
    } else if (line.startsWith("READPRESET^")) {
        // Type, name and data are fields 1 to 3, so the at calls below need at least four fields.
        if (fields.size() <= 3)
            return;
        const QString type = text(fields.at(1));
        const bool factory = fields.at(2).startsWith("f:");
        // The first two characters are cut from the name whether or not they are "f:", the mark of
        // a factory preset. "f:Hall" becomes the factory preset "Hall".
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
        // Starting at field 0 keeps the command word as the first entry of the list, here and for
        // PLISTS. Receivers must count with it.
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
        const QList<QByteArray> parts = fields.at(1).split('.');
        // "[LANBUS].2:Piano" gives the parts "2" and "Piano". value(1) yields an empty text when
        // there is no dot, so this split can come before the size tests, which in turn must come
        // before the at calls.
        const QList<QByteArray> device = parts.value(1).split(':');
        // An input the mixer does not have is the mixer's fault, logged as
        // any line not applied: a mixer repeating it cannot flood the log.
        if (parts.size() < 2 || device.size() < 2 || !isIndex(device.at(0))
            || toInt(device.at(0)) >= m_mixerModel.numInputs())
            return malformed(line);
        emit m_mixerModel.lanBusDeviceAdded(toInt(device.at(0)), text(device.at(1)));
    } else if (fields.size() > 2) {
        // The pieces made from these two fields point into the list, which lives until
        // dispatchChecked returns. Any command word not matched above ends here if it has at least
        // three fields.
        const QByteArray& path = fields.at(1);
        const QByteArray& value = fields.at(2);
        dispatchChecked(line, Piece(path.constData(), static_cast<std::size_t>(path.size())),
            Piece(value.constData(), static_cast<std::size_t>(value.size())), fields.size() == 3);
    }
}

// Picks the receiver by the first part of the path. The handlers call indexValue only on parts
// tested with isIndex, as it does no checking itself. Where the whole line is passed on in a
// signal, it already carries the held value if dispatchChecked replaced it.
void MixerLineDispatcher::dispatchParameter(const QByteArray& line, Piece pathText, Piece value, bool threeFields)
{
    const Path path = splitPath(pathText);
    const Piece target = path.at(0);
    if (target == "i" || target == "hw") {
        if (path.size < 3 || !Vorp::isIndex(path.at(1)))
            return malformed(line);
        // A number without a channel model is skipped without a warning. "i" and "hw" lines with
        // the same number reach the same model.
        if (MixerChModel* channel = m_mixerModel.channelModelAt(indexValue(path.at(1))))
            handleChannelLine(channel, path, 2, value, line);
    } else if (target == "l") {
        // Both sides ("l.0", "l.1") are the one line input.
        if (path.size < 3 || !Vorp::isIndex(path.at(1)))
            return malformed(line);
        handleChannelLine(m_mixerModel.lineInChannel(), path, 2, value, line);
    } else if (target == "a") {
        if (path.size < 3 || !Vorp::isIndex(path.at(1)))
            return malformed(line);
        emit m_link.auxChannelCommands(indexValue(path.at(1)), text(path.at(2)), text(value));
    } else if (target == "f") {
        // Cut short here, where it is logged through the limiter, not by the return.
        if (path.size < 3 || !Vorp::isIndex(path.at(1)) || (path.at(2) == "aux" && path.size < 5))
            return malformed(line);
        // The signal goes out before handleFxReturn and for any index, while handleFxReturn
        // ignores those above 3.
        emit m_link.updateFxChannelParams(indexValue(path.at(1)), line);
        handleFxReturn(path, value);
    } else if (target == "m") {
        if (path.at(1) == "mix")
            m_mixerModel.masterChModel()->setGain(real(value), true);
    } else if (target == "mgmask") {
        // A mask that is no unsigned 64-bit number would unmute the master.
        if (const std::optional<quint64> mask = MixerValue::strictMask(bytes(value)))
            m_mixerModel.masterChModel()->setMuteAll(*mask, true);
    } else if (target == "var") {
        if (path.size < 2)
            return malformed(line);
        emit m_link.VarCmdReceived(line);
    } else if (target == "firmware") {
        // The version is read only when it is the last field of the line.
        if (!threeFields)
            return;
        if (const std::optional<QString> version = MixerFirmware::outdatedVersion(bytes(value)))
            emit m_link.showFirmwareVersionWarning(*version);
    } else if (target == "p") {
        if (path.size < 3 || (path.at(2) == "aux" && path.size < 5))
            return malformed(line);
        emit m_link.playerCommandRecieved(line);
    }
}

// from is the position of the parameter's name in the path: 2 in "i.3.mix". The handlers called
// below get from + 1, the position after their own group word. A name that matches nothing is
// ignored without a warning.
void MixerLineDispatcher::handleChannelLine(
    MixerChModel* channel, const Path& path, int from, Piece value, const QByteArray& line)
{
    const Piece name = path.at(from);
    if (name == "mix") {
        channel->setGain(real(value), true);
    } else if (name == "aux") {
        // In "i.3.aux.1.value" the name is at 2, so the send number is at 3 and the word at 4: the
        // path needs 2 + 3 = 5 parts.
        if (path.size < from + 3 || !Vorp::isIndex(path.at(from + 1)))
            return malformed(line);
        const int aux = indexValue(path.at(from + 1));
        const Piece what = path.at(from + 2);
        if (what == "value")
            channel->setAuxSendGain(aux, real(value), true);
        else if (what == "mute")
            channel->setAuxSendMute(aux, flag(value), true);
        else if (what == "post")
            channel->setAuxSendPrePost(aux, flag(value), true);
    } else if (name == "eq") {
        handleEq(channel, path, from + 1, value);
    } else if (name == "dyn") {
        handleDynamics(channel, path, from + 1, value);
    } else if (name == "mute") {
        // Only the number 1 mutes; any other leaves the channel open, unlike solo below, where
        // every number but 0 is on.
        channel->setMute(exactlyOne(value), true);
    } else if (name == "pan") {
        channel->setPan(real(value), true);
    } else if (name == "solo") {
        channel->setSolo(flag(value), true);
    } else if (name == "gain") {
        channel->setInputGain(real(value), true);
    } else if (name == "name") {
        channel->setUserName(text(value), true);
    } else if (name == "gate") {
        handleGate(channel, path, from + 1, value);
    } else if (name == "fx") {
        handleFxSend(channel, path, from + 1, value);
    } else if (name == "deesser") {
        handleDeEsser(channel, path, from + 1, value);
    } else if (name == "input") {
        // The input kind is the input's alone: a Receive takes it, or the
        // next Send would put the instrument's default over the mixer's.
        if (channel->channelType() == ChannelInfo::InputChannel)
            channel->setInputName(text(value), true);
    } else if (name == "hiz") {
        channel->setHiZ(flag(value), true);
    } else if (name == "phantom") {
        channel->setPhantom(flag(value), true);
    } else if (name == "invert") {
        channel->setInvert(flag(value), true);
    } else if (name == "instrument") {
        emit m_link.setInstrumentTextFromDevice(channel->channelIndex(), text(value));
    } else if (name == "mgmask") {
        channel->setMuteGroupVal(MixerValue::mask(bytes(value)), true);
    } else if (name == "stereoIndex") {
        emit m_link.stereoIndexCommandRecieved(channel->channelIndex(), toInt(bytes(value)));
    } else if (name == "vca") {
        emit m_link.vcaCommandRecieved(channel->channelIndex(), toInt(bytes(value)));
    }
}

void MixerLineDispatcher::handleEq(MixerChModel* channel, const Path& path, int from, Piece value)
{
    if (path.size <= from)
        return;
    const Piece name = path.at(from);
    if (name == "bypass") {
        channel->setEqBypass(flag(value), true);
        reportToPresets(channel, &MixerConnect::eqParamChanged, QStringLiteral(".eq.bypass"), value);
    } else if (isPresetOnlyEqWord(name)) {
        // The channel has no setter for these words, so the presets are the only ones told.
        reportToPresets(channel, &MixerConnect::eqParamChanged, QStringLiteral(".eq.") + text(name), value);
    } else if (path.size == from + 2) {
        // For "i.0.eq.hpf.freq" from is 3 and the path has 3 + 2 = 5 parts. The name hpf is found
        // at position 4, so band 4 gets the frequency and the presets are told ".eq.hpf.freq". A
        // band not in the array ends the method before any report.
        const auto band = std::find(std::begin(eqBandNames), std::end(eqBandNames), name);
        if (band == std::end(eqBandNames))
            return;
        const int b = static_cast<int>(band - std::begin(eqBandNames));
        const Piece what = path.at(from + 1);
        if (what == "freq")
            channel->setEqFreq(b, real(value), true);
        else if (what == "gain")
            channel->setEqGain(b, real(value), true);
        else if (what == "q")
            channel->setEqQ(b, real(value), true);
        // Runs for every word after a known band, also one that set nothing above.
        reportToPresets(channel, &MixerConnect::eqParamChanged,
            QStringLiteral(".eq.") + text(name) + QLatin1Char('.') + text(what), value);
    }
}

void MixerLineDispatcher::handleDeEsser(MixerChModel* channel, const Path& path, int from, Piece value)
{
    if (path.size <= from)
        return;
    const Piece name = path.at(from);
    if (name == "threshold")
        channel->setDSThreshold(real(value), true);
    else if (name == "freq")
        channel->setDSFreq(real(value), true);
    else if (name == "ratio")
        channel->setDSRatio(real(value), true);
    else if (name == "enabled")
        channel->setDSEnabled(exactlyOne(value), true);
    // De-esser values go out on the equalizer's signal, and the ".deesser." prefix is what keeps
    // them apart from the ".eq." ones. Unknown words are reported too.
    reportToPresets(channel, &MixerConnect::eqParamChanged, QStringLiteral(".deesser.") + text(name), value);
}

void MixerLineDispatcher::handleDynamics(MixerChModel* channel, const Path& path, int from, Piece value)
{
    const Piece name = path.at(from);
    // prname and prmod are neither set nor reported here, whereas handleEq passes the same words
    // on to the presets.
    if (path.size <= from || name == "prname" || name == "prmod")
        return;
    if (name == "bypass")
        channel->setDynBypass(flag(value), true);
    else if (name == "threshold")
        channel->setDynThreshold(real(value), true);
    else if (name == "ratio")
        channel->setDynRatio(real(value), true);
    else if (name == "attack")
        channel->setDynAttack(real(value), true);
    else if (name == "release")
        channel->setDynRelease(real(value), true);
    else if (name == "outgain")
        channel->setDynGain(real(value), true);
    else if (name == "softknee")
        channel->setDynSoftKnee(flag(value), true);
    reportToPresets(channel, &MixerConnect::dynParamChanged, QStringLiteral(".dyn.") + text(name), value);
}

// report points to the MixerConnect signal to emit, so the equalizer, de-esser, dynamics and gate
// handlers share one rule for the line input.
void MixerLineDispatcher::reportToPresets(MixerChModel* channel, PresetReport report, const QString& param, Piece value)
{
    // The line input's number is also the first effect return's: its
    // presets are told directly, and no other strip's take its values.
    if (channel == m_mixerModel.lineInChannel()) {
        m_mixerModel.lineInChannel()->followMixer(param, text(value));
        return;
    }
    emit(m_link.*report)(channel->channelIndex(), param, text(value));
}

// Works as handleDynamics does: known words are set in the channel, and every word but prname and
// prmod is reported to the presets, set or not.
void MixerLineDispatcher::handleGate(MixerChModel* channel, const Path& path, int from, Piece value)
{
    const Piece name = path.at(from);
    if (path.size <= from || name == "prname" || name == "prmod")
        return;
    if (name == "bypass")
        channel->setGateBypass(flag(value), true);
    else if (name == "thresh")
        channel->setGateThreshold(real(value), true);
    else if (name == "attack")
        channel->setGateAttack(real(value), true);
    else if (name == "release")
        channel->setGateRelease(real(value), true);
    else if (name == "hold")
        channel->setGateHold(real(value), true);
    else if (name == "depth")
        channel->setGateDepth(real(value), true);
    reportToPresets(channel, &MixerConnect::gateParamChanged, QStringLiteral(".gate.") + text(name), value);
}

void MixerLineDispatcher::handleFxSend(MixerChModel* channel, const Path& path, int from, Piece value)
{
    // from is the position of the effect number. In "i.3.fx.1.value" it is 3, so the path needs 5
    // parts, and "1" selects the delay.
    if (path.size < from + 2)
        return;
    const Piece fx = path.at(from);
    const Piece what = path.at(from + 1);
    if (what == "value") {
        const double level = real(value);
        // The number is compared as text, so only the single digits 0 to 3 match; "01" would set
        // nothing.
        if (fx == "0")
            channel->setFxReverb(level, true);
        else if (fx == "1")
            channel->setFxDelay(level, true);
        else if (fx == "2")
            channel->setFxChorus(level, true);
        else if (fx == "3")
            channel->setFxRoom(level, true);
    } else if (what == "mute") {
        const bool on = flag(value);
        if (fx == "0")
            channel->setFxReverbMute(on, true);
        else if (fx == "1")
            channel->setFxDelayMute(on, true);
        else if (fx == "2")
            channel->setFxChorusMute(on, true);
        else if (fx == "3")
            channel->setFxRoomMute(on, true);
    }
}

void MixerLineDispatcher::handleFxReturn(const Path& path, Piece value)
{
    // Needs no test here because dispatchParameter has already accepted this part with isIndex and
    // made sure that part 2 exists.
    const int index = indexValue(path.at(1));
    if (index > 3)
        return;
    const Piece name = path.at(2);
    if (name == "fxtype")
        emit m_link.updateFxModel(toInt(bytes(value)), index);
    // A return's own sends to the effects, kept as an input's are.
    if (name == "fx")
        if (GlobalFXModel* fx = m_mixerModel.fxChannelAt(index))
            handleFxSend(fx, path, 3, value);
    // No branch above returns, so this signal follows for fxtype and fx as well.
    emit m_link.updateFxParam(text(name), index, real(value));
}

// Spreads one meter frame over the models and signals. A frame that cannot be decoded is dropped
// whole, while one shorter than its counts is logged and still used.
void MixerLineDispatcher::handleMeters(const QByteArray& base64)
{
    const std::optional<MeterFrame> frame = MeterFrame::decode(base64);
    if (!frame || !frame->complete()) {
        // A mixer sends frames by the thousand a second: a warning for each
        // would fill the log and hold up the lines behind them.
        QByteArray untold;
        if (admitLog("meter frame", untold))
            qWarning().noquote() << (frame ? "Meter frame shorter than its counts, the rest ignored"
                                           : "Meter frame ignored, it is not Base64")
                    + QString::fromLatin1(untold);
        if (!frame)
            return;
    }
    for (int i = 0; i < frame->inputCount(); ++i) {
        MixerChModel* channel = m_mixerModel.channelModelAt(i);
        // The frame's count comes from the mixer and may exceed the channels there are; the inputs
        // left over are skipped and the other groups still handled.
        if (channel == nullptr)
            break;
        const MeterLevels levels = frame->input(i);
        channel->setVuPre(levels.pre);
        channel->setVuPost(levels.post);
        channel->setVuPostFader(levels.postFader);
        setDynamicsMeters(channel->dynModel(), levels);
    }
    for (int i = 0; i < frame->playerCount(); ++i) {
        const MeterLevels levels = frame->player(i);
        emit m_link.PlayerMetersUpdated(i, levels.pre, levels.post, levels.postFader, levels.gateIn, levels.compOut,
            levels.compMeter, levels.gated);
    }
    // Effect returns and auxes are passed on as undecoded blocks, so their receivers do the
    // reading. A group without entries sends no signal.
    if (frame->fxReturnCount() > 0)
        emit m_link.fxMeterCommands(frame->fxReturnCount(), frame->fxReturnBlock());
    if (frame->auxCount() > 0)
        emit m_link.auxMeterCommands(m_mixerModel.numAux(), frame->auxBlock());
    if (frame->masterCount() > 0) {
        MasterChModel* master = m_mixerModel.masterChModel();
        // Entry 0 is the left side and entry 1 the right. The compressor's meters come from the
        // left, and with a single entry the right side keeps its earlier levels.
        const MeterLevels left = frame->master(0);
        master->setVuPostL(left.post);
        master->setVuPostFaderL(left.postFader);
        setDynamicsMeters(master->compModel(), left);
        if (frame->masterCount() > 1) {
            const MeterLevels right = frame->master(1);
            master->setVuPostR(right.post);
            master->setVuPostFaderR(right.postFader);
        }
    }
    // Line input entries only when the frame holds them.
    LineInChannel* lineIn = m_mixerModel.lineInChannel();
    // With no entries the meters are not set to zero but stay at their last levels.
    if (frame->lineInputCount() > 0) {
        const MeterLevels left = frame->lineInput(0);
        lineIn->setVuPreL(left.pre);
        lineIn->setVuPostL(left.post);
        lineIn->setVuPostFaderL(left.postFader);
        setDynamicsMeters(lineIn->dynModel(), left);
    }
    if (frame->lineInputCount() > 1) {
        const MeterLevels right = frame->lineInput(1);
        lineIn->setVuPreR(right.pre);
        lineIn->setVuPostR(right.post);
        lineIn->setVuPostFaderR(right.postFader);
        setDynamicsMeters(lineIn->dynModel(), right);
    }
}

// Inputs, master and line input all use this for the part of a meter entry that belongs to the
// gate and compressor, so a change here shows on every strip.
void MixerLineDispatcher::setDynamicsMeters(CompressorModel* dynamics, const MeterLevels& levels)
{
    dynamics->setVuGateIn(levels.gateIn);
    dynamics->setVuCompOut(levels.compOut);
    dynamics->setVuCompMeter(levels.compMeter);
    dynamics->setGated(levels.gated ? 1 : 0);
}

} // namespace Vorp
