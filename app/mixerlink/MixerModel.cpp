#include "MixerModel.h"

#include "core/ApplicationState.h"
#include "core/PropertyConventions.h"
#include "core/ServiceLocator.h"
#include "mixerchannels/MixerChModel.h"

namespace Vorp {

namespace {

struct MixerType
{
    const char* word;
    int inputs;
    int auxes;
};

// By WMModel.
const MixerType mixerTypes[] = { { "", 0, 0 }, { "wm12", 8, 2 }, { "wm16", 12, 4 }, { "wm24", 20, 8 } };

// The channel store holds as many inputs as the largest mixer, then the effect returns.
constexpr int storedInputs = 20;
constexpr int storedFxReturns = 4;

} // namespace

MixerModel::MixerModel(QObject* parent)
    : QAbstractListModel(parent)
{
    for (int i = 0; i < storedInputs + storedFxReturns; ++i) {
        auto* channel = new MixerChModel(this);
        if (i < storedInputs)
            channel->setChannelIndex(i);
        else
            channel->setChannelType(ChannelInfo::FxRetunsChannel);
        m_channels.append(channel);
    }
}

int MixerModel::rowCount(const QModelIndex&) const
{
    return 0;
}

QVariant MixerModel::data(const QModelIndex&, int) const
{
    return QVariant();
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
    m_systemPath = systemPath;
    emit loadingSystem(false);
}

void MixerModel::finishLoading(const QString& systemPath, int wmModel, bool)
{
    m_systemPath = systemPath;
    m_wmModel = wmModel >= WMNone && wmModel <= WM24 ? static_cast<WMModel>(wmModel) : WMNone;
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
