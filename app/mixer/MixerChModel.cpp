/*
 * Holds one mixer strip's state and keeps the user interface, the mixer and the stored channel
 * data in step with it. A typical setter skips an equal value unless it is read from the cache,
 * sends a line to the mixer unless the value came from there, then stores, emits and records it.
 * setInstrument ties much of this together: the catalogue entry gives name, image and colour, and
 * may load a default preset into the channel preset. Drum-kit links are keys resolved through the
 * mixer model, which also gets the shared count of ticked strips.
 */
#include "MixerChModel.h"

#include "core/Presets.h"
#include "core/QmlColors.h"
#include "mixer/InstrumentCluster.h"
#include "mixer/InstrumentInfo.h"
#include "mixer/LanBusStorePath.h"
#include "mixer/MixerModel.h"
#include "mixerlink/MixerLine.h"
#include "presets/PresetCh.h"
#include "presets/PresetDynCh.h"
#include "presets/PresetEqCh.h"
#include "presets/PresetFx.h"

#include <QtCore/QFileInfo>
#include <QtCore/QMetaEnum>

#include <algorithm>
#include <cmath>

namespace Vorp {

namespace {

// The count of strips ticked for grouping, shared by all strips
// (user-interface thread only).
int sharedSelectedChannelCount = 0;

// Asks the shared palette for a colour by property name, or a default-built QmlColors while there
// is none. A misspelt name compiles and gives an invalid colour.
QColor paletteColor(const char* name)
{
    if (QmlColors* palette = QmlColors::palette())
        return palette->property(name).value<QColor>();
    return QmlColors().property(name).value<QColor>();
}

// takeFxType picks a row by the enum's number, so a type added to FXChType needs its row at the
// same position and a wider range test there.
struct FxTypeLook
{
    const char* presetType;
    // Returned by takeFxType, for setFxType to load or followFxType to name only.
    const char* defaultPreset;
    const char* colour;
    const char* typeName;
    const char* image;
};

// By FXChannel::FXChType.
const FxTypeLook fxTypeLooks[] = {
    { "fxrev", "Default Reverb", "Blue", "Reverb", "qrc:///Icons/Icon_FX_Reverb.png" },
    { "fxdel", "PA Default", "Orange", "Delay", "qrc:///Icons/Icon_FX_Delay.png" },
    { "fxcho", "Default Chorus", "Violet", "Chorus", "qrc:///Icons/Icon_FX_Chorus.png" },
    { "fxroom", "Default Room", "Green", "Room", "qrc:///Icons/Icon_FX_Room.png" },
};

} // namespace

MixerChModel::MixerChModel(MixerModel* parent)
    : MixerChModel(QUuid::createUuid(), parent)
{ }

// The parent must not be null: its file writer is taken here at once, although later methods allow
// for a missing mixer model.
MixerChModel::MixerChModel(const QUuid& key, MixerModel* parent)
    : ChModel(parent)
    , m_key(key)
{
    setChannelType(ChannelInfo::InputChannel);
    setChannelState(ChannelInfo::Normal);
    setChannelView(ChannelInfo::EmptyView);
    // A strip is always its mixer model's: its presets' files go through the model's owner.
    SystemFileWriter& files = parent->fileWriter();
    m_channelPreset = new PresetCh(files, parent, this);
    setPreset(m_channelPreset);
    setEqPreset(new PresetEqCh(files, parent, this));
    setDynPreset(new PresetDynCh(files, parent, this));
    // A changed list can move the strip's preset to another position, so its index is looked up
    // again by name.
    connect(m_channelPreset, &Preset::presetNameListChanged, this, &MixerChModel::setPresetIndex);
    // setInputGain emits inputGainInDb before inputGainChanged, so the dB text is already new when
    // listeners hear of the gain.
    connect(this, &MixerChModel::inputGainInDb, this, &MixerChModel::setInputGainInDb);
}

Preset* MixerChModel::preset() const
{
    return m_channelPreset;
}

// Drum kits -------------------------------------------------------------------

MixerChModel* MixerChModel::parentChannel() const
{
    // The link is a key looked up on each call, so no pointer to a removed strip is kept.
    if (m_parentKey.isNull() || mixerModel() == nullptr)
        return nullptr;
    return mixerModel()->channelByKey(m_parentKey);
}

QList<MixerChModel*> MixerChModel::childChannels() const
{
    QList<MixerChModel*> children;
    if (mixerModel() == nullptr)
        return children;
    // The first null from channelModelAt ends the walk, so each call goes through the whole strip
    // list.
    for (int i = 0; MixerChModel* channel = mixerModel()->channelModelAt(i); ++i)
        if (channel->parentKey() == m_key)
            children.append(channel);
    return children;
}

bool MixerChModel::isParent() const
{
    return !childChannels().isEmpty();
}

bool MixerChModel::isDrumKit() const
{
    // Kick to Overhead must stay one unbroken run in the enum, with the drum instruments alone
    // inside it.
    return m_instrument >= InstrumentBase::Kick && m_instrument <= InstrumentBase::Overhead;
}

// Look ------------------------------------------------------------------------

QColor MixerChModel::bgndColor() const
{
    // A strip inside a kit keeps the plain colour even when selected. Being in a kit needs a
    // parent that can be found; a key that no strip has does not count.
    return paletteColor(selected() && !isInDrumKit() ? "gray45" : "gray34");
}

QColor MixerChModel::borderColor() const
{
    const bool editing = mixerModel() != nullptr && mixerModel()->editMixer();
    return paletteColor(selected() && !isInDrumKit() && editing ? "gray100" : "gray41");
}

bool MixerChModel::auxVisible() const
{
    return selected() && !isInDrumKit();
}

bool MixerChModel::userNameVisible() const
{
    if (isInDrumKit())
        return false;
    // Outside a kit an empty name still has its place while editing, and is hidden otherwise.
    const bool editing = mixerModel() != nullptr && mixerModel()->editMixer();
    return editing || !m_userName.isEmpty();
}

bool MixerChModel::showFader() const
{
    if (mixerModel() == nullptr)
        return true;
    const MixerChModel* parent = parentChannel();
    // While editing, a selected strip gives up its fader, and so do the children of a selected
    // kit.
    if (mixerModel()->editMixer() && (selected() || (parent != nullptr && parent->selected())))
        return false;
    return mixerModel()->mode() != MixerModel::ModeGroups;
}

bool MixerChModel::parentSelected() const
{
    const MixerChModel* parent = parentChannel();
    return parent != nullptr && parent->selected();
}

void MixerChModel::setSelected(bool selected)
{
    // The base stores the flag first, since the signals below make listeners read colours computed
    // from selected().
    ChModel::setSelected(selected);
    emit bgndColorChanged();
    emit borderColorChanged();
    emit auxVisibleChanged();
    // A child computes parentSelected from this strip and cannot notice the change itself.
    for (MixerChModel* child : childChannels())
        emit child->parentSelectedChanged();
}

// Channel number, mute and solo ---------------------------------------------

void MixerChModel::setChannelIndex(int channelIndex)
{
    if (m_channelIndex == channelIndex)
        return;
    m_channelIndex = channelIndex;
    // A negative index is stored and announced, but the presets keep the last number they were
    // given.
    if (channelIndex >= 0)
        for (Preset* p : { preset(), eqPreset(), dynPreset() })
            p->setSelectedChannelIndex(channelIndex);
    emit channelIndexChanged(channelIndex);
}

void MixerChModel::setMute(bool mute, bool fromDevice, bool fromCache)
{
    // takeFlag gets the member itself, and a false answer ends the call with nothing announced or
    // recorded.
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

// Preamp ----------------------------------------------------------------------

bool MixerChModel::inLanBusMode() const
{
    return mixerModel() != nullptr && mixerModel()->inLanBusMode();
}

bool MixerChModel::recordsPreampBefore() const
{
    return inLanBusMode() && !m_deviceId.isEmpty();
}

// Each value goes out twice, under the i and the hw path: phantom on for channel 3 sends
// SETD^i.3.phantom^1 and SETD^hw.3.phantom^1.
void MixerChModel::sendPreamp(const QByteArray& name, const QByteArray& value)
{
    const QByteArray number = QByteArray::number(channelIndex());
    sendLine("SETD^i." + number + name + '^' + value);
    sendLine("SETD^hw." + number + name + '^' + value);
}

void MixerChModel::setInputGain(double inputGain, bool fromDevice, bool fromCache)
{
    // A cached value passes even when equal, so that its signals and its record step still run.
    if (!fromCache && qFuzzyCompare(m_inputGain, inputGain))
        return;
    // Decided once, ahead of the store. In LanBus mode with a device the value is recorded before
    // m_inputGain changes, and values from the mixer or the cache are not recorded; otherwise
    // recordProperty is called last, whatever the source.
    const bool before = recordsPreampBefore();
    if (!fromDevice && !inLanBusMode())
        setLanBusInputGain(inputGain);
    if (before && !fromDevice && !fromCache)
        recordProperty(QStringLiteral("preamp"), inputGain, false);
    m_inputGain = inputGain;
    emit inputGainInDb(inputGain);
    emit inputGainChanged();
    if (!before)
        recordProperty(QStringLiteral("preamp"), m_inputGain, fromCache);
}

void MixerChModel::setLanBusInputGain(double inputGain)
{
    const QByteArray number = QByteArray::number(channelIndex());
    sendLine(MixerLine::setdReal("i." + number + ".gain", inputGain));
    sendLine(MixerLine::setdReal("hw." + number + ".gain", inputGain));
}

void MixerChModel::setPhantom(bool phantom, bool fromDevice, bool fromCache)
{
    if (!fromCache && m_phantom == phantom)
        return;
    // The same order as in setInputGain, with the record step before or after the store.
    const bool before = recordsPreampBefore();
    if (!fromDevice && !inLanBusMode())
        sendPhantom(phantom);
    if (before && !fromDevice && !fromCache)
        recordProperty(QStringLiteral("phantom"), phantom, false);
    m_phantom = phantom;
    emit phantomChanged();
    if (!before)
        recordProperty(QStringLiteral("phantom"), m_phantom, fromCache);
}

void MixerChModel::sendPhantom(bool phantom)
{
    sendPreamp(".phantom", phantom ? "1" : "0");
}

void MixerChModel::setHiZ(bool hiZ, bool fromDevice)
{
    // Unlike phantom, this value and invert have no cache flag and no record step; an equal value
    // sends no second line.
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

void MixerChModel::setInputGainInDb(double val)
{
    QString text;
    double db = 0;
    if (m_mixerTypeWord == QLatin1String("wm24")) {
        // The wm24 text has 64 positions: below 32 two neighbours share a 2 dB step, from 32 on
        // each is 1 dB. A gain of 0.25 is position 16 and gives 2 * 8 - 6 = 10 dB, 0.5 is position
        // 32 and gives 26 dB, and 1 is held at 63, giving 57 dB. The inner clamp bounds the
        // product before the cast, as a double too large for an int has no defined result.
        const int index = std::clamp(static_cast<int>(std::clamp(val * 64, -1.0, 64.0)), 0, 63);
        const int whole = index < 32 ? 2 * (index / 2) - 6 : index - 6;
        db = whole;
        text = QString::number(whole);
    } else {
        // Linear, from -40 dB at 0 to +50 dB at 1: a gain of 0.5 gives 45 - 40, shown as "+5.0
        // dB".
        db = val * 90 - 40;
        text = QString::number(db, 'f', 1);
    }
    // Only the plus is added by hand, as number() writes the minus itself; zero counts as
    // positive.
    if (db >= 0)
        text.prepend(QLatin1Char('+'));
    m_inputGaininDb = text + QStringLiteral(" dB");
    emit inputGaininDbChanged();
}

// Besides keeping the word that picks the formula in setInputGainInDb, this sets the text for gain
// 0 on the known mixers: 0 * 90 - 40, or the -6 of position 0. Another word leaves the text alone
// and gets the linear formula later.
void MixerChModel::getWMType(const QString& wmType)
{
    if (wmType == QLatin1String("wm12") || wmType == QLatin1String("wm16"))
        m_inputGaininDb = QStringLiteral("-40 dB");
    else if (wmType == QLatin1String("wm24"))
        m_inputGaininDb = QStringLiteral("-6 dB");
    m_mixerTypeWord = wmType;
}

// Names -----------------------------------------------------------------------

void MixerChModel::setUserName(const QString& userName, bool fromDevice, bool fromCache)
{
    if (!fromCache && m_userName == userName)
        return;
    if (!fromDevice) {
        // The line is built before anything is stored, so a name that gives no line leaves strip
        // and mixer agreeing on the old one.
        const std::optional<QByteArray> line = MixerLine::sets(channelPath(".name"), userName);
        if (!line)
            return;
        sendLine(*line);
    }
    m_userName = userName;
    emit userNameChanged();
    recordProperty(QStringLiteral("userName"), m_userName, fromCache);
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
        // A name that is not sent skips the line builder's test, so it is checked here before it
        // is stored.
        sendLine(*line);
    } else if (!MixerLine::isSafeField(inputName)) {
        return;
    }
    m_inputName = inputName;
    emit inputNameChanged(inputName);
    recordProperty(QStringLiteral("inputName"), m_inputName, fromCache);
}

QString MixerChModel::inputNameText() const
{
    // The word is for display; m_inputName itself stays empty.
    return m_inputName.isEmpty() ? QStringLiteral("None") : m_inputName;
}

QString MixerChModel::presetNameText() const
{
    return m_presetName.isEmpty() ? QStringLiteral("No Preset") : m_presetName;
}

void MixerChModel::setTypeName(const QString& typeName)
{
    if (m_typeName == typeName)
        return;
    m_typeName = typeName;
    emit typeNameChanged(typeName);
}

// Groups, pairs, mute groups ------------------------------------------------

void MixerChModel::setMuteGroupVal(quint64 muteGroups, bool fromDevice)
{
    // The groups travel as one mask, so a change to a single group sends the whole.
    if (m_muteGroups == muteGroups)
        return;
    if (!fromDevice)
        sendLine(MixerLine::setdMask(channelPath(".mgmask"), muteGroups));
    m_muteGroups = muteGroups;
    emit muteGroupsChanged();
}

void MixerChModel::setMuteGroup(int group, bool on)
{
    // Shifting a 64-bit value by 64 or more, or by a negative count, is undefined.
    if (group < 0 || group >= 64)
        return;
    // The 1 is widened before the shift because a plain int would not reach the upper groups. With
    // groups 0 and 2 on the mask is 5; turning group 1 on gives 7, turning group 0 off instead
    // gives 4.
    const quint64 bit = quint64(1) << group;
    setMuteGroupVal(on ? m_muteGroups | bit : m_muteGroups & ~bit, false);
}

void MixerChModel::takeDefaultInstrument()
{
    // A group master stands for its members and has no input of its own: an
    // instrument would recall its preset onto the input whose number it shows.
    if (channelState() == ChannelInfo::GroupMaster)
        return;
    // An instrument already chosen is kept. The new one counts as the user's choice, so the mixer
    // is told and, with no stored device preset, its default preset is loaded.
    if (m_instrument == InstrumentBase::UnKnown)
        setInstrument(InstrumentBase::LineIN, InstrumentBase::Others, false, false);
}

void MixerChModel::setGroup(int group, bool fromDevice, bool fromCache)
{
    if (!fromCache && m_group == group)
        return;
    // The mixer learns group numbers only through this path and never echoes it.
    if (!fromDevice)
        sendInteger(".vca", group);
    m_group = group;
    emit groupChanged();
    // -1 means no group, so leaving one brings no instrument. This runs even for a group the mixer
    // reported, and the new instrument is then sent to it.
    if (group != -1)
        takeDefaultInstrument();
}

void MixerChModel::setStereoIndex(int stereoIndex, bool fromDevice, bool fromCache)
{
    if (!fromCache && m_stereoIndex == stereoIndex)
        return;
    m_stereoIndex = stereoIndex;
    emit stereoIndexChanged(stereoIndex);
    // A cached index is sent to the mixer too, since only fromDevice holds the line back.
    if (!fromDevice)
        sendInteger(".stereoIndex", stereoIndex);
}

void MixerChModel::setPairId(int pairId, bool isPairMaster)
{
    m_pairId = pairId;
    // The pair id has no signal and no line to the mixer. -1 means no pair, and a pair master is
    // not given an instrument.
    if (pairId != -1 && !isPairMaster)
        takeDefaultInstrument();
}

// Presets ---------------------------------------------------------------------

void MixerChModel::restoreChannelPreset(const QString& presetName, const QJsonObject& data, bool factory)
{
    // All three presets are offered the same object under the same name.
    for (Preset* p : { preset(), eqPreset(), dynPreset() })
        p->loadPresetFromJsonObject(presetName, data, factory);
    // No result of the load is read here; the name the channel preset ends up with tells whether
    // it took the data.
    if (preset()->presetName() != presetName)
        return;
    // The strip's fields go through as cached, so they are stored and announced even when equal.
    setIsFactoryPreset(factory, true);
    setPresetName(presetName, true);
    setSelectedPresetIndex(preset()->userPresetIndex(presetName), true);
}

void MixerChModel::setPresetName(const QString& presetName, bool fromCache)
{
    if (!fromCache && m_presetName == presetName)
        return;
    m_presetName = presetName;
    emit presetNameChanged(presetName);
    recordProperty(QStringLiteral("presetName"), m_presetName, fromCache);
}

void MixerChModel::setIsFactoryPreset(bool isFactoryPreset, bool fromCache)
{
    if (!fromCache && m_isFactoryPreset == isFactoryPreset)
        return;
    m_isFactoryPreset = isFactoryPreset;
    emit isFactoryPresetChanged(isFactoryPreset);
    recordProperty(QStringLiteral("isFactoryPreset"), m_isFactoryPreset, fromCache);
}

void MixerChModel::setSelectedPresetIndex(int selectedPresetIndex, bool fromCache)
{
    if (!fromCache && m_selectedPresetIndex == selectedPresetIndex)
        return;
    m_selectedPresetIndex = selectedPresetIndex;
    emit selectedPresetIndexChanged(selectedPresetIndex);
    recordProperty(QStringLiteral("selectedPresetIndex"), m_selectedPresetIndex, fromCache);
}

void MixerChModel::setPresetIndex()
{
    // Passed as an ordinary change, so an index that did not move is neither announced nor
    // recorded.
    setSelectedPresetIndex(m_channelPreset->userPresetIndex(m_presetName), false);
}

// Instrument ------------------------------------------------------------------

void MixerChModel::setInstrument(int instrument, int instrumentType, bool fromDevice, bool fromCache)
{
    // There is no test for an equal value: choosing the same instrument again goes through every
    // step, including the default preset.
    m_instrument = static_cast<InstrumentBase::Instrument>(instrument);
    m_instrumentType = static_cast<InstrumentBase::InstrumentType>(instrumentType);
    // The preset learns the type before any loadPreset below.
    m_channelPreset->setInstrumentType(instrumentType);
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
        // Marked as from the device, so the derived name is stored and recorded but no line is
        // sent.
        setInputName(name, true, false);
        // An instrument reported by the mixer brings no default preset, which would replace the
        // settings the strip has.
        if (!fromDevice) {
            m_channelPreset->loadPreset(entry->defaultPreset(), fromCache);
            setPresetName(entry->defaultPreset(), fromCache);
        }
    }
    // sendInstrument reads the members, so they must hold the new values by now.
    if (!fromDevice)
        sendInstrument();
    setChannelView(ChannelInfo::NormalView);
    emit instrumentChanged();
}

void MixerChModel::sendInstrument()
{
    // valueToKey gives null for a number the enum lacks; the catalogue test keeps such a value
    // from becoming a half-empty word. LineIN of type Others is sent as "Others:LineIN".
    if (InstrumentCluster::findInstrument(m_instrument, m_instrumentType) == nullptr)
        return;
    const QMetaEnum types = QMetaEnum::fromType<InstrumentBase::InstrumentType>();
    const QMetaEnum instruments = QMetaEnum::fromType<InstrumentBase::Instrument>();
    const QString word = QString::fromLatin1(types.valueToKey(m_instrumentType)) + QLatin1Char(':')
        + QString::fromLatin1(instruments.valueToKey(m_instrument));
    if (const std::optional<QByteArray> line = MixerLine::sets(channelPath(".instrument"), word))
        sendLine(*line);
}

void MixerChModel::onSetInstrumentTextFromDevice(int index, const QString& instrumentText)
{
    // The report goes by input number; a strip of another type that shows the same number must not
    // take it.
    if (index != channelIndex() || channelType() != ChannelInfo::InputChannel)
        return;
    const QStringList parts = instrumentText.split(QLatin1Char(':'));
    // An empty word splits into one part, as does a word without a colon. Both count as an input
    // without instrument, and the strip is handed to the mixer model for removal.
    if (parts.size() <= 1) {
        if (mixerModel() != nullptr)
            mixerModel()->removeChannel(this, true, false, true);
        return;
    }
    bool known = false;
    // A name the enum lacks goes on as -1 rather than stopping the call. setInstrument is told the
    // word came from the device, so it is not sent back.
    int type = QMetaEnum::fromType<InstrumentBase::InstrumentType>().keyToValue(parts.at(0).toLatin1(), &known);
    if (!known)
        type = -1;
    int instrument = QMetaEnum::fromType<InstrumentBase::Instrument>().keyToValue(parts.at(1).toLatin1(), &known);
    if (!known)
        instrument = -1;
    setInstrument(instrument, type, true, false);
}

void MixerChModel::resetInstrumentInDevice()
{
    // The value after the last ^ is empty, the form onSetInstrumentTextFromDevice takes as no
    // instrument.
    sendLine("SETS^" + channelPath(".instrument") + '^');
}

// Clearing --------------------------------------------------------------------

void MixerChModel::clearChannel(bool removeChannelPreset, bool removeChannelInstrument, bool fromDevice)
{
    // Set without setInstrument, so nothing is sent for it here; resetInstrumentInDevice below
    // does that on request.
    m_instrument = InstrumentBase::UnKnown;
    setDeviceId(QString());
    setChannelView(ChannelInfo::EmptyView);
    if (!fromDevice)
        setUserName(QString(), false, false);
    setTypeName(QString());
    setSelectedforGrouping(false);
    setLanBusDevice(false);
    // fromDevice is not passed on here: a changed group is sent even when the mixer began the
    // clearing, since it learns groups from setGroup alone.
    setGroup(MixerValueTable::initialIndex("group"), false, false);
    if (removeChannelInstrument)
        resetInstrumentInDevice();
    // The stored data is found by channel number, so the strip must still have its own number at
    // this point.
    if (removeChannelPreset && mixerModel() != nullptr)
        mixerModel()->removeChannelInstrumentPresetData(channelIndex());
}

void MixerChModel::resetStrip()
{
    // Lighter than clearChannel: the instrument value, the user's name and the presets stay. A
    // group or stereo index that changes is still sent to the mixer, while the pair id is reset
    // locally.
    setDeviceId(QString());
    setTypeName(QString());
    setImageSource(QString());
    setChannelView(ChannelInfo::EmptyView);
    setChannelType(ChannelInfo::InputChannel);
    setChannelState(ChannelInfo::Normal);
    setColorCoding(QStringLiteral("#FFFFFF"));
    setSelectedforGrouping(false);
    setLanBusDevice(false);
    setGroup(MixerValueTable::initialIndex("group"), false, false);
    setPairId(MixerValueTable::initialIndex("pairId"), false);
    setStereoIndex(MixerValueTable::initialIndex("stereoIndex"), false, false);
}

// Plain values ----------------------------------------------------------------

void MixerChModel::setDeviceId(const QString& deviceId)
{
    // The id also steers other steps: setInstrument looks for a stored preset under it, and a
    // non-empty id in LanBus mode changes when the preamp is recorded.
    if (m_deviceId == deviceId)
        return;
    m_deviceId = deviceId;
    emit deviceIdChanged(deviceId);
}

void MixerChModel::setLanBusDevice(bool lanBusDevice)
{
    if (m_lanBusDevice == lanBusDevice)
        return;
    m_lanBusDevice = lanBusDevice;
    emit lanBusDeviceChanged(lanBusDevice);
}

void MixerChModel::setHasMonitor(bool hasMonitor)
{
    // From here to setVuPre no setter tests for an equal value, so each call emits.
    m_hasMonitor = hasMonitor;
    emit hasMonitorChanged();
}

void MixerChModel::setShowControls(bool showControls)
{
    m_showControls = showControls;
    emit showControlsChanged();
}

void MixerChModel::setIsVisible(bool isVisible)
{
    m_isVisible = isVisible;
    emit isVisibleChanged();
}

void MixerChModel::setAuxSendPost(bool auxSendPost)
{
    m_auxSendPost = auxSendPost;
    emit auxSendPostChanged();
}

void MixerChModel::setVuPre(double vuPre)
{
    m_vuPre = vuPre;
    emit vuPreChanged(vuPre);
}

void MixerChModel::setSelectedforGrouping(bool selectedforGrouping)
{
    // This test keeps the shared count right: ticking a ticked strip would count it twice.
    if (m_selectedforGrouping == selectedforGrouping)
        return;
    m_selectedforGrouping = selectedforGrouping;
    // The count moves first, so listeners to the strip's own signal already read the new total.
    setSelectedChannelCount(sharedSelectedChannelCount + (selectedforGrouping ? 1 : -1));
    emit selectedforGroupingChanged(selectedforGrouping);
}

int MixerChModel::selectedChannelCount()
{
    return sharedSelectedChannelCount;
}

void MixerChModel::forgetSelectedChannels()
{
    // The strips' own flags are not touched. A strip still ticked would take one off when
    // unticked, which the floor of 0 in setSelectedChannelCount absorbs.
    sharedSelectedChannelCount = 0;
}

void MixerChModel::setSelectedChannelCount(int count)
{
    sharedSelectedChannelCount = std::max(count, 0);
    // The root model keeps the count its property reads, and announces every call.
    MixerModel* root = mixerModel();
    // Without a mixer model the shared count is still kept; only the announcement is left out.
    if (root == nullptr)
        return;
    if (root->selectedChannelCount() == sharedSelectedChannelCount)
        emit root->selectedChannelCountChanged(sharedSelectedChannelCount);
    else
        root->setSelectedChannelCount(sharedSelectedChannelCount);
}

namespace {

// One body for the meter setters, with the signal given as a member pointer. The comparison is
// relative, so next to 0 only another 0 counts as equal and a very small level still comes
// through.
template <class Owner> void storeMeter(Owner* owner, double& field, double value, void (Owner::*changed)(double))
{
    if (qFuzzyCompare(field, value))
        return;
    field = value;
    emit(owner->*changed)(value);
}

} // namespace

void MixerChModel::setGRatio(double gRatio)
{
    storeMeter(this, m_gRatio, gRatio, &MixerChModel::gRatioChanged);
}

void MixerChModel::setVuPreL(double meter)
{
    storeMeter(this, m_vuPreL, meter, &MixerChModel::vuPreLChanged);
}

void MixerChModel::setVuPostL(double meter)
{
    storeMeter(this, m_vuPostL, meter, &MixerChModel::vuPostLChanged);
    // Runs even when storeMeter dropped an equal value, so the aux sends get every reading.
    setAuxSendVuPostL(meter);
}

void MixerChModel::setVuPostFaderL(double meter)
{
    storeMeter(this, m_vuPostFaderL, meter, &MixerChModel::vuPostFaderLChanged);
}

void MixerChModel::setVuPreR(double meter)
{
    storeMeter(this, m_vuPreR, meter, &MixerChModel::vuPreRChanged);
}

void MixerChModel::setVuPostR(double meter)
{
    storeMeter(this, m_vuPostR, meter, &MixerChModel::vuPostRChanged);
    setAuxSendVuPostR(meter);
}

void MixerChModel::setVuPostFaderR(double meter)
{
    storeMeter(this, m_vuPostFaderR, meter, &MixerChModel::vuPostFaderRChanged);
}

// Effect returns --------------------------------------------------------------

void MixerChModel::setFxChannelIndex(int fxChannelIndex)
{
    if (m_fxChannelIndex == fxChannelIndex)
        return;
    m_fxChannelIndex = fxChannelIndex;
    // A strip without an effect preset has none to tell; the three channel presets are told in
    // either case.
    if (PresetFx* fxPreset = fxReturnsPreset())
        fxPreset->setFxIndex(fxChannelIndex);
    for (Preset* p : { preset(), eqPreset(), dynPreset() })
        p->setFxChannelIndex(fxChannelIndex);
    emit fxChannelIndexChanged(fxChannelIndex);
}

void MixerChModel::setFxType(FXChannel::FXChType fxType)
{
    const QString defaultPreset = takeFxType(fxType);
    // A non-empty name also proves that fxReturnsPreset() is not null, as takeFxType returns an
    // empty one without it.
    if (!defaultPreset.isEmpty())
        fxReturnsPreset()->loadPreset(defaultPreset, false);
    emit fxTypeChanged(fxType);
}

void MixerChModel::followFxType(FXChannel::FXChType fxType)
{
    const QString defaultPreset = takeFxType(fxType);
    if (!defaultPreset.isEmpty())
        fxReturnsPreset()->selectName(defaultPreset);
    emit fxTypeChanged(fxType);
}

QString MixerChModel::takeFxType(FXChannel::FXChType fxType)
{
    // The type is stored before the tests, so a strip without an effect preset still keeps it.
    m_fxType = fxType;
    PresetFx* fxPreset = fxReturnsPreset();
    if (fxPreset == nullptr || fxType < FXChannel::FXReverb || fxType > FXChannel::FXRoom)
        return {};
    // For FXRoom this row sets the preset type "fxroom", colours the strip green, names it "Room"
    // and returns "Default Room".
    const FxTypeLook& look = fxTypeLooks[fxType];
    fxPreset->setPresetType(QString::fromLatin1(look.presetType));
    setColorCoding(QString::fromLatin1(look.colour));
    setTypeName(QString::fromLatin1(look.typeName));
    setImageSource(QString::fromLatin1(look.image));
    return QString::fromLatin1(look.defaultPreset);
}

// Persistence -----------------------------------------------------------------

QVariant MixerChModel::toVariant() const
{
    QVariantMap map = ChModel::toVariant().toMap();
    map.insert(QStringLiteral("key"), m_key.toString());
    // A strip without a parent writes no "parent" entry, and fromVariant then leaves m_parentKey
    // as it was.
    if (!m_parentKey.isNull())
        map.insert(QStringLiteral("parent"), m_parentKey.toString());
    return map;
}

void MixerChModel::fromVariant(const QVariant& variant)
{
    const QVariantMap map = variant.toMap();
    Presets::readProperties(map, this, Presets::storedPropertyNames(this));
    // The saved key replaces the one made at construction, so the "parent" keys saved with its
    // children still find this strip. Missing or malformed text gives the null key.
    m_key = QUuid::fromString(map.value(QStringLiteral("key")).toString());
    if (map.contains(QStringLiteral("parent")))
        m_parentKey = QUuid::fromString(map.value(QStringLiteral("parent")).toString());
}

} // namespace Vorp
