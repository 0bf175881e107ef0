/*
 * Holds one mixer channel's settings and turns local changes into lines for the mixer. A typical
 * setter drops an equal value, sends the new one unless fromDevice marks it as a report, then
 * stores and signals it; fromCache lets an equal value through and keeps it out of the recorded
 * properties. Equalizer values and the aux sends addressed by bus number differ: a local change is
 * only sent, and the stored value waits for the report. Compressor settings live in m_dynModel,
 * whose own change signals are forwarded too, except while m_passingToDynamics is set.
 */
#include "ChModel.h"

#include "core/Presets.h"
#include "mixer/MixerModel.h"
#include "mixerlink/MixerConnect.h"
#include "mixerlink/MixerLine.h"

#include <QtCore/QtMath>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <type_traits>

namespace Vorp {

namespace {

// The aux buses a send mute or pre/post report may name, whatever the mixer.
constexpr int lastAuxIndex = 19;

} // namespace

ChModel::ChModel(MixerModel* mixer)
    : QObject(mixer)
    , m_mixerModel(mixer)
    , m_dynModel(new CompressorModel(this))
    , m_eqModel(new EqModel(1, this))
{
    // Edits made straight on the compressor model reach the mixer through these connections. The
    // setDyn methods have already sent their value by the time they hand it to the model, so
    // forwardFlag and forwardReal must stay quiet then or the line would go out twice.
    connect(m_dynModel, &CompressorModel::bypassedChanged, this,
        [this] { forwardFlag(".dyn.bypass", m_dynModel->isBypassed()); });
    connect(m_dynModel, &CompressorModel::thresholdChanged, this,
        [this] { forwardReal(".dyn.threshold", m_dynModel->threshold()); });
    connect(m_dynModel, &CompressorModel::normRatioChanged, this,
        [this] { forwardReal(".dyn.ratio", m_dynModel->normRatio()); });
    connect(m_dynModel, &CompressorModel::gateLvlChanged, this,
        [this] { forwardReal(".dyn.gate", m_dynModel->gateLvl()); });
    connect(m_dynModel, &CompressorModel::attackChanged, this,
        [this] { forwardReal(".dyn.attack", m_dynModel->attack()); });
    connect(m_dynModel, &CompressorModel::releaseChanged, this,
        [this] { forwardReal(".dyn.release", m_dynModel->release()); });
    connect(
        m_dynModel, &CompressorModel::gainChanged, this, [this] { forwardReal(".dyn.outgain", m_dynModel->gain()); });
    connect(m_dynModel, &CompressorModel::softKneeChanged, this,
        [this] { forwardFlag(".dyn.softknee", m_dynModel->softKnee()); });
    // Meter readings are only passed on as the channel's own signals; nothing is sent to the
    // mixer.
    connect(m_dynModel, &CompressorModel::vuGateInChanged, this, &ChModel::dynInMeterChanged);
    connect(m_dynModel, &CompressorModel::vuCompOutChanged, this, &ChModel::dynOutMeterChanged);
    connect(m_dynModel, &CompressorModel::vuCompMeterChanged, this, &ChModel::dynCompMeterChanged);
    // The channel number is not known yet, so this sends nothing.
    resetEq();
}

QByteArray ChModel::channelPath(const QByteArray& suffix) const
{
    // One allocation: a system's load makes thousands of these.
    char number[16];
    // Sixteen characters hold a 32-bit number with its sign, which needs at most eleven. to_chars
    // writes no terminator, so the length comes from the end pointer it returns.
    const int digits = static_cast<int>(std::to_chars(number, number + sizeof number, channelIndex()).ptr - number);
    QByteArray path;
    path.reserve(2 + digits + suffix.size());
    // Channel 3 with the suffix ".mix" reserves 2 + 1 + 4 = 7 bytes and gives "i.3.mix".
    path.append("i.", 2).append(number, digits).append(suffix);
    return path;
}

void ChModel::sendLine(const QByteArray& line) const
{
    // A channel without a number has no valid path, so its lines are dropped here. AuxMasterModel
    // overrides this method because it is addressed by bus number instead.
    if (channelIndex() < 0)
        return;
    if (MixerConnect* link = MixerConnect::instance())
        link->appendCommand(line);
}

void ChModel::sendReal(const QByteArray& suffix, double value) const
{
    sendLine(MixerLine::setdReal(channelPath(suffix), value));
}

void ChModel::sendFlag(const QByteArray& suffix, bool flag) const
{
    sendLine(MixerLine::setdFlag(channelPath(suffix), flag));
}

void ChModel::sendInteger(const QByteArray& suffix, qint64 value) const
{
    sendLine(MixerLine::setdInteger(channelPath(suffix), value));
}

// Cached values are not written back. Callers store the field first and pass the stored value on.
void ChModel::recordProperty(const QString& key, const QVariant& value, bool fromCache) const
{
    if (!fromCache && m_mixerModel != nullptr)
        m_mixerModel->writeChannelProperty(channelIndex(), key, value);
}

// Compares, sends and stores one number, and returns true when the caller should signal and record
// it. A cached value is taken even when equal, and it is still sent unless fromDevice is set as
// well. The comparison is relative, so against a stored 0 any other value counts as a change.
bool ChModel::takeReal(double& field, double value, bool fromDevice, bool fromCache, const QByteArray& suffix)
{
    if (!fromCache && qFuzzyCompare(field, value))
        return false;
    if (!fromDevice)
        sendReal(suffix, value);
    field = value;
    return true;
}

// The flag counterpart of takeReal, with the same order and the same meaning of the result.
bool ChModel::takeFlag(bool& field, bool value, bool fromDevice, bool fromCache, const QByteArray& suffix)
{
    if (!fromCache && field == value)
        return false;
    if (!fromDevice)
        sendFlag(suffix, value);
    field = value;
    return true;
}

template <class T>
void ChModel::setEffectSend(T& field, T value, bool fromDevice, bool fromCache, const char* suffix, Notify changed,
    Notify devChanged, const char* key)
{
    bool taken;
    // The choice has to be made at compile time: a double field cannot bind to takeFlag's bool
    // reference, so an ordinary if would not compile.
    if constexpr (std::is_same_v<T, bool>)
        taken = takeFlag(field, value, fromDevice, fromCache, suffix);
    else
        taken = takeReal(field, value, fromDevice, fromCache, suffix);
    if (taken) {
        emit(this->*changed)();
        // The second signal is for reports only, so listeners can tell the mixer's changes from
        // local ones.
        if (fromDevice)
            emit(this->*devChanged)();
        recordProperty(QLatin1String(key), field, fromCache);
    }
}

bool ChModel::isBefore(const ChModel* other) const
{
    // Strictly less, so two channels with the same number are in neither order, as sorting
    // requires. A null channel gives false.
    return other != nullptr && channelIndex() < other->channelIndex();
}

void ChModel::setSelected(bool selected)
{
    // No comparison here: selectedChanged is emitted even when the state stays the same.
    m_selected = selected;
    emit selectedChanged();
}

void ChModel::setChannelType(ChannelInfo::ChannelType channelType)
{
    if (m_channelType == channelType)
        return;
    m_channelType = channelType;
    emit channelTypeChanged(channelType);
}

void ChModel::setImageSource(const QString& imageSource)
{
    if (m_imageSource == imageSource)
        return;
    m_imageSource = imageSource;
    emit imageSourceChanged(imageSource);
}

void ChModel::setColorCoding(const QString& colorCoding)
{
    if (m_colorCoding == colorCoding)
        return;
    m_colorCoding = colorCoding;
    emit colorCodingChanged(colorCoding);
}

void ChModel::setChannelIndex(int) { }

void ChModel::setChannelState(ChannelInfo::ChannelState channelState)
{
    if (m_channelState == channelState)
        return;
    m_channelState = channelState;
    // Done before channelStateChanged, so its listeners already see a group master in the normal
    // view.
    if (channelState == ChannelInfo::GroupMaster)
        setChannelView(ChannelInfo::NormalView);
    emit channelStateChanged(channelState);
}

void ChModel::setChannelView(ChannelInfo::ChannelView channelView)
{
    if (m_channelView == channelView)
        return;
    // The empty flag is updated before channelViewChanged, so listeners to that signal find both
    // in agreement.
    setIsEmpty(channelView == ChannelInfo::EmptyView);
    m_channelView = channelView;
    emit channelViewChanged(channelView);
}

// The base ignores mute and solo; AuxMasterModel overrides both with setters that send and store.
void ChModel::setMute(bool, bool, bool) { }

void ChModel::setSolo(bool, bool, bool) { }

void ChModel::setGain(double gain, bool fromDevice, bool fromCache)
{
    // AuxMasterModel passes its reports here with both flags true, which stores and signals the
    // level without sending or recording it.
    if (!takeReal(m_gain, gain, fromDevice, fromCache, ".mix"))
        return;
    emit gainChanged(m_gain, fromDevice);
    recordProperty(QStringLiteral("gain"), m_gain, fromCache);
}

void ChModel::setPan(double pan, bool fromDevice, bool fromCache)
{
    if (!takeReal(m_pan, pan, fromDevice, fromCache, ".pan"))
        return;
    emit panChanged();
    recordProperty(QStringLiteral("pan"), m_pan, fromCache);
}

void ChModel::setFxReverb(double value, bool fromDevice, bool fromCache)
{
    setEffectSend(m_fxReverb, value, fromDevice, fromCache, ".fx.0.value", &ChModel::fxReverbChanged,
        &ChModel::devFxReverbChanged, "fxReverb");
}

void ChModel::setFxReverbMute(bool value, bool fromDevice, bool fromCache)
{
    setEffectSend(m_fxReverbMute, value, fromDevice, fromCache, ".fx.0.mute", &ChModel::fxReverbMuteChanged,
        &ChModel::devFxReverbMuteChanged, "fxReverbMute");
}

void ChModel::setFxDelay(double value, bool fromDevice, bool fromCache)
{
    setEffectSend(m_fxDelay, value, fromDevice, fromCache, ".fx.1.value", &ChModel::fxDelayChanged,
        &ChModel::devFxDelayChanged, "fxDelay");
}

void ChModel::setFxDelayMute(bool value, bool fromDevice, bool fromCache)
{
    setEffectSend(m_fxDelayMute, value, fromDevice, fromCache, ".fx.1.mute", &ChModel::fxDelayMuteChanged,
        &ChModel::devFxDelayMuteChanged, "fxDelayMute");
}

void ChModel::setFxChorus(double value, bool fromDevice, bool fromCache)
{
    setEffectSend(m_fxChorus, value, fromDevice, fromCache, ".fx.2.value", &ChModel::fxChorusChanged,
        &ChModel::devFxChorusChanged, "fxChorus");
}

void ChModel::setFxChorusMute(bool value, bool fromDevice, bool fromCache)
{
    setEffectSend(m_fxChorusMute, value, fromDevice, fromCache, ".fx.2.mute", &ChModel::fxChorusMuteChanged,
        &ChModel::devFxChorusMuteChanged, "fxChorusMute");
}

// Does not go through setEffectSend, because its signal carries the value and it has no second
// signal for reports.
void ChModel::setFxRoom(double value, bool fromDevice, bool fromCache)
{
    if (!takeReal(m_fxRoom, value, fromDevice, fromCache, ".fx.3.value"))
        return;
    emit fxRoomChanged(m_fxRoom);
    recordProperty(QStringLiteral("fxRoom"), m_fxRoom, fromCache);
}

void ChModel::setFxRoomMute(bool value, bool fromDevice, bool fromCache)
{
    if (!takeFlag(m_fxRoomMute, value, fromDevice, fromCache, ".fx.3.mute"))
        return;
    emit fxRoomMuteChanged(m_fxRoomMute);
    recordProperty(QStringLiteral("fxRoomMute"), m_fxRoomMute, fromCache);
}

void ChModel::setGateBypass(bool value, bool fromDevice, bool fromCache)
{
    // The gate settings are sent, stored and signalled like the others, but not recorded as
    // channel properties.
    if (takeFlag(m_gateBypass, value, fromDevice, fromCache, ".gate.bypass"))
        emit gateBypassChanged(m_gateBypass);
}

void ChModel::setGateThreshold(double value, bool fromDevice, bool fromCache)
{
    if (takeReal(m_gateThreshold, value, fromDevice, fromCache, ".gate.thresh"))
        emit gateThresholdChanged(m_gateThreshold);
}

void ChModel::setGateDepth(double value, bool fromDevice, bool fromCache)
{
    if (takeReal(m_gateDepth, value, fromDevice, fromCache, ".gate.depth"))
        emit gateDepthChanged(m_gateDepth);
}

void ChModel::setGateAttack(double value, bool fromDevice, bool fromCache)
{
    if (takeReal(m_gateAttack, value, fromDevice, fromCache, ".gate.attack"))
        emit gateAttackChanged(m_gateAttack);
}

void ChModel::setGateRelease(double value, bool fromDevice, bool fromCache)
{
    if (takeReal(m_gateRelease, value, fromDevice, fromCache, ".gate.release"))
        emit gateReleaseChanged(m_gateRelease);
}

void ChModel::setGateHold(double value, bool fromDevice, bool fromCache)
{
    if (takeReal(m_gateHold, value, fromDevice, fromCache, ".gate.hold"))
        emit gateHoldChanged(m_gateHold);
}

// Sends a change that began in the compressor model. While a channel setter is passing a value to
// the model, the setter has done the sending and this does nothing.
void ChModel::forwardReal(const QByteArray& suffix, double value) const
{
    if (!m_passingToDynamics)
        sendReal(suffix, value);
}

void ChModel::forwardFlag(const QByteArray& suffix, bool flag) const
{
    if (!m_passingToDynamics)
        sendFlag(suffix, flag);
}

// The current value is read from the compressor model because the channel keeps no copy of its
// own.
bool ChModel::dynamicsChange(double current, double value, bool fromCache)
{
    return fromCache || !qFuzzyCompare(current, value);
}

void ChModel::setDynBypass(bool value, bool fromDevice, bool fromCache)
{
    if (!fromCache && m_dynModel->isBypassed() == value)
        return;
    if (!fromDevice)
        sendFlag(".dyn.bypass", value);
    // The value is sent before it is handed over, and the model is told whether it came from the
    // mixer.
    passToDynamics([&] { m_dynModel->setIsBypassed(value, fromDevice); });
    emit dynBypassChanged(value);
    // Of the compressor settings, only the bypass is recorded.
    recordProperty(QStringLiteral("dynBypass"), value, fromCache);
}

void ChModel::setDynThreshold(double value, bool fromDevice, bool fromCache)
{
    if (!dynamicsChange(m_dynModel->threshold(), value, fromCache))
        return;
    if (!fromDevice)
        sendReal(".dyn.threshold", value);
    passToDynamics([&] { m_dynModel->setThreshold(value, fromDevice); });
    emit dynThresholdChanged(value);
}

void ChModel::setDynRatio(double value, bool fromDevice, bool fromCache)
{
    if (!dynamicsChange(m_dynModel->normRatio(), value, fromCache))
        return;
    if (!fromDevice)
        sendReal(".dyn.ratio", value);
    passToDynamics([&] { m_dynModel->setNormRatio(value, fromDevice); });
    emit dynRatioChanged(value);
}

void ChModel::setDynGateLvl(double value, bool fromDevice, bool fromCache)
{
    if (!dynamicsChange(m_dynModel->gateLvl(), value, fromCache))
        return;
    if (!fromDevice)
        sendReal(".dyn.gate", value);
    // Unlike the neighbouring setters, this one emits no signal of the channel's own.
    passToDynamics([&] { m_dynModel->setGateLvl(value, fromDevice); });
}

void ChModel::setDynAttack(double value, bool fromDevice, bool fromCache)
{
    if (!dynamicsChange(m_dynModel->attack(), value, fromCache))
        return;
    if (!fromDevice)
        sendReal(".dyn.attack", value);
    passToDynamics([&] { m_dynModel->setAttack(value, fromDevice); });
    emit dynAttackChanged(value);
}

void ChModel::setDynRelease(double value, bool fromDevice, bool fromCache)
{
    if (!dynamicsChange(m_dynModel->release(), value, fromCache))
        return;
    if (!fromDevice)
        sendReal(".dyn.release", value);
    passToDynamics([&] { m_dynModel->setRelease(value, fromDevice); });
    emit dynReleaseChanged(value);
}

void ChModel::setDynGain(double value, bool fromDevice, bool fromCache)
{
    if (!dynamicsChange(m_dynModel->gain(), value, fromCache))
        return;
    if (!fromDevice)
        sendReal(".dyn.outgain", value);
    passToDynamics([&] { m_dynModel->setGain(value, fromDevice); });
    emit dynGainChanged(value);
}

void ChModel::setDynSoftKnee(bool value, bool fromDevice, bool fromCache)
{
    if (!fromCache && m_dynModel->softKnee() == value)
        return;
    if (!fromDevice)
        sendFlag(".dyn.softknee", value);
    passToDynamics([&] { m_dynModel->setSoftKnee(value, fromDevice); });
    emit dynSoftKneeChanged(value);
}

void ChModel::setFxReturnsPreset(PresetFx* fxReturnsPreset)
{
    if (m_fxReturnsPreset == fxReturnsPreset)
        return;
    m_fxReturnsPreset = fxReturnsPreset;
    emit fxReturnsPresetChanged(fxReturnsPreset);
}

void ChModel::setEqBypass(bool value, bool fromDevice, bool)
{
    // The cache flag is ignored here, so an equal value does nothing, whatever its source.
    if (m_eqBypass == value)
        return;
    m_eqBypass = value;
    if (!fromDevice)
        sendFlag(".eq.bypass", value);
    emit eqBypassChanged(value);
}

QByteArray ChModel::eqBandName(int band)
{
    // Bands count from 0 here but from 1 on the mixer: band 0 is "b1". An unknown band gives an
    // empty name, which setEqValue takes as nothing to send.
    if (band >= 0 && band < highPassBand)
        return "b" + QByteArray::number(band + 1);
    if (band == highPassBand)
        return "hpf";
    if (band == lowPassBand)
        return "lpf";
    return {};
}

// Returns the caller's default both when the band has no entry and when the entry lacks this
// parameter. With only "freq" stored for band 0, asking for "gain" gives the default.
double ChModel::eqParam(int band, const char* key, double missing) const
{
    const auto entry = m_eqBandMap.constFind(band);
    if (entry == m_eqBandMap.constEnd())
        return missing;
    return entry->value(QLatin1String(key), missing);
}

double ChModel::eqParams(int band, const QString& param) const
{
    // An unreported Q reads as 1, other parameters as 0.
    const double missing = param == QLatin1String("q") ? 1 : 0;
    const auto entry = m_eqBandMap.constFind(band);
    return entry == m_eqBandMap.constEnd() ? missing : entry->value(param, missing);
}

// Handles reports and local changes apart. A report is stored and signalled; a local change is
// only sent, so eqParam keeps returning the old value until the mixer answers. A parameter with no
// stored value counts as changed.
void ChModel::setEqValue(int band, const char* key, double value, bool fromDevice, bool fromCache)
{
    const QString param = QLatin1String(key);
    const auto entry = m_eqBandMap.constFind(band);
    if (entry != m_eqBandMap.constEnd() && !fromCache && entry->contains(param)
        && qFuzzyCompare(entry->value(param), value))
        return;
    if (fromDevice) {
        m_eqBandMap[band][param] = value;
        emit eqValueChanged(band, param, value, true);
        return;
    }
    const QByteArray name = eqBandName(band);
    // The filters carry frequency only: the mixer has no gain or Q path for them.
    if (name.isEmpty() || (band >= highPassBand && param != QLatin1String("freq")))
        return;
    // Band 0 with "gain" gives the suffix ".eq.b1.gain".
    sendReal(".eq." + name + "." + key, value);
}

void ChModel::setEqFreq(int band, double value, bool fromDevice, bool fromCache)
{
    setEqValue(band, "freq", value, fromDevice, fromCache);
}

void ChModel::setEqGain(int band, double value, bool fromDevice, bool fromCache)
{
    setEqValue(band, "gain", value, fromDevice, fromCache);
}

void ChModel::setEqQ(int band, double value, bool fromDevice, bool fromCache)
{
    setEqValue(band, "q", value, fromDevice, fromCache);
}

// Unlike setEqValue, this stores a local change at once, before sending it. The signal carries the
// source, so listeners can tell a report from a local edit.
void ChModel::setDsValue(double& field, const char* name, double value, bool fromDevice, bool fromCache)
{
    if (!fromCache && qFuzzyCompare(field, value))
        return;
    field = value;
    if (!fromDevice)
        sendReal(QByteArray(".deesser.") + name, value);
    emit dsValueChanged(QLatin1String(name), value, fromDevice);
}

void ChModel::setDSFreq(double value, bool fromDevice, bool fromCache)
{
    setDsValue(m_dsFreq, "freq", value, fromDevice, fromCache);
}

void ChModel::setDSThreshold(double value, bool fromDevice, bool fromCache)
{
    setDsValue(m_dsThreshold, "threshold", value, fromDevice, fromCache);
}

void ChModel::setDSRatio(double value, bool fromDevice, bool fromCache)
{
    setDsValue(m_dsRatio, "ratio", value, fromDevice, fromCache);
}

void ChModel::setDSEnabled(bool value, bool fromDevice, bool fromCache)
{
    if (!fromCache && m_dsEnabled == value)
        return;
    m_dsEnabled = value;
    emit dsEnabledChanged(value);
    if (!fromDevice)
        sendFlag(".deesser.enabled", value);
    // The flag also goes out through the shared de-esser signal, as 1.0 for on and 0.0 for off.
    emit dsValueChanged(QStringLiteral("enabled"), value ? 1.0 : 0.0, fromDevice);
}

void ChModel::setSelectedAuxIndex(int selectedAuxIndex)
{
    if (m_selectedAuxIndex == selectedAuxIndex)
        return;
    m_selectedAuxIndex = selectedAuxIndex;
    emit selectedAuxIndexChanged(selectedAuxIndex);
}

// Works on the selected bus and does nothing when none is selected (-1). A bus without a stored
// level is compared with the table's initial value, so setting exactly that level sends nothing.
void ChModel::setAuxSendGain(double value, bool fromDevice, bool fromCache)
{
    const int aux = m_selectedAuxIndex;
    if (aux == -1)
        return;
    if (!fromCache && qFuzzyCompare(m_auxSendGainMap.value(aux, MixerValueTable::initial("auxSendGain")), value))
        return;
    if (!fromDevice)
        sendReal(".aux." + QByteArray::number(aux) + ".value", value);
    m_auxSendGainMap.insert(aux, value);
    emit auxSendGainChanged(value);
}

void ChModel::setAuxSendMute(bool value, bool fromDevice, bool fromCache)
{
    const int aux = m_selectedAuxIndex;
    // The comparison is skipped when no bus is selected: the flag is then kept under key -1 and
    // signalled, but not sent.
    if (aux != -1 && !fromCache && m_auxSendMuteMap.value(aux, MixerValueTable::initiallyOn("auxSendMute")) == value)
        return;
    m_auxSendMuteMap.insert(aux, value);
    emit auxSendMuteChanged(value);
    if (!fromDevice && aux != -1)
        sendFlag(".aux." + QByteArray::number(aux) + ".mute", value);
}

void ChModel::setAuxSendPrePost(bool value, bool fromDevice, bool fromCache)
{
    const int aux = m_selectedAuxIndex;
    if (aux != -1 && !fromCache
        && m_auxSendPrePostMap.value(aux, MixerValueTable::initiallyOn("auxSendPrePost")) == value)
        return;
    m_auxSendPrePostMap.insert(aux, value);
    emit auxSendPrePostChanged(value);
    if (!fromDevice && aux != -1)
        sendFlag(".aux." + QByteArray::number(aux) + ".post", value);
}

// Addresses a bus directly, whether or not it is selected. Local and cached values are only sent,
// even if fromDevice is set along with fromCache; just a plain report is stored. Unlike the
// overload for the selected bus, a local value is not compared first.
void ChModel::setAuxSendGain(int auxIndex, double value, bool fromDevice, bool fromCache)
{
    if (!fromDevice || fromCache) {
        if (auxIndex != -1)
            sendReal(".aux." + QByteArray::number(auxIndex) + ".value", value);
        return;
    }
    // Without a mixer the count is 0 and every report is ignored. With 8 buses, numbers 0 to 7 are
    // accepted.
    const int numAux = m_mixerModel != nullptr ? m_mixerModel->numAux() : 0;
    if (auxIndex < 0 || auxIndex >= numAux)
        return;
    m_auxSendGainMap.insert(auxIndex, value);
    // The signal stands for the selected bus, so a report for another bus is stored silently and
    // read once that bus is selected.
    if (auxIndex == m_selectedAuxIndex)
        emit auxSendGainChanged(value);
}

void ChModel::setAuxSendMute(int auxIndex, bool value, bool fromDevice, bool fromCache)
{
    if (!fromDevice || fromCache) {
        if (auxIndex != -1)
            sendFlag(".aux." + QByteArray::number(auxIndex) + ".mute", value);
        return;
    }
    // The limit is fixed and does not depend on the mixer's own count: 19 is accepted, 20 is
    // ignored.
    if (auxIndex < 0 || auxIndex > lastAuxIndex)
        return;
    m_auxSendMuteMap.insert(auxIndex, value);
    if (auxIndex == m_selectedAuxIndex)
        emit auxSendMuteChanged(value);
}

void ChModel::setAuxSendPrePost(int auxIndex, bool value, bool fromDevice, bool fromCache)
{
    // Same split as for the mute: local and cached values are sent without storing, and a plain
    // report is stored.
    if (!fromDevice || fromCache) {
        if (auxIndex != -1)
            sendFlag(".aux." + QByteArray::number(auxIndex) + ".post", value);
        return;
    }
    if (auxIndex < 0 || auxIndex > lastAuxIndex)
        return;
    m_auxSendPrePostMap.insert(auxIndex, value);
    if (auxIndex == m_selectedAuxIndex)
        emit auxSendPrePostChanged(value);
}

void ChModel::setVuPostFader(double vuPostFader)
{
    if (m_vuPostFader == vuPostFader)
        return;
    m_vuPostFader = vuPostFader;
    emit vuPostFaderChanged(vuPostFader);
}

void ChModel::setVuPost(double vuPost)
{
    // Each reading is stored and signalled without comparison, then also drives the aux-send
    // meter.
    m_vuPost = vuPost;
    emit vuPostChanged(vuPost);
    setAuxSendVuPost(vuPost);
}

// Estimates the meter level behind an aux send from the channel's meter and the send level. The
// send level becomes an offset that is added to the meter, so the mixer need not report a meter
// for each send.
double ChModel::sendMeterLevel(double meter, double sendLevel)
{
    const double g = sendLevel;
    // Besides showing silence as 0, this keeps g above zero, so the sine below stays positive and
    // its logarithm finite.
    if (meter < 0.001 || g < 0.001)
        return 0;
    // A fourth-degree polynomial in g without a constant term, evaluated by nested multiplication.
    const double p
        = g * (g * (g * (12.195249692570245 - 0.4878099877028098 * g) - 26.23877598214595) + 23.90844819639692);
    // The sine fades out very low sends. At g = 0.055 its argument is about 1.5708, a quarter
    // turn, where it reaches 1 and meets the constant branch without a step.
    const double t = g < 0.055 ? std::sin(28.559933214452666 * g) : 1.0;
    // The logarithm equals p plus the logarithm of t. At g = 1, p is about 9.377 and the meter
    // rises by about 0.104; at g = 0.5, p is about 6.888 and it falls by about 0.121. Near g =
    // 0.765 the offset is zero.
    const double level = meter + (std::log(std::exp(p) * t) - 8.22581937262139) * 0.09047801706317746;
    // A low send can go negative: meter 0.5 with g = 0.01 comes to about -0.34 and shows as 0.
    return std::clamp(level, 0.0, 2.0);
}

double ChModel::sendMeter(double meter) const
{
    // Mute and gain are those of the selected bus. A later change of either shows only with the
    // next meter reading.
    if (auxSendMute())
        return 0;
    return sendMeterLevel(meter, auxSendGain());
}

void ChModel::setAuxSendVuPost(double meter)
{
    m_auxSendVuPost = sendMeter(meter);
    emit auxSendVuPostChanged(m_auxSendVuPost);
}

void ChModel::setAuxSendVuPostL(double meter)
{
    m_auxSendVuPostL = sendMeter(meter);
    emit auxSendVuPostLChanged(m_auxSendVuPostL);
}

void ChModel::setAuxSendVuPostR(double meter)
{
    m_auxSendVuPostR = sendMeter(meter);
    emit auxSendVuPostRChanged(m_auxSendVuPostR);
}

void ChModel::setChannelSelectable(bool channelSelectable)
{
    if (m_channelSelectable == channelSelectable)
        return;
    m_channelSelectable = channelSelectable;
    emit channelSelectableChanged(channelSelectable);
}

void ChModel::setDragEnabled(bool dragEnabled)
{
    if (m_dragEnabled == dragEnabled)
        return;
    m_dragEnabled = dragEnabled;
    emit dragEnabledChanged(dragEnabled);
}

void ChModel::setPreset(Preset* preset)
{
    if (m_preset == preset)
        return;
    m_preset = preset;
    emit presetChanged(preset);
}

void ChModel::setEqPreset(Preset* eqPreset)
{
    if (m_eqPreset == eqPreset)
        return;
    m_eqPreset = eqPreset;
    emit eqPresetChanged(eqPreset);
}

void ChModel::setDynPreset(Preset* dynPreset)
{
    if (m_dynPreset == dynPreset)
        return;
    m_dynPreset = dynPreset;
    emit dynPresetChanged(dynPreset);
}

void ChModel::resetEq()
{
    const auto factory = [](int band, const char* param) {
        // Band 0 with "freq" looks up ".eq.b1.freq", the same suffix that setEqValue sends.
        return MixerValueTable::factory((".eq." + eqBandName(band) + '.' + param).toStdString());
    };
    setEqBypass(MixerValueTable::factory(".eq.bypass") != 0);
    // The upper bound is inclusive, so the high-pass filter gets its frequency in this loop too.
    for (int band = 0; band <= highPassBand; ++band)
        setEqFreq(band, factory(band, "freq"));
    // The low-pass filter is reset on the WM24 only, and not for effect returns.
    if (m_mixerModel != nullptr && m_mixerModel->wmModel() == MixerModel::WM24
        && m_channelType != ChannelInfo::FxRetunsChannel)
        setEqFreq(lowPassBand, factory(lowPassBand, "freq"));
    // Stops before the filters, for which setEqValue sends no Q or gain.
    for (int band = 0; band < highPassBand; ++band) {
        setEqQ(band, factory(band, "q"));
        setEqGain(band, factory(band, "gain"));
    }
}

// Puts the gate and compressor back to the table's factory values through the normal setters, so
// values already in place cause no traffic. The compressor's bypass and gate level are left as
// they are.
void ChModel::resetDynamics()
{
    setGateThreshold(MixerValueTable::factory(".gate.thresh"));
    setGateAttack(MixerValueTable::factory(".gate.attack"));
    setGateHold(MixerValueTable::factory(".gate.hold"));
    setGateRelease(MixerValueTable::factory(".gate.release"));
    setGateDepth(MixerValueTable::factory(".gate.depth"));
    setGateBypass(MixerValueTable::factory(".gate.bypass") != 0);
    setDynThreshold(MixerValueTable::factory(".dyn.threshold"));
    setDynRatio(MixerValueTable::factory(".dyn.ratio"));
    setDynGain(MixerValueTable::factory(".dyn.outgain"));
    setDynAttack(MixerValueTable::factory(".dyn.attack"));
    setDynRelease(MixerValueTable::factory(".dyn.release"));
    setDynSoftKnee(MixerValueTable::factory(".dyn.softknee") != 0);
}

QVariant ChModel::toVariant() const
{
    QVariantMap map;
    Presets::writeProperties(this, map, Presets::storedPropertyNames(this));
    return map;
}

// Uses the same name list as toVariant, so the two must keep agreeing on which properties are
// stored.
void ChModel::fromVariant(const QVariant& variant)
{
    Presets::readProperties(variant.toMap(), this, Presets::storedPropertyNames(this));
}

} // namespace Vorp
