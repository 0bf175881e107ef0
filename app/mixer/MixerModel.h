#pragma once

#include "core/Serializable.h"
#include "mixer/FxModel.h"
#include "mixer/FxSlotRestore.h"
#include "mixer/MasterChModel.h"
#include "mixer/StripRows.h"
#include "mixerlink/MixerLinkSettings.h"
#include "mixerlink/MixerPeerLog.h"

#include <QtCore/QAbstractListModel>
#include <QtCore/QByteArray>
#include <QtCore/QJsonObject>
#include <QtCore/QMap>
#include <QtCore/QString>
#include <QtCore/QTimer>
#include <QtCore/QUuid>

#include "mixerlink/MixerValueTable.h"
#include <functional>
#include <memory>

namespace Vorp {

class FxModel;
class GlobalFXModel;
class GraphicEQModel;
class LanBusDeviceStore;
class LineInChannel;
class MixerChModel;
class MixerConnect;
class MixerLineDispatcher;
class MixerSystemFiles;
class SystemFileWriter;
class PairModel;
class ViewGroupModel;

// The one root model of the mixer: the mixer type, every channel model and
// the strips shown, the display modes of the mixer screens, and the mixer
// link it owns, whose lines its dispatcher applies to the channels.
class MixerModel : public QAbstractListModel, public Serializable
{
    Q_OBJECT
    Q_PROPERTY(WMModel wmModel READ wmModel NOTIFY wmModelChanged)
    Q_PROPERTY(QString wmModelString READ wmModelString WRITE setWmModelString NOTIFY wmModelStringChanged)
    Q_PROPERTY(Vorp::MasterChModel* masterChModel READ masterChModel CONSTANT)
    Q_PROPERTY(int count READ count NOTIFY countChanged)
    Q_PROPERTY(bool showProcessors READ inMainLRMode NOTIFY modeChanged)
    Q_PROPERTY(bool showPrePost READ inAuxMode NOTIFY showPrePostChanged)
    Q_PROPERTY(bool inMainLRMode READ inMainLRMode NOTIFY modeChanged)
    Q_PROPERTY(bool inAuxMode READ inAuxMode NOTIFY modeChanged)
    Q_PROPERTY(bool inAuxMasterMode READ inAuxMasterMode NOTIFY modeChanged)
    Q_PROPERTY(bool inGroupsMode READ inGroupsMode NOTIFY modeChanged)
    Q_PROPERTY(bool inGroupSetup READ inGroupSetup NOTIFY modeChanged)
    Q_PROPERTY(bool multiSelectMode READ multiSelectMode WRITE setMultiSelectMode NOTIFY multiSelectModeChanged)
    Q_PROPERTY(MasterModes mode READ mode WRITE setMode NOTIFY modeChanged)
    Q_PROPERTY(bool editMixer READ editMixer WRITE setEditMixer NOTIFY editMixerChanged)
    Q_PROPERTY(bool zvfBypass READ zvfBypass WRITE setZvfBypass NOTIFY zvfBypassChanged)
    Q_PROPERTY(int numAux READ numAux CONSTANT)
    Q_PROPERTY(int numInputs READ numInputs CONSTANT)
    Q_PROPERTY(bool mouseActive READ mouseActive WRITE setMouseActive NOTIFY mouseActiveChanged)
    Q_PROPERTY(QList<QObject*> auxMasters READ auxMasters NOTIFY auxMastersChanged)
    Q_PROPERTY(QString ipAddress READ ipAddress NOTIFY ipAddressChanged)
    Q_PROPERTY(bool isDisconnected READ isDisconnected WRITE setIsDisconnected NOTIFY isDisconnectedChanged)
    Q_PROPERTY(bool inOfflineMode READ inOfflineMode NOTIFY inOfflineModeChanged)
    Q_PROPERTY(QString systemName READ systemName WRITE setSystemName NOTIFY systemNameChanged)
    Q_PROPERTY(QString lastConnectedMixerAddr READ lastConnectedMixerAddr)
    Q_PROPERTY(int selectedChannelCount READ selectedChannelCount WRITE setSelectedChannelCount NOTIFY
            selectedChannelCountChanged)
    Q_PROPERTY(bool inDeviceView READ inDeviceView WRITE setInDeviceView NOTIFY inDeviceViewChanged)
    Q_PROPERTY(bool miniModeView READ miniModeView WRITE setMiniModeView NOTIFY miniModeViewChanged)
    Q_PROPERTY(bool groupingMode READ groupingMode WRITE setGroupingMode NOTIFY groupingModeChanged)
    Q_PROPERTY(bool auxSendMode READ auxSendMode WRITE setAuxSendMode NOTIFY auxSendModeChanged)
    Q_PROPERTY(int selectedAuxIndex READ selectedAuxIndex WRITE setSelectedAuxIndex NOTIFY selectedAuxIndexChanged)
    Q_PROPERTY(Vorp::FxModel* fxModel1 READ fxModel1 WRITE setFxModel1 NOTIFY fxModel1Changed)
    Q_PROPERTY(Vorp::FxModel* fxModel2 READ fxModel2 WRITE setFxModel2 NOTIFY fxModel2Changed)
    Q_PROPERTY(Vorp::FxModel* fxModel3 READ fxModel3 WRITE setFxModel3 NOTIFY fxModel3Changed)
    Q_PROPERTY(Vorp::FxModel* fxModel4 READ fxModel4 WRITE setFxModel4 NOTIFY fxModel4Changed)
    Q_PROPERTY(QString fxPresetName1 READ fxPresetName1 WRITE setFxPresetName1 NOTIFY fxPresetName1Changed)
    Q_PROPERTY(QString fxPresetName2 READ fxPresetName2 WRITE setFxPresetName2 NOTIFY fxPresetName2Changed)
    Q_PROPERTY(QString fxPresetName3 READ fxPresetName3 WRITE setFxPresetName3 NOTIFY fxPresetName3Changed)
    Q_PROPERTY(QString fxPresetName4 READ fxPresetName4 WRITE setFxPresetName4 NOTIFY fxPresetName4Changed)
    Q_PROPERTY(
        int pressedSlidersCount READ pressedSlidersCount WRITE setPressedSlidersCount NOTIFY pressedSlidersCountChanged)
    Q_PROPERTY(bool enableMultiTouch READ enableMultiTouch WRITE setEnableMultiTouch NOTIFY enableMultiTouchChanged)
    Q_PROPERTY(bool inLanBusMode READ inLanBusMode WRITE setInLanBusMode NOTIFY inLanBusModeChanged)
    Q_PROPERTY(bool changedSinceMixer READ changedSinceMixer NOTIFY changedSinceMixerChanged)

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
    static constexpr int groupCount = 6;
    static constexpr int fxSlotCount = 4;
    // A local preset file larger than this is not written to the mixer.
    static constexpr qint64 maxPresetFileBytes = 16 * 1024 * 1024;

    // Makes the channel set and the mixer link (started, with no mixer yet).
    // Every file of the system, of the LanBus store and the mixer connected
    // last are written through files, which outlives the model.
    explicit MixerModel(SystemFileWriter& files, QObject* parent = nullptr, MixerLinkSettings linkSettings = {});
    ~MixerModel() override;

    // One row per strip shown: the inputs of the mixer type, the line input,
    // the player, the effect returns (three on a wm12).
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    // Stores nothing; announces the row.
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    // Strips are made with the model and placed by its own operations: none
    // are inserted through the list model.
    bool insertRows(int row, int count, const QModelIndex& parent = QModelIndex()) override;
    // Takes strips out of the list; the channel objects stay.
    bool removeRows(int row, int count, const QModelIndex& parent = QModelIndex()) override;
    QHash<int, QByteArray> roleNames() const override;

    QVariant toVariant() const override;
    // Each "channels" entry goes to the input at its position.
    void fromVariant(const QVariant& variant) override;

    MixerConnect* mixerLink() const { return m_mixerLink; }
    MixerLineDispatcher* dispatcher() const { return m_dispatcher.get(); }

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
    bool zvfBypass() const { return m_zvfBypass; }
    bool mouseActive() const { return m_mouseActive; }
    QList<QObject*> auxMasters() const { return m_auxMasters; }
    QString ipAddress() const { return m_ipAddress; }
    bool isDisconnected() const { return m_isDisconnected; }
    // Follows the link's offline simulation.
    bool inOfflineMode() const { return m_inOfflineMode; }
    // The link's signals arriving now come from a switch of simulateWmType
    // that a later one replaces: the type they announce is left at once.
    bool simulationSwitchSuperseded() const { return m_simulationSwitchHandled + 1 < m_simulationSwitch; }
    QString systemName() const { return m_systemName; }
    QString lastConnectedMixerAddr() const { return m_lastConnectedMixerAddr; }
    bool multiSelectMode() const { return m_multiSelectMode; }
    int selectedChannelCount() const { return m_selectedChannelCount; }
    bool inDeviceView() const { return m_inDeviceView; }
    bool miniModeView() const { return m_miniModeView; }
    bool groupingMode() const { return m_groupingMode; }
    bool auxSendMode() const { return m_auxSendMode; }
    int selectedAuxIndex() const { return m_selectedAuxIndex; }
    FxModel* fxModel1() const { return m_fxModels[0]; }
    FxModel* fxModel2() const { return m_fxModels[1]; }
    FxModel* fxModel3() const { return m_fxModels[2]; }
    FxModel* fxModel4() const { return m_fxModels[3]; }
    // The slot model of effect slot k, 0 to 3; null before the mixer named its type.
    FxModel* fxModelAt(int k) const { return k >= 0 && k < fxSlotCount ? m_fxModels[k] : nullptr; }
    // The last value the mixer reported for each parameter of slot k.
    QMap<QString, double> fxParamCache(int k) const
    {
        return k >= 0 && k < fxSlotCount ? m_fxParamCache[k] : QMap<QString, double>();
    }
    QString fxPresetName1() const { return m_fxPresetNames[0]; }
    QString fxPresetName2() const { return m_fxPresetNames[1]; }
    QString fxPresetName3() const { return m_fxPresetNames[2]; }
    QString fxPresetName4() const { return m_fxPresetNames[3]; }
    int pressedSlidersCount() const { return m_pressedSlidersCount; }
    bool enableMultiTouch() const { return m_enableMultiTouch; }
    // LanBus discovery owns the inputs' preamps.
    bool inLanBusMode() const { return m_inLanBusMode; }
    // Saving of the system files is allowed.
    bool channelDataReady() const { return m_channelDataReady; }
    // A system was applied and the values it handed the link have not all
    // come back yet: the strips still show what they showed before, which
    // must not be saved over the system's files.
    bool systemValuesInFlight() const { return m_systemValuesMark != 0; }
    // The saved system's folder the data files are read from and saved into.
    QString systemPath() const { return m_systemPath; }
    // The strips are the open system's: the mixer type is still the one the
    // system was opened with. After a switch to another type (or to no
    // mixer) they hold another system's values, which must not be saved over
    // this one's files.
    bool holdsSystem() const { return m_wmModel != WMNone && m_wmModel == m_systemWmModel; }
    // The open system was changed while no mixer was connected (offline or
    // without one), and no send or receive has made it and a mixer agree
    // since. Kept in the system's folder, so it outlives the run.
    bool changedSinceMixer() const { return m_changedSinceMixer; }
    void setChangedSinceMixer(bool changed);
    // The saved effects of the open system that wait for their slot's type.
    FxSlotRestore& fxSlotRestore() { return m_fxSlotRestore; }
    const FxSlotRestore& fxSlotRestore() const { return m_fxSlotRestore; }
    // The saved effect of slot k the slot does not run: its type has not
    // come, or the mixer runs another. Null when the slot runs the system's.
    const FxSlotRestore::Slot* heldFxSlot(int k) const;
    // Tells the user that the saved effects of the waiting slots were not
    // sent: the mixer runs others there.
    void tellFxSlotsHeld(const QList<int>& waiting);
    // The effect returns the mixer type has (three on a wm12); every one
    // without a mixer type.
    int fxReturnCount() const;
    // Through which the system files, the LanBus store and the presets are written.
    SystemFileWriter& fileWriter() const { return m_fileWriter; }
    // The per-device store of the LanBus devices feeding the inputs.
    LanBusDeviceStore& lanBusStore() { return *m_lanBusStore; }
    // A system is being loaded or sent: the system files are not saved meanwhile.
    bool busy() const { return m_busy; }
    // The mixer asked for last, as the caller named it.
    QString mixerModelWord() const { return m_mixerModelWord; }
    // Where the usage reports of "Go Live" go; by default usage analytics.
    using InstrumentEventSink = std::function<void(const QString& category, const QString& action)>;
    using DeviceReportSink = std::function<void(const QStringList& deviceIds)>;
    void setAnalyticsSinks(InstrumentEventSink events, DeviceReportSink devices);
    int selectedInstrumentTypeIndex() const { return m_selectedInstrumentTypeIndex; }
    // The mixer remembered from the last run, until the first reconnection.
    QString lastMixerAddress() const { return m_lastMixerAddress; }
    QString lastMixerModelWord() const { return m_lastMixerModelWord; }
    // How long a sent system keeps the model busy before dataSent() (2000 ms).
    void setFinishSendingInterval(int ms) { m_finishSendingTimer.setInterval(ms); }
    static QString lastMixerFilePath();
    QTimer& modelChangeSignalTimer() { return m_modelChangeSignalTimer; }

    // The strip with that key, in channel order; null when none has it.
    MixerChModel* channelByKey(const QUuid& key) const;
    // Entry i of the channel store: the twenty inputs (an input's channel
    // number is its index), then the four effect returns; null outside.
    MixerChModel* channelModelAt(int i) const;
    LineInChannel* lineInChannel() const { return m_lineInChannel; }
    MixerChModel* playerChannel() const { return m_playerChannel; }
    // Effect return k, 0 to 3; null otherwise.
    GlobalFXModel* fxChannelAt(int k) const;
    QList<GlobalFXModel*> fxChannels() const { return m_fxChannels; }
    // Group 0 to 5; null otherwise.
    ViewGroupModel* groupAt(int groupIndex) const { return m_groups.value(groupIndex, nullptr); }
    // The stereo pairs in the order they were made.
    QList<PairModel*> pairs() const { return m_pairs; }
    // Builds the strip list for the mixer type, with sending switched off.
    void rebuildChannelList();
    // The strips the mixer type shows, from the channel store.
    StripSet stripSet() const;

    // Records a value a channel took in the device file of the LanBus device
    // bound to that input (see LanBusDeviceStore).
    virtual void writeChannelProperty(int channelIndex, const QString& key, const QVariant& value);
    // What readDeviceFiles() found, by device id.
    QMap<QString, QJsonObject> deviceFileCache() const { return m_deviceFileCache; }

public slots:
    // Row index among the inputs of the mixer type; null otherwise.
    Vorp::MixerChModel* channelAt(int index) const;
    Vorp::MasterChModel* masterChModel() const { return m_masterChModel; }
    Vorp::GraphicEQModel* geqModel() const { return m_geqModel.get(); }
    // The type name of row i; empty outside the rows.
    QString inputLabel(int row) const;
    QObject* auxMaster(int i) const { return m_auxMasters.value(i, nullptr); }
    QList<QObject*> groupChannels() const { return m_groupChannels; }
    // The aux master strips, aux index 0 to 7.
    void setAuxMasterModels(const QList<Vorp::MixerChModel*>& auxMasterModels);
    QString modeStr() const;

    // The mixer type, as the link announces it at each handshake.
    void setWmModelString(const QString& text);
    // Follows the link: a loss forgets the type; a connection asks the mixer
    // for LanBus and its preset lists.
    void setIsDisconnected(bool isDisconnected);
    void setMode(Vorp::MixerModel::MasterModes mode);
    // Leaving set-up leaves the link alone.
    void setEditMixer(bool editMixer);
    void setMultiSelectMode(bool multiSelectMode);
    void setAuxSendMode(bool auxSendMode);
    void setSelectedAuxIndex(int selectedAuxIndex);
    void setZvfBypass(bool zvfBypass);
    // Announces every call.
    void setMouseActive(bool mouseActive);
    void setGroupingMode(bool groupingMode);
    void setInDeviceView(bool inDeviceView);
    void setMiniModeView(bool miniModeView);
    void setPressedSlidersCount(int pressedSlidersCount);
    void setEnableMultiTouch(bool enableMultiTouch);
    void setSelectedChannelCount(int selectedChannelCount);
    void setSystemName(const QString& systemName);
    // The old model goes once the new one is announced (QML may still hold it).
    void setFxModel1(Vorp::FxModel* model) { setFxModel(0, model); }
    void setFxModel2(Vorp::FxModel* model) { setFxModel(1, model); }
    void setFxModel3(Vorp::FxModel* model) { setFxModel(2, model); }
    void setFxModel4(Vorp::FxModel* model) { setFxModel(3, model); }
    void setFxPresetName1(const QString& name) { setFxPresetName(0, name); }
    void setFxPresetName2(const QString& name) { setFxPresetName(1, name); }
    void setFxPresetName3(const QString& name) { setFxPresetName(2, name); }
    void setFxPresetName4(const QString& name) { setFxPresetName(3, name); }
    // Every input, the masters and the returns back to their start values,
    // sent to the mixer.
    void resetAllChannelParams();
    // Nothing starts the timer: it is kept for a change of type that should
    // nudge every used input's preamp.
    void onModelChangeSignalTimerTimeout();
    void unSelectAllChannels();
    // Reports the instruments of the used inputs to usage analytics, and the
    // LanBus devices that feed them.
    void reportInstrumentAnalytics();
    // Follows the onboarding wizard: places its first instrument on input 0,
    // skips steps input 0 cannot show, and leaves aux-send mode where a step
    // needs the main mix.
    void handleOnboardingStep(const QString& stepID);
    void setSelectedInstrumentTypeIndex(int instrumentTypeIndex);
    void setInOfflineMode(bool inOfflineMode);
    void setInLanBusMode(bool inLanBusMode);
    // The mixer's preset lists, split into factory and user names.
    void onPresetNameList(const QString& dir, const QStringList& presetNameList);

    // Takes the input of that number off its strip, out of its group or pair
    // first. fromDevice: the mixer reported the input empty, so nothing is
    // sent back and the name the mixer holds stays.
    void removeAt(int channelIndex, bool removeChannelPreset = true, bool removeChannelInstrument = true);
    void removeChannel(Vorp::MixerChModel* channel, bool removeChannelPreset = true,
        bool removeChannelInstrument = true, bool fromDevice = false);
    // Takes the strip and its drum-kit children out of the list.
    void remove(Vorp::MixerChModel* pmodel);
    void expand(Vorp::MixerChModel*) { }
    void dropChannel(int, int) { }
    void loadPreset(int, int) { }
    void selectAllChannels();
    void deleteSelectedChannels();
    // The first free input that is in no group or pair takes the instrument.
    void addInstrument(int instrument, int instrumentType);
    // The input is emptied and reset first when it holds something.
    void addInstrumentAtChannelSlot(int channelSlotNumber, int instrument, int instrumentType);
    void addInstrumentToFreeStrip(int instrument);
    // The destination input takes over the source's content through the
    // system files; when the move cannot complete nothing changes.
    void moveChannel(int srcChIndex, int destChIndex);
    // Puts a strip back into the list at its channel index's place, before
    // the last two rows at the latest.
    void insertChannelRow(Vorp::MixerChModel* channel);
    void clearRows();
    void fetchPresetList(int channelIndex);
    void loadEqPreset(int channelIndex, const QString& presetName);
    QList<Vorp::MixerChModel*> createDrumKit(Vorp::MixerChModel* parent);
    static QString wmDisplayName(int type);

    // The system files of the open system (see MixerSystemFiles).
    void saveChannelInstrumentPresetData(int channelIndex);
    void loadChannelInstrumentPresetData(int channelIndex);
    void saveLineInData();
    void loadLineInData();
    void saveGroupAndPairData();
    void loadGroupAndPairData();
    void saveAuxAndMasterData();
    void loadAuxAndMasterData();
    void saveFxPresetData();
    void loadFxPresetData();
    void savePlayerData() { }
    void loadPlayerData() { }

    // Declared for the link's and the strips' wiring; the grouping, pairing,
    // LanBus, effect and file operations behind them do nothing yet.
    void removeChannelInstrumentPresetData(int channelIndex);
    // Groups and pairs (MixerModelGroups.cpp). A group master strip stands in
    // the list for its members, at its lowest member's place; a pair strip
    // for its two legs. Members return to the list in channel order.
    //
    // Groups the ticked inputs into groupIndex (-1: the first free group).
    Vorp::ViewGroupModel* group(int groupIndex = -1, bool fromDevice = false, bool fromCache = false);
    void group(int channelIndex1, int channelIndex2);
    // Joins that group, or with groupIndex -1 leaves the input's group.
    void addChanneltoExistingGroup(int channelIndex, int groupIndex, bool fromDevice = false);
    // A group left with fewer than two members dissolves.
    void unGroup(int channelIndex, bool fromCache = false);
    // Pairs the first two ticked strips, which must be neighbouring inputs
    // unless a saved pair is restored.
    Vorp::PairModel* pair(bool fromCache = false);
    void pair(int channelIndex1, int channelIndex2, bool fromCache = false);
    void unPair(int pairId, bool fromDevice = false, bool fromCache = false);
    // The mixer reports an input's stereo index: 0 pairs it with the next
    // input, -1 dissolves its pair; nothing is sent back.
    void handleStereoCommand(int channel, int stereoIndex);
    void handleVCACommand(int channel, int vcaIndex);
    // Slot index now runs effect modelType: a new slot model of that type,
    // which starts with the slot's last reported values.
    void onUpdateFxModel(int modelType, int index);
    // Applied to the slot model and kept for its successors.
    void onUpdateFxParam(const QString& paramName, int index, double value);
    // The local user presets of a type, handed to the mixer (or the offline
    // simulation); a file that is no JSON, too large or unable to travel in
    // one line is skipped.
    void writeOfflinePresetsToMixer(const QString& presetDirectory);

    // A saved system's data files: loaded into the models (and so sent to a
    // connected mixer), or sent with the model busy for the send interval.
    void loadSystemData(const QString& systemPath);
    void loadSystemDataAsync();
    void sendSystemData(const QString& systemPath);
    void finishSending();
    void finishLoading(const QString& systemPath, int wmModel, bool resetAllChannels = false);
    void saveSystemData();
    // Only remembers the folder a renamed system has now: nothing is read or sent.
    void setSystemPath(const QString& systemPath);
    // Hands the line to the mixer link.
    void appendCommand(const QByteArray& command);
    // Saves the open system, remembers the mixer in the last-mixer file and
    // asks the link for it; an empty address goes offline.
    void connectToDevice(const QString& ipAddress, const QString& wmModel);
    // At most once a run, and only for a mixer of the open system's type.
    void connectToLastDeviceConnected();
    // A MixerConnect::SIMULATE_TYPE; SIMULATE_NONE leaves the simulation.
    void simulateWmType(int type);
    void setFxVenueType(int venueType);

    // LanBus: the per-device store of the device bound to an input (see
    // LanBusDeviceStore), and the binding of devices the mixer reports.
    void readAndSetChannelData(int channelIndex);
    void writeChannelData(int channelIndex);
    void readAndSetChannelPresetData(int channelIndex);
    void writeChannelPresetData(int channelIndex);
    void readDeviceFiles();
    // Binds the input to the device the mixer reports on it, with the
    // device's stored settings; an input number outside the mixer's inputs or
    // an id that names no file binds and releases nothing.
    void addInputChannel(int channelNumber, const QString& deviceID);
    // LanBus discovery takes the inputs' preamps and phantom power from the
    // user: on start they are recorded (and the aux outputs muted), on stop
    // sent back as they were.
    void startStopLanbusDiscovery(bool startDiscovery);
    void backupPreampAndPhantom();
    void restorePreampAndPhantom();
    // Every input's phantom power off, then every preamp to the discovery gain.
    void switchOffPhantom();
    void switchOnPhantom();
    // Leaves LanBus mode and sends every LanBus input's stored settings again.
    void unsetLanBusMode();

public:
    // One paced LanBus line per output bus (numAux + 2) to the Wi-Fi network of
    // the application state; stops before a line once discovering() is false,
    // or in mixer mode once the device view is left. The link announces
    // lanBusLinesDone() at the end.
    void sendLanBus(std::function<bool()> discovering);
    // A hand-made LanBus line ("LANBUS^" put in front when missing); a text
    // that would split the line or add fields is refused.
    Q_INVOKABLE void sendLanbusMessage(const QString& text);
    // The preamp gain every input takes while the loudspeakers lock on.
    static constexpr double lanBusDiscoveryGain = 0.572152;
    QMap<int, double> preampBackup() const { return m_preampBackup; }
    QMap<int, bool> phantomBackup() const { return m_phantomBackup; }

public slots:

signals:
    // A preset of a channel refused a recall's data; the main window shows the message.
    void presetRefused(const QString& message);
    // A send left effect slots as the mixer runs them, whose effect the
    // system keeps unsent; the main window shows the message.
    void fxSlotsHeld(const QString& message);
    void wmModelChanged(Vorp::MixerModel::WMModel wmModel);
    void wmModelStringChanged(const QString& wmStringFromModel);
    void countChanged();
    // The strip list was rebuilt.
    void channelsCreated();
    void channelStripCreationFailed();
    void modeChanged();
    void showPrePostChanged();
    void editMixerChanged();
    void zvfBypassChanged();
    void mouseActiveChanged();
    void auxMastersChanged();
    void ipAddressChanged(const QString& ipAddress);
    void isDisconnectedChanged(bool isDisconnected);
    void systemNameChanged(const QString& systemName);
    void multiSelectModeChanged(bool multiSelectMode);
    void selectedChannelCountChanged(int selectedChannelCount);
    void inDeviceViewChanged(bool inDeviceView);
    void miniModeViewChanged(bool miniModeView);
    void groupingModeChanged(bool groupingMode);
    void auxSendModeChanged(bool auxSendMode);
    void selectedAuxIndexChanged(int selectedAuxIndex);
    void fxPresetName1Changed(const QString& name);
    void fxPresetName2Changed(const QString& name);
    void fxPresetName3Changed(const QString& name);
    void fxPresetName4Changed(const QString& name);
    void pressedSlidersCountChanged(int pressedSlidersCount);
    void enableMultiTouchChanged(bool enableMultiTouch);
    void inOfflineModeChanged(bool inOfflineMode);
    void inLanBusModeChanged(bool inLanBusMode);
    void changedSinceMixerChanged(bool changed);
    void connectingToMixer(bool connecting);
    void showFirmwareVersionWarningPopup(const QString& firmwareVersion);
    // The mixer chosen reported another model; the main window shows the text.
    void wrongMixerModel(const QString& message);
    void showHideMixerOfflineWarning();
    // The main window's and the top bar's: the group limits'
    // messages and the notice of a LanBus input.
    void noGroupSlotsAvailable();
    void groupChannelLimitExceeded();
    void pairingError();
    void lanBusInputFound(
        int channelNumber, const QString& deviceID, const QString& userName, const QString& deviceType);
    void loadingSystem(bool loading);
    void sendingToMixer(bool sending);
    // The mixer found a LanBus loudspeaker on that input.
    void lanBusDeviceAdded(int channelNumber, const QString& deviceID);
    void factoryPresetNameList(const QString& dir, const QStringList& presetNameList);
    void userPresetNameList(const QString& dir, const QStringList& presetNameList);
    void fxParamChanged(int chIndex, const QString& param, const QString& val);
    // The mixer link's events the saved-systems list follows.
    void allCommandsReceived();
    void receiveFromMixer(bool receive);
    void dataSent();
    void fxModel1Changed();
    void fxModel2Changed();
    void fxModel3Changed();
    void fxModel4Changed();
    // LanBus discovery starts and stops: the aux masters keep their mutes and
    // mute their outputs, then put the mutes back.
    void saveStateAndMuteAllAux();
    void restoreMutesForAllAux();
    // The saved-systems list's, for the mixer link.
    void syncSend(bool send);
    void disconnectTimeElapsed();
    void sessionDataFound();

private:
    RowNotifier rowNotifier();
    // Whether a refusal of a kind of the mixer's report may be logged now;
    // untold then tells how many were not.
    bool admitReportRefusal(const char* kind, QByteArray& untold);
    void createChannels();
    void connectLink();
    void setFxPresetName(int slot, const QString& name);
    // False when model already is the slot's.
    bool setFxModel(int slot, FxModel* model);
    // The slot's new model and its return take the system's saved effect.
    void restoreFxSlot(int slot, FxModel* model, const FxSlotRestore::Slot& saved);
    // The effects the slots run now wait for the types the simulation that
    // stands in for a lost mixer announces: it takes them, not its defaults.
    // A slot that still waits for the system's effect keeps waiting for it.
    void keepFxSlots();
    // The slot model's effect preset and its return's name one effect: when
    // either takes a name, the other takes it too.
    void shareFxPresetName(int slot, const QString& name);
    // Who answers now is a mixer back after a loss (or after the system was
    // opened without it): what it gets follows the user's answer.
    void onMixerReturned(bool receive);
    // A mixer back after a Receive reported other values than the system's.
    void onReturnCompared(bool differs);
    void resetChannel(MixerChModel* channel);
    // Out of its group or pair, back among the strips.
    void leaveGroupOrPair(MixerChModel* channel, bool fromDevice);
    // Takes the row out of the list, with its own remove notification.
    void takeRow(MixerChModel* channel);
    // The onboarding's strip step, for input 0 outside aux-send mode.
    void showChannelStripStep(int channelNumber);
    void resetMastersAndReturns();
    // Every meter to the level of silence.
    void restMeters();
    void readLastMixerFile();
    // The common part of loading and sending a system.
    void applySystemToModels();
    // The system files of the open system into the models, and back.
    void loadSystemFiles();
    void saveSystemFiles();

    MixerConnect* m_mixerLink = nullptr;
    std::unique_ptr<MixerLineDispatcher> m_dispatcher;
    std::unique_ptr<MixerSystemFiles> m_files;
    std::unique_ptr<LanBusDeviceStore> m_lanBusStore;
    bool m_channelDataReady = false;
    QTimer m_modelChangeSignalTimer;
    WMModel m_wmModel = WMNone;
    WMModel m_previousWmModel = WMNone;
    QList<MixerChModel*> m_rows;
    // Built for the largest mixer whatever the type.
    QList<MixerChModel*> m_channels;
    LineInChannel* m_lineInChannel = nullptr;
    MixerChModel* m_playerChannel = nullptr;
    QList<GlobalFXModel*> m_fxChannels;
    MasterChModel* m_masterChModel = nullptr;
    MasterModes m_mode = ModeMainLR;
    std::unique_ptr<GraphicEQModel> m_geqModel;
    QList<QObject*> m_auxMasters;
    QList<QObject*> m_groupChannels;
    QList<MixerChModel*> m_auxMasterModels;
    bool m_editMixer = true;
    bool m_zvfBypass = false;
    bool m_mouseActive = false;
    bool m_isDisconnected = true;
    bool m_inOfflineMode = false;
    bool m_inLanBusMode = MixerValueTable::initiallyOn("inLanBusMode");
    QString m_systemName;
    QString m_systemPath;
    SystemFileWriter& m_fileWriter;
    bool m_busy = false;
    // simulateWmType announced a load that no loadingSystem(false) ended yet.
    bool m_simulationLoadOpen = false;
    // The last switch of simulateWmType, as marked in the link, and the last
    // whose signals have all arrived.
    quint64 m_simulationSwitch = 0;
    quint64 m_simulationSwitchHandled = 0;
    // The link's mark after the values of the last applied system; 0 once
    // it has come back.
    quint64 m_systemValuesMark = 0;
    quint64 m_systemValuesMarks = 0;
    QTimer m_finishSendingTimer;
    QString m_ipAddress;
    QString m_mixerModelWord;
    QString m_lastMixerAddress;
    QString m_lastMixerModelWord;
    int m_selectedInstrumentTypeIndex = -1;
    InstrumentEventSink m_instrumentEvents;
    DeviceReportSink m_deviceReports;
    QString m_lastConnectedMixerAddr;
    QList<ViewGroupModel*> m_groups;
    QList<PairModel*> m_pairs;
    bool m_multiSelectMode = false;
    int m_selectedChannelCount = 0;
    bool m_inDeviceView = false;
    bool m_miniModeView = false;
    bool m_groupingMode = false;
    int m_pressedSlidersCount = 0;
    bool m_enableMultiTouch = true;
    bool m_auxSendMode = false;
    int m_selectedAuxIndex = 0;
    QString m_fxPresetNames[fxSlotCount];
    FxModel* m_fxModels[fxSlotCount] = {};
    // Only the names an effect type has: a mixer cannot grow it.
    QMap<QString, double> m_fxParamCache[fxSlotCount];
    FxSlotRestore m_fxSlotRestore;
    // The mixer type the open system was loaded, sent or made with.
    WMModel m_systemWmModel = WMNone;
    bool m_changedSinceMixer = false;
    const int m_presetNameLimit;
    // The mixer's state is the one taken (received), not the application's
    // pushed.
    bool m_takingMixerState = false;
    // The user chose to send the application's state to the live mixer; its
    // type reports recall their defaults then. Ends with the state taken or
    // a change of who answers.
    bool m_sendingOwnState = false;
    // The answer the user gave for the open system: it stands for a mixer
    // that drops and comes back while the system is open.
    enum class SystemAnswer
    {
        None, // not yet: a mixer back is asked about, as at the start
        Sent, // the system's values go to it again
        Received // asked about, as at the start, when it reports other values
    };
    void setSystemAnswer(SystemAnswer answer);
    SystemAnswer m_systemAnswer = SystemAnswer::None;
    // The mixer back gets the sent system once its window has passed.
    bool m_resendToReturnedMixer = false;
    QMap<QString, QJsonObject> m_deviceFileCache;
    // By input number, from discovery start until restored.
    QMap<int, double> m_preampBackup;
    QMap<int, bool> m_phantomBackup;
    // The mixer's reports refused (LanBus devices, stereo pairs): a mixer
    // repeating one writes a line a kind a minute.
    MixerPeerLog m_reportRefusals;
};

} // namespace Vorp
