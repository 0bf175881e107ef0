#include "LanBusDeviceStore.h"

#include "LanBusStorePath.h"
#include "MixerSystemFiles.h"
#include "core/ApplicationFolders.h"
#include "core/InputBounds.h"
#include "core/JsonFile.h"
#include "core/SystemFileWriter.h"
#include "mixer/MixerChModel.h"
#include "presets/PresetCh.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDebug>
#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QHash>
#include <QtCore/QJsonDocument>
#include <QtCore/QSet>
#include <QtCore/QTimer>

#include <atomic>
#include <functional>
#include <mutex>
#include <utility>

namespace Vorp {

namespace {

// Guards every file of the store, the set of refused ids and the census.
std::recursive_mutex storeLock;
QSet<QString> refusedIds;

// Which devices the store folder holds, listed once and then kept here: a
// report for a LanBus input asks on every property change whether the store
// takes its device, and listing a full store's files each time cost far more
// than the report itself.
struct Census
{
    QString folder;
    QSet<QString> devices;
    // New ids refused while the store was full; they are not listed again.
    QSet<QString> refused;
    // The current run of refusals has been logged.
    bool told = false;
};
Census census;
std::atomic<const SystemFileWriter*> storeFiles { nullptr };

// Records whose property changes are not yet written, by path. Each report of
// a mixer for a LanBus input once rewrote the device's file; a flood of them
// kept the thread busy long after it ended. The latest values are written
// once per interval instead: a kill within the interval loses at most the
// changes of that interval, and the quit save writes them all.
struct Pending
{
    QHash<QString, QJsonObject> records;
    bool scheduled = false;
    std::chrono::milliseconds interval { 250 };
};
Pending pending;

const QString jsonExtension = QStringLiteral(".json");
const QString presetExtension = QStringLiteral(".preset");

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

// Whether the store takes a file of the device at path. A device it holds
// always; a new one only while the store holds fewer devices than the
// setting allows. A mixer reporting ever new ids cannot fill the disk, nor
// push out the settings of the user's own devices: nothing is ever dropped to
// make room. The first refusal of a run is logged, the rest are not. After
// the quit save it takes nothing.
//
// The folder is listed once; a new id that the count would refuse has it
// listed again, so that room made outside the program is found, while the
// reports of a refused device cost a lookup.
bool admits(const QString& path)
{
    if (!SystemFileWriter::takes(storeFiles.load()))
        return false;
    const QFileInfo file(path);
    const QString id = file.completeBaseName();
    const QDir folder = file.absoluteDir();
    if (census.folder != folder.absolutePath())
        census = Census { folder.absolutePath(), listDevices(folder), {}, false };
    if (census.devices.contains(id))
        return true;
    if (QFileInfo::exists(folder.filePath(id + jsonExtension))
        || QFileInfo::exists(folder.filePath(id + presetExtension))) {
        census.devices.insert(id);
        return true;
    }
    const int bound = InputBounds::lanBusDeviceIds();
    if (census.devices.size() >= bound && !census.refused.contains(id))
        census.devices = listDevices(folder);
    if (census.devices.size() < bound) {
        // Counted before it is written: a failed write leaves the count high,
        // never over the bound.
        census.devices.insert(id);
        census.refused.clear();
        census.told = false;
        return true;
    }
    // Ids from the network: the set of refused ones stays small.
    if (census.refused.size() >= 256)
        census.refused.clear();
    census.refused.insert(id);
    if (!census.told)
        qWarning() << "LanBus store holds" << census.devices.size() << "devices, its bound: the settings of" << id
                   << "and of further new devices are not stored";
    census.told = true;
    return false;
}

void writeObject(const QString& path, const QJsonObject& object, QJsonDocument::JsonFormat format)
{
    if (!admits(path))
        return;
    // A folder that cannot be made fails the save with the system's reason.
    QDir().mkpath(QFileInfo(path).absolutePath());
    JsonFile::save(path, QJsonDocument(object), format);
}

void writeRecord(MixerChModel& channel, const QString& path)
{
    const QJsonObject record = MixerSystemFiles::channelRecord(channel);
    QJsonObject stored;
    const Stored state = readObject(path, stored);
    if (state == Stored::Unreadable || (state == Stored::Object && stored == record))
        return;
    writeObject(path, record, QJsonDocument::Compact);
}

void flushPending()
{
    const QHash<QString, QJsonObject> records = std::exchange(pending.records, {});
    pending.scheduled = false;
    for (auto it = records.cbegin(); it != records.cend(); ++it)
        writeObject(it.key(), it.value(), QJsonDocument::Compact);
}

// The one pending record of path written now, ahead of a write of the whole
// record that compares with the file.
void flushRecord(const QString& path)
{
    const auto it = pending.records.constFind(path);
    if (it == pending.records.cend())
        return;
    const QJsonObject record = it.value();
    pending.records.erase(it);
    writeObject(path, record, QJsonDocument::Compact);
}

// The flush runs on the application's thread, whichever thread changed the
// record; without an application object nothing would run it, so the record
// goes at once.
void scheduleFlush()
{
    if (pending.scheduled)
        return;
    QCoreApplication* application = QCoreApplication::instance();
    if (application == nullptr) {
        flushPending();
        return;
    }
    pending.scheduled = true;
    const std::chrono::milliseconds interval = pending.interval;
    QMetaObject::invokeMethod(
        application,
        [interval] { QTimer::singleShot(interval, QCoreApplication::instance(), &LanBusDeviceStore::flush); },
        Qt::QueuedConnection);
}

// The device's record to use; without one, or with a damaged one, the whole
// record is written from the channel instead (a one-key file would lose the
// rest of the record).
void withRecord(MixerChModel* channel, const std::function<void(const QString&, QJsonObject&)>& use)
{
    const QString path = LanBusDeviceStore::filePath(channel, jsonExtension);
    if (path.isEmpty())
        return;
    std::lock_guard<std::recursive_mutex> lock(storeLock);
    const auto changed = pending.records.find(path);
    if (changed != pending.records.end()) {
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
        writeObject(path, MixerSystemFiles::channelRecord(*channel), QJsonDocument::Compact);
        return;
    }
}

} // namespace

QString LanBusDeviceStore::filePath(const MixerChModel* channel, const QString& extension)
{
    if (channel == nullptr || channel->deviceId().isEmpty())
        return {};
    const QString path = lanbusStorePath(channel->deviceId(), extension);
    if (path.isEmpty()) {
        std::lock_guard<std::recursive_mutex> lock(storeLock);
        if (!refusedIds.contains(channel->deviceId())) {
            // Ids from the network: the set of logged ones stays small.
            if (refusedIds.size() >= 256)
                refusedIds.clear();
            refusedIds.insert(channel->deviceId());
            qWarning() << "LanBus device id names no file, its settings are not stored:" << channel->deviceId();
        }
    }
    return path;
}

void LanBusDeviceStore::flush()
{
    std::lock_guard<std::recursive_mutex> lock(storeLock);
    flushPending();
}

void LanBusDeviceStore::setWriteInterval(std::chrono::milliseconds interval)
{
    std::lock_guard<std::recursive_mutex> lock(storeLock);
    pending.interval = interval;
}

void LanBusDeviceStore::forgetCensus()
{
    std::lock_guard<std::recursive_mutex> lock(storeLock);
    census = Census();
    pending = Pending();
    refusedIds.clear();
}

void LanBusDeviceStore::readAndSetChannelData(MixerChModel* channel)
{
    withRecord(channel,
        [channel](const QString&, QJsonObject& stored) { MixerSystemFiles::applyChannelRecord(*channel, stored); });
}

void LanBusDeviceStore::writeChannelData(MixerChModel* channel)
{
    const QString path = filePath(channel, jsonExtension);
    if (path.isEmpty())
        return;
    std::lock_guard<std::recursive_mutex> lock(storeLock);
    flushRecord(path);
    writeRecord(*channel, path);
}

void LanBusDeviceStore::writeChannelProperty(MixerChModel* channel, const QString& key, const QVariant& value)
{
    withRecord(channel, [&key, &value](const QString& path, QJsonObject& stored) {
        stored.insert(key, QJsonValue::fromVariant(value));
        pending.records.insert(path, stored);
        scheduleFlush();
    });
}

void LanBusDeviceStore::readAndSetChannelPresetData(MixerChModel* channel)
{
    const QString path = filePath(channel, presetExtension);
    if (path.isEmpty())
        return;
    std::lock_guard<std::recursive_mutex> lock(storeLock);
    if (!QFileInfo::exists(path)) {
        writeChannelPresetData(channel);
        return;
    }
    if (PresetCh* preset = channel->channelPreset()) {
        const QFileInfo file(path);
        preset->loadPresetFromFileLocation(file.absolutePath(), file.fileName(), channel->presetName());
    }
}

void LanBusDeviceStore::writeChannelPresetData(MixerChModel* channel)
{
    const QString path = filePath(channel, presetExtension);
    if (path.isEmpty())
        return;
    std::lock_guard<std::recursive_mutex> lock(storeLock);
    PresetCh* preset = channel->channelPreset();
    if (preset == nullptr)
        return;
    QJsonObject stored;
    switch (readObject(path, stored)) {
    case Stored::Unreadable:
    case Stored::Damaged:
        return;
    case Stored::Object:
        if (stored == preset->presetJson())
            return;
        break;
    case Stored::Missing:
        break;
    }
    if (!admits(path))
        return;
    const QFileInfo file(path);
    if (!QDir().mkpath(file.absolutePath()))
        return;
    preset->savePresetToFileLocation(file.absolutePath() + QLatin1Char('/'), file.fileName());
}

void LanBusDeviceStore::setFileWriter(const SystemFileWriter* files)
{
    storeFiles.store(files);
}

QMap<QString, QJsonObject> LanBusDeviceStore::readDeviceFiles()
{
    QMap<QString, QJsonObject> cache;
    if (dataFolder.isEmpty())
        return cache;
    std::lock_guard<std::recursive_mutex> lock(storeLock);
    flushPending();
    const QDir folder(dataFolder + QStringLiteral("/lanbus"));
    const QFileInfoList entries = folder.entryInfoList(QDir::Files | QDir::Hidden | QDir::NoSymLinks, QDir::Name);
    for (const QFileInfo& entry : entries) {
        QJsonObject object;
        if (readObject(entry.absoluteFilePath(), object) == Stored::Object)
            cache.insert(entry.completeBaseName(), object);
    }
    return cache;
}

} // namespace Vorp
