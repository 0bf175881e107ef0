#pragma once

#include "LobbySystemDataModel.h"

#include <QtCore/QAbstractListModel>
#include <QtCore/QList>
#include <QtCore/QSet>

namespace Vorp {

class LobbySystemModels;
class MixerModel;
class SpeakersModeModel;
class SystemFileWriter;

// The saved systems ("My Systems"): the index file "mySystems.json" and one
// folder per system below the data folder's "MySystems", the system being
// created or edited, and the current system, whose folder the mixer and
// loudspeaker models load from and save into. Row 0 is the "Create New
// System" placeholder, never written. System names become folder names only
// when they are one flat name other than "default" and "mySystems.json".
class LobbySystemListModel : public QAbstractListModel
{
    Q_OBJECT
    Q_PROPERTY(QString lobbySystemDefaultName READ lobbySystemDefaultName NOTIFY lobbySystemDefaultNameChanged)
    Q_PROPERTY(int systemCount READ systemCount NOTIFY systemCountChanged)
    Q_PROPERTY(Vorp::LobbySystemDataModel* editingLobbySystem READ editingLobbySystem WRITE setEditingLobbySystem NOTIFY
            editingLobbySystemChanged)
    Q_PROPERTY(Vorp::LobbySystemDataModel* currentLobbySystem READ currentLobbySystem WRITE setCurrentLobbySystem NOTIFY
            currentLobbySystemChanged)
    Q_PROPERTY(int currentSystemIndex READ currentSystemIndex NOTIFY currentSystemIndexChanged)
    Q_PROPERTY(QString currentSystemName READ currentSystemName NOTIFY currentSystemNameChanged)
    Q_PROPERTY(QString currentSystemType READ currentSystemType NOTIFY currentSystemTypeChanged)
    Q_PROPERTY(QString currentVenueType READ currentVenueType NOTIFY currentVenueTypeChanged)
    Q_PROPERTY(QString currentGenre READ currentGenre NOTIFY currentGenreChanged)
    Q_PROPERTY(int currentSystemTypeIndex READ currentSystemTypeIndex NOTIFY currentSystemTypeIndexChanged)
    Q_PROPERTY(int currentVenueTypeIndex READ currentVenueTypeIndex NOTIFY currentVenueTypeIndexChanged)
    Q_PROPERTY(SyncAction syncAction READ syncAction WRITE setSyncAction NOTIFY syncActionChanged)
    Q_PROPERTY(
        QString selectedIpAddress READ selectedIpAddress WRITE setSelectedIpAddress NOTIFY selectedIpAddressChanged)
    Q_PROPERTY(QString selectedWmModel READ selectedWmModel WRITE setSelectedWmModel NOTIFY selectedWmModelChanged)

public:
    enum LobbySystemRoles
    {
        NameRole = Qt::UserRole + 1,
        DateRole,
        SystemTypeRole,
        SystemTypeIndexRole,
        VenueTypeRole,
        VenueTypeIndexRole,
        GenreRole
    };
    Q_ENUM(LobbySystemRoles)

    // What opening a system does with a connected mixer.
    enum SyncAction
    {
        SyncPrompt = 0,
        SyncSend = 1,
        SyncReceive = 2,
        SyncNew = 3
    };
    Q_ENUM(SyncAction)

    // The single list over the real models, made on the first call and gone
    // with the first of the models.
    static LobbySystemListModel* instance(
        MixerModel* mixerModel, SpeakersModeModel* speakersModel, SystemFileWriter& files);

    // Drives the mixer and loudspeakers through models (which it does not
    // own) and loads the index. The index and the systems' folders are
    // written, made, copied and removed through files, and the index is
    // written again with every save of the system, the one on quitting among
    // them.
    LobbySystemListModel(LobbySystemModels* models, SystemFileWriter& files, QObject* parent = nullptr);
    // Writes nothing: the index's last write is part of the writer's save on
    // quitting, and going away is no edit.
    ~LobbySystemListModel() override;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QHash<int, QByteArray> roleNames() const override;

    // The folder holding the index and one folder per system.
    static QString mySystemsFolder();
    // A system's folder; empty for a name that cannot be one.
    static QString systemFolder(const QString& systemName);

    QString lobbySystemDefaultName();
    int systemCount() const { return m_systemCount; }
    LobbySystemDataModel* editingLobbySystem() const { return m_editingLobbySystem; }
    LobbySystemDataModel* currentLobbySystem() const { return m_currentLobbySystem; }
    int currentSystemIndex() const { return m_currentSystemIndex; }
    QString currentSystemName() const { return m_currentSystemName; }
    QString currentSystemType() const { return m_currentSystemType; }
    QString currentVenueType() const { return m_currentVenueType; }
    QString currentGenre() const { return m_currentGenre; }
    int currentSystemTypeIndex() const { return m_currentSystemTypeIndex; }
    int currentVenueTypeIndex() const { return m_currentVenueTypeIndex; }
    SyncAction syncAction() const { return m_syncAction; }
    QString selectedIpAddress() const { return m_selectedIpAddress; }
    QString selectedWmModel() const { return m_selectedWmModel; }

    // The rows remembered as last current, overall and per type; -1 for none.
    int lastLobbySystem() const { return m_lastLobbySystem; }
    int lastLobbySystemSpeaker() const { return m_lastLobbySystemSpeaker; }
    int lastLobbySystemWm12() const { return m_lastLobbySystemWm12; }
    int lastLobbySystemWm16() const { return m_lastLobbySystemWm16; }
    int lastLobbySystemWm24() const { return m_lastLobbySystemWm24; }

    // How long a removal waits before it reports the removed system.
    void setRemovalWait(int msec) { m_removalWait = msec; }

public slots:
    // The current system's folder, or "MySystems/default" without one.
    QString systemPath() const;
    bool lobbySystemExists(const QString& systemName) const;
    // Why the system of the row (-1: a new one) cannot take the name, for the
    // user; empty when it can.
    QString systemNameProblem(const QString& systemName, int row = -1) const;
    QVariant getIndexData(int ind, int role = NameRole) const;
    bool setIndexData(int ind, const QVariant& value, int role);

    void createNewSystem(const QString& systemName);
    // False when no system could be made of that name.
    bool createNewSystemAndSync(const QString& systemName, const QString& systemType);
    void cancelCreatedSystem();
    // False without an editing item or when its name cannot become a folder.
    bool addSystemToExistingList(bool load = false);
    void systemCreated(int ind);

    void removeSystemFromExistingList(int ind);
    void removeSystemFromExistingList(Vorp::LobbySystemDataModel* system);

    // Copies the row's system and its folder to a new row "<name> - Copy"
    // (numbered when taken). Empty when done; else, with nothing left
    // behind, the reason for the user.
    QString duplicateSystem(int ind);
    QString duplicateSystem(int ind, Vorp::LobbySystemDataModel* system);
    // Copies the folders and regular files below src into tgt, links not
    // followed; existing files are replaced only when override is set. Stops
    // at the first failure, naming its source in failed.
    bool copyRecursively(
        const QString& srcFilePath, const QString& tgtFilePath, bool override = false, QString* failed = nullptr);

    void setEditingLobbySystem(int ind);
    void setEditingLobbySystem(Vorp::LobbySystemDataModel* system);

    void setCurrentLobbySystem(int ind);
    void setCurrentLobbySystem(Vorp::LobbySystemDataModel* currentLobbySystem, bool resetSpeaker = false);
    void setSyncAction(Vorp::LobbySystemListModel::SyncAction action);
    void setSelectedIpAddress(const QString& selectedIpAddress);
    void setSelectedWmModel(const QString& selectedWmModel);

    // The first system of a mixer type whose folder holds no data yet.
    Vorp::LobbySystemDataModel* firstEmptySystem(int wmModel);

    void onSystemRemoved(Vorp::LobbySystemDataModel* system);
    void onWmModelChanged(const QString& wmModel);
    void onApplicationStateChanged(Qt::ApplicationState state);
    void onCurrentLobbySystemChanged(Vorp::LobbySystemDataModel* system);
    void onInMixerModeChanged(bool inMixerMode);
    void onAllCommandsReceived();
    void onFxModelChanged();
    void onReceiveFromMixer(bool receive);
    void onDataSent();

signals:
    void lobbySystemDefaultNameChanged(const QString& name);
    void systemCountChanged(int systemCount);
    void editingLobbySystemChanged(Vorp::LobbySystemDataModel* system);
    void currentLobbySystemChanged(Vorp::LobbySystemDataModel* system);
    void currentSystemIndexChanged(int currentSystemIndex);
    void currentSystemNameChanged(const QString& currentSystemName);
    void currentSystemTypeChanged(const QString& currentSystemType);
    void currentVenueTypeChanged(const QString& currentVenueType);
    void currentGenreChanged(const QString& currentGenre);
    void currentSystemTypeIndexChanged(int currentSystemTypeIndex);
    void currentVenueTypeIndexChanged(int currentVenueTypeIndex);
    void syncActionChanged(Vorp::LobbySystemListModel::SyncAction action);
    void selectedIpAddressChanged(const QString& selectedIpAddress);
    void selectedWmModelChanged(const QString& selectedWmModel);
    // Queued to onSystemRemoved once the removal has settled.
    void systemRemoved(Vorp::LobbySystemDataModel* system);
    // Relayed to the mixer model.
    void syncSend(bool send);
    void disconnectTimeElapsed();
    // The main window asks whether to send the system or take the mixer's state.
    void promptSendReceive();

private:
    LobbySystemDataModel* itemAt(int row) const;
    // Whether something on disk already has the folder name of systemName.
    static bool takenOnDisk(const QString& systemName);
    QString folderOf(const LobbySystemDataModel* item) const;
    // A mixer to connect to once the next system is open (the mixer
    // selection's choice).
    bool mixerChosen() const;

    void loadLobbySystems();
    // The path the damaged index was moved to; empty when it could not be moved.
    QString setAsideDamagedIndex(const QString& reason);
    // The index holds more entries than are read: a copy keeps them all.
    // Whether the copy was made.
    bool keepIndexPastBound(int entries, int bound);
    // The index is larger than is read: it is moved aside whole, its entries
    // counted for the user. False when it names no system at all, which is
    // then damage.
    bool setAsideIndexTooLarge();
    void saveLobbySystems();

    bool renameSystem(LobbySystemDataModel* item, const QString& systemName);
    void wipeFolder(LobbySystemDataModel* item);
    void afterEdit(int row, bool typeChanged, int oldTypeIndex, bool venueChanged);
    void takeRow(int row, LobbySystemDataModel* item);

    void saveData(const LobbySystemDataModel* system);
    void mirrorCurrentSystem(const LobbySystemDataModel* system);
    void rememberRow(int typeIndex, int row);
    void setSystemCount();

    void setCurrentSystemIndex(int value);
    void setCurrentSystemName(const QString& value);
    void setCurrentSystemType(const QString& value);
    void setCurrentVenueType(const QString& value);
    void setCurrentGenre(const QString& value);
    void setCurrentSystemTypeIndex(int value);
    void setCurrentVenueTypeIndex(int value);

    LobbySystemModels* m_models;
    SystemFileWriter& m_fileWriter;
    QList<LobbySystemDataModel*> m_systems;
    // Taken out of the list and deleted once the removal has been reported.
    QSet<LobbySystemDataModel*> m_removed;
    LobbySystemDataModel* m_editingLobbySystem = nullptr;
    LobbySystemDataModel* m_currentLobbySystem = nullptr;
    int m_systemCount = 0;
    int m_currentSystemIndex = -1;
    QString m_currentSystemName;
    QString m_currentSystemType;
    QString m_currentVenueType;
    QString m_currentGenre;
    int m_currentSystemTypeIndex = -1;
    int m_currentVenueTypeIndex = -1;
    int m_lastLobbySystem = -1;
    int m_lastLobbySystemSpeaker = -1;
    int m_lastLobbySystemWm12 = -1;
    int m_lastLobbySystemWm16 = -1;
    int m_lastLobbySystemWm24 = -1;
    bool m_activated = false;
    SyncAction m_syncAction = SyncSend;
    QString m_selectedIpAddress;
    QString m_selectedWmModel;
    QString m_lobbySystemDefaultName;
    // A damaged index that could not be set aside is never overwritten.
    bool m_indexBlocked = false;
    // Where the damaged index read at start was set aside.
    QString m_damagedIndex;
    int m_removalWait = 100;
};

} // namespace Vorp
