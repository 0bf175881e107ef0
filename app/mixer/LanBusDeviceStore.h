#pragma once

#include <QtCore/QJsonObject>
#include <QtCore/QMap>
#include <QtCore/QString>
#include <QtCore/QVariant>

#include <chrono>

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
// The store counts its devices in memory, listing the folder once.
// Property changes of a stored record are written coalesced: the latest values
// at most once per write interval, and always by flush (the quit save).
// One process-wide lock serialises every operation: the mixer link's thread
// writes properties while the user-interface thread binds devices.
class LanBusDeviceStore
{
public:
    // The stored settings into the channel (sent to the mixer, not stored
    // back); a device without a readable record gets one from the channel.
    static void readAndSetChannelData(MixerChModel* channel);
    // The channel's record, written only when it differs from the stored one.
    static void writeChannelData(MixerChModel* channel);
    // One key of the record, written with the next flush; without a record,
    // or with a damaged one, the whole record from the channel at once.
    static void writeChannelProperty(MixerChModel* channel, const QString& key, const QVariant& value);
    // The stored preset into the channel's preset under the channel's preset
    // name; without a stored preset, the channel's is stored.
    static void readAndSetChannelPresetData(MixerChModel* channel);
    static void writeChannelPresetData(MixerChModel* channel);
    // Every record of the store by device id.
    static QMap<QString, QJsonObject> readDeviceFiles();
    // Whose quit save ends the store's writes; null writes straight through.
    static void setFileWriter(const SystemFileWriter* files);

    // The store's file of the channel's device; empty for a channel without
    // a device or with an id that cannot name a file (logged once).
    static QString filePath(const MixerChModel* channel, const QString& extension);

    // Writes every record changed since it was last written, now.
    static void flush();
    // How long after a property change its record is written; the flood of a
    // mixer's reports then writes each record once per interval.
    static void setWriteInterval(std::chrono::milliseconds interval);

    // Forgets which devices the store folder holds (listed again when next
    // asked), the records not yet written and the refused ids already logged:
    // for a scene made again in the same process, after the last one saved.
    static void forgetCensus();
};

} // namespace Vorp
