/*
 * Keeps a fixed store of channel objects and shows a part of it as list rows that depend on the
 * mixer type. The constructor fills m_channels with the inputs and effect returns and makes the
 * line input and player beside them; m_rows stays empty until rebuildChannelList() runs. A rebuild
 * reads the type in m_wmModel, so the type has to be set first. Changing rows adds or drops
 * pointers only, and the channel objects live as long as the model, their parent.
 */
#include "MixerModel.h"

#include "MixerConnect.h"
#include "core/ApplicationState.h"
#include "core/PropertyConventions.h"
#include "core/ServiceLocator.h"
#include "mixerchannels/GlobalFXModel.h"
#include "mixerchannels/LineInChannel.h"
#include "mixerchannels/MixerChModel.h"

namespace Vorp {

namespace {

// One row of mixerTypes. The table is indexed by m_wmModel without a range check, so its order
// must follow the WMModel enum, and each write to m_wmModel must keep it between WMNone and WM24.
struct MixerType
{
    const char* word;
    int inputs;
    int auxes;
};

// By WMModel.
const MixerType mixerTypes[] = { { "", 0, 0 }, { "wm12", 8, 2 }, { "wm16", 12, 4 }, { "wm24", 20, 8 } };

// The channel store holds as many inputs as the largest mixer, then the effect returns.
constexpr int storedInputs = MixerModel::storedInputCount;
constexpr int storedFxReturns = 4;

enum Roles
{
    GroupModelRole = Qt::UserRole + 1,
    PairModelRole,
    MixerChannelRole
};

// A wm12 shows three of the effect returns.
int shownFxReturns(MixerModel::WMModel type)
{
    // WMNone also gets four, so a rebuild without a type gives 0 inputs + 4 returns + 2 = 6 rows.
    return type == MixerModel::WM12 ? 3 : storedFxReturns;
}

} // namespace

MixerModel::MixerModel(QObject* parent)
    : QAbstractListModel(parent)
{
    for (int i = 0; i < storedInputs; ++i) {
        auto* channel = new MixerChModel(this);
        channel->setChannelIndex(i);
        m_channels.append(channel);
    }
    // The line input and the player stay out of m_channels, so store entries 20 to 23 are the
    // effect returns. The indexes these two get here last until rebuildChannelList() replaces them
    // with row numbers.
    m_lineInChannel = new LineInChannel(this);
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
        fx->setChannelIndex(m_channels.size() - 1);
        fx->resetEq();
        fx->resetDynamics();
    }
}

int MixerModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_rows.size();
}

QVariant MixerModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    // No groups or pairs are made yet, so a row has none.
    if (role == MixerChannelRole)
        return QVariant::fromValue(static_cast<QObject*>(m_rows.at(index.row())));
    return {};
}

bool MixerModel::setData(const QModelIndex& index, const QVariant&, int role)
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return false;
    emit dataChanged(index, index, { role });
    return true;
}

bool MixerModel::insertRows(int, int, const QModelIndex&)
{
    return false;
}

bool MixerModel::removeRows(int row, int count, const QModelIndex& parent)
{
    if (parent.isValid() || count <= 0 || row < 0 || row + count > m_rows.size())
        return false;
    // Qt wants the last row inclusive, while erase() takes an exclusive end: row 3 with count 2
    // announces rows 3 to 4 and erases up to 5.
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

MixerChModel* MixerModel::channelAt(int index) const
{
    const int n = numInputs();
    // The type can be set before the rows are built, so both bounds are needed: with a wm24 and no
    // rebuild yet, n is 20 but m_rows is empty.
    if (n <= 0 || index < 0 || index >= n || index >= m_rows.size())
        return nullptr;
    return m_rows.at(index);
}

GlobalFXModel* MixerModel::fxChannelAt(int k) const
{
    return m_fxChannels.value(k, nullptr);
}

void MixerModel::removeAt(int channelIndex, bool, bool removeChannelInstrument)
{
    MixerChModel* channel = channelModelAt(channelIndex);
    // The effect returns share the store from index 20 on and are refused here, as is an index
    // outside it.
    if (channel == nullptr || channelIndex >= storedInputs)
        return;
    channel->clearChannel();
    if (removeChannelInstrument)
        channel->resetInstrumentInDevice();
}

// Fits the rows to the current type by inserting and removing only the difference, so that views
// keep the rows that stay. Sending is off throughout, and receivers of channelsCreated() still run
// with it off but with the system path already restored.
void MixerModel::rebuildChannelList()
{
    MixerConnect* link = MixerConnect::instance();
    if (link != nullptr)
        link->setShouldSendCommand(false);
    const QString systemPath = m_systemPath;
    // Whatever asks for systemPath() while the strips are reset gets an empty path; the real one
    // is put back before channelsCreated().
    m_systemPath.clear();
    const int n = numInputs();
    const int f = shownFxReturns(m_wmModel);
    const int total = n + f + 2;
    for (MixerChModel* channel : qAsConst(m_channels))
        if (channel->channelType() == ChannelInfo::InputChannel)
            channel->resetStrip();

    // The line input sits right after the inputs, so its row is the number of inputs shown now.
    // From wm16 to wm12, c is 12 and n is 8, and rows 8 to 11 go; from wm12 to wm24, stored inputs
    // 8 to 19 are inserted before it.
    const int c = m_rows.indexOf(m_lineInChannel);
    if (c < 0) {
        beginInsertRows(QModelIndex(), 0, total - 1);
        m_rows = m_channels.mid(0, n);
        m_rows.append(m_lineInChannel);
        m_rows.append(m_playerChannel);
        for (int k = 0; k < f; ++k)
            m_rows.append(m_fxChannels.at(k));
        endInsertRows();
    } else if (n < c) {
        beginRemoveRows(QModelIndex(), n, c - 1);
        m_rows.erase(m_rows.begin() + n, m_rows.begin() + c);
        endRemoveRows();
    } else if (c < n) {
        beginInsertRows(QModelIndex(), c, n - 1);
        for (int i = c; i < n; ++i)
            m_rows.insert(i, m_channels.at(i));
        endInsertRows();
    }
    // The types differ by at most one effect return, so one row at the end settles the rest. From
    // wm16 to wm12, 18 rows less 4 inputs leave 14 against a total of 13, and the fourth return
    // goes.
    if (m_rows.size() < total) {
        beginInsertRows(QModelIndex(), m_rows.size(), m_rows.size());
        m_rows.append(m_fxChannels.at(f - 1));
        endInsertRows();
    } else if (m_rows.size() > total) {
        beginRemoveRows(QModelIndex(), m_rows.size() - 1, m_rows.size() - 1);
        m_rows.removeLast();
        endRemoveRows();
    }
    m_lineInChannel->setChannelIndex(m_rows.indexOf(m_lineInChannel));
    m_playerChannel->setChannelIndex(m_rows.indexOf(m_playerChannel));
    // From here a return's channel index is its row, not its place in the store: on a wm12 the
    // first return has index 10, where channelModelAt(10) is an input. A return that is not shown
    // keeps its former index.
    for (GlobalFXModel* fx : qAsConst(m_fxChannels)) {
        const int row = m_rows.indexOf(fx);
        if (row >= 0)
            fx->setChannelIndex(row);
    }

    m_systemPath = systemPath;
    emit channelsCreated();
    if (link != nullptr)
        link->setShouldSendCommand(true);
}

MixerModel::WMModel MixerModel::wmModelFromString(const QString& text)
{
    for (int type = WM12; type <= WM24; ++type)
        if (text == QLatin1String(mixerTypes[type].word))
            return static_cast<WMModel>(type);
    return WMNone;
}

QString MixerModel::wmModelString() const
{
    return QString::fromLatin1(mixerTypes[m_wmModel].word);
}

QByteArray MixerModel::wmModelKey() const
{
    return QByteArray(mixerTypes[m_wmModel].word);
}

int MixerModel::count() const
{
    return mixerTypes[m_wmModel].inputs;
}

int MixerModel::numAux() const
{
    return mixerTypes[m_wmModel].auxes;
}

void MixerModel::writeChannelProperty(int, const QString&, const QVariant&) { }

MixerChModel* MixerModel::channelByKey(const QUuid& key) const
{
    // Without this check a null key would match the first channel that has no key. The line input
    // and the player are not in m_channels and so are not searched.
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

// Changes the type alone: count() and numAux() follow at once, while the rows keep their shape
// until rebuildChannelList() runs. Both signals go out even when the type stays the same.
void MixerModel::setWmModelString(const QString& text)
{
    m_wmModel = wmModelFromString(text);
    emit wmModelStringChanged(text);
    emit wmModelChanged(m_wmModel);
}

void MixerModel::setIsDisconnected(bool isDisconnected)
{
    if (isDisconnected == m_isDisconnected)
        return;
    m_isDisconnected = isDisconnected;
    // The type is cleared before isDisconnectedChanged() goes out, so its receivers already read
    // WMNone. Connecting does not bring the type back; it has to be set again.
    if (isDisconnected) {
        m_wmModel = WMNone;
        emit wmModelStringChanged(wmModelString());
        emit wmModelChanged(m_wmModel);
    }
    emit isDisconnectedChanged(isDisconnected);
}

void MixerModel::setMode(MasterModes mode)
{
    m_mode = mode;
    emit modeChanged();
    emit showPrePostChanged();
}

void MixerModel::setEditMixer(bool editMixer)
{
    m_editMixer = editMixer;
    if (editMixer)
        unSelectAllChannels();
    // Entering and leaving edit mode both return to the main mode. m_editMixer is already set, so
    // receivers of modeChanged() read the new value.
    setMode(ModeMainLR);
    emit editMixerChanged();
    if (ServiceLocator* locator = ServiceLocator::instance(); locator != nullptr && locator->applicationState())
        emit locator->applicationState()->showLeftColumnChanged();
}

void MixerModel::unSelectAllChannels()
{
    emit selectedChannelCountChanged(0);
}

void MixerModel::reportInstrumentAnalytics() { }

void MixerModel::setInOfflineMode(bool inOfflineMode)
{
    compareAndStore(this, m_inOfflineMode, inOfflineMode, &MixerModel::inOfflineModeChanged);
}

void MixerModel::setInLanBusMode(bool inLanBusMode)
{
    compareAndStore(this, m_inLanBusMode, inLanBusMode, &MixerModel::inLanBusModeChanged);
}

void MixerModel::loadSystemData(const QString& systemPath)
{
    emit loadingSystem(true);
    // Stored before the rebuild, which saves and restores it, so receivers of channelsCreated()
    // read the new folder.
    m_systemPath = systemPath;
    rebuildChannelList();
    emit loadingSystem(false);
}

void MixerModel::finishLoading(const QString& systemPath, int wmModel, bool)
{
    m_systemPath = systemPath;
    // A number from outside is held to the enum, since the type indexes mixerTypes: 4 would read
    // past its end and becomes WMNone.
    m_wmModel = wmModel >= WMNone && wmModel <= WM24 ? static_cast<WMModel>(wmModel) : WMNone;
    rebuildChannelList();
    emit loadingSystem(false);
}

void MixerModel::saveSystemData() { }

void MixerModel::sendSystemData(const QString& systemPath)
{
    m_systemPath = systemPath;
}

void MixerModel::setSystemPath(const QString& systemPath)
{
    m_systemPath = systemPath;
}

void MixerModel::connectToDevice(const QString&, const QString&) { }

void MixerModel::connectToLastDeviceConnected() { }

void MixerModel::simulateWmType(int) { }

void MixerModel::setFxVenueType(int) { }

} // namespace Vorp
