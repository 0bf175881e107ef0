/*
 * Stands for one loudspeaker, planned or discovered, and ties its name, group, firmware fields and
 * settings to whichever device is behind it. The first known type binds the parameter proxies to
 * their paths; setDevice() then moves them from device to device, keeping the held values or not.
 * Single changes go through the proxies, while pushSettings() sends the whole set, or leaves it to
 * the system model during editing. LanBus sources decide the port and through it the group.
 * Membership of the found list decides the online state. Removal goes through dispose(), which
 * gives up the device before deletion.
 */
#include "core/ProtocolLibrary.h"

#include "SpeakerModel.h"

#include "GroupModel.h"
#include "SpeakerListModel.h"
#include "SpeakersModeModel.h"
#include "core/NetworkingLink.h"
#include "core/PeerText.h"
#include "core/QmlEnums.h"
#include "loudspeakerlink/WaypostInformation.h"
#include "shell/ApplicationState.h"
#include "shell/ServiceLocator.h"

#include "objects/Device.h"
#include "objects/Node.h"

#include <QtCore/QSet>

namespace Vorp {

namespace {

// The icon's height comes before its width, but the loudspeaker's own width before its height: the
// KWD312 icon is 81 high and 50 wide, the loudspeaker 21 wide and 30 high.
struct ProductRow
{
    SpeakerModel::DeviceType type;
    const char* modelName;
    const char* activeIcon;
    const char* inactiveIcon;
    short iconHeight;
    short iconWidth;
    float width;
    float height;
};

// Types, names, icons and sizes are all looked up here, so a new product needs a row, and a case
// in allowedInGroup() as well, which otherwise refuses it everywhere.
const ProductRow products[] = {
    { SpeakerModel::KWD312, "KWD312", "qrc:///Icons/Icons/Icon_KWD312-Active.png",
        "qrc:///Icons/Icons/Icon_KWD312-Inactive.png", 81, 50, 21, 30 },
    { SpeakerModel::KWD315, "KWD315", "qrc:///Icons/Icons/Icon_KWD315-Active.png",
        "qrc:///Icons/Icons/Icon_KWD315-Inactive.png", 81, 59, 24, 36 },
    { SpeakerModel::KWD325, "KWD325", "qrc:///Icons/Icons/Icon_KWD325-Active.png",
        "qrc:///Icons/Icons/Icon_KWD325-Inactive.png", 159, 72, 24, 52 },
    { SpeakerModel::KWD335, "KWD335", "qrc:///Icons/Icons/Icon_KWD335-Active.png",
        "qrc:///Icons/Icons/Icon_KWD335-Inactive.png", 129, 72, 24, 46 },
    { SpeakerModel::KWD315SB_W, "KWD315SBW", "qrc:///Icons/Icons/Icon_KWD315SBW-Active.png",
        "qrc:///Icons/Icons/Icon_KWD315SBW-Inactive.png", 71, 59, 24, 30 },
    { SpeakerModel::KWD318SB_W, "KWD318SBW", "qrc:///Icons/Icons/Icon_KWD318SBW-Active.png",
        "qrc:///Icons/Icons/Icon_KWD318SBW-Inactive.png", 81, 69, 27, 35 },
};

const ProductRow* rowOf(SpeakerModel::DeviceType type)
{
    for (const ProductRow& row : products)
        if (row.type == type)
            return &row;
    return nullptr;
}

// Shared by all loudspeakers. While it is empty, setFwVersion() compares nothing with it.
QString sharedCldVersion;

const char* const folderPaths[] = { "//Node/Output Gain", "//Node/Peq", "//Node/Delay", "//Node/Back Panel" };

SpeakersModeModel* theSystemModel()
{
    // A missing system model becomes null here, and the loudspeaker is then built without one.
    try {
        return SpeakersModeModel::instance();
    } catch (const SpeakersModeModel::NoSingletonInstance&) {
        return nullptr;
    }
}

ApplicationState* locatorState()
{
    ServiceLocator* locator = ServiceLocator::instance();
    return locator != nullptr ? locator->applicationState() : nullptr;
}

// The facade and the loudspeaker's connection, when both exist.
struct Line
{
    Vexlink3::IVexlinkCommandResponse* commands = nullptr;
    Vexlink3::ConnectionHandle connection;
    explicit operator bool() const { return commands != nullptr && connection.IsValid(); }
};

Line lineTo(TQ2::Device* device)
{
    // Looked up when something is to be sent and not stored, so no loudspeaker holds on to a
    // connection that has ended. Without a locator or device the result tests false and callers
    // skip the send.
    ServiceLocator* locator = ServiceLocator::instance();
    if (locator == nullptr || device == nullptr)
        return {};
    return { locator->commandResponse(), locator->connectionHandle(device) };
}

} // namespace

SpeakerModel::SpeakerModel()
    : SpeakerModel(theSystemModel(), locatorState())
{ }

// The parent doubles as the system model: a null parent or one of another class leaves
// m_systemModel null, and the steps that need a system are skipped.
SpeakerModel::SpeakerModel(QObject* parent, ApplicationState* appState)
    : QObject(parent)
    , m_eqModel(new EqModel(4, this))
    , m_id(QUuid::createUuid())
    , m_systemModel(qobject_cast<SpeakersModeModel*>(parent))
    , m_appState(appState)
{
    m_in1Gain.setWriteable(false);
    m_in2Gain.setWriteable(false);
    // Repeats every two seconds while a sweep is on; onLocateSweepTick() renews the sweep or stops
    // the timer.
    m_locateSweepTimer.setInterval(2000);
    m_locateSweepTimer.setSingleShot(false);
    connect(&m_locateSweepTimer, &QTimer::timeout, this, &SpeakerModel::onLocateSweepTick);
    setType(UnknownDeviceType);
    if (m_appState != nullptr)
        connect(m_appState, &ApplicationState::onlineStateChanged, this, &SpeakerModel::updateOnlineState);
    if (m_systemModel != nullptr) {
        // A change in the number of found loudspeakers may mean that this one came or went, so the
        // online state is worked out again.
        connect(
            m_systemModel->foundSpeakers(), &SpeakerListModel::countChanged, this, &SpeakerModel::updateOnlineState);
        connect(this, &SpeakerModel::deletingModel, m_systemModel, &SpeakersModeModel::deleteSpeaker);
    }
    connect(this, &SpeakerModel::muteChanged, this, &SpeakerModel::updateGroupMute);
}

SpeakerModel::SpeakerModel(QObject* parent, ApplicationState* appState, DeviceType type)
    : SpeakerModel(parent, appState)
{
    m_group = QmlEnums::DevicePool;
    m_auxPort = 0;
    setTypeAndName(type, QString());
}

// Copies what the lists show but not the identity: the id is new, and key, MAC, device and
// parameter values are not taken over.
SpeakerModel::SpeakerModel(QObject* parent, ApplicationState* appState, const SpeakerModel& other)
    : SpeakerModel(parent, appState)
{
    setType(other.m_type);
    m_storedName = other.m_storedName;
    m_modelName = other.m_modelName;
    m_modelImage = other.m_modelImage;
    m_modelImageHt = other.m_modelImageHt;
    m_modelImageWd = other.m_modelImageWd;
    m_fwVersion = other.m_fwVersion;
    m_ipString = other.m_ipString;
    m_spkFirmStatus = other.m_spkFirmStatus;
    m_updateChecked = other.m_updateChecked;
    m_deviceStatus = other.m_deviceStatus;
    m_progressPCT = other.m_progressPCT;
    m_firmwareNote = other.m_firmwareNote;
    // Replaces the stored name copied above by the one the other loudspeaker shows, which comes
    // from its device when it has one.
    copyEditableName(&other);
    m_group = other.m_group;
    m_spkWidth = other.m_spkWidth;
    m_spkHeight = other.m_spkHeight;
}

SpeakerModel::~SpeakerModel()
{
    // The lists drop this model as it goes and announce their counts; it
    // must not hear them any more.
    if (m_appState != nullptr)
        disconnect(m_appState, nullptr, this, nullptr);
    if (m_systemModel != nullptr)
        disconnect(m_systemModel->foundSpeakers(), nullptr, this, nullptr);
    m_locateSweepTimer.stop();
    // The observers leave the device before a device of our own goes.
    m_svLookup.setDevice(nullptr, false);
    // Cleared directly, since setDevice() would also send unsubscribe messages; dispose() is the
    // place for those.
    m_device = nullptr;
    // The shared information must forget each own device before m_ownDevices frees it, or it would
    // be left with dangling pointers.
    WaypostInformation* information = m_systemModel != nullptr ? m_systemModel->waypostInformation() : nullptr;
    for (const std::unique_ptr<TQ2::Device>& own : m_ownDevices)
        if (information != nullptr)
            information->removeDevice(own.get());
}

QString SpeakerModel::modelNameOf(DeviceType type)
{
    const ProductRow* row = rowOf(type);
    return row != nullptr ? QString::fromLatin1(row->modelName) : QString();
}

SpeakerModel::DeviceType SpeakerModel::typeOfModelName(const QString& modelName)
{
    // The match is exact and case-sensitive; anything else counts as unknown.
    for (const ProductRow& row : products)
        if (modelName == QLatin1String(row.modelName))
            return row.type;
    return UnknownDeviceType;
}

bool SpeakerModel::allowedInGroup(DeviceType type, int group)
{
    const bool mains = group == QmlEnums::RightMain || group == QmlEnums::LeftMain;
    // Relies on Monitor1 to Monitor8 being consecutive values.
    const bool monitor = group >= QmlEnums::Monitor1 && group <= QmlEnums::Monitor8;
    const bool subs = group == QmlEnums::LeftSubs || group == QmlEnums::RightSubs;
    switch (type) {
    case KWD312:
    case KWD315:
        return mains || monitor;
    case KWD325:
    case KWD335:
        return mains;
    case KWD315SB_W:
    case KWD318SB_W:
        return subs;
    default:
        return false;
    }
}

SpeakersModeModel* SpeakerModel::system() const
{
    return m_systemModel;
}

// Binding ---------------------------------------------------------------

void SpeakerModel::setType(DeviceType type)
{
    const DeviceType previous = m_type;
    m_type = type;
    // Binding happens on the step from unknown to a known type. A change between two known types
    // keeps the bindings it finds, because binding again would add every proxy and connection a
    // second time.
    if (previous == UnknownDeviceType && type != UnknownDeviceType)
        bindParameters();
}

void SpeakerModel::bindSV(DeviceSV& proxy, const char* path, Notify notify)
{
    // Both halves are needed: the lookup ties the proxy to its path and device, and the connection
    // turns its changes into the signal of the matching property.
    m_svLookup.addSV(&proxy, path);
    connect(&proxy, &DeviceSV::valueChanged, this, notify);
}

void SpeakerModel::bindParameters()
{
    // Subs and full-range models have different parameters, so the type must be set before this
    // runs.
    const bool sub = isSub();
    // Written in the form that goes over the connection; the proxies below use the backslash form
    // with an SV part. sendLanbus() sends these as they are.
    m_lanbusPaths = QStringList { QStringLiteral("//Node/Back Panel/LanBusEnable"),
        QStringLiteral("//Node/Back Panel/LanBusXLR1"), QStringLiteral("//Node/Back Panel/LanBusXLR2") };
    if (!sub)
        m_lanbusPaths.append(QStringLiteral("//Node/Back Panel/LanBusRCA"));

    bindSV(m_gain, "\\\\Node\\Output Gain\\SV\\Channel_1_Gain", &SpeakerModel::gainChanged);
    bindSV(m_mute, "\\\\Node\\Output Gain\\SV\\Channel_1_Mute", &SpeakerModel::muteChanged);
    m_eqModel->bindToDevice(&m_svLookup);
    bindSV(m_delayBypass, "\\\\Node\\Delay\\SV\\Bypass", &SpeakerModel::delayBypassChanged);
    bindSV(m_delayAmount, "\\\\Node\\Delay\\SV\\Amount", &SpeakerModel::delayAmountChanged);
    if (!sub)
        bindSV(m_crossoverBypass, "\\\\Node\\Crossover\\SV\\Bypass", &SpeakerModel::crossoverBypassChanged);
    bindSV(m_in1Meter, "\\\\Node\\Output Meters\\SV\\XLR_In1", &SpeakerModel::in1MeterChanged);
    bindSV(m_in2Meter, "\\\\Node\\Output Meters\\SV\\XLR_In2", &SpeakerModel::in2MeterChanged);
    bindSV(m_rcaMeter, "\\\\Node\\Output Meters\\SV\\RCA_In", &SpeakerModel::rcaMeterChanged);
    bindSV(m_ampOut, "\\\\Node\\Output Meters\\SV\\Amp_Out", &SpeakerModel::ampOutChanged);
    bindSV(m_in1Clip, "\\\\Node\\Output Meters\\SV\\XLR_In1_Clip", &SpeakerModel::in1ClipChanged);
    bindSV(m_in2Clip, "\\\\Node\\Output Meters\\SV\\XLR_In2_Clip", &SpeakerModel::in2ClipChanged);
    bindSV(m_rcaMeterClip, "\\\\Node\\Output Meters\\SV\\RCA_In_Clip", &SpeakerModel::rcaMeterClipChanged);
    bindSV(m_ampOutClip, "\\\\Node\\Output Meters\\SV\\Amp_Out_Clip", &SpeakerModel::ampOutClipChanged);
    bindSV(m_frontLed, "\\\\Node\\Back Panel\\SV\\FrontLED", &SpeakerModel::frontLedOnChanged);
    if (!sub) {
        bindSV(m_tuning, "\\\\Node\\Back Panel\\SV\\Tuning", &SpeakerModel::tuningChanged);
        bindSV(m_micLineInput1, "\\\\Node\\Back Panel\\SV\\MicLineInput1", &SpeakerModel::micLineInput1Changed);
        bindSV(m_micLineInput2, "\\\\Node\\Back Panel\\SV\\MicLineInput2", &SpeakerModel::micLineInput2Changed);
        bindSV(m_lineMode1, "\\\\Node\\Back Panel\\SV\\Line1Mode", &SpeakerModel::lineMode1Changed);
        bindSV(m_mix, "\\\\Node\\Back Panel\\SV\\Mix", &SpeakerModel::mixChanged);
        bindSV(m_in1Gain, "\\\\Node\\Back Panel\\SV\\XLR1InputGain", &SpeakerModel::in1GainChanged);
        bindSV(m_in2Gain, "\\\\Node\\Back Panel\\SV\\XLR2RCAInputGain", &SpeakerModel::in2GainChanged);
    } else {
        bindSV(m_inSubGain, "\\\\Node\\Back Panel\\SV\\XLRInputGains", &SpeakerModel::xlrInputGainsChanged);
        bindSV(m_polarity, "\\\\Node\\Back Panel\\SV\\Polarity", &SpeakerModel::polarityChanged);
        bindSV(m_thruHighpass, "\\\\Node\\Back Panel\\SV\\ThruHighpassOnOff", &SpeakerModel::thruHighpassChanged);
    }
    bindSV(m_wifiProvisioning, "\\\\Node\\Back Panel\\SV\\WiFiProvisioning", &SpeakerModel::wifiProvisioningChanged);
    bindSV(m_locateSweep, "\\\\Node\\Back Panel\\SV\\LocateSweep", &SpeakerModel::locateSweepOnChanged);
    bindSV(m_lanBusEnable, "\\\\Node\\Back Panel\\SV\\LanBusEnable", &SpeakerModel::lanBusEnableChanged);
    connect(&m_lanBusEnable, &DeviceSV::valueChanged, this, &SpeakerModel::settleLanBusEnable);
    bindSV(m_lanBusXLR1, "\\\\Node\\Back Panel\\SV\\LanBusXLR1", &SpeakerModel::lanBusXLR1Changed);
    bindSV(m_lanBusXLR2, "\\\\Node\\Back Panel\\SV\\LanBusXLR2", &SpeakerModel::lanBusXLR2Changed);
    if (!sub)
        bindSV(m_lanBusRCA, "\\\\Node\\Back Panel\\SV\\LanBusRCA", &SpeakerModel::lanBusRCAChanged);

    // Any one of the four clip signals also raises the common clipChanged.
    for (Notify clipSignal : { &SpeakerModel::in1ClipChanged, &SpeakerModel::in2ClipChanged,
             &SpeakerModel::rcaMeterClipChanged, &SpeakerModel::ampOutClipChanged })
        connect(this, clipSignal, this, &SpeakerModel::clipChanged);
}

void SpeakerModel::setDevice(TQ2::Device* device, bool keepValues)
{
    // Binding the same device again is a complete no-op: nothing is subscribed again and no value
    // is touched.
    if (device == m_device)
        return;
    // Kept as the proxies keep theirs: only a value the old device held.
    const std::optional<bool> lanBus
        = keepValues && m_lanBusEnable.isResolved() ? std::optional<bool>(lanBusEnable()) : std::nullopt;
    // The old device's folders are released before the switch, and the new one's are subscribed
    // only after the proxies are attached, so the reports that follow find them in place.
    if (m_device != nullptr)
        subscribeFolders(m_device, 0);
    m_device = device;
    m_svLookup.setDevice(device, keepValues);
    // After the values kept were written into the device, which may report
    // them back: the unit's own report comes later.
    m_keptLanBusEnable = lanBus;
    // The flags belong to the loudspeaker, not the device, so a new device gets the same
    // subscriptions as the last one.
    if (device != nullptr)
        subscribeFolders(device, m_subscriptionFlags);
}

TQ2::Device* SpeakerModel::bindOwnDevice(const QString& name, bool keepValues)
{
    // Own devices are created through the shared information; without it there is no device and
    // the result is null.
    WaypostInformation* information = system() != nullptr ? system()->waypostInformation() : nullptr;
    if (information == nullptr)
        return nullptr;
    // Owned from here on. Binding another device later does not free this one, so pointers to it
    // stay valid, and ownsDevice() still recognises it.
    m_ownDevices.emplace_back(information->createDevice(name.toStdString(), m_modelName.toStdString()));
    TQ2::Device* device = m_ownDevices.back().get();
    setDevice(device, keepValues);
    return device;
}

void SpeakerModel::bindReturnedUnit(TQ2::Device* device, bool keepValues)
{
    // The same order serves both loops, so each text returns to the proxy it came from. They are
    // read before setDevice(), because afterwards the proxies refer to the new unit.
    StringDeviceSV* const sources[] = { &m_lanBusXLR1, &m_lanBusXLR2, &m_lanBusRCA };
    std::array<TQ2::VexString, 3> heard;
    for (std::size_t i = 0; i < heard.size(); ++i)
        heard[i] = sources[i]->valueText();
    setDevice(device, keepValues);
    for (std::size_t i = 0; i < heard.size(); ++i)
        sources[i]->holdText(heard[i]);
    // Asks the unit for its present sources and for later changes; both requests need the device
    // bound above.
    getLanbusValues();
    subscribeLanbus();
}

bool SpeakerModel::ownsDevice(const TQ2::Device* device) const
{
    for (const std::unique_ptr<TQ2::Device>& own : m_ownDevices)
        if (own.get() == device)
            return true;
    return false;
}

void SpeakerModel::subscribeFolders(TQ2::Device* device, int flags)
{
    // Sends one message per folder, or nothing without a connection. Flags without folderFlag
    // unsubscribe, which is why setDevice() passes 0 for the device it leaves.
    const Line line = lineTo(device);
    if (!line)
        return;
    for (const char* path : folderPaths) {
        const std::string text(path);
        if ((flags & folderFlag) != 0)
            line.commands->SendSubscribe(line.connection, &text, nullptr);
        else
            line.commands->SendUnsubscribe(line.connection, &text);
    }
}

void SpeakerModel::setSubscriptionFlags(int flags)
{
    m_subscriptionFlags = flags;
    // Polling goes by key and the folders by device, so both are told. Neither is compared with
    // the earlier flags: calling this again sends the requests again.
    pollByKey(keyGuid(), flags);
    subscribeFolders(m_device, flags);
}

void SpeakerModel::pollByKey(const std::array<std::uint8_t, 16>& guid, int flags)
{
    // Polling is requested only while online and for a usable key; otherwise the call has no
    // effect, and the flags remain stored for later use.
    if (guid == std::array<std::uint8_t, 16> {} || m_appState == nullptr
        || m_appState->onlineState() != ApplicationState::Online)
        return;
    ServiceLocator* locator = ServiceLocator::instance();
    NetworkingLink* link = locator != nullptr ? locator->networkingLink() : nullptr;
    if (link == nullptr)
        return;
    if ((flags & pollFlag) != 0)
        link->StartPolling(guid, nullptr);
    else
        link->StopPolling(guid, nullptr);
}

void SpeakerModel::setKey(const QUuid& key)
{
    // Taken before the key changes, so that polling of the old key can still be stopped. The new
    // key then starts with the stored flags, which is why SpeakerMatcher sets the flags before the
    // key.
    const std::array<std::uint8_t, 16> old = keyGuid();
    m_key = key;
    pollByKey(old, 0);
    pollByKey(keyGuid(), m_subscriptionFlags);
    emit keyChanged();
}

void SpeakerModel::setKey(const std::array<std::uint8_t, 16>& guid)
{
    // Goes through the text form, the way keyGuid() takes back, so the bytes survive the round
    // trip.
    setKey(QUuid(QString::fromStdString(Vexlink3::ConnectionGuid::FromBytes(guid).ToString())));
}

std::array<std::uint8_t, 16> SpeakerModel::keyGuid() const
{
    Vexlink3::ConnectionGuid guid;
    // A key that does not parse gives a cleared array, for which pollByKey() does nothing.
    if (!Vexlink3::ConnectionGuid::Parse(m_key.toString().toStdString(), guid))
        return {};
    return guid.ToBytes();
}

std::uint32_t SpeakerModel::deviceNumber() const
{
    // 0 stands for no device.
    return m_device != nullptr ? m_device->getDeviceId() : 0;
}

// Writes ------------------------------------------------------------------

void SpeakerModel::writeBool(BoolDeviceSV& proxy, bool on, Notify notify)
{
    // An unchanged value is neither written nor announced, which also ends a loop between a view
    // and this property.
    if (proxy.boolValue() == on)
        return;
    proxy.setValueByBool(on);
    emit(this->*notify)();
}

void SpeakerModel::writeReal(RealDeviceSV& proxy, double value, Notify notify)
{
    // Compared without tolerance: the smallest difference is written.
    if (proxy.value() == value)
        return;
    proxy.setValue(value);
    emit(this->*notify)();
}

void SpeakerModel::writeLanbus(StringDeviceSV& proxy, const QString& text, Notify notify)
{
    if (proxy.valueString() == text)
        return;
    proxy.setValueString(text);
    emit(this->*notify)();
}

void SpeakerModel::setLanBusEnable(bool on)
{
    if (lanBusEnable() == on)
        return;
    // The user's switch goes to the unit, whose report is the switch again.
    m_keptLanBusEnable.reset();
    // The proxy is tested by itself because it can differ from the switch shown while a kept value
    // stands. If it already holds the wanted value, dropping the kept one is enough and nothing is
    // written.
    if (m_lanBusEnable.boolValue() != on)
        m_lanBusEnable.setValueByBool(on);
    emit lanBusEnableChanged();
}

void SpeakerModel::settleLanBusEnable()
{
    // An empty optional equals neither true nor false, so this acts only while a value is kept.
    // When the unit reports that same value, its own reports take over.
    if (m_keptLanBusEnable == m_lanBusEnable.boolValue())
        m_keptLanBusEnable.reset();
}

void SpeakerModel::setLanBusXLR1(const QString& text)
{
    // A write is the system's own link, whatever the unit reports now.
    m_saved.setLink(0, text);
    writeLanbus(m_lanBusXLR1, text, &SpeakerModel::lanBusXLR1Changed);
}

void SpeakerModel::setLanBusXLR2(const QString& text)
{
    // Links are numbered 0 for XLR1, 1 for XLR2 and 2 for RCA. The link is saved even when the
    // text is unchanged and writeLanbus() writes nothing.
    m_saved.setLink(1, text);
    writeLanbus(m_lanBusXLR2, text, &SpeakerModel::lanBusXLR2Changed);
}

void SpeakerModel::setLanBusRCA(const QString& text)
{
    m_saved.setLink(2, text);
    writeLanbus(m_lanBusRCA, text, &SpeakerModel::lanBusRCAChanged);
}

void SpeakerModel::setGain(double value)
{
    // Gain runs from 0 to 1, and values outside are ignored, not clamped: 1.2 leaves the gain as
    // it was. No signal is emitted here; it comes from the bound proxy.
    if (value < 0.0 || value > 1.0 || value == m_gain.value())
        return;
    m_gain.setValue(value);
}

void SpeakerModel::setMute(bool mute)
{
    if (m_mute.boolValue() == mute)
        return;
    // The proxy announces a value the loudspeaker reports, not one held here
    // while editing (a restored file's): that one is announced here, once.
    bool announced = false;
    const QMetaObject::Connection watch
        = connect(&m_mute, &DeviceSV::valueChanged, this, [&announced] { announced = true; });
    m_mute.setValue(mute ? 1.0 : 0.0);
    // Must happen before returning, because the lambda refers to a local variable.
    disconnect(watch);
    // The second test keeps the signal back when the proxy did not take the new value.
    if (!announced && m_mute.boolValue() == mute)
        emit muteChanged();
}

void SpeakerModel::setDelayAmount(double value)
{
    // Not compared first: even an unchanged amount is written and announced.
    m_delayAmount.setValue(value);
    emit delayAmountChanged();
}

void SpeakerModel::setDelayBypass(bool bypass)
{
    m_delayBypass.setValue(bypass ? 1.0 : 0.0);
    emit delayBypassChanged();
}

void SpeakerModel::setTuning(bool on)
{
    m_tuning.setValueByBool(on);
    emit tuningChanged();
}

void SpeakerModel::setFrontLedOn(bool on)
{
    m_frontLed.setValueByBool(on);
    emit frontLedOnChanged();
}

void SpeakerModel::toggleFrontLed()
{
    // Emits nothing itself; the bound proxy announces the new state.
    m_frontLed.setValueByBool(!m_frontLed.boolValue());
}

void SpeakerModel::refreshSpeakerGain()
{
    if (const Line line = lineTo(m_device))
        line.commands->SendSync(line.connection, std::string());
    // Makes views read the held gain again at once, without waiting for the loudspeaker's answer
    // or even for a connection.
    emit gainChanged();
}

// Locate ------------------------------------------------------------------

void SpeakerModel::setLocateOn(bool on)
{
    if (m_device == nullptr || on == m_locateOn)
        return;
    const Line line = lineTo(m_device);
    // Without a connection nothing locates: the state stays off, so the
    // "on" of the next selection, or of coming online, goes out.
    if (on && !line)
        return;
    // An "off" that cannot be sent still clears the state below, so a lost loudspeaker does not
    // stay marked as locating.
    if (line)
        line.commands->SendLocate(line.connection, on);
    m_locateOn = on;
    if (m_appState != nullptr && m_appState->audibleLocate())
        setLocateSweepOn(on);
}

void SpeakerModel::setLocateSweepOn(bool on)
{
    const bool connected = static_cast<bool>(lineTo(m_device));
    if (!on) {
        // Stopped even without a connection, so that no tick can restart a sweep that was switched
        // off.
        m_locateSweepTimer.stop();
        // The sweep ends with the locate, and the next locate starts one.
        if (connected)
            m_locateSweep.setValueByBool(false);
        return;
    }
    if (!connected)
        return;
    m_locateSweep.setValueByBool(true);
    m_locateSweepTimer.start();
}

void SpeakerModel::onLocateSweepTick()
{
    // A sweep the loudspeaker still reports running needs no new "on"; one it
    // reports ended (or never reports) is started again.
    if (!lineTo(m_device)) {
        // Once the connection is gone the timer ends by itself; it runs again only after another
        // setLocateSweepOn(true).
        m_locateSweepTimer.stop();
        return;
    }
    m_locateSweep.setValueByBool(true);
}

void SpeakerModel::setNodeOnline(bool online)
{
    if (online == m_isNodeOnline)
        return;
    // Locating ends on every change of state, in both directions, so a loudspeaker that comes back
    // starts with it off and the next "on" is sent.
    setLocateOn(false);
    m_isNodeOnline = online;
    emit isNodeOnlineChanged();
}

// Names and icons -----------------------------------------------------------

QString SpeakerModel::name() const
{
    const QString editable = editableName();
    // An unnamed loudspeaker shows its model name; editableName() still returns the empty text.
    return editable.isEmpty() ? m_modelName : editable;
}

QString SpeakerModel::editableName() const
{
    // The loudspeaker's own name is what it reports.
    if (m_device != nullptr)
        return PeerText::shown(QString::fromStdString(m_device->getName()));
    return m_storedName;
}

void SpeakerModel::setEditableName(const QString& name)
{
    // Kept here as well as in the device: editableName() reads the device while there is one and
    // falls back to this copy otherwise.
    m_storedName = name;
    if (m_device != nullptr)
        m_device->setName(TQ2::VexString(name.toStdString()));
    emit nameChanged();
    emit SpeakerModelChanged();
    emit imageChanged(name);
}

void SpeakerModel::copyEditableName(const SpeakerModel* other)
{
    if (other != nullptr)
        setEditableName(other->editableName());
}

void SpeakerModel::setModelName(const QString& modelName)
{
    m_modelName = modelName;
    // This holds only for a name outside the product table. For "KWD312" the call below clears the
    // stored name again, and name() still shows KWD312 as the model.
    m_storedName = modelName;
    const DeviceType type = typeOfModelName(modelName);
    if (type != UnknownDeviceType)
        setTypeAndName(type, QString());
}

void SpeakerModel::setTypeAndName(DeviceType type, const QString& name)
{
    setType(type);
    const ProductRow* row = rowOf(type);
    // An unknown type changes only the type and the stored name; model name, icon and size stay as
    // they were.
    if (row != nullptr) {
        m_modelName = QString::fromLatin1(row->modelName);
        m_modelImage = QString::fromLatin1(row->inactiveIcon);
        m_modelImageHt = row->iconHeight;
        m_modelImageWd = row->iconWidth;
        // The inactive icon was just chosen, so the status is set to offline to agree with it.
        setDeviceStatus(false);
    }
    m_storedName = name;
    if (row != nullptr) {
        m_spkWidth = row->width;
        m_spkHeight = row->height;
        emit sizeChanged();
    }
}

void SpeakerModel::setStatusImage(const QString& name, bool online)
{
    // The product is read from the text before the first bracket: "KWD312(2)" is looked up as
    // "KWD312". If that part is not exactly a product name, the image becomes empty.
    const int bracket = name.indexOf(QLatin1Char('('));
    const ProductRow* row = rowOf(typeOfModelName(bracket < 0 ? name : name.left(bracket)));
    const QString image = row == nullptr ? QString()
        : online                         ? QString::fromLatin1(row->activeIcon)
                                         : QString::fromLatin1(row->inactiveIcon);
    if (image != m_modelImage) {
        m_modelImage = image;
        emit imageChanged(image);
    }
    setDeviceStatus(online);
}

void SpeakerModel::setIpString(const QString& ip)
{
    m_ipString = ip;
    emit ipChanged();
}

int SpeakerModel::address() const
{
    // 0 is returned without a device.
    return m_device != nullptr ? m_device->getNode().getNodeAddress() : 0;
}

void SpeakerModel::setAddress(int address)
{
    if (m_device == nullptr)
        return;
    // Node addresses have 16 bits, so callers must stay within 0 to 65535; 65537 would become 1.
    m_device->getNode().setNodeAddress(static_cast<std::uint16_t>(address));
    emit addressChanged();
}

void SpeakerModel::setSpkWidth(float width)
{
    if (width == m_spkWidth)
        return;
    m_spkWidth = width;
    emit sizeChanged();
}

void SpeakerModel::setSpkHeight(float height)
{
    if (height == m_spkHeight)
        return;
    m_spkHeight = height;
    emit sizeChanged();
}

bool SpeakerModel::inGroup() const
{
    // These three values mean that the loudspeaker has no place in a group of the venue.
    return m_group != QmlEnums::None && m_group != QmlEnums::DevicePool && m_group != QmlEnums::SystemGroup;
}

void SpeakerModel::setGroup(int group)
{
    if (group == m_group)
        return;
    m_group = group;
    emit inGroupChanged();
}

void SpeakerModel::setWasMatched(bool matched)
{
    m_wasMatched = matched;
    emit wasMatchedChanged();
}

void SpeakerModel::setFake(bool fake)
{
    m_fake = fake;
    emit fakeChanged();
}

void SpeakerModel::updateOnlineState()
{
    if (m_appState == nullptr || m_systemModel == nullptr)
        return;
    if (m_appState->onlineState() == ApplicationState::Online) {
        // Being online as an application is not enough: the loudspeaker itself must be in the
        // found list.
        setNodeOnline(m_systemModel->foundSpeakers()->deviceList().contains(this));
    } else if (m_isNodeOnline) {
        // Set before lostSpeaker(), because a change of the found list calls this method again;
        // that second call then sees the loudspeaker offline and stops here.
        setNodeOnline(false);
        m_systemModel->lostSpeaker(this);
    }
}

// Firmware fields -----------------------------------------------------------

QString SpeakerModel::cldVersion()
{
    return sharedCldVersion;
}

void SpeakerModel::setCldVersion(const QString& version)
{
    sharedCldVersion = version;
}

void SpeakerModel::setFwVersion(const QString& version)
{
    m_fwVersion = version;
    // The status is set to 0 only when the two versions are equal. A different version leaves the
    // status alone.
    if (!sharedCldVersion.isEmpty() && sharedCldVersion == version)
        setSpkFirmStatus(0);
    emit fwVersionChanged();
}

void SpeakerModel::setSpkFirmStatus(int status)
{
    m_spkFirmStatus = status;
    // Passes the loudspeaker along so that each list can find its row. It is emitted even when the
    // status is the same.
    emit spkFirmStatusChanged(this);
}

void SpeakerModel::setFirmwareNote(const QString& note)
{
    if (note == m_firmwareNote)
        return;
    m_firmwareNote = note;
    emit firmwareNoteChanged(this);
}

void SpeakerModel::setupdateChecked(bool checked)
{
    m_updateChecked = checked;
    emit updateCheckedChanged(checked);
}

void SpeakerModel::setprogressPCT(double progress)
{
    m_progressPCT = progress;
    emit progressPCTChanged(this);
}

void SpeakerModel::setFrmUpdateOfflineSpkStatus(bool offline)
{
    m_frmUpdateOfflineSpkStatus = offline;
    emit frmUpdateOfflineSpkStatusChanged(offline);
}

void SpeakerModel::setDeviceStatus(bool status)
{
    if (status == m_deviceStatus)
        return;
    m_deviceStatus = status;
    emit deviceStatusChanged(status);
}

// Group equaliser and mute ---------------------------------------------------

void SpeakerModel::connectEqMirroring()
{
    // Unique, so connecting twice does not mirror each change twice.
    connect(m_eqModel, &EqModel::flattenChanged, this, &SpeakerModel::mirrorFlatten, Qt::UniqueConnection);
    connect(m_eqModel, &EqModel::bypassedChanged, this, &SpeakerModel::mirrorBypass, Qt::UniqueConnection);
    connect(m_eqModel, &EqModel::eqBandChanged, this, &SpeakerModel::adaptGroupBand, Qt::UniqueConnection);
}

void SpeakerModel::disconnectEqMirroring()
{
    disconnect(m_eqModel, &EqModel::flattenChanged, this, &SpeakerModel::mirrorFlatten);
    disconnect(m_eqModel, &EqModel::bypassedChanged, this, &SpeakerModel::mirrorBypass);
    disconnect(m_eqModel, &EqModel::eqBandChanged, this, &SpeakerModel::adaptGroupBand);
}

void SpeakerModel::mirrorFlatten()
{
    // Flatten and bypass belong to no band; adaptGroupBand() ignores the number and works from the
    // proxy alone.
    adaptGroupBand(0, m_eqModel->flattenSV());
}

void SpeakerModel::mirrorBypass()
{
    adaptGroupBand(0, m_eqModel->bypassSV());
}

void SpeakerModel::adaptGroupBand(int, DeviceSV* src)
{
    // Only the loudspeaker that stands for the group's equaliser passes its changes on. The writes
    // below change the other members too, and this test stops them from mirroring back.
    if (src == nullptr || m_systemModel == nullptr || m_systemModel->groupEqSpeaker() != this)
        return;
    GroupModel* group = m_systemModel->currentGroup();
    if (group == nullptr)
        return;
    const double value = src->value();
    for (SpeakerModel* member : group->members()) {
        if (member == this)
            continue;
        // The path finds the same parameter in the other member; one that lacks it is skipped.
        if (DeviceSV* proxy = member->deviceSV(src->svPath()))
            proxy->setValue(value);
    }
}

void SpeakerModel::updateGroupMute()
{
    // The group's mute display is told only when the selected group type covers this loudspeaker's
    // group; other mutes do not affect what is shown.
    if (m_systemModel == nullptr || !SpeakersModeModel::groupTypeCovers(m_systemModel->selectedGroupType(), m_group))
        return;
    if (GroupModel* group = m_systemModel->currentGroup())
        emit group->grpMuteChanged();
}

// Exchanging settings ---------------------------------------------------------

void SpeakerModel::pushSettings()
{
    pushSettings(m_device);
}

void SpeakerModel::pushSettings(TQ2::Device* target)
{
    if (m_systemModel != nullptr && m_systemModel->editSpeakers()) {
        // While editing, only the loudspeaker is handed over and not the target. SpeakerMatcher
        // calls sendSettings() itself when the settings must go out at once.
        m_systemModel->sendOnRunShow(this);
        return;
    }
    sendSettings(target);
}

void SpeakerModel::sendSettings(TQ2::Device* target)
{
    const Line line = lineTo(target);
    if (!line)
        return;
    // The values come from this loudspeaker's proxies, and target only names the receiver. It need
    // not be bound here yet: pushMatch() sends to the found device before setDevice().
    for (const QString& path : m_svLookup.settingPaths()) {
        const std::string svPath = path.toStdString();
        line.commands->SendSet(
            line.connection, svPathToVexlinkPath(svPath.c_str()).toStdString(), m_svLookup.valueText(svPath), nullptr);
    }
}

void SpeakerModel::refreshFromDevice()
{
    if (m_systemModel != nullptr && m_systemModel->editSpeakers()) {
        // The counterpart of pushSettings(): during editing the request is left to the system
        // model.
        m_systemModel->receiveOnRunShow(this);
        return;
    }
    if (const Line line = lineTo(m_device))
        line.commands->SendSync(line.connection, std::string());
}

void SpeakerModel::sendLanbus(const char* method)
{
    const Line line = lineTo(m_device);
    if (!line)
        return;
    for (const QString& path : m_lanbusPaths) {
        const std::string text = path.toStdString();
        // Any method other than "Get" and "Subscribe" unsubscribes, so a misspelt name would do
        // that too.
        if (qstrcmp(method, "Get") == 0)
            line.commands->SendGet(line.connection, text, nullptr);
        else if (qstrcmp(method, "Subscribe") == 0)
            line.commands->SendSubscribe(line.connection, &text, nullptr);
        else
            line.commands->SendUnsubscribe(line.connection, &text);
    }
}

void SpeakerModel::getLanbusValues()
{
    sendLanbus("Get");
}

void SpeakerModel::subscribeLanbus()
{
    sendLanbus("Subscribe");
}

void SpeakerModel::unsubscribeLanbus()
{
    sendLanbus("Unsubscribe");
}

void SpeakerModel::reset()
{
    m_eqModel->reset();
    for (const QString& path : m_svLookup.settingPaths()) {
        // The equaliser has already reset its own values above, so its paths are left out here.
        if (path.contains(QLatin1String("Peq")))
            continue;
        if (DeviceSV* proxy = m_svLookup.deviceSV(path.toStdString()))
            proxy->setValue(proxy->defaultValue());
        emit gainChanged();
    }
}

void SpeakerModel::clearLanbusSVs()
{
    // Written straight to the proxies and not through the setters, which would also overwrite the
    // saved links.
    m_lanBusXLR1.setValueString(QString());
    m_lanBusXLR2.setValueString(QString());
    m_lanBusRCA.setValueString(QString());
}

// LanBus --------------------------------------------------------------------

void SpeakerModel::setMacString(const QString& mac)
{
    m_macString = mac;
    const QStringList parts = mac.split(QLatin1Char(':'));
    QString tail;
    // The id is the model name and the last three parts of the MAC: a KWD312 whose MAC ends in
    // aa:bb:cc becomes KWD312_AABBCC. Parts that are missing add nothing. The model name must be
    // set first, since a later change does not renew the id.
    for (int i = 3; i < 6; ++i)
        tail += parts.value(i);
    m_lanbusId = m_modelName + QLatin1Char('_') + tail.toUpper();
    emit macChanged();
}

QString SpeakerModel::lanbusField(const QString& value, int part, int field)
{
    if (value.isEmpty())
        return QString();
    // Parts are separated by semicolons and their fields by colons: in "A:1;B:2", part 1 field 0
    // is "B". Empty parts are not counted, and a part or field that does not exist gives an empty
    // text.
    const QStringList pieces = value.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    if (part < 0 || part >= pieces.size())
        return QString();
    return pieces.at(part).split(QLatin1Char(':')).value(field);
}

void SpeakerModel::updateLanbusSources()
{
    const auto source = [](const QString& value) {
        const QString first = lanbusField(value, 0, 0);
        // A first field with "Wm" in it is passed over for the second, so "Wm:3" gives "3", while
        // "KWD312_AABBCC:1" gives the loudspeaker's id.
        return first.contains(QLatin1String("Wm")) ? lanbusField(value, 0, 1) : first;
    };
    m_lanbusSource1 = source(lanBusXLR1());
    m_lanbusSource2 = source(lanBusXLR2());
    m_lanbusSourceRca = source(lanBusRCA());
}

int SpeakerModel::lanbusPortOf(const QString& value) const
{
    QString text = lanbusField(value, 0, 0);
    bool ok = false;
    // A source that is not a loudspeaker carries the port in its second field: "Wm:3" gives 3.
    // Text that is no number gives -1, the sign for no port.
    if (!text.contains(QLatin1String("KWD"))) {
        const int port = lanbusField(value, 0, 1).toInt(&ok, 10);
        return ok ? port : -1;
    }
    // Two loudspeakers naming each other would never end the chain.
    QSet<const SpeakerModel*> visited;
    while (text.contains(QLatin1String("KWD")) && m_systemModel != nullptr) {
        // Follows the chain upstream through each loudspeaker's first source. If "KWD312_AABBCC"
        // is itself fed by "3", the port is 3. The upstream sources must have been filled by
        // updateLanbusSources() before.
        const SpeakerModel* upstream = m_systemModel->foundSpeakers()->findLanbusId(text);
        if (upstream == nullptr)
            break;
        if (visited.contains(upstream))
            return -1;
        visited.insert(upstream);
        text = upstream->lanbusSource1();
    }
    // When the chain broke off at an unknown loudspeaker, text is still an id, the conversion
    // fails and the result is -1.
    const int port = text.toInt(&ok, 10);
    return ok && port >= 0 ? port : -1;
}

void SpeakerModel::assignLanbusInputs()
{
    const QString values[] = { lanBusXLR1(), lanBusXLR2(), lanBusRCA() };
    for (int i = 0; i < 3; ++i) {
        // Inputs without a port are skipped and keep their earlier entry. With port 2 on XLR1 and
        // 3 on XLR2, both are placed in turn and the later one remains as m_auxPort.
        const int port = lanbusPortOf(values[i]);
        if (port < 0)
            continue;
        m_auxPorts[static_cast<std::size_t>(i)] = port;
        placeByAuxPort(port);
        // Compared before setAuxPort() replaces the old value; an unchanged port must not mark the
        // show as modified.
        const bool moved = port != m_auxPort;
        setAuxPort(port);
        // The output that feeds it is the system's: the show is written with it.
        if (ApplicationState* state = moved && m_systemModel != nullptr ? m_systemModel->applicationState() : nullptr)
            state->setModelDirty();
    }
}

void SpeakerModel::placeByAuxPort(int port)
{
    int target = 0;
    if (port == 0)
        target = isSub() ? QmlEnums::LeftSubs : QmlEnums::LeftMain;
    else if (port == 1)
        target = isSub() ? QmlEnums::RightSubs : QmlEnums::RightMain;
    else if (port >= 2 && port <= 9)
        target = port + 4;
    else
        return;
    if (m_systemModel == nullptr)
        return;
    emit m_systemModel->lanbusSpeakerValueChanged(name(), true, port, image(), keyString());
    GroupModel* group = m_systemModel->groupOfType(target);
    if (group == nullptr)
        return;
    // A loudspeaker already in the target group keeps its place, so repeated reports do not move
    // it.
    if (group->count() == 0 || group->findId(idString()) == nullptr)
        claimGroupPlace(target);
}

void SpeakerModel::claimGroupPlace(int target)
{
    GroupModel* group = m_systemModel->groupOfType(target);
    if (group->count() < group->maxDevices()) {
        // With room left nobody is displaced: the loudspeaker names itself, which takes it out of
        // any group it was in before.
        takeGroupPlace(target, this);
        return;
    }
    // In a full group a member without a MAC gives way first, preferably one of the same model,
    // and otherwise the first such member.
    const QList<SpeakerModel*>& members = group->speakers()->deviceList();
    SpeakerModel* displaced = nullptr;
    for (SpeakerModel* member : members)
        if (member->modelName() == m_modelName && member->macString().isEmpty()) {
            displaced = member;
            break;
        }
    if (displaced == nullptr)
        for (SpeakerModel* member : members)
            if (member->macString().isEmpty()) {
                displaced = member;
                break;
            }
    if (displaced == nullptr) {
        // Every member has a MAC. If one of them already has this key and model, the place is
        // taken by the same unit and nothing changes; otherwise the first member gives way.
        for (SpeakerModel* member : members)
            if (member->getKey() == m_key && member->modelName() == m_modelName)
                return;
        displaced = members.value(0);
    }
    if (displaced != nullptr)
        takeGroupPlace(target, displaced);
}

void SpeakerModel::takeGroupPlace(int target, SpeakerModel* displaced)
{
    // Removed before the new loudspeaker is added, so that the group has room and count() below
    // gives the slot after the members that remain.
    m_systemModel->removeDeviceFromDropGroups(displaced->idString());
    GroupModel* group = m_systemModel->groupOfType(target);
    m_systemModel->addToVenue(this, group, group->count(), false);
    // Marks the place as settled; SpeakerMatcher no longer offers this loudspeaker for matching.
    setWasMatched(true);
}

// Disposal ------------------------------------------------------------------

void SpeakerModel::dispose()
{
    SpeakersModeModel* systemModel = m_systemModel;
    bool deviceShared = false;
    if (systemModel != nullptr) {
        // The selection is cleared first, so that nothing shown still points at a loudspeaker that
        // is going away.
        if (systemModel->selectedSpeaker() == this) {
            systemModel->setSelectedSpeaker(nullptr);
        } else if (GroupModel* group = systemModel->currentGroup()) {
            if (group->firstMember() == this)
                systemModel->setSelectedGroupType(QmlEnums::None);
        }
        systemModel->removeDeviceFromDropGroups(idString());
        // After a match another listed loudspeaker may hold the device or the
        // key now: its subscriptions, meters and mirror stay.
        deviceShared = m_device != nullptr && systemModel->otherHolderOfDevice(m_device, this) != nullptr;
        // Set directly, because setKey() would stop the polling of a key that another loudspeaker
        // now uses.
        if (!m_key.isNull() && systemModel->otherHolderOfKey(m_key, this) != nullptr)
            m_key = QUuid();
        WaypostInformation* information = systemModel->waypostInformation();
        // A shared device stays for its other holder, and an own device is removed by the
        // destructor.
        if (information != nullptr && m_device != nullptr && !deviceShared && !ownsDevice(m_device))
            information->removeDevice(m_device);
    }
    if (deviceShared) {
        // Detaches without setDevice(), which would unsubscribe the folders that the other holder
        // of the device still needs.
        m_svLookup.setDevice(nullptr, false);
        m_device = nullptr;
    } else {
        setDevice(nullptr, false);
    }
    if (systemModel != nullptr)
        systemModel->deleteSpeaker(this);
    // Sent while the object is still whole, so that the lists can drop its rows and views stop
    // reading it.
    emit deletingModel(this);
    // Deletion waits for the event loop, so callers and signal handlers still at work with this
    // object can finish.
    deleteLater();
}

} // namespace Vorp
