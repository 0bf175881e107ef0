#pragma once

#include <QtCore/QJsonObject>
#include <QtCore/QList>
#include <QtCore/QString>

namespace Vorp {

class MasterChModel;
class MixerChModel;
class MixerModel;

// The mixer part of a saved system in its folder: one "ch<n>" file per used
// input, "lineInData", "groupAndPair", "auxAndMaster", "fxPreset" and "fxChannelData". Nothing is touched
// while the model has no system folder. A damaged or oversized file is logged
// and kept, and the models keep their values; only a file holding an empty
// object is removed.
class MixerSystemFiles
{
public:
    MixerSystemFiles(MixerModel& model, const QList<MixerChModel*>& auxMasters);

    // Every file from the models; nothing while a system is loaded or sent.
    void save();
    // Every file into the models, through their setters (so a connected mixer
    // gets each value) but not back into any file. The effects of slots
    // whose type has not come yet wait in the model's FxSlotRestore.
    void load();

    void saveChannel(int channel);
    void loadChannel(int channel);
    void removeChannel(int channel);
    // The source's file becomes the destination's: renamed when the
    // destination has none, else copied over it. False, with nothing changed,
    // when the source does not read as a JSON object or the write fails.
    bool moveChannelFile(int source, int destination);
    void saveLineIn();
    void loadLineIn();
    // "groupAndPair": the groups with members and the stereo pairs.
    void saveGroupsAndPairs();
    void loadGroupsAndPairs();
    void saveAuxAndMaster();
    void loadAuxAndMaster();
    void saveFxChannels();
    void loadFxChannels();
    // "mixerSync": whether the system was changed while no mixer was
    // connected. Read as false when missing.
    bool changedSinceMixer() const;
    void saveChangedSinceMixer(bool changed);

    // The record of an input that its files hold.
    static QJsonObject channelRecord(const MixerChModel& channel);
    static void applyChannelRecord(MixerChModel& channel, const QJsonObject& record);

private:
    enum class Read
    {
        Object,
        Missing,
        Refused
    };
    bool savingAllowed() const;
    // The input's sends to the aux buses, from its "auxSendsValues".
    static void applyAuxSends(MixerChModel& channel, const QJsonObject& record);
    QString path(const QString& name) const;
    Read read(const QString& name, QJsonObject& object);
    // A file that cannot be read is moved aside and the user told.
    void setAside(const QString& name, const QString& damage);
    // Through the model's file owner, which refuses every write once the
    // quit save has run.
    void write(const QString& name, const QJsonObject& object);
    void remove(const QString& name);
    // Whether writing object into name (removing it, for null) changes the
    // system while no mixer is live: once written, the system holds what no
    // mixer has.
    bool changesSystem(const QString& name, const QJsonObject* object) const;

    MixerModel& m_model;
    const QList<MixerChModel*>& m_auxMasters;
};

} // namespace Vorp
