#pragma once

#include <QtCore/QAbstractListModel>
#include <QtCore/QStringList>

namespace Vorp {

class AuxMasterModel;
class MixerModel;
class SpeakersModeModel;

// The aux masters of the mixer: eight strips, made once and handed to the
// mixer model, of which the list shows as many rows as the mixer type has
// aux buses ("A1" … "An"). It applies the mixer's aux lines and aux meters
// to the strips, mutes the mixer type's aux outputs while LanBus discovery
// runs and puts their mutes back after, and shows on each strip the LanBus loudspeaker
// connected to that aux output.
class MasterAux : public QAbstractListModel
{
    Q_OBJECT
    Q_PROPERTY(QStringList auxNameList READ auxNameList WRITE setAuxNameList NOTIFY auxNameListChanged)

public:
    static constexpr int auxChannelRole = Qt::UserRole + 1;
    static constexpr int stripCount = 8;

    // Either model may be null (no mixer link, no loudspeaker system).
    MasterAux(MixerModel* mixerModel, SpeakersModeModel* speakersModel, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    QStringList auxNameList() const { return m_auxNameList; }
    // Null outside the strips.
    Q_INVOKABLE Vorp::AuxMasterModel* auxChannelAt(int index) const;

public slots:
    // Only announces: the names follow the mixer type.
    void setAuxNameList(const QStringList& auxNameList);
    // "wm12", "wm16" or "wm24"; any other word changes nothing.
    void updateAuxes(const QString& wmType);
    // One aux line of bus channel: "mix", "mute" or "solo", as a report.
    void getAuxChannelCommands(int channel, const QString& valType, const QString& args);
    // Five bytes per bus; the second is the post-fader level.
    void getAuxMeterVal(int nAux, const QByteArray& auxMeters);
    void onSaveStateAndMuteAllAux();
    // The saved mutes of the buses the mixer type still has; none without a save.
    void onRestoreMutesForAllAux();
    // Port 0 and 1 are the main outputs, port 2 + k aux bus k.
    void updateSpeakerInfoOnAuxes(
        const QString& speakerName, bool status, int auxPort, const QString& img, const QString& speakerUID);

signals:
    void auxNameListChanged(const QStringList& auxNameList);

private:
    void buildAuxNames(int count);
    void createAuxChannels();
    // The loudspeaker system's two signals, once it declares them.
    void connectSpeakerSignals(QObject* speakersModel);

    MixerModel* m_mixerModel;
    SpeakersModeModel* m_speakersModel;
    QStringList m_auxNameList;
    QList<AuxMasterModel*> m_auxChannels;
    QList<bool> m_savedMutes;
};

} // namespace Vorp
