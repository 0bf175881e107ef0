/*
 * Binds LanBus devices reported by the network to mixer inputs and handles the way in and out of
 * discovery. addInputChannel() checks a report, frees the input that held the device before, then
 * fills the new one from the store kept per device. Starting discovery backs up each input's
 * preamp gain and phantom, and stopping it sends them back. Leaving LanBus mode is a separate
 * step, unsetLanBusMode(), which applies the stored values again.
 */
#include "LanBusDeviceStore.h"
#include "LanBusStorePath.h"
#include "MixerModel.h"
#include "mixer/MixerChModel.h"
#include "mixerlink/LanBusLine.h"
#include "mixerlink/MixerConnect.h"
#include "presets/PresetCh.h"
#include "shell/ApplicationState.h"
#include "shell/ServiceLocator.h"

#include <QtCore/QDebug>

namespace Vorp {

namespace {

struct LanBusDeviceType
{
    const char* prefix;
    const char* typeText;
    InstrumentBase::Instrument instrument;
};

// By the start of the device id, in this order.
const LanBusDeviceType lanBusDeviceTypes[] = {
    { "T9", "T9i Mic", InstrumentBase::Mic },
    { "T7", "T7i Mic", InstrumentBase::Mic },
    { "RVBi", "RVBi Mic", InstrumentBase::RVBi },
    { "VQM_DI", "vqm tp4", InstrumentBase::DI },
};

// The first fitting prefix wins, in either case: " t7x" is trimmed to "t7x" and gives "T7i Mic".
// For an id that fits none the result is null, and addInputChannel() still binds the input, with
// an empty type text and the normal view.
const LanBusDeviceType* deviceTypeOf(const QString& deviceID)
{
    const QString id = deviceID.trimmed();
    for (const LanBusDeviceType& type : lanBusDeviceTypes)
        if (id.startsWith(QLatin1String(type.prefix), Qt::CaseInsensitive))
            return &type;
    return nullptr;
}

// Null as long as there is no locator, so callers have to test the result.
ApplicationState* applicationState()
{
    ServiceLocator* locator = ServiceLocator::instance();
    return locator != nullptr ? locator->applicationState() : nullptr;
}

} // namespace

// Per-device store ----------------------------------------------------------------

void MixerModel::writeChannelProperty(int channelIndex, const QString& key, const QVariant& value)
{
    m_lanBusStore->writeChannelProperty(channelModelAt(channelIndex), key, value);
}

void MixerModel::readAndSetChannelData(int channelIndex)
{
    m_lanBusStore->readAndSetChannelData(channelModelAt(channelIndex));
}

void MixerModel::writeChannelData(int channelIndex)
{
    m_lanBusStore->writeChannelData(channelModelAt(channelIndex));
}

void MixerModel::readAndSetChannelPresetData(int channelIndex)
{
    m_lanBusStore->readAndSetChannelPresetData(channelModelAt(channelIndex));
}

void MixerModel::writeChannelPresetData(int channelIndex)
{
    m_lanBusStore->writeChannelPresetData(channelModelAt(channelIndex));
}

void MixerModel::readDeviceFiles()
{
    m_deviceFileCache = m_lanBusStore->readDeviceFiles();
}

// Binding devices -------------------------------------------------------------------

void MixerModel::addInputChannel(int channelNumber, const QString& deviceID)
{
    // The report comes from the network: a wrong input number must not
    // release the input that holds the device.
    QByteArray untold;
    if (channelNumber < 0 || channelNumber >= numInputs()) {
        if (admitReportRefusal("LanBus input", untold))
            qWarning().nospace() << "LanBus device reported on no input of the mixer: " << channelNumber
                                 << untold.constData();
        return;
    }
    if (lanbusStorePath(deviceID, QStringLiteral(".json")).isEmpty()) {
        if (admitReportRefusal("LanBus device id", untold))
            qWarning().nospace() << "LanBus device id refused, the input stays as it is: " << deviceID
                                 << untold.constData();
        return;
    }
    // Folds expanded views on the way and frees any other input that holds the device, so that it
    // is not bound twice. Finding it on the reported input means a repeated report, and the walk
    // ends without applying anything again.
    for (int i = 0; i < numInputs(); ++i) {
        MixerChModel* channel = channelModelAt(i);
        if (channel->channelView() > ChannelInfo::NormalView)
            channel->setChannelView(ChannelInfo::NormalView);
        if (channel->deviceId() != deviceID)
            continue;
        if (i == channelNumber)
            return;
        removeChannel(channel, true, true);
    }
    MixerChModel* channel = channelModelAt(channelNumber);
    // A device takes an input alone.
    if (channel->isInGroup()) {
        unGroup(channel->channelIndex(), false);
        channel->clearChannel(true, true);
    }
    if (channel->isPaired())
        unPair(channel->getPairId(), false, false);
    // The store calls below are handed only the channel, so the id must be on it before they run.
    channel->setDeviceId(deviceID);
    channel->setLanBusDevice(true);
    channel->setChannelView(ChannelInfo::NormalView);
    QString typeText;
    if (const LanBusDeviceType* type = deviceTypeOf(deviceID)) {
        typeText = QString::fromLatin1(type->typeText);
        channel->setInstrument(type->instrument, InstrumentBase::Others, false, false);
        channel->setChannelView(ChannelInfo::ExpandedView);
    }
    readAndSetChannelData(channelNumber);
    readAndSetChannelPresetData(channelNumber);
    // Sent after the store has been read, so that listeners get the user name as it stands then.
    emit lanBusInputFound(channelNumber, deviceID, channel->userName(), typeText);
    if (PresetCh* preset = channel->channelPreset())
        preset->presetList();
}

// Discovery mode ----------------------------------------------------------------------

void MixerModel::startStopLanbusDiscovery(bool startDiscovery)
{
    if (startDiscovery) {
        setInLanBusMode(true);
        backupPreampAndPhantom();
    } else {
        restorePreampAndPhantom();
    }
}

// Has to run before switchOffPhantom(), or the backup could hold the discovery values instead of
// the user's.
void MixerModel::backupPreampAndPhantom()
{
    m_preampBackup.clear();
    m_phantomBackup.clear();
    emit saveStateAndMuteAllAux();
    for (int i = 0; i < numInputs(); ++i) {
        const MixerChModel* channel = channelModelAt(i);
        m_preampBackup.insert(i, channel->inputGain());
        m_phantomBackup.insert(i, channel->phantom());
    }
}

void MixerModel::restorePreampAndPhantom()
{
    // No backup means discovery was not started or has been undone already. Returning here also
    // keeps the aux mutes from being restored a second time.
    if (m_preampBackup.isEmpty() && m_phantomBackup.isEmpty())
        return;
    for (auto it = m_preampBackup.constBegin(); it != m_preampBackup.constEnd(); ++it)
        if (MixerChModel* channel = channelModelAt(it.key()))
            channel->setLanBusInputGain(it.value());
    for (auto it = m_phantomBackup.constBegin(); it != m_phantomBackup.constEnd(); ++it)
        if (MixerChModel* channel = channelModelAt(it.key()))
            channel->sendPhantom(it.value());
    m_preampBackup.clear();
    m_phantomBackup.clear();
    emit restoreMutesForAllAux();
}

void MixerModel::switchOffPhantom()
{
    for (int i = 0; i < numInputs(); ++i)
        channelModelAt(i)->sendPhantom(false);
    // A second pass, so phantom off has been sent for all inputs before the first gain goes out.
    for (int i = 0; i < numInputs(); ++i)
        channelModelAt(i)->setLanBusInputGain(lanBusDiscoveryGain);
}

void MixerModel::switchOnPhantom()
{
    for (int i = 0; i < numInputs(); ++i)
        channelModelAt(i)->sendPhantom(true);
}

void MixerModel::sendLanBus(std::function<bool()> discovering)
{
    LanBusNetwork network;
    if (const ApplicationState* state = applicationState()) {
        network.network = state->wapSSID();
        network.password = state->wapPwd();
        network.security = state->wapSecurity();
    }
    // The callback yields true once discovery is over, or when the app is in mixer mode outside
    // the device view. It looks the state up afresh and holds its own copy of discovering, so it
    // can run after this function has returned.
    m_mixerLink->sendLanBusLines(numAux(), wmModelString(), network, [this, discovering] {
        const ApplicationState* state = applicationState();
        return !discovering() || (state != nullptr && state->inMixerMode() && !m_inDeviceView);
    });
}

void MixerModel::unsetLanBusMode()
{
    // The mode ends first, then each input takes its stored channel and preset values.
    setInLanBusMode(false);
    for (int i = 0; i < numInputs(); ++i) {
        readAndSetChannelData(i);
        readAndSetChannelPresetData(i);
    }
}

// Adds the prefix where it is missing: "A" goes out as "LANBUS^A". A further ^ is refused, so
// "A^B" is not sent, and neither is "lanbus^A", since the prefix is matched by case.
void MixerModel::sendLanbusMessage(const QString& text)
{
    static const QString prefix = QStringLiteral("LANBUS^");
    const QString line = text.startsWith(prefix) ? text : prefix + text;
    // The text is the user's and may hold a pass phrase: never logged.
    if (line.contains(QLatin1Char('\r')) || line.contains(QLatin1Char('\n'))
        || line.indexOf(QLatin1Char('^'), prefix.size()) >= 0) {
        qWarning() << "LanBus message refused: it would split the line";
        return;
    }
    m_mixerLink->appendCommand(line.toUtf8());
}

} // namespace Vorp
