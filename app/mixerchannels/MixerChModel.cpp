/*
 * Keeps the values of one mixer strip and carries changes both ways. Most setters follow one
 * order: drop an unchanged value, send a line unless the mixer reported it, store, signal, and in
 * some cases record the property. The fromCache flag lets an equal value through where a setter
 * has it, so a recall is sent again. Choosing an instrument runs through several of these setters,
 * and the mixer's instrument words end in the same setInstrument call. The input gain also feeds a
 * dB text that depends on the mixer type word.
 */
#include "MixerChModel.h"

#include "mixerlink/InstrumentCluster.h"
#include "mixerlink/InstrumentInfo.h"
#include "mixerlink/LanBusStorePath.h"
#include "mixerlink/MixerLine.h"
#include "mixerlink/MixerModel.h"

#include <QtCore/QFileInfo>
#include <QtCore/QMetaEnum>

#include <algorithm>
#include <cmath>

namespace Vorp {

MixerChModel::MixerChModel(MixerModel* parent)
    : MixerChModel(QUuid::createUuid(), parent)
{ }

MixerChModel::MixerChModel(const QUuid& key, MixerModel* parent)
    : ChModel(parent)
    , m_key(key)
{
    // setInputGain emits this signal before inputGainChanged, so with a direct call the dB text is
    // already new when listeners of the second signal read it.
    connect(this, &MixerChModel::inputGainInDb, this, &MixerChModel::setInputGainInDb);
}

MixerChModel* MixerChModel::parentChannel() const
{
    // The parent is kept as a key and looked up on each call, so no pointer to a removed strip is
    // held here.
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
    // When takeFlag refuses the change, nothing is signalled or recorded.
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
    // In LanBus mode the value is still stored, signalled and recorded; just the two lines are
    // held back.
    if (!fromDevice && !inLanBusMode()) {
        sendReal(".gain", inputGain);
        // The preamp is addressed by channel number, not by the strip's own path: channel 3 gives
        // "hw.3.gain".
        sendLine(MixerLine::setdReal("hw." + QByteArray::number(channelIndex()) + ".gain", inputGain));
    }
    m_inputGain = inputGain;
    emit inputGainInDb(inputGain);
    emit inputGainChanged();
    // The record's name is "preamp", not the property name inputGain; whatever looks the value up
    // has to use the same word.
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
    // There is no cache flag here, so an equal value is never sent again, and the change is not
    // recorded.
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
        // Leaving before the store keeps the strip from showing a name that the mixer was never
        // sent.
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
    // Every meter value is announced, even one equal to the last.
    m_vuPre = vuPre;
    emit vuPreChanged(vuPre);
}

void MixerChModel::resetStrip()
{
    // Only the look and kind of the strip are reset here; its key, names and preamp values are
    // left alone.
    setImageSource(QString());
    setChannelView(ChannelInfo::EmptyView);
    setChannelType(ChannelInfo::InputChannel);
    setChannelState(ChannelInfo::Normal);
    setColorCoding(QStringLiteral("#FFFFFF"));
}

void MixerChModel::setTypeName(const QString& typeName)
{
    if (m_typeName == typeName)
        return;
    m_typeName = typeName;
    emit typeNameChanged(typeName);
}

void MixerChModel::setInputName(const QString& inputName, bool fromDevice, bool fromCache)
{
    if (!fromCache && m_inputName == inputName)
        return;
    if (!fromDevice) {
        const std::optional<QByteArray> line
            = MixerLine::command("SETD", { QString::fromLatin1(channelPath(".input")), inputName });
        if (!line)
            return;
        // A reported name builds no line that could fail, so its fitness for a line field is
        // tested separately before it is stored.
        sendLine(*line);
    } else if (!MixerLine::isSafeField(inputName)) {
        return;
    }
    m_inputName = inputName;
    emit inputNameChanged(inputName);
    recordProperty(QStringLiteral("inputName"), m_inputName, fromCache);
}

void MixerChModel::setPresetName(const QString& presetName, bool fromCache)
{
    if (!fromCache && m_presetName == presetName)
        return;
    // The preset name is never sent to the mixer, only stored, signalled and recorded.
    m_presetName = presetName;
    emit presetNameChanged(presetName);
    recordProperty(QStringLiteral("presetName"), m_presetName, fromCache);
}

void MixerChModel::setInputGainInDb(double val)
{
    QString text;
    double db = 0;
    if (m_mixerTypeWord == QLatin1String("wm24")) {
        // The inner clamp comes before the cast, because converting a double beyond the range of
        // int is undefined. A value of 1 gives 64, which the outer clamp brings down to the last
        // step, 63.
        const int index = std::clamp(static_cast<int>(std::clamp(val * 64, -1.0, 64.0)), 0, 63);
        // Below step 32 two neighbouring steps share a value, 2 dB apart from the next pair: steps
        // 0 and 1 give -6, step 31 gives 24. From 32 on each step is 1 dB, from 26 up to 57.
        const int whole = index < 32 ? 2 * (index / 2) - 6 : index - 6;
        db = whole;
        text = QString::number(whole);
    } else {
        // A linear scale from -40 dB at 0 to +50 dB at 1; 0.5 shows as "+5.0 dB".
        db = val * 90 - 40;
        text = QString::number(db, 'f', 1);
    }
    if (db >= 0)
        text.prepend(QLatin1Char('+'));
    m_inputGaininDb = text + QStringLiteral(" dB");
    emit inputGaininDbChanged();
}

void MixerChModel::getWMType(const QString& wmType)
{
    if (wmType == QLatin1String("wm12") || wmType == QLatin1String("wm16"))
        m_inputGaininDb = QStringLiteral("-40 dB");
    else if (wmType == QLatin1String("wm24"))
        m_inputGaininDb = QStringLiteral("-6 dB");
    // The word picks the scale in setInputGainInDb: "wm24" gets the stepped one, and any other
    // word, an empty one included, gets the linear one.
    m_mixerTypeWord = wmType;
}

void MixerChModel::setInstrument(int instrument, int instrumentType, bool fromDevice, bool fromCache)
{
    // Both values are stored before the lookup, so they change and are signalled even when the
    // catalogue has no such pair.
    m_instrument = static_cast<InstrumentBase::Instrument>(instrument);
    m_instrumentType = static_cast<InstrumentBase::InstrumentType>(instrumentType);
    const InstrumentInfo* entry = InstrumentCluster::findInstrument(instrument, instrumentType);
    if (entry == nullptr) {
        emit instrumentChanged();
        return;
    }
    setTypeName(entry->instrumentName());
    setImageSource(entry->instrumentIconNormal());
    setColorCoding(entry->instrumentColorCoding());
    // A LanBus device with a stored preset of its own keeps it; an id that
    // names no file counts as none stored.
    const QString stored = lanbusStorePath(m_deviceId, QStringLiteral(".preset"));
    if (stored.isEmpty() || !QFileInfo::exists(stored)) {
        QString name = QStringLiteral("Microphone");
        if (instrument == InstrumentBase::Mic)
            name = QStringLiteral("Zog T7i Mic");
        else if (instrument == InstrumentBase::RVBi)
            name = QStringLiteral("Zog RVBi Mic");
        else if (instrument == InstrumentBase::DI)
            name = QStringLiteral("vqm Tp4");
        // Passed as if the mixer had reported it, so the name is stored and recorded but not sent
        // as a line.
        setInputName(name, true, false);
        if (!fromDevice)
            setPresetName(entry->defaultPreset(), fromCache);
    }
    if (!fromDevice) {
        const QMetaEnum types = QMetaEnum::fromType<InstrumentBase::InstrumentType>();
        const QMetaEnum instruments = QMetaEnum::fromType<InstrumentBase::Instrument>();
        // Type first, then instrument, the order in which onSetInstrumentTextFromDevice splits the
        // word.
        const QString word = QString::fromLatin1(types.valueToKey(instrumentType)) + QLatin1Char(':')
            + QString::fromLatin1(instruments.valueToKey(instrument));
        if (const std::optional<QByteArray> line = MixerLine::sets(channelPath(".instrument"), word))
            sendLine(*line);
    }
    setChannelView(ChannelInfo::NormalView);
    emit instrumentChanged();
}

void MixerChModel::onSetInstrumentTextFromDevice(int index, const QString& instrumentText)
{
    // Reports for another channel number, or reaching a strip that is not an input, are ignored.
    if (index != channelIndex() || channelType() != ChannelInfo::InputChannel)
        return;
    const QStringList parts = instrumentText.split(QLatin1Char(':'));
    // A word without a colon names no instrument. This includes the empty word, since splitting an
    // empty text still gives one part.
    if (parts.size() <= 1) {
        if (mixerModel() != nullptr)
            mixerModel()->removeAt(channelIndex(), true, false);
        return;
    }
    bool known = false;
    int type = QMetaEnum::fromType<InstrumentBase::InstrumentType>().keyToValue(parts.at(0).toLatin1(), &known);
    // An unknown name becomes -1 and still goes through setInstrument. In "Vocal:Female" the first
    // part is looked up as the type, the second as the instrument.
    if (!known)
        type = -1;
    int instrument = QMetaEnum::fromType<InstrumentBase::Instrument>().keyToValue(parts.at(1).toLatin1(), &known);
    if (!known)
        instrument = -1;
    // Marked as coming from the mixer, so the word is not sent back to it.
    setInstrument(instrument, type, true, false);
}

void MixerChModel::resetInstrumentInDevice()
{
    // The field after the last caret stays empty, which is how the line says that there is no
    // instrument.
    sendLine("SETS^" + channelPath(".instrument") + '^');
}

void MixerChModel::clearChannel()
{
    m_instrument = InstrumentBase::UnKnown;
    setChannelView(ChannelInfo::EmptyView);
    setUserName(QString());
    setTypeName(QString());
}

} // namespace Vorp
