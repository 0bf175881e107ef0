/*
 * Keeps one effect return in step with the mixer, the user and the system file. Link signals reach
 * every return, and each handler drops what is not for its own fxChannelIndex(), then passes the
 * value to a setter with fromDevice true, so a report is not sent back as a command. The effect
 * parameter setters share takeParameter(), which sends a user's change and stores it before the
 * signal goes out. Dynamics, gate and EQ reports also go on to the current preset. Restoring runs
 * the strip first, then the effect type, then the effect preset.
 */
#include "GlobalFXModel.h"

#include "EffectParameters.h"

#include "core/PeerText.h"
#include "mixer/EffectSendsRecord.h"
#include "mixer/MixerLineDispatcher.h"
#include "mixer/MixerModel.h"
#include "mixer/SavedValue.h"
#include "mixerlink/MeterFrame.h"
#include "mixerlink/MixerConnect.h"
#include "mixerlink/MixerValue.h"
#include "presets/PresetCh.h"
#include "presets/PresetFx.h"

namespace Vorp {

namespace {

double real(const QByteArray& value)
{
    return MixerValue::real(value);
}

// Any nonzero whole number counts as on, so "1" gives true and "0" false.
bool flag(const QByteArray& value)
{
    return MixerValue::integer(value) != 0;
}

// The position is the band number the EQ setters get: "b1" is 0, "hpf" is 4 and "lpf" is 5.
// Reordering the names would send reports to the wrong bands.
const QByteArray eqBandNames[] = { "b1", "b2", "b3", "b4", "hpf", "lpf" };

} // namespace

// The parent must not be null, as its file writer and link are read here. The slot index is not
// set here; until it names a slot, reports cannot be matched to this return.
GlobalFXModel::GlobalFXModel(MixerModel* parent)
    : MixerChModel(parent)
{
    // The parameter list is computed from the effect type, so a change of type is also the
    // notification for the list.
    connect(this, &MixerChModel::fxTypeChanged, this, &GlobalFXModel::parametersChanged);
    setFxReturnsPreset(new PresetFx(parent->fileWriter(), parent, this));
    setFxType(FXChannel::FXReverb);
    setChannelState(ChannelInfo::Normal);
    setChannelType(ChannelInfo::FxRetunsChannel);
    setChannelView(ChannelInfo::NormalView);
    // Without a link the return still works as a model, but no reports, channel lines or meters
    // reach it.
    if (parent->mixerLink() != nullptr) {
        MixerConnect* link = parent->mixerLink();
        connect(link, &MixerConnect::updateFxParam, this, &GlobalFXModel::updateFxParams);
        connect(link, &MixerConnect::updateFxChannelParams, this, &GlobalFXModel::handleFxChannelParams);
        connect(link, &MixerConnect::fxMeterCommands, this, &GlobalFXModel::handleFxVuMeters);
    }
}

// The suffix brings its own leading dot: slot 2 with ".mix" gives "f.2.mix".
QByteArray GlobalFXModel::channelPath(const QByteArray& suffix) const
{
    return "f." + QByteArray::number(fxChannelIndex()) + suffix;
}

bool GlobalFXModel::takeParameter(double& field, double value, bool fromDevice, const char* property)
{
    // Equal values stop here, which also ends the echo: after the user sets 0.7 the field holds
    // 0.7, and a report of 0.7 neither stores nor signals. Qt's comparison is relative, so against
    // a field of exactly 0 only 0 counts as equal, and even a tiny step away from zero is taken.
    if (qFuzzyCompare(field, value))
        return false;
    // Only a change from this side becomes a line; sending a reported value too would return it to
    // the mixer it came from.
    if (!fromDevice)
        sendLine(EffectParameters::line(fxChannelIndex(), property, value));
    field = value;
    return true;
}

// Effect parameters -----------------------------------------------------------

void GlobalFXModel::setReverbTime(double val, bool fromDevice)
{
    // As in the other parameter setters, the signal comes after the field is stored, so a listener
    // that reads the property back gets the new value. The quoted name picks the line in
    // EffectParameters and must match the property's name.
    if (takeParameter(m_reverbTime, val, fromDevice, "reverbTime"))
        emit reverbTimeChanged();
}

void GlobalFXModel::setReverbHF(double val, bool fromDevice)
{
    if (takeParameter(m_reverbHF, val, fromDevice, "reverbHF"))
        emit reverbHFChanged();
}

void GlobalFXModel::setReverbBass(double val, bool fromDevice)
{
    if (takeParameter(m_reverbBass, val, fromDevice, "reverbBass"))
        emit reverbBassChanged();
}

void GlobalFXModel::setReverbLPF(double val, bool fromDevice)
{
    if (takeParameter(m_reverbLPF, val, fromDevice, "reverbLPF"))
        emit reverbLPFChanged();
}

void GlobalFXModel::setReverbHPF(double val, bool fromDevice)
{
    if (takeParameter(m_reverbHPF, val, fromDevice, "reverbHPF"))
        emit reverbHPFChanged();
}

void GlobalFXModel::setDelayLength(double val, bool fromDevice)
{
    if (takeParameter(m_delayLength, val, fromDevice, "delayLength"))
        emit delayLengthChanged();
}

void GlobalFXModel::setDelayDiv(double val, bool fromDevice)
{
    if (takeParameter(m_delayDiv, val, fromDevice, "delayDiv"))
        emit delayDivChanged();
}

void GlobalFXModel::setDelayFback(double val, bool fromDevice)
{
    if (takeParameter(m_delayFback, val, fromDevice, "delayFback"))
        emit delayFbackChanged();
}

void GlobalFXModel::setDelayLPF(double val, bool fromDevice)
{
    if (takeParameter(m_delayLPF, val, fromDevice, "delayLPF"))
        emit delayLPFChanged();
}

void GlobalFXModel::setDelayBPM(int val, bool fromDevice)
{
    // The tempo is an int and cannot bind to takeParameter()'s double reference, so the same steps
    // are written out here with an exact comparison: going from 120 to 121 is a change, a second
    // 121 is not.
    if (val == m_delayBPM)
        return;
    if (!fromDevice)
        sendLine(EffectParameters::line(fxChannelIndex(), "delayBPM", val));
    m_delayBPM = val;
    emit delayBPMChanged();
}

void GlobalFXModel::setChorusDetune(double val, bool fromDevice)
{
    // This signal carries the value, unlike the reverb and delay ones; by then it equals the
    // stored field.
    if (takeParameter(m_chorusDetune, val, fromDevice, "chorusDetune"))
        emit chorusDetuneChanged(val);
}

void GlobalFXModel::setChorusDensity(double val, bool fromDevice)
{
    if (takeParameter(m_chorusDensity, val, fromDevice, "chorusDensity"))
        emit chorusDensityChanged(val);
}

void GlobalFXModel::setChorusLPF(double val, bool fromDevice)
{
    if (takeParameter(m_chorusLPF, val, fromDevice, "chorusLPF"))
        emit chorusLPFChanged();
}

void GlobalFXModel::setChorusTime(double val, bool fromDevice)
{
    if (takeParameter(m_chorusTime, val, fromDevice, "chorusTime"))
        emit chorusTimeChanged();
}

void GlobalFXModel::setChorusHF(double val, bool fromDevice)
{
    if (takeParameter(m_chorusHF, val, fromDevice, "chorusHF"))
        emit chorusHFChanged();
}

void GlobalFXModel::setChorusBass(double val, bool fromDevice)
{
    if (takeParameter(m_chorusBass, val, fromDevice, "chorusBass"))
        emit chorusBassChanged(val);
}

void GlobalFXModel::setChorusHPF(double val, bool fromDevice)
{
    if (takeParameter(m_chorusHPF, val, fromDevice, "chorusHPF"))
        emit chorusHPFChanged(val);
}

void GlobalFXModel::setRoomTime(double val, bool fromDevice)
{
    // The room values are kept apart from the reverb's, so setting one effect's time leaves the
    // other's untouched.
    if (takeParameter(m_roomTime, val, fromDevice, "roomTime"))
        emit roomTimeChanged(val);
}

void GlobalFXModel::setRoomHF(double val, bool fromDevice)
{
    if (takeParameter(m_roomHF, val, fromDevice, "roomHF"))
        emit roomHFChanged(val);
}

void GlobalFXModel::setRoomBass(double val, bool fromDevice)
{
    if (takeParameter(m_roomBass, val, fromDevice, "roomBass"))
        emit roomBassChanged(val);
}

void GlobalFXModel::setRoomLPF(double val, bool fromDevice)
{
    if (takeParameter(m_roomLPF, val, fromDevice, "roomLPF"))
        emit roomLPFChanged(val);
}

void GlobalFXModel::setRoomHPF(double val, bool fromDevice)
{
    if (takeParameter(m_roomHPF, val, fromDevice, "roomHPF"))
        emit roomHPFChanged(val);
}

// Channel setters -------------------------------------------------------------

void GlobalFXModel::setUserName(const QString& userName, bool fromDevice, bool)
{
    // The base setter is told fromCache, so the check for an unchanged name has to happen here. A
    // restored name equal to the current one is therefore not sent again.
    if (userName == this->userName())
        return;
    MixerChModel::setUserName(userName, fromDevice, true);
}

void GlobalFXModel::setEqFreq(int band, double value, bool fromDevice, bool fromCache)
{
    // Reports still pass, so the strip shows the mixer's low-pass frequency, while a user's or a
    // restored value ends here.
    if (band == lowPassBand && !fromDevice)
        return;
    MixerChModel::setEqFreq(band, value, fromDevice, fromCache);
}

QStringList GlobalFXModel::parameters() const
{
    // The cast relies on both enumerations giving an effect the same number, as does the one in
    // updateFxParams().
    return EffectParameters::properties(static_cast<MixerEffect>(fxType()));
}

// Mixer traffic ---------------------------------------------------------------

void GlobalFXModel::updateFxParams(const QString& paramName, int index, double value)
{
    // The link announces parameters of every slot to every return. The index is read at each call,
    // so a return given another slot follows that one from then on.
    if (index != fxChannelIndex())
        return;
    // Names such as "par1" are shared by the effects, so the current type decides which property
    // receives the value. A report is thus read by the type known at that moment.
    EffectParameters::apply(this, static_cast<MixerEffect>(fxType()), paramName, value);
}

void GlobalFXModel::handleFxChannelParams(int fxChannelindex, const QByteArray& cmd)
{
    if (fxChannelindex != fxChannelIndex())
        return;
    // For "SETD^f.1.eq.b2.freq^0.5" the fields are "SETD", the path and "0.5", and the path splits
    // into "f", "1", "eq", "b2" and "freq".
    const QList<QByteArray> fields = cmd.split('^');
    // value() yields an empty array when the field is absent, so the split can come before the
    // size check; at() would assert.
    const QList<QByteArray> path = fields.value(1).split('.');
    // The line dispatcher hands over no shorter line; it logs them.
    if (fields.size() < 3 || path.size() < 3)
        return;
    // The prefix and slot number ahead of the key are not looked at again, since the slot came in
    // as an argument.
    const QByteArray& key = path.at(2);
    const QByteArray& value = fields.at(2);
    if (key == "mix") {
        setGain(real(value), true, false);
    } else if (key == "pan") {
        setPan(real(value), true, false);
    } else if (key == "mute") {
        setMute(flag(value), true, false);
    } else if (key == "solo") {
        setSolo(flag(value), true, false);
    } else if (key == "name") {
        setUserName(PeerText::shown(QString::fromUtf8(value)), true, false);
    } else if (key == "dyn") {
        // A path that ends at the key gives an empty name here, which matches no setter.
        handleDynCommands(path.value(3), value);
    } else if (key == "gate") {
        handleGateCommands(path.value(3), value);
    } else if (key == "eq") {
        handleEqCommands(path.value(3), path.value(4), value);
    } else if (key == "aux") {
        // The size check above covers only the key. An aux path needs the send number and the word
        // after it: "f.0.aux.2.value" has five parts, while "f.0.aux.2" has four and is dropped.
        if (path.size() < 5)
            return;
        const int aux = MixerValue::saturatedInt(static_cast<double>(MixerValue::integer(path.at(3))));
        const QByteArray& what = path.at(4);
        if (what == "value")
            setAuxSendGain(aux, real(value), true, false);
        else if (what == "mute")
            setAuxSendMute(aux, MixerValue::integer(value) == 1, true, false);
        else if (what == "post")
            setAuxSendPrePost(aux, MixerValue::integer(value) == 1, true, false);
    }
}

// Does nothing when the strip has no current preset. The preset is addressed by channelIndex(),
// not by the slot number used in the paths, and gets the mixer's text as it came, not the parsed
// number.
void GlobalFXModel::handOnToPreset(const QString& param, const QByteArray& value)
{
    if (Preset* channelPreset = preset())
        channelPreset->onParamChanged(channelIndex(), param, QString::fromUtf8(value));
}

void GlobalFXModel::handleDynCommands(const QByteArray& dynParam, const QByteArray& value)
{
    if (dynParam == "bypass")
        setDynBypass(flag(value), true);
    else if (dynParam == "threshold")
        setDynThreshold(real(value), true);
    else if (dynParam == "ratio")
        setDynRatio(real(value), true);
    else if (dynParam == "attack")
        setDynAttack(real(value), true);
    else if (dynParam == "release")
        setDynRelease(real(value), true);
    else if (dynParam == "outgain")
        setDynGain(real(value), true);
    else if (dynParam == "softknee")
        setDynSoftKnee(flag(value), true);
    // Runs after the setter, so the strip already holds the new value when the preset hears of it.
    // A name no branch knows is handed on as well.
    handOnToPreset(QStringLiteral(".dyn.") + QString::fromUtf8(dynParam), value);
}

void GlobalFXModel::handleGateCommands(const QByteArray& gateParam, const QByteArray& value)
{
    // These two words reach neither the strip nor the preset.
    if (gateParam == "prname" || gateParam == "prmod")
        return;
    if (gateParam == "bypass")
        setGateBypass(flag(value), true);
    else if (gateParam == "thresh")
        setGateThreshold(real(value), true);
    else if (gateParam == "attack")
        setGateAttack(real(value), true);
    else if (gateParam == "release")
        setGateRelease(real(value), true);
    else if (gateParam == "hold")
        setGateHold(real(value), true);
    else if (gateParam == "depth")
        setGateDepth(real(value), true);
    handOnToPreset(QStringLiteral(".gate.") + QString::fromUtf8(gateParam), value);
}

void GlobalFXModel::handleEqCommands(const QByteArray& band, const QByteArray& bandParam, const QByteArray& value)
{
    const QString eq = QStringLiteral(".eq.") + QString::fromUtf8(band);
    // Bypass belongs to the whole EQ and has no band parameter, so it must be caught before the
    // band lookup, which would drop it. The preset gets it as ".eq.bypass".
    if (band == "bypass") {
        setEqBypass(flag(value), true);
        handOnToPreset(eq, value);
        return;
    }
    // These words have no setter on the strip. They are tested ahead of the lookup because that
    // returns without telling the preset about names outside the table.
    if (MixerLineDispatcher::isPresetOnlyEqWord({ band.constData(), static_cast<std::size_t>(band.size()) })) {
        handOnToPreset(eq, value);
        return;
    }
    // "b2" gives 1. An unknown name gives the table's size, 6, and the next check turns it away
    // before a setter sees it as a band.
    const int b
        = static_cast<int>(std::find(std::begin(eqBandNames), std::end(eqBandNames), band) - std::begin(eqBandNames));
    if (b >= static_cast<int>(std::size(eqBandNames)) || bandParam.isEmpty())
        return;
    // Passing true lets a reported "lpf" frequency through setEqFreq(), which refuses one from the
    // user.
    if (bandParam == "freq")
        setEqFreq(b, real(value), true);
    else if (bandParam == "gain")
        setEqGain(b, real(value), true);
    else if (bandParam == "q")
        setEqQ(b, real(value), true);
    handOnToPreset(eq + QLatin1Char('.') + QString::fromUtf8(bandParam), value);
}

void GlobalFXModel::handleFxVuMeters(int nFx, const QByteArray& fxMetersData)
{
    // A return with no slot yet may have a negative index, which would read before the start of
    // the data.
    const int j = fxChannelIndex();
    // Records of other slots, and a record the data cut short, are skipped.
    if (j < 0 || j >= nFx || (j + 1) * meterRecordSize > fxMetersData.size())
        return;
    // Slot 2 reads bytes 14 to 20, so the data must hold at least 21. The cast keeps levels above
    // 127 from turning negative where char is signed.
    const auto byte = [&](int i) { return static_cast<quint8>(fxMetersData.at(j * meterRecordSize + i)); };
    setVuPostL(MeterFrame::level(byte(0)));
    setVuPostR(MeterFrame::level(byte(1)));
    setVuPostFaderL(MeterFrame::level(byte(2)));
    setVuPostFaderR(MeterFrame::level(byte(3)));
    CompressorModel* dynamics = dynModel();
    dynamics->setVuGateIn(MeterFrame::level(byte(4)));
    dynamics->setVuCompOut(MeterFrame::level(byte(5)));
    // Byte 6 carries two things, the compressor's meter and the gate's state, so both lines read
    // it.
    dynamics->setVuCompMeter(MeterFrame::compressorMeter(byte(6)));
    dynamics->setGated(MeterFrame::gateClosed(byte(6)) ? 1 : 0);
}

// Persistence -----------------------------------------------------------------

QJsonObject GlobalFXModel::toJsonObject() const
{
    // Both presets are used without a null check, so they must exist before the strip is saved.
    const PresetCh* wholeChannel = channelPreset();
    const PresetFx* fxPreset = fxReturnsPreset();
    // restoreStrip() and restoreEffect() look up these same keys, so a renamed key must change
    // there too or older files lose the value. Each preset is stored with its name, its factory
    // flag and its values.
    QJsonObject record {
        { QStringLiteral("fxType"), static_cast<int>(fxType()) },
        { QStringLiteral("pan"), pan() },
        { QStringLiteral("gain"), gain() },
        { QStringLiteral("mute"), mute() },
        { QStringLiteral("solo"), solo() },
        { QStringLiteral("userName"), userName() },
        { QStringLiteral("channelPresetName"), wholeChannel->presetName() },
        { QStringLiteral("isChannelFactoryPreset"), wholeChannel->isFactoryPreset(wholeChannel->presetName()) },
        { QStringLiteral("presetChannel"), wholeChannel->systemRecord() },
        { QStringLiteral("fxPresetName"), fxPreset->presetName() },
        { QStringLiteral("isFxFactoryPreset"), fxPreset->isFactoryPreset(fxPreset->presetName()) },
        { QStringLiteral("presetFx"), fxPreset->presetJson() },
    };
    EffectSendsRecord::write(*this, record);
    return record;
}

// Neither step compares the saved type with what the slot runs. A caller unsure of that restores
// the strip alone and leaves the effect until the type fits.
void GlobalFXModel::fromJsonObject(const QJsonObject& json)
{
    restoreStrip(json);
    restoreEffect(json);
}

void GlobalFXModel::restoreStrip(const QJsonObject& json)
{
    // Without this, an absent record would be taken as values and overwrite the strip's settings.
    if (json.isEmpty())
        return;
    // False and true are fromDevice and fromCache: the values come from a file, not from the
    // mixer, and so have to go out to it.
    setPan(SavedValue::number(json, QStringLiteral("pan")), false, true);
    setGain(SavedValue::number(json, QStringLiteral("gain")), false, true);
    setMute(SavedValue::flag(json, QStringLiteral("mute")), false, true);
    setSolo(SavedValue::flag(json, QStringLiteral("solo")), false, true);
    setUserName(json.value(QStringLiteral("userName")).toString(), false, true);
    EffectSendsRecord::restore(*this, json);
    restoreChannelPreset(json.value(QStringLiteral("channelPresetName")).toString(),
        json.value(QStringLiteral("presetChannel")).toObject(),
        SavedValue::flag(json, QStringLiteral("isChannelFactoryPreset")));
}

void GlobalFXModel::restoreEffect(const QJsonObject& json)
{
    // Checked here as well because the effect can be restored without the strip.
    if (json.isEmpty())
        return;
    const int type = SavedValue::index(json, QStringLiteral("fxType"));
    // The saved effect preset below is the one applied, not the type's default.
    followFxType(static_cast<FXChannel::FXChType>(type));
    // The type has to be in place first, so that the preset's values meet the effect they were
    // saved for.
    fxReturnsPreset()->loadPresetFromJsonObject(json.value(QStringLiteral("fxPresetName")).toString(),
        json.value(QStringLiteral("presetFx")).toObject(), SavedValue::flag(json, QStringLiteral("isFxFactoryPreset")));
}

} // namespace Vorp
