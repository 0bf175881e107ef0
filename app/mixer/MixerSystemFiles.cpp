#include "MixerSystemFiles.h"

#include "MixerModel.h"
#include "core/FileProblems.h"
#include "core/JsonFile.h"
#include "core/JsonParser.h"
#include "core/RegularFile.h"
#include "core/SystemFileWriter.h"
#include "mixer/AuxMasterModel.h"
#include "mixer/FxModel.h"
#include "mixer/GlobalFXModel.h"
#include "mixer/LanBusDeviceStore.h"
#include "mixer/LineInChannel.h"
#include "mixer/MasterChModel.h"
#include "mixer/MixerChModel.h"
#include "mixer/MixerFileCheck.h"
#include "mixer/PairModel.h"
#include "mixer/SavedValue.h"
#include "mixer/ViewGroupModel.h"
#include "presets/PresetCh.h"
#include "presets/PresetFx.h"

#include <QtCore/QDebug>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QStringList>

#include <array>
#include <optional>

namespace Vorp {

namespace {

const QString appVersion = QStringLiteral("1.1.3");
const QString syncFile = QStringLiteral("mixerSync");

QString key(const char* name, int k)
{
    return QLatin1String(name) + QString::number(k);
}

} // namespace

MixerSystemFiles::MixerSystemFiles(MixerModel& model, const QList<MixerChModel*>& auxMasters)
    : m_model(model)
    , m_auxMasters(auxMasters)
{ }

bool MixerSystemFiles::savingAllowed() const
{
    return !m_model.busy() && m_model.channelDataReady() && !m_model.systemValuesInFlight()
        && !m_model.systemPath().isEmpty() && m_model.holdsSystem();
}

QString MixerSystemFiles::path(const QString& name) const
{
    return m_model.systemPath() + QLatin1Char('/') + name;
}

MixerSystemFiles::Read MixerSystemFiles::read(const QString& name, QJsonObject& object)
{
    if (m_model.systemPath().isEmpty())
        return Read::Missing;
    const JsonFile::ReadResult result = JsonFile::read(path(name));
    switch (result.status) {
    case JsonFile::ReadStatus::Missing:
        return Read::Missing;
    case JsonFile::ReadStatus::Read:
        if (result.document.isObject()) {
            MixerFileCheck check;
            object = check.checked(result.document.object());
            if (check.changedAny()) {
                qWarning() << "Mixer file values held to their range or not used:" << path(name);
                FileProblems::shared()->report(path(name) + QStringLiteral(" (values)"), check.notice(name));
            }
            return Read::Object;
        }
        setAside(name, QStringLiteral("no object"));
        return Read::Refused;
    default:
        setAside(name, result.error.isEmpty() ? QStringLiteral("empty") : result.error);
        return Read::Refused;
    }
}

void MixerSystemFiles::setAside(const QString& name, const QString& damage)
{
    // Moved away, so the next save cannot overwrite what it still holds.
    const QString damaged = path(name);
    const QString keptAs = m_model.fileWriter().setAside(damaged);
    qWarning() << "Mixer file not read:" << damaged << damage << "kept as" << keptAs;
    FileProblems::shared()->report(damaged + QStringLiteral(" (read)"),
        keptAs.isEmpty()
            ? QStringLiteral("The mixer file \"%1\" of this system is damaged (%2) and was not read.").arg(name, damage)
            : QStringLiteral("The mixer file \"%1\" of this system is damaged (%2) and was not read. "
                             "It was kept as \"%3\".")
                  .arg(name, damage, QFileInfo(keptAs).fileName()));
}

void MixerSystemFiles::write(const QString& name, const QJsonObject& object)
{
    const bool change = changesSystem(name, &object);
    if (m_model.fileWriter().save(path(name), QJsonDocument(object)) && change)
        m_model.setChangedSinceMixer(true);
}

void MixerSystemFiles::remove(const QString& name)
{
    if (m_model.systemPath().isEmpty())
        return;
    const bool change = QFile::exists(path(name)) && changesSystem(name, nullptr);
    if (m_model.fileWriter().remove(path(name)) && change)
        m_model.setChangedSinceMixer(true);
}

bool MixerSystemFiles::changesSystem(const QString& name, const QJsonObject* object) const
{
    const bool live = !m_model.isDisconnected() && !m_model.inOfflineMode();
    if (live || m_model.changedSinceMixer() || name == syncFile)
        return false;
    if (object != nullptr) {
        // The writer knows most files' bytes without reading them; a file
        // whose bytes differ may still hold the same values (written by
        // another version), which is no change either.
        const QJsonDocument document(*object);
        if (m_model.fileWriter().holds(path(name), document) || JsonFile::read(path(name)).document == document)
            return false;
    }
    // Every save writes these: the first one of a system is its start, not
    // a change. Inputs, groups and pairs have a file only once made.
    static const QStringList alwaysWritten = { QStringLiteral("lineInData"), QStringLiteral("auxAndMaster"),
        QStringLiteral("fxPreset"), QStringLiteral("fxChannelData") };
    return object == nullptr || !alwaysWritten.contains(name) || QFile::exists(path(name));
}

bool MixerSystemFiles::changedSinceMixer() const
{
    if (m_model.systemPath().isEmpty())
        return false;
    return JsonFile::read(path(syncFile)).document.object().value(QStringLiteral("changedOffline")).toBool();
}

void MixerSystemFiles::saveChangedSinceMixer(bool changed)
{
    if (m_model.systemPath().isEmpty())
        return;
    write(syncFile, { { QStringLiteral("changedOffline"), changed }, { QStringLiteral("appVersion"), appVersion } });
}

void MixerSystemFiles::save()
{
    for (int i = 0; i < m_model.numInputs(); ++i)
        saveChannel(i);
    saveLineIn();
    saveGroupsAndPairs();
    saveAuxAndMaster();
    saveFxChannels();
}

void MixerSystemFiles::load()
{
    for (int i = 0; i < m_model.numInputs(); ++i)
        loadChannel(i);
    loadLineIn();
    loadGroupsAndPairs();
    loadAuxAndMaster();
    loadFxChannels();
}

// Inputs ------------------------------------------------------------------------

QJsonObject MixerSystemFiles::channelRecord(const MixerChModel& channel)
{
    return {
        { QStringLiteral("preamp"), channel.inputGain() },
        { QStringLiteral("phantom"), channel.phantom() },
        { QStringLiteral("gain"), channel.gain() },
        { QStringLiteral("mute"), channel.mute() },
        { QStringLiteral("solo"), channel.solo() },
        { QStringLiteral("pan"), channel.pan() },
        { QStringLiteral("presetName"), channel.presetName() },
        { QStringLiteral("isFactoryPreset"), channel.isFactoryPreset() },
        { QStringLiteral("selectedPresetIndex"), channel.selectedPresetIndex() },
        { QStringLiteral("inputName"), channel.inputName() },
        { QStringLiteral("userName"), channel.userName() },
        { QStringLiteral("fxReverb"), channel.fxReverb() },
        { QStringLiteral("fxDelay"), channel.fxDelay() },
        { QStringLiteral("fxChorus"), channel.fxChorus() },
        { QStringLiteral("fxRoom"), channel.fxRoom() },
        { QStringLiteral("fxReverbMute"), channel.fxReverbMute() },
        { QStringLiteral("fxDelayMute"), channel.fxDelayMute() },
        { QStringLiteral("fxChorusMute"), channel.fxChorusMute() },
        { QStringLiteral("fxRoomMute"), channel.fxRoomMute() },
        { QStringLiteral("dynBypass"), channel.dynBypass() },
    };
}

void MixerSystemFiles::applyChannelRecord(MixerChModel& channel, const QJsonObject& record)
{
    const auto number = [&](const char* name) { return SavedValue::number(record, QLatin1String(name)); };
    const auto flag = [&](const char* name) { return SavedValue::flag(record, QLatin1String(name)); };
    const auto text = [&](const char* name) { return record.value(QLatin1String(name)).toString(); };
    channel.setInputGain(number("preamp"), false, true);
    channel.setPhantom(flag("phantom"), false, true);
    channel.setGain(number("gain"), false, true);
    channel.setMute(flag("mute"), false, true);
    channel.setSolo(flag("solo"), false, true);
    channel.setPan(number("pan"), false, true);
    channel.setPresetName(text("presetName"), true);
    channel.setIsFactoryPreset(flag("isFactoryPreset"), true);
    channel.setSelectedPresetIndex(static_cast<int>(number("selectedPresetIndex")), true);
    channel.setInputName(text("inputName"), false, true);
    channel.setUserName(text("userName"), false, true);
    channel.setFxReverb(number("fxReverb"), false, true);
    channel.setFxReverbMute(flag("fxReverbMute"), false, true);
    channel.setFxDelay(number("fxDelay"), false, true);
    channel.setFxDelayMute(flag("fxDelayMute"), false, true);
    channel.setFxChorus(number("fxChorus"), false, true);
    channel.setFxChorusMute(flag("fxChorusMute"), false, true);
    channel.setFxRoom(number("fxRoom"), false, true);
    channel.setFxRoomMute(flag("fxRoomMute"), false, true);
    // Files saved before the dynamics switch was kept leave it as it is.
    if (const QJsonValue dynamics = record.value(QLatin1String("dynBypass")); dynamics.isBool())
        channel.setDynBypass(dynamics.toBool(), false, true);
}

void MixerSystemFiles::saveChannel(int channelNumber)
{
    if (!savingAllowed())
        return;
    const MixerChModel* channel = channelNumber < m_model.numInputs() ? m_model.channelModelAt(channelNumber) : nullptr;
    if (channel == nullptr || channel->instrument() == InstrumentBase::UnKnown || channel->channelPreset() == nullptr)
        return;
    QJsonObject record = channelRecord(*channel);
    record.insert(QStringLiteral("preset"), channel->channelPreset()->systemRecord());
    record.insert(QStringLiteral("instrument"), static_cast<int>(channel->instrument()));
    record.insert(QStringLiteral("instrumentType"), static_cast<int>(channel->instrumentType()));
    record.insert(QStringLiteral("deviceID"), channel->deviceId());
    record.insert(QStringLiteral("gateThreshold"), channel->gateThreshold());
    record.insert(QStringLiteral("groupID"), channel->group());
    record.insert(QStringLiteral("pairID"), channel->getPairId());
    record.insert(QStringLiteral("stereoIndex"), channel->stereoIndex());
    QJsonArray auxSends;
    for (int k = 0; k < m_model.numAux(); ++k)
        auxSends.append(QJsonObject { { key("auxSendMute", k), channel->auxSendMuteAt(k) },
            { key("auxSendPrePost", k), channel->auxSendPrePostAt(k) },
            { key("auxSendGain", k), channel->auxSendGainAt(k) } });
    record.insert(QStringLiteral("auxSendsValues"), auxSends);
    record.insert(QStringLiteral("appVersion"), appVersion);
    write(key("ch", channelNumber), record);
}

void MixerSystemFiles::removeChannel(int channelNumber)
{
    remove(key("ch", channelNumber));
}

void MixerSystemFiles::loadChannel(int channelNumber)
{
    MixerChModel* channel = m_model.channelModelAt(channelNumber);
    if (channel == nullptr || channelNumber >= MixerModel::storedInputCount)
        return;
    // An input fed by a LanBus device takes its values from the device's own
    // store: sending the system after a reset must not leave it at the reset.
    if (!channel->deviceId().isEmpty()) {
        m_model.lanBusStore().readAndSetChannelData(channel);
        m_model.lanBusStore().readAndSetChannelPresetData(channel);
        // The store keeps no instrument: the device's type gave it, and the
        // reset before a send took it from the mixer.
        channel->sendInstrument();
        // Nor the aux sends, which are the input's mix whatever feeds it:
        // its own file has them, and the reset took them too.
        QJsonObject record;
        if (read(key("ch", channelNumber), record) == Read::Object)
            applyAuxSends(*channel, record);
        return;
    }
    QJsonObject record;
    if (read(key("ch", channelNumber), record) != Read::Object)
        return;
    if (record.isEmpty()) {
        remove(key("ch", channelNumber));
        return;
    }
    channel->setInstrument(SavedValue::index(record, QStringLiteral("instrument")),
        SavedValue::index(record, QStringLiteral("instrumentType")), false, true);
    if (Preset* preset = channel->preset())
        preset->loadPresetFromJsonObject(record.value(QStringLiteral("presetName")).toString(),
            record.value(QStringLiteral("preset")).toObject(),
            SavedValue::flag(record, QStringLiteral("isFactoryPreset")));
    const QString deviceId = record.value(QStringLiteral("deviceID")).toString();
    if (!deviceId.isEmpty()) {
        channel->setDeviceId(deviceId);
        channel->setLanBusDevice(true);
    }
    applyChannelRecord(*channel, record);
    channel->setGateThreshold(SavedValue::number(record, QStringLiteral("gateThreshold")), false, true);
    channel->setGroup(SavedValue::index(record, QStringLiteral("groupID")), false, true);
    channel->setPairId(SavedValue::index(record, QStringLiteral("pairID")));
    channel->setStereoIndex(SavedValue::index(record, QStringLiteral("stereoIndex")), false, true);
    applyAuxSends(*channel, record);
}

void MixerSystemFiles::applyAuxSends(MixerChModel& channel, const QJsonObject& record)
{
    const QJsonArray auxSends = record.value(QStringLiteral("auxSendsValues")).toArray();
    for (int k = 0; k < auxSends.size(); ++k) {
        const QJsonObject send = auxSends.at(k).toObject();
        const bool mute = SavedValue::flag(send, key("auxSendMute", k));
        const bool post = SavedValue::flag(send, key("auxSendPrePost", k));
        const double gain = SavedValue::number(send, key("auxSendGain", k));
        channel.setAuxSendMute(k, mute, false, true);
        channel.setAuxSendPrePost(k, post, false, true);
        channel.setAuxSendGain(k, gain, false, true);
        // These setters only send: the mixer's echo keeps the values. With no
        // mixer and no simulation nothing echoes, and the next save would
        // lose the sends; they are kept as the echo would keep them.
        channel.setAuxSendMute(k, mute, true, false);
        channel.setAuxSendPrePost(k, post, true, false);
        channel.setAuxSendGain(k, gain, true, false);
    }
}

bool MixerSystemFiles::moveChannelFile(int source, int destination)
{
    if (m_model.systemPath().isEmpty())
        return false;
    const QString from = path(key("ch", source));
    const QString to = path(key("ch", destination));
    QFile in;
    QString refusal;
    if (openRegularFile(in, from, &refusal) != RegularFileOpen::Opened) {
        qWarning() << "Mixer file not moved, the source does not open:" << from << refusal;
        return false;
    }
    const QByteArray text = JsonFile::readAtMost(in, JsonFile::largestFile);
    in.close();
    QJsonParseError error;
    if (text.size() > JsonFile::largestFile || !parseJson(text, &error).isObject()) {
        qWarning() << "Mixer file not moved, the source is damaged:" << from;
        return false;
    }
    // A failure is logged and noticed by the owner; the destination stays.
    SystemFileWriter& files = m_model.fileWriter();
    return QFile::exists(to) ? files.copy(from, to) : files.rename(from, to);
}

// Line input, masters, effect returns -----------------------------------------------

void MixerSystemFiles::saveLineIn()
{
    if (!savingAllowed() || m_model.lineInChannel() == nullptr)
        return;
    QJsonObject record = m_model.lineInChannel()->toJsonObject();
    record.remove(QStringLiteral("appVersion"));
    write(QStringLiteral("lineInData"), record);
}

void MixerSystemFiles::loadLineIn()
{
    QJsonObject record;
    if (m_model.lineInChannel() != nullptr && read(QStringLiteral("lineInData"), record) == Read::Object)
        m_model.lineInChannel()->fromJsonObject(record);
}

// Groups and pairs ----------------------------------------------------------------------

void MixerSystemFiles::saveGroupsAndPairs()
{
    if (!savingAllowed())
        return;
    QJsonArray groups;
    for (int k = 0; k < MixerModel::groupCount; ++k)
        if (const ViewGroupModel* group = m_model.groupAt(k); group != nullptr && group->rowCount() > 0)
            groups.append(group->toJsonObject());
    QJsonArray pairs;
    for (const PairModel* pair : m_model.pairs())
        pairs.append(pair->toJsonObject());
    QJsonObject record;
    if (!groups.isEmpty())
        record.insert(QStringLiteral("groups"), groups);
    if (!pairs.isEmpty())
        record.insert(QStringLiteral("pairs"), pairs);
    if (record.isEmpty()) {
        remove(QStringLiteral("groupAndPair"));
        return;
    }
    record.insert(QStringLiteral("appVersion"), appVersion);
    write(QStringLiteral("groupAndPair"), record);
}

void MixerSystemFiles::loadGroupsAndPairs()
{
    QJsonObject record;
    {
        if (read(QStringLiteral("groupAndPair"), record) != Read::Object)
            return;
        if (record.isEmpty()) {
            remove(QStringLiteral("groupAndPair"));
            return;
        }
    }
    // Forming groups and pairs goes through the strips' own setters, which
    // may reach the files again: the lock is not held meanwhile.
    if (const QJsonValue groups = record.value(QStringLiteral("groups")); groups.isArray())
        for (const QJsonValue group : groups.toArray())
            ViewGroupModel::fromJsonObject(&m_model, group.toObject());
    if (const QJsonValue pairs = record.value(QStringLiteral("pairs")); pairs.isArray())
        for (const QJsonValue pair : pairs.toArray())
            PairModel::fromJsonObject(&m_model, pair.toObject());
}

void MixerSystemFiles::saveAuxAndMaster()
{
    if (!savingAllowed())
        return;
    QJsonObject record { { QStringLiteral("masterChannelGain"), m_model.masterChModel()->gain() },
        { QStringLiteral("masterChannelMute"), m_model.masterChModel()->mute() },
        { QStringLiteral("appVersion"), appVersion } };
    if (m_auxMasters.size() < m_model.numAux()) {
        // The aux master strips are not there yet, so the model holds none
        // of the system's aux values: the file keeps the ones it has.
        const QJsonObject stored = JsonFile::read(path(QStringLiteral("auxAndMaster"))).document.object();
        for (auto it = stored.constBegin(); it != stored.constEnd(); ++it)
            if (it.key().startsWith(QLatin1String("auxMaster")))
                record.insert(it.key(), it.value());
    }
    for (int k = 0; k < m_model.numAux() && k < m_auxMasters.size(); ++k) {
        const MixerChModel* aux = m_auxMasters.at(k);
        const auto* auxMaster = qobject_cast<const AuxMasterModel*>(aux);
        const int a = auxMaster != nullptr ? auxMaster->auxIndex() : k;
        record.insert(key("auxMasterGain", a), aux->gain());
        record.insert(key("auxMasterSolo", a), aux->solo());
        record.insert(key("auxMasterMute", a), aux->mute());
    }
    write(QStringLiteral("auxAndMaster"), record);
}

void MixerSystemFiles::loadAuxAndMaster()
{
    QJsonObject record;
    if (read(QStringLiteral("auxAndMaster"), record) != Read::Object)
        return;
    if (record.isEmpty()) {
        remove(QStringLiteral("auxAndMaster"));
        return;
    }
    // Each value goes to the mixer even when the model holds it already.
    MasterChModel* master = m_model.masterChModel();
    master->setGain(1.0);
    master->setMute(false);
    master->setGain(SavedValue::number(record, QStringLiteral("masterChannelGain")));
    master->setMute(SavedValue::flag(record, QStringLiteral("masterChannelMute")));
    for (int k = 0; k < m_model.numAux() && k < m_auxMasters.size(); ++k) {
        MixerChModel* aux = m_auxMasters.at(k);
        const auto* auxMaster = qobject_cast<const AuxMasterModel*>(aux);
        const int a = auxMaster != nullptr ? auxMaster->auxIndex() : k;
        // Sent as they are, even when the strip shows them already: the
        // mixer may hold others. No detour through full level, which a live
        // aux output would play.
        if (const QJsonValue gain = record.value(key("auxMasterGain", a)); gain.isDouble()) {
            aux->setGain(gain.toDouble(), false, true);
            // An aux master's fader is kept by the echo alone, as the sends are.
            aux->setGain(gain.toDouble(), true);
        }
        if (const QJsonValue solo = record.value(key("auxMasterSolo", a)); solo.isBool())
            aux->setSolo(solo.toBool(), false, true);
        if (const QJsonValue mute = record.value(key("auxMasterMute", a)); mute.isBool())
            aux->setMute(mute.toBool(), false, true);
    }
}

namespace {

// The effect slots whose preset "fxPreset" keeps: slot 0 always, slot 1
// while it runs a reverb.
constexpr int storedFxPresets = 2;

QString fxPresetKey(int slot)
{
    return key("fxPreset", slot + 1);
}

bool keepsFxPreset(int slot, int type)
{
    return slot == 0 || type == FXChannel::FXReverb;
}

} // namespace

void MixerSystemFiles::saveFxChannels()
{
    if (!savingAllowed())
        return;
    QJsonObject presets;
    bool waiting = false;
    for (int slot = 0; slot < storedFxPresets; ++slot) {
        const FxModel* model = m_model.fxModelAt(slot);
        const std::optional<FxSlotRestore::Slot>& saved = m_model.fxSlotRestore().pending(slot);
        waiting = waiting || (saved && saved->slotPreset && (model == nullptr || model->type() != saved->type));
        if (model == nullptr || model->presetFx() == nullptr || !keepsFxPreset(slot, model->type()))
            continue;
        const PresetFx* preset = model->presetFx();
        const QString name = fxPresetKey(slot);
        presets.insert(name + QStringLiteral("Name"), preset->presetName());
        presets.insert(name + QStringLiteral("IsFactoryPreset"), preset->isFactoryPreset(preset->presetName()));
        presets.insert(name, preset->presetJson());
    }
    // A slot whose type has not come has no model holding the system's
    // effect yet (one of that type took it when the system opened), and
    // with no slot known there is nothing to write: either way the file
    // keeps the system's effects, as it was read.
    if (!waiting && !presets.isEmpty()) {
        presets.insert(QStringLiteral("appVersion"), appVersion);
        write(QStringLiteral("fxPreset"), presets);
    }
    QJsonObject record;
    const QJsonObject stored = m_model.fxReturnCount() < m_model.fxChannels().size()
        ? JsonFile::read(path(QStringLiteral("fxChannelData"))).document.object()
        : QJsonObject();
    for (const GlobalFXModel* fx : m_model.fxChannels()) {
        const QString name = key("Fx", fx->fxChannelIndex());
        // A return the mixer type lacks was not opened: the file keeps its record.
        if (fx->fxChannelIndex() >= m_model.fxReturnCount() && stored.value(name).isObject()) {
            record.insert(name, stored.value(name));
            continue;
        }
        QJsonObject fxRecord = fx->toJsonObject();
        // A slot that does not run the system's effect leaves it as saved.
        if (const FxSlotRestore::Slot* held = m_model.heldFxSlot(fx->fxChannelIndex()); held && held->returnPreset) {
            fxRecord.insert(QStringLiteral("fxType"), held->type);
            fxRecord.insert(QStringLiteral("fxPresetName"), held->returnPreset->name);
            fxRecord.insert(QStringLiteral("isFxFactoryPreset"), held->returnPreset->factory);
            fxRecord.insert(QStringLiteral("presetFx"), held->returnPreset->values);
        }
        record.insert(name, fxRecord);
    }
    if (record.isEmpty()) {
        remove(QStringLiteral("fxChannelData"));
        return;
    }
    record.insert(QStringLiteral("appVersion"), appVersion);
    write(QStringLiteral("fxChannelData"), record);
}

void MixerSystemFiles::loadFxChannels()
{
    FxSlotRestore& restore = m_model.fxSlotRestore();
    restore.clear();
    std::array<std::optional<FxSlotRestore::Slot>, FxSlotRestore::slotCount> saved;
    QJsonObject presets;
    if (read(QStringLiteral("fxPreset"), presets) == Read::Object)
        for (int slot = 0; slot < storedFxPresets; ++slot)
            if (const QJsonValue preset = presets.value(fxPresetKey(slot)); preset.isObject()) {
                saved[slot] = FxSlotRestore::Slot {};
                saved[slot]->type = FXChannel::FXReverb;
                saved[slot]->slotPreset
                    = FxSlotRestore::Recall { presets.value(fxPresetKey(slot) + QStringLiteral("Name")).toString(),
                          preset.toObject(),
                          SavedValue::flag(presets, fxPresetKey(slot) + QStringLiteral("IsFactoryPreset")) };
            }
    QJsonObject record;
    const QList<GlobalFXModel*> returns = m_model.fxChannels();
    std::array<QJsonObject, FxSlotRestore::slotCount> effects;
    if (read(QStringLiteral("fxChannelData"), record) == Read::Object) {
        // A return the mixer type lacks is neither opened nor sent.
        for (int i = 0; i < returns.size() && i < m_model.fxReturnCount(); ++i) {
            const QJsonObject fx = record.value(key("Fx", i)).toObject();
            returns.at(i)->restoreStrip(fx);
            if (fx.isEmpty() || i >= FxSlotRestore::slotCount)
                continue;
            effects[i] = fx;
            if (!saved[i])
                saved[i] = FxSlotRestore::Slot {};
            saved[i]->type = SavedValue::index(fx, QStringLiteral("fxType"));
            saved[i]->returnPreset = FxSlotRestore::Recall { fx.value(QStringLiteral("fxPresetName")).toString(),
                fx.value(QStringLiteral("presetFx")).toObject(),
                SavedValue::flag(fx, QStringLiteral("isFxFactoryPreset")) };
        }
    }
    const bool live = !m_model.isDisconnected() && !m_model.inOfflineMode();
    QList<int> held;
    for (int slot = 0; slot < FxSlotRestore::slotCount; ++slot) {
        if (!saved[slot])
            continue;
        // A slot preset saved for another effect than the return's does not fit it.
        if (saved[slot]->slotPreset && !keepsFxPreset(slot, saved[slot]->type))
            saved[slot]->slotPreset.reset();
        FxModel* model = m_model.fxModelAt(slot);
        // The effect's values go only to a slot that runs it.
        const bool runs = model != nullptr && model->type() == saved[slot]->type;
        if (runs) {
            returns.at(slot)->restoreEffect(effects[slot]);
            if (saved[slot]->slotPreset && model->presetFx() != nullptr)
                model->presetFx()->loadPresetFromJsonObject(
                    saved[slot]->slotPreset->name, saved[slot]->slotPreset->values, saved[slot]->slotPreset->factory);
        }
        // The slot's type is still to come: from the mixer's first report,
        // or again from the simulation, which announces its slots each time
        // it starts. A mixer that runs another effect there keeps it, and the
        // system its own.
        if (!runs || m_model.inOfflineMode())
            restore.keep(slot, *saved[slot]);
        if (!runs && live && model != nullptr)
            held.append(slot);
    }
    m_model.tellFxSlotsHeld(held);
}

} // namespace Vorp
