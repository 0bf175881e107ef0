#include "LanBusDeviceStore.h"

#include "LanBusStorePath.h"
#include "MixerSystemFiles.h"
#include "core/ApplicationFolders.h"
#include "core/InputBounds.h"
#include "core/JsonFile.h"
#include "mixer/MixerChModel.h"
#include "presets/PresetCh.h"

#include <QtCore/QDateTime>
#include <QtCore/QDebug>
#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QJsonDocument>
#include <QtCore/QSet>

#include <functional>
#include <mutex>

namespace Vorp {

namespace {

// Guards every file of the store and the set of refused ids.
std::recursive_mutex storeLock;
QSet<QString> refusedIds;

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

// Before the first file of a device the store has not seen: while the store
// holds the most devices the setting allows, the least recently written
// device's files go, so a mixer reporting ever new ids cannot fill the disk.
void makeRoomFor(const QString& path)
{
    const QFileInfo file(path);
    const QString id = file.completeBaseName();
    const QDir folder = file.absoluteDir();
    if (QFileInfo::exists(folder.filePath(id + jsonExtension))
        || QFileInfo::exists(folder.filePath(id + presetExtension)))
        return;
    QMap<QString, QDateTime> written;
    for (const QFileInfo& entry : folder.entryInfoList(QDir::Files | QDir::Hidden | QDir::NoSymLinks)) {
        if (entry.suffix() != jsonExtension.mid(1) && entry.suffix() != presetExtension.mid(1))
            continue;
        QDateTime& last = written[entry.completeBaseName()];
        last = qMax(last, entry.lastModified());
    }
    const int bound = InputBounds::lanBusDeviceIds();
    while (written.size() >= bound) {
        auto oldest = written.begin();
        for (auto it = written.begin(); it != written.end(); ++it) {
            if (it.value() < oldest.value())
                oldest = it;
        }
        qWarning() << "LanBus store: more than" << bound << "devices, the settings of" << oldest.key() << "are dropped";
        QFile::remove(folder.filePath(oldest.key() + jsonExtension));
        QFile::remove(folder.filePath(oldest.key() + presetExtension));
        written.erase(oldest);
    }
}

void writeObject(const QString& path, const QJsonObject& object, QJsonDocument::JsonFormat format)
{
    makeRoomFor(path);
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

// The device's record to use; without one, or with a damaged one, the whole
// record is written from the channel instead (a one-key file would lose the
// rest of the record).
void withRecord(MixerChModel* channel, const std::function<void(const QString&, QJsonObject&)>& use)
{
    const QString path = LanBusDeviceStore::filePath(channel, jsonExtension);
    if (path.isEmpty())
        return;
    std::lock_guard<std::recursive_mutex> lock(storeLock);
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
    writeRecord(*channel, path);
}

void LanBusDeviceStore::writeChannelProperty(MixerChModel* channel, const QString& key, const QVariant& value)
{
    withRecord(channel, [&key, &value](const QString& path, QJsonObject& stored) {
        stored.insert(key, QJsonValue::fromVariant(value));
        writeObject(path, stored, QJsonDocument::Compact);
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
    makeRoomFor(path);
    const QFileInfo file(path);
    if (!QDir().mkpath(file.absolutePath()))
        return;
    preset->savePresetToFileLocation(file.absolutePath() + QLatin1Char('/'), file.fileName());
}

QMap<QString, QJsonObject> LanBusDeviceStore::readDeviceFiles()
{
    QMap<QString, QJsonObject> cache;
    if (dataFolder.isEmpty())
        return cache;
    std::lock_guard<std::recursive_mutex> lock(storeLock);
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
