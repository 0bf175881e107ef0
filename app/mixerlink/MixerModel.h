#pragma once

#include <QtCore/QAbstractListModel>
#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtCore/QUuid>

namespace Vorp {

class GlobalFXModel;
class LineInChannel;
class MixerChModel;

// The one root model of the mixer: its type, its strips and the display
// modes of the mixer screens. Declared early with the modes, the type and
// the connection state the application state and the locator follow; it
// holds no strips yet.
class MixerModel : public QAbstractListModel
{
    Q_OBJECT
    Q_PROPERTY(WMModel wmModel READ wmModel NOTIFY wmModelChanged)
    Q_PROPERTY(QString wmModelString READ wmModelString WRITE setWmModelString NOTIFY wmModelStringChanged)
    Q_PROPERTY(int count READ count NOTIFY countChanged)
    Q_PROPERTY(MasterModes mode READ mode WRITE setMode NOTIFY modeChanged)
    Q_PROPERTY(bool inMainLRMode READ inMainLRMode NOTIFY modeChanged)
    Q_PROPERTY(bool inAuxMode READ inAuxMode NOTIFY modeChanged)
    Q_PROPERTY(bool inAuxMasterMode READ inAuxMasterMode NOTIFY modeChanged)
    Q_PROPERTY(bool inGroupsMode READ inGroupsMode NOTIFY modeChanged)
    Q_PROPERTY(bool inGroupSetup READ inGroupSetup NOTIFY modeChanged)
    Q_PROPERTY(bool editMixer READ editMixer WRITE setEditMixer NOTIFY editMixerChanged)
    Q_PROPERTY(bool isDisconnected READ isDisconnected WRITE setIsDisconnected NOTIFY isDisconnectedChanged)
    Q_PROPERTY(bool inOfflineMode READ inOfflineMode NOTIFY inOfflineModeChanged)
    Q_PROPERTY(bool inLanBusMode READ inLanBusMode WRITE setInLanBusMode NOTIFY inLanBusModeChanged)

public:
    enum MasterModes
    {
        ModeMainLR = 0,
        ModeAux1 = 1,
        ModeAux2 = 2,
        ModeAux3 = 3,
        ModeAux4 = 4,
        ModeAuxes = 5,
        ModeGroups = 6,
        ModeGroupSetup = 7,
        ModeDevice = 8
    };
    Q_ENUM(MasterModes)

    enum WMModel
    {
        WMNone = 0,
        WM12 = 1,
        WM16 = 2,
        WM24 = 3
    };
    Q_ENUM(WMModel)

    // The inputs of the largest mixer, which the channel store always holds.
    static constexpr int storedInputCount = 20;

    explicit MixerModel(QObject* parent = nullptr);

    // One row per strip shown: the inputs of the mixer type, the line input,
    // the player, the effect returns (three on a wm12).
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    // Stores nothing; announces the row.
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    // Strips are made with the model: none are inserted.
    bool insertRows(int row, int count, const QModelIndex& parent = QModelIndex()) override;
    // Takes strips out of the list; the channel objects stay.
    bool removeRows(int row, int count, const QModelIndex& parent = QModelIndex()) override;
    QHash<int, QByteArray> roleNames() const override;

    // "wm12", "wm16" and "wm24" exactly; anything else is WMNone.
    static WMModel wmModelFromString(const QString& text);
    WMModel wmModel() const { return m_wmModel; }
    QString wmModelString() const;
    QByteArray wmModelKey() const;
    // The number of inputs of the mixer type.
    int count() const;
    // The number of aux buses of the mixer type.
    int numAux() const;
    int numInputs() const { return count(); }

    MasterModes mode() const { return m_mode; }
    bool inMainLRMode() const { return m_mode == ModeMainLR; }
    bool inAuxMode() const { return m_mode >= ModeAux1 && m_mode <= ModeAux4; }
    bool inAuxMasterMode() const { return m_mode == ModeAuxes; }
    bool inGroupsMode() const { return m_mode == ModeGroups; }
    bool inGroupSetup() const { return m_mode == ModeGroupSetup; }
    bool editMixer() const { return m_editMixer; }
    bool isDisconnected() const { return m_isDisconnected; }
    bool inOfflineMode() const { return m_inOfflineMode; }
    // LanBus discovery owns the inputs' preamps.
    bool inLanBusMode() const { return m_inLanBusMode; }
    // The saved system's folder the data files are read from and saved into.
    QString systemPath() const { return m_systemPath; }

    // The strip with that key; null when none has it.
    MixerChModel* channelByKey(const QUuid& key) const;
    // Entry i of the channel store: the twenty inputs (an input's channel
    // number is its index), then the four effect returns; null outside.
    MixerChModel* channelModelAt(int i) const;
    LineInChannel* lineInChannel() const { return m_lineInChannel; }
    MixerChModel* playerChannel() const { return m_playerChannel; }
    // Effect return k, 0 to 3; null otherwise.
    GlobalFXModel* fxChannelAt(int k) const;
    QList<GlobalFXModel*> fxChannels() const { return m_fxChannels; }
    // Builds the strip list for the mixer type, with sending switched off.
    void rebuildChannelList();
    // Takes the input of that number off its strip. So far only the strip is
    // cleared; no pair, group or file is touched.
    void removeAt(int channelIndex, bool removeChannelPreset = false, bool removeChannelInstrument = false);

    // Records a value a channel took in the device file of the LanBus device
    // bound to that input. Declared for the channel setters: no file is
    // written yet.
    virtual void writeChannelProperty(int channelIndex, const QString& key, const QVariant& value);

public slots:
    // Row index among the inputs of the mixer type; null otherwise.
    Vorp::MixerChModel* channelAt(int index) const;
    void setWmModelString(const QString& text);
    void setIsDisconnected(bool isDisconnected);
    void setMode(Vorp::MixerModel::MasterModes mode);
    void setEditMixer(bool editMixer);
    void unSelectAllChannels();
    // Reports the instruments of the used inputs to usage analytics.
    void reportInstrumentAnalytics();
    void setInOfflineMode(bool inOfflineMode);
    void setInLanBusMode(bool inLanBusMode);

    // A saved system's data files. Declared early for the saved-systems list:
    // the folder and type are kept; no strip is read, written or sent yet.
    void loadSystemData(const QString& systemPath);
    void finishLoading(const QString& systemPath, int wmModel, bool resetAllChannels = false);
    void saveSystemData();
    void sendSystemData(const QString& systemPath);
    // Only remembers the folder a renamed system has now: nothing is read or sent.
    void setSystemPath(const QString& systemPath);
    // The mixer link's connection and offline simulation (early: no link yet).
    void connectToDevice(const QString& ipAddress, const QString& wmModel);
    void connectToLastDeviceConnected();
    void simulateWmType(int type);
    void setFxVenueType(int venueType);

signals:
    void wmModelChanged(Vorp::MixerModel::WMModel wmModel);
    void wmModelStringChanged(const QString& wmStringFromModel);
    void countChanged();
    // The strip list was rebuilt.
    void channelsCreated();
    void modeChanged();
    void showPrePostChanged();
    void editMixerChanged();
    void isDisconnectedChanged(bool isDisconnected);
    void selectedChannelCountChanged(int selectedChannelCount);
    void selectedAuxIndexChanged(int selectedAuxIndex);
    void inOfflineModeChanged(bool inOfflineMode);
    void inLanBusModeChanged(bool inLanBusMode);
    void loadingSystem(bool loading);
    // The mixer found a LanBus loudspeaker on that input.
    void lanBusDeviceAdded(int channelNumber, const QString& deviceID);
    // The mixer link's events the saved-systems list follows.
    void allCommandsReceived();
    void receiveFromMixer(bool receive);
    void dataSent();
    void fxModel1Changed();
    void fxModel2Changed();
    // The saved-systems list's, for the mixer link.
    void syncSend(bool send);
    void disconnectTimeElapsed();

private:
    // Built for the largest mixer whatever the type.
    QList<MixerChModel*> m_channels;
    QList<MixerChModel*> m_rows;
    LineInChannel* m_lineInChannel = nullptr;
    MixerChModel* m_playerChannel = nullptr;
    QList<GlobalFXModel*> m_fxChannels;
    WMModel m_wmModel = WMNone;
    MasterModes m_mode = ModeMainLR;
    bool m_editMixer = true;
    bool m_isDisconnected = true;
    bool m_inOfflineMode = false;
    bool m_inLanBusMode = false;
    QString m_systemPath;
};

} // namespace Vorp
