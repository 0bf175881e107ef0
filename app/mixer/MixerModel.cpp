/*
 * Holds the application's picture of a mixer and keeps it in step with the mixer link on one side
 * and the system saved on disk on the other. The strips are created once into a fixed store
 * (m_channels, plus line-in and player), and m_rows is the list of those same objects that views
 * see, refitted when a system is opened. Commands leave through the link; reports come back as its
 * signals or through the line dispatcher. When mixer and system disagree, m_takingMixerState,
 * m_sendingOwnState and the SystemAnswer decide which side wins, so they must be set before values
 * flow. Applying a system follows a fixed order: reset, presets, files, then a mark sent through
 * the link to tell when the echoed values are in.
 */
#include "MixerModel.h"

#include "LanBusDeviceStore.h"
#include "MixerLineDispatcher.h"
#include "MixerSystemFiles.h"
#include "core/ApplicationFolders.h"
#include "core/JsonFile.h"
#include "core/JsonParser.h"
#include "core/Presets.h"
#include "core/PropertyConventions.h"
#include "core/RegularFile.h"
#include "core/SystemFileWriter.h"
#include "mixer/ChorusFxModel.h"
#include "mixer/DelayFxModel.h"
#include "mixer/GlobalFXModel.h"
#include "mixer/GraphicEQModel.h"
#include "mixer/InstrumentCluster.h"
#include "mixer/LineInChannel.h"
#include "mixer/MasterChModel.h"
#include "mixer/MixerChModel.h"
#include "mixer/PairModel.h"
#include "mixer/ReverbFxModel.h"
#include "mixer/RoomFxModel.h"
#include "mixer/StripRows.h"
#include "mixer/ViewGroupModel.h"
#include "mixerlink/MeterFrame.h"
#include "mixerlink/MixerConnect.h"
#include "mixerlink/MixerLine.h"
#include "mixerlink/MixerPaths.h"
#include "mixerlink/MixerPeerLog.h"
#include "mixerlink/MixerValueTable.h"
#include "presets/PresetCh.h"
#include "presets/PresetFx.h"
#include "presets/PresetTemplates.h"
#include "shell/ApplicationState.h"
#include "shell/OnBoardingWizard.h"
#include "shell/ServiceLocator.h"
#include "updates/AppAnalytics.h"

#include <QtCore/QDebug>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QMetaEnum>
#include <QtCore/QSet>

#include <algorithm>
#include <utility>

namespace Vorp {

namespace {

// The link's marks after an applied system's values, told apart from the
// marks of simulation switches, which count up from 1.
constexpr quint64 systemValuesMarkBit = quint64(1) << 63;

// Model words by WMModel.
const char* const modelWords[] = { "", "wm12", "wm16", "wm24" };

// The channel store holds as many inputs as the largest mixer, then the effect returns.
constexpr int storedInputs = MixerModel::storedInputCount;
// Also the number of GlobalFXModel strips createChannels appends behind the inputs, so return k
// lies at m_channels[storedInputs + k].
constexpr int storedFxReturns = 4;

// Numbered from just above Qt::UserRole, which keeps them clear of Qt's built-in roles. Views
// reach them by the names in roleNames(), so a role added here needs a name there and a case in
// data().
enum Roles
{
    GroupModelRole = Qt::UserRole + 1,
    PairModelRole,
    MixerChannelRole
};

// What a model has. Without a mixer: no inputs or aux buses, and every
// effect return shown.
const MixerPaths& stripsOf(MixerModel::WMModel type)
{
    // Static because the function returns a reference to it, which has to stay valid after the
    // call. It stands for 0 inputs, 0 aux buses and 4 effect returns.
    static constexpr MixerPaths noMixer(0, 0, storedFxReturns);
    // The type is used directly as an index into four words, so it must lie within WMNone..WM24.
    // finishLoading turns a number outside that range into WMNone before storing it.
    const MixerPaths* paths = MixerPaths::find(modelWords[type]);
    return paths != nullptr ? *paths : noMixer;
}

// A wm12 shows three of the effect returns.
int shownFxReturns(MixerModel::WMModel type)
{
    return stripsOf(type).returns();
}

// The preamp's start on a wm24, whose gain steps are not linear.
constexpr double wm24InputGain = 0.09523809524;

// Indexed by the mode itself, from ModeMainLR to ModeDevice, so the nine texts must keep the order
// of the enum. modeStr checks the range before it reads here.
const char* const modeTexts[]
    = { "MAIN L/R", "AUX 1", "AUX 2", "AUX 3", "AUX 4", "AUX MASTER", "SUB GROUPS", "GROUP SETUP", "DEVICE VIEW" };

} // namespace

// Construction order matters. The strips, the file helper, the dispatcher and the signal
// connections are in place before the link is started near the end, so nothing it reports from
// then on finds a receiver missing.
MixerModel::MixerModel(SystemFileWriter& files, QObject* parent, MixerLinkSettings linkSettings)
    : QAbstractListModel(parent)
    , m_fileWriter(files)
    , m_presetNameLimit(linkSettings.presetNameLimit)
    , m_reportRefusals(linkSettings.clock)
{
    for (QString& name : m_fxPresetNames)
        name = QStringLiteral("No Preset");
    m_masterChModel = new MasterChModel(this);
    m_geqModel = std::make_unique<GraphicEQModel>();
    // The settings are moved into the link here. presetNameLimit and clock were read in the
    // initialiser list, before the move; a setting needed by this class must be taken there too.
    m_mixerLink = new MixerConnect(QString(), this, std::move(linkSettings));
    m_modelChangeSignalTimer.setSingleShot(true);
    m_finishSendingTimer.setSingleShot(true);
    // The end of a send is decided by time: sendSystemData starts this timer, and two seconds
    // later finishSending reports the data as sent.
    m_finishSendingTimer.setInterval(2000);
    connect(&m_finishSendingTimer, &QTimer::timeout, this, &MixerModel::finishSending);
    // Whoever emits loadingSystem(false) closes the load that simulateWmType opened, so the
    // returning switch mark does not announce the end a second time.
    connect(this, &MixerModel::loadingSystem, this, [this](bool loading) {
        if (!loading)
            m_simulationLoadOpen = false;
    });
    m_lanBusStore = std::make_unique<LanBusDeviceStore>(m_fileWriter);
    readLastMixerFile();
    createChannels();
    m_files = std::make_unique<MixerSystemFiles>(*this, m_auxMasterModels);
    // The default sinks, which go to AppAnalytics. setAnalyticsSinks can put others in their
    // place.
    m_instrumentEvents = [](const QString& category, const QString& action) {
        AppAnalytics::instance()->sendEvent(category, action, QString(), QVariant(), QVariantMap());
    };
    m_deviceReports = [](const QStringList& ids) { AppAnalytics::instance()->sendUniqueDeviceEvents(ids); };
    connect(
        OnBoardingWizard::instance(), &OnBoardingWizard::currentStepChanged, this, &MixerModel::handleOnboardingStep);
    m_dispatcher = std::make_unique<MixerLineDispatcher>(*this, *m_mixerLink);
    // The link is given a plain pointer while m_dispatcher owns the object. The destructor deletes
    // the link in its body, before the members are destroyed, so the dispatcher outlives it.
    m_mixerLink->setLineSink(m_dispatcher.get());
    connectLink();
    m_mixerLink->start();
    for (GlobalFXModel* fx : qAsConst(m_fxChannels)) {
        fx->preset()->loadPreset(QStringLiteral("Acoustic 1"), false);
        // Connected after the load, so a name change made by loading the starting preset is not
        // passed on to the slot. The slot number is captured by value when the connection is made.
        connect(fx->fxReturnsPreset(), &Preset::presetNameChanged, this,
            [this, slot = fx->fxChannelIndex()](const QString& name) { shareFxPresetName(slot, name); });
    }
}

// The link is a child object and would be deleted by QObject anyway, but only after this class's
// members are gone. Deleting it by hand ends its thread while the dispatcher and the strips still
// exist.
MixerModel::~MixerModel()
{
    // Comes first, while the strips, the mixer type and the open path are still there to save
    // from.
    saveSystemData();
    m_mixerLink->disconnect();
    // This form of disconnect names a receiver: it cuts the connections that run from this model's
    // own signals to the link.
    disconnect(m_mixerLink);
    // Its destructor ends the protocol thread and sends what is still queued.
    delete m_mixerLink;
    m_mixerLink = nullptr;
    // The ticks were on this model's strips: a model made after starts with none.
    MixerChModel::forgetSelectedChannels();
}

// Called once, from the constructor. Slots on the same signal run in the order they are connected,
// so the order of lines matters where a signal appears twice: allCommandsReceived is passed on to
// this model's listeners before the lambda below it acts on the finished report.
void MixerModel::connectLink()
{
    MixerConnect* link = m_mixerLink;
    connect(&m_modelChangeSignalTimer, &QTimer::timeout, this, &MixerModel::onModelChangeSignalTimerTimeout);
    connect(link, &MixerConnect::eqParamChanged, this, &MixerModel::writeChannelPresetData);
    connect(link, &MixerConnect::dynParamChanged, this, &MixerModel::writeChannelPresetData);
    connect(link, &MixerConnect::gateParamChanged, this, &MixerModel::writeChannelPresetData);
    connect(m_masterChModel, &MasterChModel::showPrePostChanged, this, &MixerModel::showPrePostChanged);
    connect(this, &MixerModel::lanBusDeviceAdded, this, &MixerModel::addInputChannel);
    connect(link, &MixerConnect::disconnectedChanged, this, &MixerModel::setIsDisconnected);
    connect(link, &MixerConnect::showFirmwareVersionWarning, this, &MixerModel::showFirmwareVersionWarningPopup);
    connect(link, &MixerConnect::wrongMixerModel, this,
        [this](const QString& address, const QString& reported, const QString& expected) {
            // The three-text form of arg fills its places in a single pass, so a percent sign
            // inside a reported word is not mistaken for a later place. The type words are shown
            // in capitals: "wm16" reads "WM16".
            emit wrongMixerModel(QStringLiteral("The mixer at %1 is a %2, not the %3 chosen, and is not connected.")
                                     .arg(address, reported.toUpper(), expected.toUpper()));
        });
    connect(link, &MixerConnect::updateFxModel, this, &MixerModel::onUpdateFxModel);
    connect(link, &MixerConnect::updateFxParam, this, &MixerModel::onUpdateFxParam);
    connect(link, &MixerConnect::mixerWMTypeChanged, this, &MixerModel::setWmModelString);
    connect(link, &MixerConnect::showHideMixerOfflineWarning, this, &MixerModel::showHideMixerOfflineWarning);
    connect(link, &MixerConnect::stereoIndexCommandRecieved, this, &MixerModel::handleStereoCommand);
    connect(link, &MixerConnect::vcaCommandRecieved, this, &MixerModel::handleVCACommand);
    connect(link, &MixerConnect::offlineModeChanged, this, &MixerModel::setInOfflineMode);
    connect(link, &MixerConnect::connectingToMixer, this, &MixerModel::connectingToMixer);
    connect(this, &MixerModel::syncSend, link, &MixerConnect::setSyncSend);
    connect(this, &MixerModel::disconnectTimeElapsed, link, &MixerConnect::onOfflineTimerTimeout);
    connect(link, &MixerConnect::allCommandsReceived, this, &MixerModel::allCommandsReceived);
    connect(link, &MixerConnect::allCommandsReceived, this, [this] {
        // The mixer's whole state, taken: the system is the mixer's now.
        if (m_takingMixerState) {
            setChangedSinceMixer(false);
            setSystemAnswer(SystemAnswer::Received);
        }
        // std::exchange stands first, so the request is cleared whatever the other two conditions
        // say. One return of a mixer therefore leads to one resend at most, and sendSystemData is
        // not started again by the next full report.
        if (std::exchange(m_resendToReturnedMixer, false) && holdsSystem() && !m_systemPath.isEmpty())
            sendSystemData(m_systemPath);
        // Without a system nobody is asked about a mixer back: what it
        // reports is taken as the mixer's own.
        if (!holdsSystem())
            m_mixerLink->endReturnHold();
    });
    connect(link, &MixerConnect::returnCompared, this, &MixerModel::onReturnCompared);
    connect(link, &MixerConnect::syncSendWaitTimerStarted, this, &MixerModel::loadingSystem);
    connect(link, &MixerConnect::receiveFromMixer, this, &MixerModel::onMixerReturned);
    // syncSend(false) asks for the mixer's state, so sending our own ends with it. syncSend(true)
    // ends the taking but does not by itself allow effect recalls to a live mixer:
    // m_sendingOwnState is raised in sendSystemData.
    connect(this, &MixerModel::syncSend, this, [this](bool send) {
        m_takingMixerState = !send;
        if (!send)
            m_sendingOwnState = false;
    });
    connect(link, &MixerConnect::presetNameList, this, &MixerModel::onPresetNameList);
    connect(link, &MixerConnect::handled, this, [this](quint64 ticket) {
        // One signal carries two kinds of mark, split by the top bit. The second system applied
        // has the mark 2^63 + 2, while the second simulation switch has plain 2, so the two
        // counters cannot be confused.
        if (ticket & systemValuesMarkBit) {
            // Only the newest mark counts. If a second system is applied before the first one's
            // mark is back, the first mark no longer matches and the second goes on being awaited.
            if (ticket == m_systemValuesMark)
                m_systemValuesMark = 0;
            return;
        }
        // The link has made the last switch asked for and announced its type,
        // so whoever follows the type has had its turn to load a system. A
        // load announced for the switch that nobody ended ends here, else its
        // overlay stays. An earlier switch's mark comes too soon: the signals
        // of the later switch are still on their way.
        m_simulationSwitchHandled = ticket;
        if (ticket == m_simulationSwitch && m_simulationLoadOpen)
            emit loadingSystem(false);
    });
}

// Fills the store once; these objects are reused for whichever system or mixer type follows.
// Inputs come first, then the effect returns. Line-in and player stay outside m_channels and start
// with the index m_channels.size(), which equals storedInputs at that point, until
// rebuildChannelList gives them their row.
void MixerModel::createChannels()
{
    for (int i = 0; i < storedInputs; ++i) {
        auto* channel = new MixerChModel(this);
        m_channels.append(channel);
        channel->setChannelIndex(i);
    }
    for (int j = 0; j < groupCount; ++j) {
        auto* group = new ViewGroupModel(this, this);
        group->setGroupIndex(j);
        m_groups.append(group);
    }
    m_lineInChannel = new LineInChannel(this);
    m_lineInChannel->preset()->setSelectedLineIn(1);
    m_lineInChannel->setChannelIndex(m_channels.size());
    m_playerChannel = new MixerChModel(this);
    m_playerChannel->setChannelState(ChannelInfo::MediaPlayer);
    m_playerChannel->setChannelType(ChannelInfo::MediaPlayerChannel);
    m_playerChannel->setChannelView(ChannelInfo::NormalView);
    m_playerChannel->setChannelIndex(m_channels.size());
    for (int k = 0; k < storedFxReturns; ++k) {
        auto* fx = new GlobalFXModel(this);
        fx->setFxChannelIndex(k);
        m_fxChannels.append(fx);
        m_channels.append(fx);
        // The return has just been appended, so its index is the last one: return 2 gets
        // storedInputs + 2.
        fx->setChannelIndex(m_channels.size() - 1);
        fx->resetEq();
        fx->resetDynamics();
    }
}

// List model ------------------------------------------------------------------

int MixerModel::rowCount(const QModelIndex& parent) const
{
    // A flat list: an item has no children, so a valid parent answers 0, as Qt expects of list
    // models.
    return parent.isValid() ? 0 : m_rows.size();
}

// Groups and pairs are searched by the number the strip carries, and a strip in neither gives an
// empty QVariant. The pointers are cast to QObject* before wrapping, because QVariant::fromValue
// records the static type it is given.
QVariant MixerModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    MixerChModel* channel = m_rows.at(index.row());
    switch (role) {
    case MixerChannelRole:
        return QVariant::fromValue(static_cast<QObject*>(channel));
    case GroupModelRole:
        for (ViewGroupModel* group : m_groups)
            if (group->groupIndex() == channel->group())
                return QVariant::fromValue(static_cast<QObject*>(group));
        return {};
    case PairModelRole:
        for (PairModel* pair : m_pairs)
            if (pair->pairId() == channel->getPairId())
                return QVariant::fromValue(static_cast<QObject*>(pair));
        return {};
    default:
        return {};
    }
}

// The value is ignored on purpose of the design: the strips hold the state, and a call here just
// tells views to read the role again for that row.
bool MixerModel::setData(const QModelIndex& index, const QVariant&, int role)
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return false;
    emit dataChanged(index, index, { role });
    return true;
}

// Refused, because a row must be backed by an existing strip. Rows come in through
// insertChannelRow and rebuildChannelList instead.
bool MixerModel::insertRows(int, int, const QModelIndex&)
{
    return false;
}

// Takes strips out of the list without deleting them. Qt wants the last row inclusive while erase
// wants the end exclusive: row 3 with count 2 announces rows 3 to 4 and erases the range from 3 up
// to, but not including, 5.
bool MixerModel::removeRows(int row, int count, const QModelIndex& parent)
{
    if (parent.isValid() || count <= 0 || row < 0 || row + count > m_rows.size())
        return false;
    beginRemoveRows(QModelIndex(), row, row + count - 1);
    m_rows.erase(m_rows.begin() + row, m_rows.begin() + row + count);
    endRemoveRows();
    emit countChanged();
    return true;
}

QHash<int, QByteArray> MixerModel::roleNames() const
{
    return { { GroupModelRole, "groupModel" }, { PairModelRole, "pairModel" }, { MixerChannelRole, "mixerChannel" } };
}

// Channel set -----------------------------------------------------------------

MixerChModel* MixerModel::channelAt(int index) const
{
    // Reads the rows, whereas channelModelAt reads the store. The limit is the number of inputs,
    // so a row behind them, such as line-in or an effect return, is answered with null although it
    // exists.
    const int n = numInputs();
    if (n <= 0 || index < 0 || index >= n || index >= m_rows.size())
        return nullptr;
    return m_rows.at(index);
}

GlobalFXModel* MixerModel::fxChannelAt(int k) const
{
    return m_fxChannels.value(k, nullptr);
}

MixerChModel* MixerModel::channelByKey(const QUuid& key) const
{
    // A strip without a key of its own would compare equal to a null key, so a null key must find
    // nothing rather than the first such strip.
    if (key.isNull())
        return nullptr;
    for (MixerChModel* channel : m_channels)
        if (channel->key() == key)
            return channel;
    return nullptr;
}

MixerChModel* MixerModel::channelModelAt(int i) const
{
    return m_channels.value(i, nullptr);
}

QString MixerModel::inputLabel(int row) const
{
    const MixerChModel* channel = m_rows.value(row, nullptr);
    return channel != nullptr ? channel->typeName() : QString();
}

// Holds pointers to strips made elsewhere. A list shorter than numAux() does no harm in
// resetMastersAndReturns, whose loop is bounded by both.
void MixerModel::setAuxMasterModels(const QList<MixerChModel*>& auxMasterModels)
{
    m_auxMasterModels = auxMasterModels;
}

// The rows wanted for the current type, taken from the store. On a wm12 three returns are listed;
// the fourth stays in m_channels without a row.
StripSet MixerModel::stripSet() const
{
    StripSet set;
    set.inputs = m_channels.mid(0, numInputs());
    set.lineIn = m_lineInChannel;
    set.player = m_playerChannel;
    for (int k = 0; k < shownFxReturns(m_wmModel); ++k)
        set.fxReturns.append(m_fxChannels.at(k));
    return set;
}

// The begin and end calls are protected in QAbstractItemModel, so the code that edits m_rows from
// outside gets them wrapped as callbacks, in the order insert begin, insert end, remove begin,
// remove end. They capture this and must not outlive the model.
RowNotifier MixerModel::rowNotifier()
{
    return { [this](int first, int last) { beginInsertRows(QModelIndex(), first, last); }, [this] { endInsertRows(); },
        [this](int first, int last) { beginRemoveRows(QModelIndex(), first, last); }, [this] { endRemoveRows(); } };
}

// Empties the stored strips and then fits the rows to the current type. Commands are off and the
// system path is empty in between; an early return added here would leave the link silent and the
// open system without a path.
void MixerModel::rebuildChannelList()
{
    m_mixerLink->setShouldSendCommand(false);
    const QString systemPath = m_systemPath;
    // While the strips are cleared, code reacting to it finds no open system to write into, so the
    // files of the system being opened are not overwritten with emptied strips.
    m_systemPath.clear();
    // Every stored input, not only the new type's: a pair or group of the
    // last system's inputs past them would outlive it, and be saved into
    // the next system.
    for (int i = 0; i < storedInputs; ++i)
        removeAt(i, false, false);
    for (MixerChModel* channel : qAsConst(m_channels))
        if (channel->channelType() == ChannelInfo::InputChannel)
            channel->resetStrip();

    followStripSet(m_rows, stripSet(), rowNotifier());
    m_lineInChannel->setChannelIndex(m_rows.indexOf(m_lineInChannel));
    m_playerChannel->setChannelIndex(m_rows.indexOf(m_playerChannel));
    for (GlobalFXModel* fx : qAsConst(m_fxChannels)) {
        const int row = m_rows.indexOf(fx);
        // A return the type does not show has no row: indexOf gives -1 and the strip keeps the
        // index it had.
        if (row >= 0)
            fx->setChannelIndex(row);
    }

    m_systemPath = systemPath;
    emit channelsCreated();
    m_mixerLink->setShouldSendCommand(true);
}

// Mixer type ------------------------------------------------------------------

MixerModel::WMModel MixerModel::wmModelFromString(const QString& text)
{
    // The match is exact and case-sensitive: "wm16" gives WM16, while "WM16" or an unknown word
    // gives WMNone.
    for (int type = WM12; type <= WM24; ++type)
        if (text == QLatin1String(modelWords[type]))
            return static_cast<WMModel>(type);
    return WMNone;
}

QString MixerModel::wmModelString() const
{
    return QString::fromLatin1(modelWords[m_wmModel]);
}

QByteArray MixerModel::wmModelKey() const
{
    return QByteArray(modelWords[m_wmModel]);
}

int MixerModel::count() const
{
    return stripsOf(m_wmModel).inputs();
}

int MixerModel::numAux() const
{
    return stripsOf(m_wmModel).aux();
}

// m_channelDataReady is down while the type and its followers change. Slots connected directly run
// inside the two emits, where a system may be loaded, so the flag goes up again after them.
void MixerModel::setWmModelString(const QString& text)
{
    m_channelDataReady = false;
    m_wmModel = wmModelFromString(text);
    // A system opened while no mixer type was known is of the first one announced.
    if (m_systemWmModel == WMNone)
        m_systemWmModel = m_wmModel;
    if (m_lastConnectedMixerAddr != m_ipAddress)
        m_lastConnectedMixerAddr = m_ipAddress;
    if (m_previousWmModel != m_wmModel)
        m_previousWmModel = m_wmModel;
    emit wmModelStringChanged(text);
    emit wmModelChanged(m_wmModel);
    m_channelDataReady = true;
}

// Tells a real change from a repeated report, so the steps for losing or gaining a mixer run once
// per change. On a loss the meters fall, the system is saved and the type is cleared, in that
// order; on a gain the preset lists are requested.
void MixerModel::setIsDisconnected(bool isDisconnected)
{
    if (isDisconnected == m_isDisconnected)
        return;
    m_isDisconnected = isDisconnected;
    m_lastConnectedMixerAddr = m_ipAddress;
    if (isDisconnected) {
        restMeters();
        // Must precede clearing the type below: count() and wmModelKey() are derived from
        // m_wmModel, and with WMNone there are no inputs left to count.
        saveSystemData();
        setMultiSelectMode(false);
        m_wmModel = WMNone;
        emit wmModelStringChanged(wmModelString());
        emit wmModelChanged(m_wmModel);
    } else {
        for (const char* line : { "SETD^settings.lanbus^1", "PRESETLIST^ch", "PRESETLIST^fxcho", "PRESETLIST^fxdel",
                 "PRESETLIST^fxrev", "PRESETLIST^fxroom" })
            m_mixerLink->appendCommand(line);
    }
    emit isDisconnectedChanged(isDisconnected);
}

// Modes -----------------------------------------------------------------------

void MixerModel::setMode(MasterModes mode)
{
    m_mode = mode;
    // The strips do not see the mode change themselves, so the model emits their visibility
    // signals for them.
    for (MixerChModel* channel : qAsConst(m_rows)) {
        emit channel->userNameVisibleChanged();
        emit channel->auxVisibleChanged();
    }
    emit modeChanged();
    emit showPrePostChanged();
}

QString MixerModel::modeStr() const
{
    if (m_mode < ModeMainLR || m_mode > ModeDevice)
        return QStringLiteral("OOPS!");
    return QString::fromLatin1(modeTexts[m_mode]);
}

void MixerModel::setEditMixer(bool editMixer)
{
    m_editMixer = editMixer;
    if (editMixer)
        unSelectAllChannels();
    setMode(ModeMainLR);
    emit editMixerChanged();
    if (ServiceLocator* locator = ServiceLocator::instance(); locator != nullptr && locator->applicationState())
        emit locator->applicationState()->showLeftColumnChanged();
}

// There is no check for an unchanged value. A repeated false still clears the ticks, which
// applySystemToModels uses before and after it loads the files.
void MixerModel::setMultiSelectMode(bool multiSelectMode)
{
    m_multiSelectMode = multiSelectMode;
    if (!multiSelectMode)
        unSelectAllChannels();
    emit multiSelectModeChanged(multiSelectMode);
}

void MixerModel::setAuxSendMode(bool auxSendMode)
{
    m_auxSendMode = auxSendMode;
    emit auxSendModeChanged(auxSendMode);
    if (auxSendMode) {
        setMultiSelectMode(false);
        return;
    }
    // The faders show the main mix again.
    for (MixerChModel* channel : qAsConst(m_channels))
        emit channel->gainChanged(channel->gain(), true);
}

void MixerModel::setSelectedAuxIndex(int selectedAuxIndex)
{
    m_selectedAuxIndex = selectedAuxIndex;
    emit selectedAuxIndexChanged(selectedAuxIndex);
    // A copy of the list. Appending detaches it from m_channels, so line-in is visited here
    // without becoming part of the store, where the effect returns are expected right behind the
    // inputs.
    QList<MixerChModel*> channels = m_channels;
    channels.append(m_lineInChannel);
    for (MixerChModel* channel : qAsConst(channels)) {
        channel->setSelectedAuxIndex(selectedAuxIndex);
        emit channel->auxSendGainChanged(channel->auxSendGain());
        emit channel->auxSendMuteChanged(channel->auxSendMute());
        emit channel->auxSendPrePostChanged(channel->auxSendPrePost());
    }
    // The player takes the index as well, but its send signals are not emitted here.
    m_playerChannel->setSelectedAuxIndex(selectedAuxIndex);
}

void MixerModel::setZvfBypass(bool zvfBypass)
{
    m_zvfBypass = zvfBypass;
}

void MixerModel::setMouseActive(bool mouseActive)
{
    m_mouseActive = mouseActive;
    emit mouseActiveChanged();
}

void MixerModel::setGroupingMode(bool groupingMode)
{
    compareAndStore(this, m_groupingMode, groupingMode, &MixerModel::groupingModeChanged);
}

void MixerModel::setInDeviceView(bool inDeviceView)
{
    compareAndStore(this, m_inDeviceView, inDeviceView, &MixerModel::inDeviceViewChanged);
}

void MixerModel::setMiniModeView(bool miniModeView)
{
    compareAndStore(this, m_miniModeView, miniModeView, &MixerModel::miniModeViewChanged);
}

void MixerModel::setPressedSlidersCount(int pressedSlidersCount)
{
    compareAndStore(this, m_pressedSlidersCount, pressedSlidersCount, &MixerModel::pressedSlidersCountChanged);
}

void MixerModel::setEnableMultiTouch(bool enableMultiTouch)
{
    compareAndStore(this, m_enableMultiTouch, enableMultiTouch, &MixerModel::enableMultiTouchChanged);
}

void MixerModel::setSelectedChannelCount(int selectedChannelCount)
{
    compareAndStore(this, m_selectedChannelCount, selectedChannelCount, &MixerModel::selectedChannelCountChanged);
}

void MixerModel::setSystemName(const QString& systemName)
{
    compareAndStore(this, m_systemName, systemName, &MixerModel::systemNameChanged);
}

void MixerModel::setFxPresetName(int slot, const QString& name)
{
    // A change signal per slot, in the same order as m_fxPresetNames. Both arrays are indexed
    // without a check, so slot must be 0 to 3; shareFxPresetName and onUpdateFxModel test a slot
    // before they use it.
    static constexpr void (MixerModel::*changed[])(const QString&) = { &MixerModel::fxPresetName1Changed,
        &MixerModel::fxPresetName2Changed, &MixerModel::fxPresetName3Changed, &MixerModel::fxPresetName4Changed };
    compareAndStore(this, m_fxPresetNames[slot], name, changed[slot]);
}

// Silence is dispatched as if it were a meter line from the mixer, so the meters fall by the same
// path on which they rise. The check covers the time in the constructor before the dispatcher
// exists.
void MixerModel::restMeters()
{
    if (m_dispatcher)
        m_dispatcher->dispatchLine("VU2^" + MeterFrame::silence());
}

// The first test needs the old m_inOfflineMode to recognise the moment of going offline, so it
// must stay ahead of compareAndStore. The effects have to be kept there as well, before the
// simulation reports its own and onUpdateFxModel replaces the models.
void MixerModel::setInOfflineMode(bool inOfflineMode)
{
    // The simulation stands in for the live mixer of the open system (lost,
    // or left by going offline): a report, not a recall of its defaults.
    if (inOfflineMode && !m_inOfflineMode && !m_isDisconnected && holdsSystem())
        keepFxSlots();
    // Nothing the simulation holds is a mixer's state to take.
    if (inOfflineMode)
        m_takingMixerState = false;
    compareAndStore(this, m_inOfflineMode, inOfflineMode, &MixerModel::inOfflineModeChanged);
    // Nothing reports levels any more; the last ones would show signal that is not there.
    if (inOfflineMode)
        restMeters();
    // Whoever answers now, simulation or a mixer, the user has not chosen for it yet.
    m_sendingOwnState = false;
}

void MixerModel::setInLanBusMode(bool inLanBusMode)
{
    compareAndStore(this, m_inLanBusMode, inLanBusMode, &MixerModel::inLanBusModeChanged);
}

// Resets ----------------------------------------------------------------------

void MixerModel::resetAllChannelParams()
{
    m_channelDataReady = false;
    // Covers the inputs of the current type. Stored inputs past them are not touched here;
    // rebuildChannelList is what clears those.
    for (int i = 0; i < numInputs(); ++i)
        if (MixerChModel* channel = channelModelAt(i))
            resetChannel(channel);
    resetMastersAndReturns();
    m_channelDataReady = true;
}

// Puts an input back to the starting values of MixerValueTable. The input gain is the exception,
// since it depends on the mixer: about 0.0952 on a wm24 and 0 on the other types. Sends are reset
// for as many aux buses as the type has.
void MixerModel::resetChannel(MixerChModel* channel)
{
    channel->setInputGain(m_wmModel == WM24 ? wm24InputGain : 0, false, true);
    channel->resetInstrumentInDevice();
    channel->setStereoIndex(MixerValueTable::initialIndex("stereoIndex"), false, true);
    channel->setGain(MixerValueTable::initial("gain"), false, true);
    channel->setPan(MixerValueTable::initial("pan"), false, true);
    channel->setMute(MixerValueTable::initiallyOn("mute"), false, true);
    channel->setSolo(MixerValueTable::initiallyOn("solo"), false, true);
    // An empty strip's name is the one the mixer reported, not the user's.
    if (channel->channelView() != ChannelInfo::EmptyView)
        channel->setUserName(QString(), false, false);
    channel->setPhantom(MixerValueTable::initiallyOn("phantom"), false, true);
    for (int aux = 0; aux < numAux(); ++aux) {
        channel->setAuxSendGain(aux, MixerValueTable::initial("auxSendGain"), false, true);
        channel->setAuxSendMute(aux, MixerValueTable::initiallyOn("auxSendMute"), true, false);
        channel->setAuxSendPrePost(aux, MixerValueTable::initiallyOn("auxSendPrePost"), true, false);
    }
    channel->setFxReverb(MixerValueTable::initial("fxReverb"), false, true);
    channel->setFxReverbMute(MixerValueTable::initiallyOn("fxReverbMute"), false, true);
    channel->setFxDelay(MixerValueTable::initial("fxDelay"), false, true);
    channel->setFxDelayMute(MixerValueTable::initiallyOn("fxDelayMute"), false, true);
    channel->setFxChorus(MixerValueTable::initial("fxChorus"), false, true);
    channel->setFxChorusMute(MixerValueTable::initiallyOn("fxChorusMute"), false, true);
    channel->setFxRoom(MixerValueTable::initial("fxRoom"), false, true);
    channel->setFxRoomMute(MixerValueTable::initiallyOn("fxRoomMute"), false, true);
}

void MixerModel::resetMastersAndReturns()
{
    m_masterChModel->setGain(MixerValueTable::factory("m.mix"), false, true);
    m_masterChModel->setMute(MixerValueTable::initiallyOn("mute"), false, true);
    // Bounded by the type's buses and by the masters handed in, whichever is fewer. The fader's
    // start is looked up by the line's path, for k = 2 "a.2.mix"; the effect returns below do the
    // same with "f.2.mix".
    for (int k = 0; k < numAux() && k < m_auxMasterModels.size(); ++k) {
        MixerChModel* aux = m_auxMasterModels.at(k);
        aux->setGain(MixerValueTable::factory(("a." + QByteArray::number(k) + ".mix").toStdString()), false, true);
        aux->setSolo(MixerValueTable::initiallyOn("solo"), false, true);
        aux->setMute(MixerValueTable::initiallyOn("mute"), false, true);
    }
    // The player strip has no line path of its own: the media player sends
    // the player's values, so the strip is only put back.
    m_playerChannel->setGain(MixerValueTable::initial("gain"), true, true);
    m_playerChannel->setPan(MixerValueTable::initial("pan"), true, true);
    m_playerChannel->setMute(MixerValueTable::initiallyOn("mute"), true, true);
    m_playerChannel->setSolo(MixerValueTable::initiallyOn("solo"), true, true);
    m_lineInChannel->setGain(MixerValueTable::initial("gain"), false, true);
    m_lineInChannel->setPan(MixerValueTable::initial("pan"), false, true);
    m_lineInChannel->setMute(MixerValueTable::initiallyOn("mute"), false, true);
    m_lineInChannel->setSolo(MixerValueTable::initiallyOn("solo"), false, true);
    m_lineInChannel->setUserName(QString(), false, false);
    for (int k = 0; k < shownFxReturns(m_wmModel); ++k) {
        GlobalFXModel* fx = m_fxChannels.at(k);
        fx->setGain(MixerValueTable::factory(("f." + QByteArray::number(k) + ".mix").toStdString()), false, true);
        fx->setPan(MixerValueTable::initial("pan"), false, true);
        fx->setMute(MixerValueTable::initiallyOn("mute"), false, true);
        fx->setSolo(MixerValueTable::initiallyOn("solo"), false, true);
        fx->setUserName(QString(), false, false);
    }
}

void MixerModel::onModelChangeSignalTimerTimeout()
{
    for (int i = 0; i < numInputs(); ++i) {
        MixerChModel* channel = channelModelAt(i);
        if (channel == nullptr || channel->channelView() == ChannelInfo::EmptyView)
            continue;
        // A step away and back. On a strip whose gain is already 0, setting 0 alone would be no
        // change; going to 0.01 first makes the second call one.
        channel->setInputGain(0.01, false, false);
        channel->setInputGain(0, false, false);
    }
    emit wmModelStringChanged(wmModelString());
    emit wmModelChanged(m_wmModel);
    m_channelDataReady = true;
}

// Presets ---------------------------------------------------------------------

void MixerModel::onPresetNameList(const QString& dir, const QStringList& presetNameList)
{
    // Every preset keeps the lists by type: only the types presets have.
    QByteArray untold;
    // Gate lists are let through by name, in addition to the types PresetTemplates knows. Anything
    // else is dropped here, because the listeners file the lists by type.
    if (!PresetTemplates::all().contains(dir) && dir != QLatin1String("gate")) {
        if (admitReportRefusal("preset list type", untold))
            qWarning() << "Mixer preset list of an unknown type left out:" << dir.left(80) << untold.constData();
        return;
    }
    QStringList factory;
    QStringList user;
    QSet<QString> seen[2];
    // The limit counts entries as received, before duplicates are dropped. With a limit of 3, the
    // entries f:A, f:A, u:B, u:C give the factory list A and the user list B; C is past the limit.
    const int count = std::min(presetNameList.size(), m_presetNameLimit);
    if (count < presetNameList.size() && admitReportRefusal("preset list length", untold))
        qWarning() << "Mixer preset list of" << dir.left(80) << "holds" << presetNameList.size()
                   << "names; only the first" << count << "are kept" << untold.constData();
    for (int i = 0; i < count; ++i) {
        const QString& entry = presetNameList.at(i);
        // "f:" marks a factory preset and other entries count as the user's; mid(2) drops the
        // two-character mark in both cases. Duplicates are tracked per kind, so the same name may
        // stand once in each list.
        const bool isFactory = entry.startsWith(QLatin1String("f:"));
        const QString name = entry.mid(2);
        QSet<QString>& names = seen[isFactory ? 0 : 1];
        if (names.contains(name))
            continue;
        names.insert(name);
        (isFactory ? factory : user).append(name);
    }
    // Both lists are sent even when empty, so a type whose presets are gone replaces the names
    // listeners held before.
    emit factoryPresetNameList(dir, factory);
    emit userPresetNameList(dir, user);
}

// Effect slots ----------------------------------------------------------------

bool MixerModel::setFxModel(int slot, FxModel* model)
{
    // Returns whether the slot's model was replaced; the same pointer again changes nothing.
    // Callers check the slot, since it indexes m_fxModels directly and the last case takes
    // whatever is not 0, 1 or 2.
    FxModel* old = m_fxModels[slot];
    if (model == old)
        return false;
    m_fxModels[slot] = model;
    switch (slot) {
    case 0:
        emit fxModel1Changed();
        break;
    case 1:
        emit fxModel2Changed();
        break;
    case 2:
        emit fxModel3Changed();
        break;
    default:
        emit fxModel4Changed();
        break;
    }
    // The old model goes after the change signal, so listeners have moved to the new one, and
    // through the event loop, because code further up this call may still be using it.
    if (old != nullptr)
        old->deleteLater();
    return true;
}

// Swaps the slot's model for one of the reported effect. The steps build on each other: settle the
// type, create the model, claim the system's saved effect, follow or recall, publish the model,
// replay cached parameters, and restore the saved values last so that they stand.
void MixerModel::onUpdateFxModel(int modelType, int index)
{
    if (index < 0 || index >= fxSlotCount)
        return;
    // The mixer's state is taken: what the opened system saved gives way.
    if (m_takingMixerState)
        m_fxSlotRestore.clear();
    // The simulation runs the effect the open system holds for the slot: it
    // stands in for a mixer that has it, and no mixer says otherwise.
    if (const std::optional<FxSlotRestore::Slot>& waiting = m_fxSlotRestore.pending(index);
        waiting && m_inOfflineMode && waiting->type >= FXChannel::FXReverb && waiting->type <= FXChannel::FXRoom)
        modelType = waiting->type;
    FxModel* model = nullptr;
    QString name;
    switch (modelType) {
    case FXChannel::FXReverb:
        model = new ReverbFxModel(this);
        name = QStringLiteral("Reverb");
        break;
    case FXChannel::FXDelay:
        model = new DelayFxModel(this);
        name = QStringLiteral("Delay");
        break;
    case FXChannel::FXChorus:
        model = new ChorusFxModel(this);
        name = QStringLiteral("Chorus");
        break;
    case FXChannel::FXRoom:
        model = new RoomFxModel(this);
        name = QStringLiteral("Room");
        break;
    default:
        // An effect type outside these four leaves the slot's model as it was. No model has been
        // created yet, and the saved effect has not been claimed.
        return;
    }
    // Kept as a child so a model still waiting for deleteLater goes with this one.
    model->setParent(this);
    model->setIndex(index);
    // A mixer that runs another effect than the system's keeps it: the
    // system's waits, unsent, and the user sending the system hears why.
    const std::optional<FxSlotRestore::Slot> saved = m_fxSlotRestore.take(index, modelType);
    // Example: the system saved a delay for the slot and the mixer reports a reverb. take yields
    // nothing and the delay stays pending, so held is true: the model follows the reverb without a
    // recall, and the delay is kept for later. Had the mixer reported a delay, saved would hold it
    // and restoreFxSlot would apply it.
    const bool live = !m_isDisconnected && !m_inOfflineMode;
    const bool held = !saved && m_fxSlotRestore.pending(index);
    // The slot's model recalls the type's default, once for the slot; the
    // return's preset follows the values that recall sends. While the
    // mixer's state is taken, its effect keeps its parameters, and so does a
    // live mixer's until the user chose to send the application's state: a
    // recall would change the mixer unasked. While a saved system opens, its
    // saved effect is restored. Then nothing is recalled; the presets only
    // name the default until restored. Nor is it for a slot holding the
    // mixer's effect in place of the system's, which stays as the mixer has it.
    if (m_takingMixerState || saved || held || (live && !m_sendingOwnState))
        model->followType(modelType);
    else
        model->setType(modelType);
    model->setName(name);
    if (GlobalFXModel* fxReturn = fxChannelAt(index))
        fxReturn->followFxType(static_cast<FXChannel::FXChType>(modelType));
    if (setFxModel(index, model)) {
        // A copy, because onUpdateFxParam writes to the same cache while this loop runs over it.
        // The cache holds parameters reported before the model existed, which the new model would
        // otherwise miss.
        const QMap<QString, double> cache = m_fxParamCache[index];
        for (auto it = cache.constBegin(); it != cache.constEnd(); ++it)
            onUpdateFxParam(it.key(), index, it.value());
    }
    // Last, so the replayed reports of the slot's earlier effect do not
    // stand in the presets for the system's values.
    if (saved)
        restoreFxSlot(index, model, *saved);
    connect(model->presetFx(), &Preset::presetNameChanged, this,
        [this, index](const QString& presetName) { shareFxPresetName(index, presetName); });
    // Called once by hand, since the connection above was made after the preset may already have
    // changed its name.
    shareFxPresetName(index, model->presetFx()->presetName());
    if (held && live && m_sendingOwnState)
        tellFxSlotsHeld({ index });
}

// Gives the system's effect that waits for the slot, or null when nothing waits or the running
// effect has the same type. A slot without a model counts as held. The pointer leads into
// m_fxSlotRestore, so do not keep it across a take or clear.
const FxSlotRestore::Slot* MixerModel::heldFxSlot(int k) const
{
    const std::optional<FxSlotRestore::Slot>& waiting = m_fxSlotRestore.pending(k);
    if (!waiting)
        return nullptr;
    const FxModel* model = fxModelAt(k);
    return model == nullptr || model->type() != waiting->type ? &*waiting : nullptr;
}

void MixerModel::tellFxSlotsHeld(const QList<int>& waiting)
{
    // The words are indexed by the effect type's own value, so their order must stay that of the
    // enum. The range test below gives "effect" for a type outside it.
    static const char* const effects[] = { "reverb", "delay", "chorus", "room" };
    const auto effect = [](int type) {
        return QLatin1String(type >= FXChannel::FXReverb && type <= FXChannel::FXRoom ? effects[type] : "effect");
    };
    QStringList held;
    for (int slot : waiting) {
        const FxSlotRestore::Slot* saved = heldFxSlot(slot);
        const FxModel* running = fxModelAt(slot);
        if (saved == nullptr || running == nullptr)
            continue;
        const std::optional<FxSlotRestore::Recall>& preset
            = saved->returnPreset ? saved->returnPreset : saved->slotPreset;
        // Slots are counted from 1 for the reader, so index 1 appears as "slot 2". The second arg
        // call fills the three remaining places in one pass, which keeps a percent sign in a
        // preset name as plain text.
        held.append(QStringLiteral("slot %1: the mixer runs a %2, the system has the %3 \"%4\"")
                        .arg(slot + 1)
                        .arg(effect(running->type()), effect(saved->type), preset ? preset->name : QString()));
    }
    if (held.isEmpty())
        return;
    emit fxSlotsHeld(QStringLiteral("Effects not sent to the mixer (%1). Only the mixer can change a slot's effect; "
                                    "the system keeps its own.")
                         .arg(held.join(QStringLiteral("; "))));
}

int MixerModel::fxReturnCount() const
{
    return shownFxReturns(m_wmModel);
}

void MixerModel::restoreFxSlot(int slot, FxModel* model, const FxSlotRestore::Slot& saved)
{
    const auto recall = [](PresetFx* preset, const FxSlotRestore::Recall& kept) {
        if (preset != nullptr)
            preset->loadPresetFromJsonObject(kept.name, kept.values, kept.factory);
    };
    // The return first: when both were kept, the slot's values, sent last, stand.
    if (GlobalFXModel* fxReturn = fxChannelAt(slot); fxReturn != nullptr && saved.returnPreset)
        recall(fxReturn->fxReturnsPreset(), *saved.returnPreset);
    // Where the system kept just the return's preset, the slot gets that one. The reverse is not
    // done: a return without a saved preset is not recalled here.
    if (const std::optional<FxSlotRestore::Recall>& kept = saved.slotPreset ? saved.slotPreset : saved.returnPreset)
        recall(model->presetFx(), *kept);
}

// Files what the slots run now as if it had been saved with the system. When the simulation then
// reports its effects, onUpdateFxModel finds these entries, runs the kept type and restores the
// kept values.
void MixerModel::keepFxSlots()
{
    const auto current = [](const Preset* preset) {
        return FxSlotRestore::Recall { preset->presetName(), preset->presetJson(),
            preset->isFactoryPreset(preset->presetName()) };
    };
    for (int slot = 0; slot < fxSlotCount; ++slot) {
        const FxModel* model = m_fxModels[slot];
        // An entry already waiting came with the opened system and the mixer did not run it. It is
        // left in place; overwriting it with the running effect would lose the system's own.
        if (model == nullptr || model->presetFx() == nullptr || m_fxSlotRestore.pending(slot))
            continue;
        FxSlotRestore::Slot kept;
        kept.type = model->type();
        kept.slotPreset = current(model->presetFx());
        if (const GlobalFXModel* fxReturn = fxChannelAt(slot))
            kept.returnPreset = current(fxReturn->fxReturnsPreset());
        m_fxSlotRestore.keep(slot, kept);
    }
}

void MixerModel::shareFxPresetName(int slot, const QString& name)
{
    if (slot < 0 || slot >= fxSlotCount)
        return;
    // The comparison also ends a loop: selecting a name emits presetNameChanged, which is
    // connected back to shareFxPresetName. The second time round the names are equal and nothing
    // more is selected.
    const auto follow = [&name](Preset* preset) {
        if (preset != nullptr && preset->presetName() != name)
            preset->selectName(name);
    };
    if (FxModel* model = m_fxModels[slot])
        follow(model->presetFx());
    if (GlobalFXModel* fxReturn = fxChannelAt(slot))
        follow(fxReturn->fxReturnsPreset());
}

void MixerModel::onUpdateFxParam(const QString& paramName, int index, double value)
{
    if (index < 0 || index >= fxSlotCount)
        return;
    FxModel* model = m_fxModels[index];
    // The signal goes out when the slot's model accepts the parameter. The text carries up to 6
    // significant digits: 0.123456789 becomes "0.123457".
    if (model != nullptr && model->applyParameter(paramName, value))
        emit fxParamChanged(model->index(), paramName, QString::number(value, 'g', 6));
    // Cached even when the slot has no model yet, so that onUpdateFxModel can replay it; a later
    // value for the same name replaces the earlier one. The name test keeps unknown names from
    // piling up in the map.
    if (FxModel::isParameterName(paramName))
        m_fxParamCache[index].insert(paramName, value);
}

void MixerModel::setFxVenueType(int venueType)
{
    const QString name = venueType == 2 ? QStringLiteral("Medium Hall")
        : venueType == 3                ? QStringLiteral("Small Room")
                                        : QStringLiteral("Default Reverb");
    if (FxModel* first = m_fxModels[0]; first != nullptr && first->presetFx() != nullptr)
        first->presetFx()->loadPreset(name, false);
    if (FxModel* second = m_fxModels[1];
        second != nullptr && second->type() == FXChannel::FXReverb && second->presetFx() != nullptr)
        second->presetFx()->loadPreset(name, false);
}

// Queues one WRITEPRESET command per readable .json file in the folder for the current type, for
// instance presets/wm16/ch. A file that is too large, unreadable, not JSON or unfit for a line is
// skipped, and the rest still go.
void MixerModel::writeOfflinePresetsToMixer(const QString& presetDirectory)
{
    if (documentsFolder.isEmpty())
        return;
    const QString folder = documentsFolder + QStringLiteral("/presets/") + QString::fromLatin1(wmModelKey())
        + QLatin1Char('/') + presetDirectory;
    const QFileInfoList files = QDir(folder).entryInfoList({ QStringLiteral("*.json") }, QDir::Files, QDir::Unsorted);
    for (const QFileInfo& info : files) {
        if (info.size() > maxPresetFileBytes) {
            qWarning() << "Preset file too large, not written to the mixer:" << info.filePath();
            continue;
        }
        QFile file;
        QString reason;
        if (openRegularFile(file, info.filePath(), &reason) != RegularFileOpen::Opened) {
            qWarning() << "Preset file not read, not written to the mixer:" << info.filePath() << reason;
            continue;
        }
        // The read is bounded by itself, since the file may have grown after its size was looked
        // up: at most one byte past the limit is taken into memory.
        const QJsonDocument document = parseJson(file.read(maxPresetFileBytes + 1));
        if (document.isNull())
            continue;
        // The preset travels as one line, hence the compact JSON. The "u:" in front of the name
        // marks it as the user's, the same mark onPresetNameList strips from the names it
        // receives.
        const std::optional<QByteArray> line = MixerLine::command("WRITEPRESET",
            { presetDirectory, QStringLiteral("u:") + info.baseName(),
                QString::fromUtf8(document.toJson(QJsonDocument::Compact)) });
        if (!line) {
            qWarning() << "Preset file cannot travel in one line, not written to the mixer:" << info.filePath();
            continue;
        }
        m_mixerLink->appendCommand(*line);
    }
}

// Persistence -----------------------------------------------------------------

QVariant MixerModel::toVariant() const
{
    QVariantMap map;
    Presets::writeProperties(this, map, Presets::storedPropertyNames(this));
    map.insert(QStringLiteral("MasterChModel"), m_masterChModel->toVariant());
    QVariantList channels;
    for (const MixerChModel* channel : m_rows)
        channels.append(channel->toVariant());
    map.insert(QStringLiteral("channels"), channels);
    return map;
}

void MixerModel::fromVariant(const QVariant& variant)
{
    const QVariantMap map = variant.toMap();
    // The model's own properties are read first, then the master strip and the inputs; the view
    // state set at the end overrides any mode those properties brought along.
    Presets::readProperties(map, this, Presets::storedPropertyNames(this));
    m_masterChModel->fromVariant(map.value(QStringLiteral("MasterChModel")));
    const QVariantList channels = map.value(QStringLiteral("channels")).toList();
    for (int i = 0; i < channels.size() && i < storedInputs; ++i)
        m_channels.at(i)->fromVariant(channels.at(i));
    setEditMixer(true);
    setMode(ModeMainLR);
    setMouseActive(false);
    if (ServiceLocator* locator = ServiceLocator::instance(); locator != nullptr && locator->applicationState()) {
        locator->applicationState()->clearInitialMixer();
        locator->applicationState()->setPageState(ApplicationState::Mixer);
    }
}

// Channel list editing ----------------------------------------------------------

namespace {

// Being empty is not enough: an empty strip inside a group or pair, or in another state than
// normal, is already spoken for, and filling it would change that group or pair as well.
bool isFreeInput(const MixerChModel* channel)
{
    return channel != nullptr && channel->group() < 0 && !channel->isPaired()
        && channel->channelState() == ChannelInfo::Normal && channel->channelView() == ChannelInfo::EmptyView;
}

} // namespace

void MixerModel::showChannelStripStep(int channelNumber)
{
    if (channelNumber != 0 || m_auxSendMode)
        return;
    if (OnBoardingWizard* wizard = OnBoardingWizard::instance())
        wizard->show(QStringLiteral("OB_CHANNEL_STRIP"), false);
}

// Takes the lowest-numbered free input of the current type. When there is none, nothing is changed
// and channelStripCreationFailed tells the user.
void MixerModel::addInstrument(int instrument, int instrumentType)
{
    for (int i = 0; i < numInputs(); ++i) {
        MixerChModel* channel = channelModelAt(i);
        if (!isFreeInput(channel))
            continue;
        channel->setInstrument(instrument, instrumentType, false, false);
        channel->setLanBusDevice(false);
        showChannelStripStep(i);
        return;
    }
    emit channelStripCreationFailed();
}

void MixerModel::addInstrumentAtChannelSlot(int channelSlotNumber, int instrument, int instrumentType)
{
    MixerChModel* channel = channelSlotNumber < numInputs() ? channelModelAt(channelSlotNumber) : nullptr;
    if (channel == nullptr)
        return;
    // Replaced inside a group or pair, it would stay in the group's list and
    // out of the strips: it leaves first, as a removed input does.
    leaveGroupOrPair(channel, false);
    if (channel->channelView() != ChannelInfo::EmptyView)
        channel->clearChannel(true, true);
    // The reset has to come before setInstrument, because it also resets the instrument in the
    // device and would undo the new choice.
    resetChannel(channel);
    channel->setInstrument(instrument, instrumentType, false, false);
    channel->setLanBusDevice(false);
    showChannelStripStep(channelSlotNumber);
}

void MixerModel::addInstrumentToFreeStrip(int instrument)
{
    for (int i = 0; i < numInputs(); ++i) {
        MixerChModel* channel = channelModelAt(i);
        if (channel != nullptr && channel->group() < 0 && channel->channelView() == ChannelInfo::EmptyView) {
            channel->setInstrument(instrument, InstrumentBase::InstrNone, false, false);
            return;
        }
    }
    emit channelStripCreationFailed();
}

void MixerModel::removeAt(int channelIndex, bool removeChannelPreset, bool removeChannelInstrument)
{
    // The limit is the stored inputs, not those of the current type, because rebuildChannelList
    // also clears inputs the type does not show. It also keeps an index from reaching the effect
    // returns, which lie behind the inputs in the same store.
    if (channelIndex < 0 || channelIndex >= storedInputs)
        return;
    removeChannel(channelModelAt(channelIndex), removeChannelPreset, removeChannelInstrument);
}

void MixerModel::removeChannel(
    MixerChModel* channel, bool removeChannelPreset, bool removeChannelInstrument, bool fromDevice)
{
    if (channel == nullptr)
        return;
    leaveGroupOrPair(channel, fromDevice);
    channel->clearChannel(removeChannelPreset, removeChannelInstrument, fromDevice);
}

void MixerModel::leaveGroupOrPair(MixerChModel* channel, bool fromDevice)
{
    if (channel->isInGroup())
        unGroup(channel->channelIndex(), false);
    else if (channel->isPaired())
        unPair(channel->getPairId(), fromDevice, false);
}

// Removes the strip's rows together with those of its children, found by parentKey, as
// createDrumKit sets it. The objects themselves are not deleted here. With the last row gone, the
// application goes back to its landing page.
void MixerModel::remove(MixerChModel* pmodel)
{
    if (pmodel == nullptr)
        return;
    // Runs from the last row down, so that removing a row does not shift those still to be
    // visited.
    for (int row = m_rows.size() - 1; row >= 0; --row)
        if (m_rows.at(row)->parentKey() == pmodel->key())
            removeRows(row, 1);
    // Looked up after the children are gone, because removing rows above it moves the strip up.
    const int own = m_rows.indexOf(pmodel);
    if (own >= 0)
        removeRows(own, 1);
    if (!m_rows.isEmpty())
        return;
    if (ServiceLocator* locator = ServiceLocator::instance(); locator != nullptr && locator->applicationState()) {
        locator->applicationState()->setInitialMixer();
        locator->applicationState()->setPageState(ApplicationState::MixerLanding);
    }
}

// Empties the list by a model reset. Unlike remove(), it does not change the page shown.
void MixerModel::clearRows()
{
    beginResetModel();
    m_rows.clear();
    endResetModel();
    emit countChanged();
}

// Makes seven strips: kick, snare, three toms, overhead and hi-hat. They are owned by this model
// and tied to the drum strip by its key, but they are in neither m_rows nor m_channels: showing
// them is up to the caller.
QList<MixerChModel*> MixerModel::createDrumKit(MixerChModel* parent)
{
    QList<MixerChModel*> kit;
    if (parent == nullptr)
        return kit;
    for (int instrument : { InstrumentBase::Kick, InstrumentBase::Snare, InstrumentBase::Tom, InstrumentBase::Tom,
             InstrumentBase::Tom, InstrumentBase::Overhead, InstrumentBase::HiHat }) {
        auto* child = new MixerChModel(this);
        child->setParentKey(parent->key());
        child->setInstrument(instrument, InstrumentBase::Drums, true, false);
        kit.append(child);
    }
    return kit;
}

QString MixerModel::wmDisplayName(int type)
{
    switch (type) {
    case WM12:
        return QStringLiteral("TESSALY Wm12");
    case WM16:
        return QStringLiteral("TESSALY Wm16");
    case WM24:
        return QStringLiteral("TESSALY Wm24");
    default:
        return QStringLiteral("None");
    }
}

void MixerModel::selectAllChannels()
{
    for (MixerChModel* channel : qAsConst(m_rows))
        if (channel->channelState() == ChannelInfo::Normal && channel->channelView() != ChannelInfo::EmptyView
            && channel->channelType() == ChannelInfo::InputChannel)
            channel->setSelectedforGrouping(true);
}

void MixerModel::unSelectAllChannels()
{
    for (MixerChModel* channel : qAsConst(m_channels))
        channel->setSelectedforGrouping(false);
    // Ticks on strips gone from the list go too.
    MixerChModel::forgetSelectedChannels();
    // Set and announced directly, even when the count is already 0, so views are brought back in
    // step however the ticks were lost.
    m_selectedChannelCount = 0;
    emit selectedChannelCountChanged(0);
}

void MixerModel::deleteSelectedChannels()
{
    for (MixerChModel* channel : qAsConst(m_rows))
        if (channel->selectedforGrouping())
            channel->clearChannel(true, true);
    // After the loop, since leaving multi-select mode clears the very ticks the loop goes by.
    setMultiSelectMode(false);
}

void MixerModel::insertChannelRow(MixerChModel* channel)
{
    if (channel == nullptr)
        return;
    // Keeps the rows in order of channelIndex and leaves the last two rows at the end. Example:
    // rows with the indexes 0, 1, 4 and two more make a limit of 3; a strip with index 2 goes in
    // at row 2, before the 4, and one with index 7 at row 3. With fewer than two rows the limit is
    // 0.
    const int k = channel->channelIndex();
    const int limit = std::max(0, static_cast<int>(m_rows.size()) - 2);
    int p = limit;
    for (int row = 0; row < limit; ++row)
        if (m_rows.at(row)->channelIndex() >= k) {
            p = row;
            break;
        }
    beginInsertRows(QModelIndex(), p, p);
    m_rows.insert(p, channel);
    endInsertRows();
    emit countChanged();
}

void MixerModel::fetchPresetList(int channelIndex)
{
    if (channelIndex < 0 || channelIndex >= m_rows.size())
        return;
    if (MixerChModel* channel = channelModelAt(channelIndex); channel != nullptr && channel->preset() != nullptr)
        channel->preset()->presetList();
}

void MixerModel::loadEqPreset(int channelIndex, const QString& presetName)
{
    MixerChModel* channel = channelModelAt(channelIndex);
    if (channel == nullptr || channel->eqPreset() == nullptr || presetName.isEmpty())
        return;
    // The index goes in before the load, so that the preset is loaded for this strip and not for
    // one chosen earlier.
    channel->eqPreset()->setSelectedChannelIndex(channelIndex);
    channel->eqPreset()->loadPreset(presetName, false);
}

// Moves a strip by way of its file: the system is saved so the file holds the current values, the
// file is moved, the source is cleared and the destination loads from it. Without an open system
// there is no file and nothing moves. An index from storedInputs up is refused, as the effect
// returns start there.
void MixerModel::moveChannel(int srcChIndex, int destChIndex)
{
    saveSystemData();
    if (m_systemPath.isEmpty() || srcChIndex == destChIndex)
        return;
    MixerChModel* source = srcChIndex >= 0 && srcChIndex < storedInputs ? channelModelAt(srcChIndex) : nullptr;
    MixerChModel* destination = destChIndex >= 0 && destChIndex < storedInputs ? channelModelAt(destChIndex) : nullptr;
    if (source == nullptr || destination == nullptr) {
        qWarning() << "Strip not moved: no input" << srcChIndex << "or" << destChIndex;
        return;
    }
    if (!m_files->moveChannelFile(srcChIndex, destChIndex)) {
        qWarning() << "Strip not moved from input" << srcChIndex << "to" << destChIndex;
        return;
    }
    destination->setDeviceId(QString());
    // Deletes the source's file where it was copied rather than renamed.
    source->clearChannel(true, true);
    // Last, once the source is cleared: the destination's values come from the moved file and not
    // from the source object.
    loadChannelInstrumentPresetData(destChIndex);
}

// Declared for others ---------------------------------------------------------

void MixerModel::removeChannelInstrumentPresetData(int channelIndex)
{
    m_files->removeChannel(channelIndex);
}

// Both sinks must be callable, since reportInstrumentAnalytics calls them without testing them
// first.
void MixerModel::setAnalyticsSinks(InstrumentEventSink events, DeviceReportSink devices)
{
    m_instrumentEvents = std::move(events);
    m_deviceReports = std::move(devices);
}

void MixerModel::reportInstrumentAnalytics()
{
    // Sends an event for each strip in use, named by the enum keys of type and instrument, for
    // example "Drums_Kick". The device ids are gathered and reported together after the loop, and
    // not at all when no strip has one.
    const QMetaEnum types = QMetaEnum::fromType<InstrumentBase::InstrumentType>();
    const QMetaEnum instruments = QMetaEnum::fromType<InstrumentBase::Instrument>();
    QStringList ids;
    for (int i = 0; i < numInputs(); ++i) {
        const MixerChModel* channel = channelModelAt(i);
        if (channel == nullptr || channel->isEmpty())
            continue;
        m_instrumentEvents(QStringLiteral("Instrument"),
            QString::fromLatin1(types.valueToKey(channel->instrumentType())) + QLatin1Char('_')
                + QString::fromLatin1(instruments.valueToKey(channel->instrument())));
        const QString id = channel->deviceId().trimmed();
        if (!id.isEmpty())
            ids.append(id);
    }
    if (!ids.isEmpty())
        m_deviceReports(ids);
}

void MixerModel::setSelectedInstrumentTypeIndex(int instrumentTypeIndex)
{
    m_selectedInstrumentTypeIndex = instrumentTypeIndex;
}

void MixerModel::handleOnboardingStep(const QString& stepID)
{
    OnBoardingWizard* wizard = OnBoardingWizard::instance();
    const MixerChModel* first = m_channels.value(0, nullptr);
    // When the first strip is in a group or pair, the steps that need a single strip are passed
    // over: the strip step leads on to the master button, and the dynamics step goes back to the
    // instrument step.
    if (first != nullptr && (first->isPaired() || first->group() >= 0)) {
        if (stepID == QLatin1String("OB_CHANNEL_STRIP")) {
            wizard->show(QStringLiteral("OB_MASTER_BUTTON"), false);
            return;
        }
        if (stepID == QLatin1String("OB_DYNAMICS_ACTION")) {
            // The step is marked as not shown before it is asked for again, since it may have been
            // shown earlier in the tour.
            wizard->setShown(QStringLiteral("OB_INSTRUMENT"), false);
            wizard->show(QStringLiteral("OB_INSTRUMENT"), false);
            return;
        }
    }
    // The steps that may run while aux sends are on the faders. Another step ends that mode below,
    // which showChannelStripStep also depends on: it shows nothing in aux send mode.
    static const QStringList auxSendSteps { QStringLiteral("OB_ADD_INSTRUMENT"), QStringLiteral("OB_INSTRUMENT_TYPE"),
        QStringLiteral("OB_INSTRUMENT"), QStringLiteral("OB_CHANNEL_MENU"), QStringLiteral("OB_EDIT_ACTION"),
        QStringLiteral("OB_DELETE_ACTION"), QStringLiteral("OB_GROUP_ACTION"), QStringLiteral("OB_PAIR_ACTION"),
        QStringLiteral("OB_DYNAMICS_ACTION"), QStringLiteral("OB_FX"), QStringLiteral("OB_DYN"),
        QStringLiteral("OB_EQ") };
    if (!auxSendSteps.contains(stepID) && m_auxSendMode)
        setAuxSendMode(false);
    // The instrument type chosen earlier in the tour takes effect here: input 0 gets the first
    // instrument of that type, replacing what it held. An index of 0 or less means no choice was
    // made.
    if (stepID == QLatin1String("OB_CHANNEL_STRIP") && m_selectedInstrumentTypeIndex > 0) {
        if (m_auxSendMode)
            setAuxSendMode(false);
        addInstrumentAtChannelSlot(
            0, InstrumentCluster::firstInstrumentOfType(m_selectedInstrumentTypeIndex), m_selectedInstrumentTypeIndex);
    }
}

void MixerModel::setSystemPath(const QString& systemPath)
{
    m_systemPath = systemPath;
}

// Connection lifecycle ----------------------------------------------------------

QString MixerModel::lastMixerFilePath()
{
    return dataFolder + QStringLiteral("/lastMixerIPAndTypeFile.json");
}

// Only fills the remembered address and type; connecting is left to connectToLastDeviceConnected.
// A missing file passes without a log, while one that cannot be read or holds no object is logged.
// A field that is absent or no text becomes an empty string.
void MixerModel::readLastMixerFile()
{
    if (dataFolder.isEmpty())
        return;
    const JsonFile::ReadResult read = JsonFile::read(lastMixerFilePath());
    if (read.status != JsonFile::ReadStatus::Read || !read.document.isObject()) {
        if (read.status != JsonFile::ReadStatus::Missing)
            qWarning() << "Last mixer not remembered:" << lastMixerFilePath() << read.error;
        return;
    }
    const QJsonObject object = read.document.object();
    m_lastMixerAddress = object.value(QStringLiteral("ipAddress")).toString();
    m_lastMixerModelWord = object.value(QStringLiteral("wmModel")).toString();
}

// The open system is saved before the address changes. The chosen mixer is written down before the
// connection is attempted, so it is remembered for the next run even when it does not answer.
void MixerModel::connectToDevice(const QString& ipAddress, const QString& wmModel)
{
    saveSystemData();
    m_ipAddress = ipAddress;
    m_mixerModelWord = wmModel;
    if (!dataFolder.isEmpty()) {
        const QJsonObject object { { QStringLiteral("ipAddress"), ipAddress }, { QStringLiteral("wmModel"), wmModel } };
        // A failure is logged and noticed by the owner; the connection goes ahead.
        m_fileWriter.save(lastMixerFilePath(), QJsonDocument(object));
    }
    m_mixerLink->connectToMixer(ipAddress, wmModel);
    emit ipAddressChanged(ipAddress);
}

void MixerModel::connectToLastDeviceConnected()
{
    // Once a mixer type is known, a remembered mixer of another type is left alone: with wm16
    // current and wm24 remembered, nothing happens and the memory is kept.
    const QString current = wmModelString();
    if (!current.isEmpty() && current != m_lastMixerModelWord)
        return;
    if (m_lastMixerAddress.isEmpty())
        return;
    emit receiveFromMixer(false);
    emit disconnectTimeElapsed();
    // Copies, because connectToDevice takes references and the members are cleared before it is
    // called.
    const QString address = m_lastMixerAddress;
    const QString word = m_lastMixerModelWord;
    // Reconnected once a run at most.
    m_lastMixerAddress.clear();
    m_lastMixerModelWord.clear();
    connectToDevice(address, word);
}

void MixerModel::simulateWmType(int type)
{
    if (type < MixerConnect::SIMULATE_KWD || type > MixerConnect::SIMULATE_NONE)
        return;
    if (type != MixerConnect::SIMULATE_KWD) {
        m_simulationLoadOpen = true;
        emit loadingSystem(true);
    }
    m_mixerLink->setSimulateType(static_cast<MixerConnect::SIMULATE_TYPE>(type));
    // The mark is queued behind the switch and comes back through handled once the link has got
    // that far. After two quick switches with the marks 1 and 2, only 2 equals m_simulationSwitch,
    // so the first does not end the load early.
    m_mixerLink->markHandled(++m_simulationSwitch);
}

// INIT is recognised on its way to the link. The flags change before it is queued, so the reports
// it brings are already treated as the mixer's state to take.
void MixerModel::appendCommand(const QByteArray& command)
{
    // The scene's "Receive current settings from the mixer hardware".
    if (command == "INIT") {
        m_takingMixerState = true;
        m_sendingOwnState = false;
        setSystemAnswer(SystemAnswer::Received);
    }
    m_mixerLink->appendCommand(command);
}

// Records which way the open system's values last went and tells the link what to do when a mixer
// returns: ask the user, send the system again, or compare the report with the system.
void MixerModel::setSystemAnswer(SystemAnswer answer)
{
    m_systemAnswer = answer;
    switch (answer) {
    case SystemAnswer::None:
        m_mixerLink->setReturnPolicy(MixerConnect::ReturnPolicy::Ask);
        break;
    case SystemAnswer::Sent:
        m_mixerLink->setReturnPolicy(MixerConnect::ReturnPolicy::Send);
        break;
    case SystemAnswer::Received:
        m_mixerLink->setReturnPolicy(MixerConnect::ReturnPolicy::Compare);
        break;
    }
}

void MixerModel::onMixerReturned(bool receive)
{
    m_takingMixerState = receive;
    m_sendingOwnState = false;
    // The resend is only noted here. It runs from the allCommandsReceived handler, after the
    // returned mixer has finished its report, and is cleared there.
    m_resendToReturnedMixer = !receive && m_systemAnswer == SystemAnswer::Sent;
    // Sent: it gets the system again once its window has passed, unasked.
    // Received: the link compares its report with the system first.
    if (m_resendToReturnedMixer || (!receive && m_systemAnswer == SystemAnswer::Received))
        return;
    emit receiveFromMixer(receive);
}

void MixerModel::onReturnCompared(bool differs)
{
    // Without a difference the answer stays Received and nobody is asked. If the answer changed
    // while the comparison ran, for instance because the system was sent, the result no longer
    // matters.
    if (!differs || m_systemAnswer != SystemAnswer::Received)
        return;
    // Edits made after the Receive are the system's: the user chooses again
    // which way the values go, and until then the link holds the mixer's.
    setSystemAnswer(SystemAnswer::None);
    m_takingMixerState = false;
    emit receiveFromMixer(false);
}

// Loading, sending and saving a system --------------------------------------------

void MixerModel::loadSystemData(const QString& systemPath)
{
    // Loaded beside a live mixer, the system goes to it: the user sent it.
    setSystemAnswer(!m_isDisconnected && !m_inOfflineMode ? SystemAnswer::Sent : SystemAnswer::None);
    m_busy = true;
    emit loadingSystem(true);
    // The path is set before m_files is asked for the changed mark, which belongs to the system at
    // that path.
    m_systemPath = systemPath;
    m_systemWmModel = m_wmModel;
    m_changedSinceMixer = m_files->changedSinceMixer();
    emit changedSinceMixerChanged(m_changedSinceMixer);
    loadSystemDataAsync();
}

// Runs to its end before returning. The rows are fitted to the type first, then filled with the
// system's values. m_busy drops after the signal, so slots that run directly on
// loadingSystem(false) still see the model as busy.
void MixerModel::loadSystemDataAsync()
{
    rebuildChannelList();
    applySystemToModels();
    emit loadingSystem(false);
    m_busy = false;
}

// Applies the system again without rebuilding the rows. The flags go first, so effect slots
// reported meanwhile recall their presets to the mixer. The model stays busy until finishSending;
// a second send within the two seconds restarts the timer and so moves the end back.
void MixerModel::sendSystemData(const QString& systemPath)
{
    setSystemAnswer(SystemAnswer::Sent);
    m_takingMixerState = false;
    m_sendingOwnState = true;
    m_busy = true;
    emit sendingToMixer(true);
    m_systemPath = systemPath;
    m_systemWmModel = m_wmModel;
    applySystemToModels();
    m_finishSendingTimer.start();
}

void MixerModel::finishSending()
{
    m_finishSendingTimer.stop();
    emit sendingToMixer(false);
    emit dataSent();
    m_busy = false;
    // The mixer has been given the system's values, so the two count as equal until the next edit.
    setChangedSinceMixer(false);
}

// Writes the mark to disk when it really changes. loadSystemData and finishLoading set the member
// directly instead, because there the value was just read or belongs to a new system.
void MixerModel::setChangedSinceMixer(bool changed)
{
    if (changed == m_changedSinceMixer)
        return;
    m_changedSinceMixer = changed;
    m_files->saveChangedSinceMixer(changed);
    emit changedSinceMixerChanged(changed);
}

void MixerModel::applySystemToModels()
{
    {
        // Held to the end of this inner block, so the mark after it is queued once the hold is
        // released. Moving the mark inside would change that order.
        const MixerConnect::HeldWakes held(*m_mixerLink);
        // The reset comes before the files, so a value a file does not hold stands at its starting
        // value and not at the previous system's.
        resetAllChannelParams();
        setMultiSelectMode(false);
        for (const char* type : { "ch", "fxcho", "fxdel", "fxrev", "fxroom" })
            writeOfflinePresetsToMixer(QString::fromLatin1(type));
        loadSystemFiles();
        setMultiSelectMode(false);
        connectToLastDeviceConnected();
    }
    // Many loaded values reach the strips only as the link's echo: until the
    // mark comes back after them, a save would write the reset values.
    m_systemValuesMark = systemValuesMarkBit | ++m_systemValuesMarks;
    m_mixerLink->markHandled(m_systemValuesMark);
}

// Takes over a system by path and type without loading its values: the rows are rebuilt, and the
// parameters are reset when the caller asks for it, as for a new system.
void MixerModel::finishLoading(const QString& systemPath, int wmModel, bool resetAllChannels)
{
    m_systemPath = systemPath;
    // The number comes from outside the enum's control, so one out of range, such as 7, becomes
    // WMNone rather than an index past the word table.
    m_wmModel = wmModel >= WMNone && wmModel <= WM24 ? static_cast<WMModel>(wmModel) : WMNone;
    m_systemWmModel = m_wmModel;
    // Nothing of an earlier system waits for its effect slots, and the user
    // has not answered for this one yet.
    m_fxSlotRestore.clear();
    setSystemAnswer(SystemAnswer::None);
    // A new system starts as the mixer's; an existing one says what it kept.
    m_changedSinceMixer = !resetAllChannels && m_files->changedSinceMixer();
    emit changedSinceMixerChanged(m_changedSinceMixer);
    rebuildChannelList();
    if (resetAllChannels)
        resetAllChannelParams();
    emit loadingSystem(false);
}

// Called ahead of steps that would change what is saved or where: a new connection, the loss of a
// mixer, moving a strip and destruction. The device store is flushed too, so its waiting writes do
// not stay behind.
void MixerModel::saveSystemData()
{
    saveSystemFiles();
    m_lanBusStore->flush();
}

// The load and save methods from here on hand over to m_files, which was given this model and
// works on its strips. They must not be called before the constructor has created it.
void MixerModel::loadSystemFiles()
{
    m_files->load();
}

void MixerModel::saveSystemFiles()
{
    m_files->save();
}

void MixerModel::saveChannelInstrumentPresetData(int channelIndex)
{
    m_files->saveChannel(channelIndex);
}

void MixerModel::loadChannelInstrumentPresetData(int channelIndex)
{
    m_files->loadChannel(channelIndex);
}

void MixerModel::saveLineInData()
{
    m_files->saveLineIn();
}

void MixerModel::loadLineInData()
{
    m_files->loadLineIn();
}

void MixerModel::saveGroupAndPairData()
{
    m_files->saveGroupsAndPairs();
}

void MixerModel::loadGroupAndPairData()
{
    m_files->loadGroupsAndPairs();
}

void MixerModel::saveAuxAndMasterData()
{
    m_files->saveAuxAndMaster();
}

void MixerModel::loadAuxAndMasterData()
{
    m_files->loadAuxAndMaster();
}

void MixerModel::saveFxPresetData()
{
    m_files->saveFxChannels();
}

void MixerModel::loadFxPresetData()
{
    m_files->loadFxChannels();
}

// The limit is kept per mixer address and kind of refusal, so one mixer's flood does not silence
// the first message about another. untold is filled with a note on the messages held back, ready
// to be added to the log line.
bool MixerModel::admitReportRefusal(const char* kind, QByteArray& untold)
{
    return m_reportRefusals.admit(m_ipAddress, kind, untold);
}

} // namespace Vorp
