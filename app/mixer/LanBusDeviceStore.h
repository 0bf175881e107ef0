#pragma once

#include <QtCore/QHash>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QMap>
#include <QtCore/QObject>
#include <QtCore/QSet>
#include <QtCore/QString>
#include <QtCore/QVariant>

#include <chrono>
#include <functional>

namespace Vorp {

class MixerChModel;
class SystemFileWriter;

// The per-device channel store below the data folder's "lanbus": for each
// LanBus device that ever fed an input, the input's settings (id + ".json",
// compact) and its channel preset (id + ".preset"), so that a device brings
// its settings to whichever input it is plugged into. Only ids that name one
// flat file are stored; any other id is logged once and never touches a file.
// The store keeps at most the setting "Bounds/LanBusDeviceIds" devices; past
// it a new device's settings are not stored, and no stored device is dropped.
//
// Which devices the folder holds and which the full store refused are kept in
// memory: a mixer reports a LanBus input's values many times a second, and a
// report for a refused device is answered by its id, without a path or a
// file-system call. Room made outside the program is found by listing the
// folder again, at most once a second.
// Property changes of a stored record, and changes of a stored preset, wait
// in memory and are written by the next save of the system (the autosave's,
// the one on quitting), which flushes the store: a mixer's flood of reports
// writes each record and preset once a save.
//
// The mixer's root model owns the store; everything runs on its thread.
class LanBusDeviceStore : public QObject
{
    Q_OBJECT

public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;

    // Every record and preset copy is written through files.
    explicit LanBusDeviceStore(SystemFileWriter& files, QObject* parent = nullptr);

    // The stored settings into the channel (sent to the mixer, not stored
    // back); a device without a readable record gets one from the channel.
    void readAndSetChannelData(MixerChModel* channel);
    // The channel's record, written only when it differs from the stored one.
    void writeChannelData(MixerChModel* channel);
    // One key of the record, written with the next flush; without a record,
    // or with a damaged one, the whole record from the channel at once.
    void writeChannelProperty(MixerChModel* channel, const QString& key, const QVariant& value);
    // The stored preset into the channel's preset under the channel's preset
    // name; without a stored preset, the channel's is stored.
    void readAndSetChannelPresetData(MixerChModel* channel);
    // The channel's preset: a new one at once, a change of a stored one with
    // the next flush.
    void writeChannelPresetData(MixerChModel* channel);
    // Every record of the store by device id.
    QMap<QString, QJsonObject> readDeviceFiles();
    // The store's file of the channel's device; empty for a channel without
    // a device or with an id that cannot name a file (logged once).
    QString filePath(const MixerChModel* channel, const QString& extension);

    // Writes every record changed since it was last written, now.
    void flush();
    // When the folder may be listed again (tests move it on).
    void setClock(Clock clock) { m_clock = std::move(clock); }

signals:
    // A record waits to be written by the next save, where none waited
    // before; for the autosave.
    void recordWaiting();

private:
    // Ids from the network, remembered to answer without a file or a log
    // line: the set stays small, emptied when it would pass a bound.
    class RecentIds
    {
    public:
        bool contains(const QString& id) const { return m_ids.contains(id); }
        bool isEmpty() const { return m_ids.isEmpty(); }
        // False when id was already there.
        bool insert(const QString& id);
        void remove(const QString& id) { m_ids.remove(id); }
        void clear() { m_ids.clear(); }

    private:
        QSet<QString> m_ids;
    };

    // Which devices the store folder holds, listed once and then kept.
    struct Census
    {
        // The data folder the store folder was found below.
        QString dataFolder;
        QString folder;
        QSet<QString> devices;
        // New ids refused while the store was full.
        RecentIds refused;
        // The current run of refusals has been logged.
        bool told = false;
        std::chrono::steady_clock::time_point listed;
    };

    bool admits(const QString& path);
    // The store's file of the channel's device to use now: empty as for
    // filePath, and while the full store still refuses the device.
    QString usablePath(const MixerChModel* channel, const QString& extension);
    // Whether the full store refused the channel's device, answered from
    // memory until the folder may be listed again.
    bool refusedStill(const MixerChModel& channel) const;
    bool mayListAgain() const;
    void list(const QString& folder);
    void writeObject(
        const QString& path, const QJsonObject& object, QJsonDocument::JsonFormat format = QJsonDocument::Compact);
    // The object waits in pending for the next flush; the autosave is asked
    // when it is the first to wait.
    void wait(QHash<QString, QJsonObject>& pending, const QString& path, const QJsonObject& object);
    void writeRecord(MixerChModel& channel, const QString& path);
    // The one pending record or preset of path written now, ahead of a
    // write of the whole record that compares with the file or a read.
    void flushRecord(const QString& path);
    void withRecord(MixerChModel* channel, const std::function<void(const QString&, QJsonObject&)>& use);

    SystemFileWriter& m_files;
    Clock m_clock;
    Census m_census;
    // Ids that name no file, logged once.
    RecentIds m_unnamed;
    // Records whose property changes are not yet written, by path.
    QHash<QString, QJsonObject> m_pending;
    // Stored presets the mixer's reports changed, not yet written, by path.
    QHash<QString, QJsonObject> m_pendingPresets;
};

} // namespace Vorp
