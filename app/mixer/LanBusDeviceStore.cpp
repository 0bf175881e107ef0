#include "LanBusDeviceStore.h"

#include "LanBusStorePath.h"
#include "MixerSystemFiles.h"
#include "core/ApplicationFolders.h"
#include "core/AtomicFile.h"
#include "core/InputBounds.h"
#include "core/JsonFile.h"
#include "core/SystemFileWriter.h"
#include "mixer/MixerChModel.h"
#include "presets/PresetCh.h"

#include <QtCore/QDebug>
#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QJsonDocument>

#include <utility>

namespace Vorp {

namespace {

const QString jsonExtension = QStringLiteral(".json");
const QString presetExtension = QStringLiteral(".preset");

// How often a full store lists its folder again to find room made outside
// the program; the reports in between are answered from memory.
constexpr std::chrono::seconds listingInterval { 1 };

enum class Stored
{
    Object,
    Missing,
    Unreadable,
    Damaged
};

// A record that exists but is no JSON object (damaged, too large, another
// JSON value) counts as damaged: the store rewrites it from the channel.
Stored readObject(const QString& path, QJsonObject& object)
{
    const JsonFile::ReadResult read = JsonFile::read(path);
    switch (read.status) {
    case JsonFile::ReadStatus::Missing:
        return Stored::Missing;
    case JsonFile::ReadStatus::Unreadable:
        qWarning() << "Couldn't open file:" << path << read.error;
        return Stored::Unreadable;
    case JsonFile::ReadStatus::Read:
        if (read.document.isObject()) {
            object = read.document.object();
            return Stored::Object;
        }
        break;
    default:
        break;
    }
    qWarning() << "Couldn't parse file:" << path << read.error;
    return Stored::Damaged;
}

QSet<QString> listDevices(const QDir& folder)
{
    QSet<QString> devices;
    for (const QString& name :
        folder.entryList({ QLatin1Char('*') + jsonExtension, QLatin1Char('*') + presetExtension },
            QDir::Files | QDir::Hidden | QDir::NoSymLinks))
        devices.insert(QFileInfo(name).completeBaseName());
    return devices;
}

} // namespace

bool LanBusDeviceStore::RecentIds::insert(const QString& id)
{
    if (m_ids.contains(id))
        return false;
    if (m_ids.size() >= 256)
        m_ids.clear();
    m_ids.insert(id);
    return true;
}

LanBusDeviceStore::LanBusDeviceStore(SystemFileWriter& files, QObject* parent)
    : QObject(parent)
    , m_files(files)
    , m_clock([] { return std::chrono::steady_clock::now(); })
{ }

bool LanBusDeviceStore::mayListAgain() const
{
    return m_clock() - m_census.listed >= listingInterval;
}

void LanBusDeviceStore::list(const QString& folder)
{
    m_census.folder = folder;
    m_census.devices = listDevices(QDir(folder));
    m_census.listed = m_clock();
}

// By the device id as the path is made of it, and the data folder the
// census was taken below: no path is made for a refused device's report.
bool LanBusDeviceStore::refusedStill(const MixerChModel& channel) const
{
    return !m_census.refused.isEmpty() && m_census.dataFolder == dataFolder
        && m_census.refused.contains(channel.deviceId().trimmed()) && !mayListAgain();
}

QString LanBusDeviceStore::usablePath(const MixerChModel* channel, const QString& extension)
{
    if (channel == nullptr || refusedStill(*channel))
        return {};
    return filePath(channel, extension);
}

// Whether the store takes a file of the device at path. A device it holds
// always; a new one only while the store holds fewer devices than the
// setting allows. A mixer reporting ever new ids cannot fill the disk, nor
// push out the settings of the user's own devices: nothing is ever dropped to
// make room. The first refusal of a run is logged, the rest are not.
bool LanBusDeviceStore::admits(const QString& path)
{
    const QFileInfo file(path);
    const QString id = file.completeBaseName();
    const QString folder = file.absolutePath();
    if (m_census.folder != folder || m_census.dataFolder != dataFolder) {
        m_census = Census();
        m_census.dataFolder = dataFolder;
        list(folder);
    }
    if (m_census.devices.contains(id))
        return true;
    const int bound = InputBounds::lanBusDeviceIds();
    if (m_census.refused.contains(id)) {
        if (!mayListAgain())
            return false;
        list(folder);
        if (m_census.devices.contains(id))
            return true;
    } else if (QFileInfo::exists(folder + QLatin1Char('/') + id + jsonExtension)
        || QFileInfo::exists(folder + QLatin1Char('/') + id + presetExtension)) {
        m_census.devices.insert(id);
        return true;
    } else if (m_census.devices.size() >= bound && mayListAgain()) {
        list(folder);
    }
    if (m_census.devices.size() < bound) {
        // Counted before it is written: a failed write leaves the count high,
        // never over the bound.
        m_census.devices.insert(id);
        m_census.refused.clear();
        m_census.told = false;
        return true;
    }
    m_census.refused.insert(id);
    if (!m_census.told)
        qWarning() << "LanBus store holds" << m_census.devices.size() << "devices, its bound: the settings of" << id
                   << "and of further new devices are not stored";
    m_census.told = true;
    return false;
}

void LanBusDeviceStore::writeObject(const QString& path, const QJsonObject& object, QJsonDocument::JsonFormat format)
{
    if (!admits(path))
        return;
    // A folder that cannot be made fails the save with the system's reason.
    m_files.makeFolder(QFileInfo(path).absolutePath());
    m_files.save(path, QJsonDocument(object), format);
}

void LanBusDeviceStore::wait(QHash<QString, QJsonObject>& pending, const QString& path, const QJsonObject& object)
{
    // Once a save: a mixer's flood of reports asks for no more.
    const bool first = m_pending.isEmpty() && m_pendingPresets.isEmpty();
    pending.insert(path, object);
    if (first)
        emit recordWaiting();
}

void LanBusDeviceStore::writeRecord(MixerChModel& channel, const QString& path)
{
    const QJsonObject record = MixerSystemFiles::channelRecord(channel);
    QJsonObject stored;
    const Stored state = readObject(path, stored);
    if (state == Stored::Unreadable || (state == Stored::Object && stored == record))
        return;
    writeObject(path, record);
}

void LanBusDeviceStore::flush()
{
    const QHash<QString, QJsonObject> records = std::exchange(m_pending, {});
    for (auto it = records.cbegin(); it != records.cend(); ++it)
        writeObject(it.key(), it.value());
    const QHash<QString, QJsonObject> presets = std::exchange(m_pendingPresets, {});
    for (auto it = presets.cbegin(); it != presets.cend(); ++it)
        writeObject(it.key(), it.value(), QJsonDocument::Indented);
}

void LanBusDeviceStore::flushRecord(const QString& path)
{
    if (m_pending.contains(path))
        writeObject(path, m_pending.take(path));
    else if (m_pendingPresets.contains(path))
        writeObject(path, m_pendingPresets.take(path), QJsonDocument::Indented);
}

// The device's record to use; without one, or with a damaged one, the whole
// record is written from the channel instead (a one-key file would lose the
// rest of the record).
void LanBusDeviceStore::withRecord(MixerChModel* channel, const std::function<void(const QString&, QJsonObject&)>& use)
{
    const QString path = usablePath(channel, jsonExtension);
    if (path.isEmpty())
        return;
    const auto changed = m_pending.find(path);
    if (changed != m_pending.end()) {
        use(path, changed.value());
        return;
    }
    QJsonObject stored;
    switch (readObject(path, stored)) {
    case Stored::Object:
        use(path, stored);
        return;
    case Stored::Unreadable:
        return;
    case Stored::Missing:
    case Stored::Damaged:
        writeObject(path, MixerSystemFiles::channelRecord(*channel));
        return;
    }
}

QString LanBusDeviceStore::filePath(const MixerChModel* channel, const QString& extension)
{
    if (channel == nullptr || channel->deviceId().isEmpty())
        return {};
    const QString path = lanbusStorePath(channel->deviceId(), extension);
    if (path.isEmpty() && m_unnamed.insert(channel->deviceId()))
        qWarning() << "LanBus device id names no file, its settings are not stored:" << channel->deviceId();
    return path;
}

void LanBusDeviceStore::readAndSetChannelData(MixerChModel* channel)
{
    withRecord(channel,
        [channel](const QString&, QJsonObject& stored) { MixerSystemFiles::applyChannelRecord(*channel, stored); });
}

void LanBusDeviceStore::writeChannelData(MixerChModel* channel)
{
    const QString path = usablePath(channel, jsonExtension);
    if (path.isEmpty())
        return;
    flushRecord(path);
    writeRecord(*channel, path);
}

void LanBusDeviceStore::writeChannelProperty(MixerChModel* channel, const QString& key, const QVariant& value)
{
    withRecord(channel, [this, &key, &value](const QString& path, QJsonObject& stored) {
        stored.insert(key, QJsonValue::fromVariant(value));
        wait(m_pending, path, stored);
    });
}

void LanBusDeviceStore::readAndSetChannelPresetData(MixerChModel* channel)
{
    const QString path = usablePath(channel, presetExtension);
    if (path.isEmpty())
        return;
    flushRecord(path);
    if (!QFileInfo::exists(path)) {
        writeChannelPresetData(channel);
        return;
    }
    // The device's values come back as they were kept, switches included:
    // a recall would turn its EQ and dynamics on.
    QJsonObject stored;
    if (PresetCh* preset = channel->channelPreset(); preset != nullptr && readObject(path, stored) == Stored::Object)
        preset->loadPresetFromJsonObject(channel->presetName(), stored, false);
}

void LanBusDeviceStore::writeChannelPresetData(MixerChModel* channel)
{
    const QString path = usablePath(channel, presetExtension);
    if (path.isEmpty())
        return;
    PresetCh* preset = channel->channelPreset();
    if (preset == nullptr)
        return;
    const QJsonObject json = preset->presetJson();
    const auto waiting = m_pendingPresets.find(path);
    if (waiting != m_pendingPresets.end()) {
        waiting.value() = json;
        return;
    }
    QJsonObject stored;
    switch (readObject(path, stored)) {
    case Stored::Unreadable:
    case Stored::Damaged:
        return;
    case Stored::Object:
        // A mixer reports a preset's values many times a second: the file
        // waits for the next save, as a record's changes do.
        if (stored != json)
            wait(m_pendingPresets, path, json);
        return;
    case Stored::Missing:
        // At once: whether the file exists decides which preset a device brings.
        writeObject(path, json, QJsonDocument::Indented);
        return;
    }
}

QMap<QString, QJsonObject> LanBusDeviceStore::readDeviceFiles()
{
    QMap<QString, QJsonObject> cache;
    if (dataFolder.isEmpty())
        return cache;
    flush();
    const QDir folder(dataFolder + QStringLiteral("/lanbus"));
    const QFileInfoList entries = folder.entryInfoList(QDir::Files | QDir::Hidden | QDir::NoSymLinks, QDir::Name);
    for (const QFileInfo& entry : entries) {
        // An unfinished save's temporary holds no device of its own.
        if (AtomicFile::isTemporary(entry.fileName()))
            continue;
        QJsonObject object;
        if (readObject(entry.absoluteFilePath(), object) == Stored::Object)
            cache.insert(entry.completeBaseName(), object);
    }
    return cache;
}

} // namespace Vorp
