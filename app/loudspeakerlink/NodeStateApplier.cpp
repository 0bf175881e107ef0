/*
 * Turns each marshalled item into changes of framework objects. A connect builds a device and a
 * console under one device number; values, meters and Sync documents are then written through that
 * console; a close takes the console away and frees the devices nothing holds any more. Items
 * enter through apply(), and each write first looks its connection up in the library and in the
 * extension, so one that arrives after its node has gone has no effect. Consoles and meter
 * addresses share the device number as key, while devices sit in a list of their own because they
 * may outlive their console.
 */
#include "NodeStateApplier.h"

#include "FlattenSync.h"
#include "SVLookup.h"
#include "Vexlink3ConsoleExtension.h"
#include "WaypostInformation.h"

#include "definitions/VexObjectStructure.h"
#include "objects/Device.h"
#include "objects/Node.h"
#include "objects/VD.h"
#include "objects/VexInterface.h"
#include "objects/VexObjectSettings.h"
#include "scripting/Console.h"
#include "transport/LinkAddress.h"
#include "updates/AppAnalytics.h"
#include "values/TQ2Exception.h"
#include "wire/Conversions.h"

// Qt's keywords after every protocol header.
#include "loudspeakers/SpeakersModeModel.h"

#include <QtCore/QDebug>

#include <algorithm>
#include <array>

namespace Vexlink3 {

namespace {

// The position is the contract: value i of a meters item is written to path i, so values[2] goes
// to XLR_In2 and values[3] to its clip variable. The size must match MeterAddresses, which
// meterAddresses() indexes by this array's length.
const std::array<const char*, 8> meterPaths = {
    "\\\\Node\\Output Meters\\SV\\XLR_In1",
    "\\\\Node\\Output Meters\\SV\\XLR_In1_Clip",
    "\\\\Node\\Output Meters\\SV\\XLR_In2",
    "\\\\Node\\Output Meters\\SV\\XLR_In2_Clip",
    "\\\\Node\\Output Meters\\SV\\RCA_In",
    "\\\\Node\\Output Meters\\SV\\RCA_In_Clip",
    "\\\\Node\\Output Meters\\SV\\Amp_Out",
    "\\\\Node\\Output Meters\\SV\\Amp_Out_Clip",
};

QUuid keyOf(const ConnectionGuid& guid)
{
    return QUuid(QString::fromStdString(guid.ToString()));
}

// A value the variable refuses is dropped.
void setAtAddress(TQ2::Console& console, const TQ2::LocalSVAddress& address, const std::string& value)
{
    // Swallows the framework's exceptions alone; any other kind still reaches the caller.
    try {
        console.getInterface(console.getDeviceId())->setSVText(address, TQ2::VexString(value), *console.getAddress());
    } catch (const TQ2::TQ2Exception&) { }
}

// A path that does not resolve, or a value the variable refuses, is dropped.
void setFromText(TQ2::Console& console, const std::string& svPath, const std::string& value)
{
    try {
        // The path is resolved anew on each call, and its last element takes the value. When there
        // is no last element nothing is set.
        TQ2::ConsolePath path;
        console.resolvePath(svPath, path);
        if (TQ2::ConsolePathElement* last = path.top())
            last->set(TQ2::VexString(value));
    } catch (const TQ2::TQ2Exception&) { }
}

} // namespace

// The extension is held by reference and must outlive this object, whose consoles still detach
// from it in the destructor.
NodeStateApplier::NodeStateApplier(Vexlink3ConsoleExtension& extension, DeviceNumberSource nextDeviceNumber)
    : m_extension(extension)
    , m_nextDeviceNumber(std::move(nextDeviceNumber))
{ }

NodeStateApplier::~NodeStateApplier()
{
    // Consoles go first, since each was built on the interface of a device that m_devices owns.
    m_consoles.clear();
    m_devices.clear();
}

void NodeStateApplier::closeAll()
{
    m_meters.clear();
    m_consoles.clear();
    // With no device counted as live, the next releaseUnheldDevices() may free these devices too,
    // unless the directory still holds them.
    m_liveDevices.clear();
}

void NodeStateApplier::releaseUnheldDevices()
{
    Vorp::WaypostInformation* information = m_directory != nullptr ? m_directory->waypostInformation() : nullptr;
    // The predicate also acts: a device about to go is first taken out of the waypost information,
    // while its pointer is still valid. std::remove_if calls it once per element, so that happens
    // once per device. Without a directory, being live is all that keeps a device.
    const auto unheld = [&](const std::unique_ptr<TQ2::Device>& device) {
        if (m_liveDevices.count(device.get()) != 0
            || (m_directory != nullptr && m_directory->holdsDevice(device.get())))
            return false;
        if (information != nullptr)
            information->removeDevice(device.get());
        return true;
    };
    m_devices.erase(std::remove_if(m_devices.begin(), m_devices.end(), unheld), m_devices.end());
}

void NodeStateApplier::apply(MarshalItem& item)
{
    switch (item.kind) {
    case MarshalItem::Kind::NodeConnected:
        handleNodeConnected(item);
        break;
    case MarshalItem::Kind::NodeClosed:
        handleNodeClosed(item);
        break;
    case MarshalItem::Kind::Value:
        ApplyValue(item.path, item.text, item.connection);
        break;
    case MarshalItem::Kind::Meters:
        ApplyMeters(item.values, item.connection);
        break;
    case MarshalItem::Kind::Sync:
        ApplySync(item.text, item.connection);
        break;
    case MarshalItem::Kind::FirmwareMode:
        if (m_firmwareMode)
            m_firmwareMode(item.connection, item.flag);
        break;
    }
}

void NodeStateApplier::handleNodeConnected(MarshalItem& item)
{
    // Without the node's disco there is nothing to build from, so the item is ignored before a
    // device number is drawn.
    if (!item.disco)
        return;
    // A missing number source counts as no number free.
    const std::uint32_t deviceNumber = m_nextDeviceNumber ? m_nextDeviceNumber() : 0;
    if (deviceNumber == 0) {
        // The node answered from the address it claims: the io thread refused any other.
        const std::uint32_t sender = ParseIPv4(item.disco->GetValueText("IP"));
        // The limiter's key is made from the sender's address and, while a library is set, its
        // link address.
        const std::uint64_t host
            = LogSenderOf(sender, m_library != nullptr ? m_library->GetLinkAddress(sender) : std::nullopt);
        std::uint64_t suppressed = 0;
        // When a line is let through, suppressed carries the count of those held back before it
        // into the message.
        if (m_refusalLog.admit(host, "no device number", suppressed))
            qWarning().noquote() << "No free device number for the loudspeaker"
                                 << QString::fromStdString(item.guid.ToString() + SenderLogLimit::untold(suppressed));
        return;
    }
    const Disco& disco = *item.disco;
    auto device = std::make_unique<TQ2::Device>(deviceNumber, 0, 0, TQ2::VexString(disco.GetValueText("Name")));
    // Declared after the device, so that if a later step throws the console is destroyed before
    // the device it stands on.
    auto console = std::make_unique<TQ2::Console>(&device->getInterface(), false);
    // HandleNodeDiscovered() below finds the node by its GUID in the extension and needs a console
    // in the record, so both calls must come before it.
    console->addExtension(&m_extension);
    m_extension.RegisterNode(deviceNumber, item.guid, disco, item.connection);

    TQ2::Node& node = device->getNode();
    const TQ2::VexObjectSettings settings;
    node.createNodeVD(settings);
    if (node.hasVD(0, TQ2::internalRequester)) {
        TQ2::VD* vd = node.getVD(0, TQ2::internalRequester);
        vd->initialise(settings);
        // A disco without a class name leaves attribute 0 as initialise() set it.
        const std::string* classname = disco.GetValue("Classname");
        if (vd->hasAttribute(0) && classname != nullptr)
            vd->setAttribute(0, TQ2::VexString(*classname), TQ2::internalRequester);
    }
    // The local pointer is empty after the move, so the reference keeps the console at hand for
    // the last step.
    TQ2::Console& filed = *(m_consoles[deviceNumber] = std::move(console));
    m_liveDevices.insert(device.get());
    m_devices.push_back(std::move(device));
    HandleNodeDiscovered(disco, item.guid);
    // Has to follow HandleNodeDiscovered(), which lays the design on the device. The addresses are
    // kept once looked up, so resolving earlier would store empty ones for variables the design
    // brings.
    meterAddresses(deviceNumber, filed);
}

void NodeStateApplier::HandleNodeDiscovered(const Disco& disco, const ConnectionGuid& guid)
{
    const std::string classname = disco.GetValueText("Classname");
    // A node of another class keeps its device and console and still takes values, but does not
    // become a loudspeaker in the directory.
    if (classname.find("KWD") == std::string::npos || m_directory == nullptr)
        return;
    const QUuid key = keyOf(guid);
    if (m_directory->isFound(key))
        return;
    const std::optional<Vexlink3ConsoleExtension::NodeRecord> record = m_extension.FindByGuid(guid);
    if (!record || record->console == nullptr)
        return;
    TQ2::Device& device = record->console->getInterface(record->console->getDeviceId())->getDevice();

    QString modelName = QString::fromStdString(classname);
    // A class name without the longer prefix stays as it is: "KWD312" remains "KWD312".
    modelName.replace(QLatin1String("VKTKWD"), QLatin1String("KWD"));
    if (Vorp::WaypostInformation* information = m_directory->waypostInformation())
        information->instantiateDesign(&device, Vorp::WaypostInformation::designNameFor(modelName.toStdString()));

    const SpeakerDirectory::NodeFacts facts { QString::fromStdString(disco.GetValueText("IP")),
        QString::fromStdString(disco.GetValueText("FirmwareVersion")), QString::fromStdString(disco.GetValueText("MAC")) };
    // A loudspeaker the directory already knows by this key gets its stored name back, over the
    // one from the disco. A new one keeps the disco's name, and only an empty name is replaced by
    // a numbered one; the count is taken before addFound(), so it does not yet include this
    // loudspeaker.
    if (const std::optional<QString> name = m_directory->matchedName(key)) {
        device.setName(TQ2::VexString(name->toStdString()));
        m_directory->refound(key, &device, facts);
    } else {
        if (device.getName().empty())
            device.setName(TQ2::VexString(
                Vorp::SpeakersModeModel::numberedName(modelName, m_directory->countOfModel(modelName)).toStdString()));
        m_directory->addFound(&device, modelName, key, facts);
    }
    AppAnalytics::instance()->sendUniqueSpeakerEvents(modelName, facts.mac);
}

void NodeStateApplier::handleNodeClosed(const MarshalItem& item)
{
    // Looked up before anything is removed, because the record goes with the console. The item's
    // own GUID wins and the record's stands in when it is nil; if neither gives one, the directory
    // is not told.
    const std::optional<Vexlink3ConsoleExtension::NodeRecord> record = m_extension.FindByConnection(item.connection);
    const ConnectionGuid guid = !item.guid.IsNil() || !record ? item.guid : record->guid;
    if (m_directory != nullptr && !guid.IsNil())
        m_directory->lost(keyOf(guid));
    // The console's going removes the node's record from the extension.
    if (record) {
        // The device is reached through the console, so it leaves the live set before the console
        // is destroyed.
        if (record->console != nullptr)
            m_liveDevices.erase(&record->console->getInterface(record->console->getDeviceId())->getDevice());
        // A later node given the same number must resolve its own addresses instead of finding
        // these.
        m_meters.erase(record->deviceNumber);
        m_consoles.erase(record->deviceNumber);
    }
    // Comes last, because what is released depends on both the live set and the directory, and
    // both have just changed. It also runs when no record was found.
    releaseUnheldDevices();
}

bool NodeStateApplier::isConnected(ConnectionHandle connection) const
{
    // The library's word counts here, not the extension's: a record may still be filed when the
    // connection has already gone, until the close item is applied.
    return m_library != nullptr && !m_library->GetConnectionContext(connection).IsNull();
}

std::optional<Vexlink3ConsoleExtension::NodeRecord> NodeStateApplier::connectedRecord(ConnectionHandle connection) const
{
    if (!isConnected(connection))
        return std::nullopt;
    std::optional<Vexlink3ConsoleExtension::NodeRecord> record = m_extension.FindByConnection(connection);
    if (!record || record->console == nullptr)
        return std::nullopt;
    return record;
}

TQ2::Console* NodeStateApplier::consoleOf(ConnectionHandle connection) const
{
    const std::optional<Vexlink3ConsoleExtension::NodeRecord> record = connectedRecord(connection);
    return record ? record->console : nullptr;
}

void NodeStateApplier::ApplyValue(const std::string& svPath, const std::string& value, ConnectionHandle connection)
{
    if (svPath.empty())
        return;
    if (TQ2::Console* console = consoleOf(connection))
        setFromText(*console, svPath, value);
}

const NodeStateApplier::MeterAddresses& NodeStateApplier::meterAddresses(
    std::uint32_t deviceNumber, TQ2::Console& console)
{
    const auto found = m_meters.find(deviceNumber);
    if (found != m_meters.end())
        return found->second;
    // A path that does not resolve is stored as an empty address and not tried again while the
    // entry lives.
    MeterAddresses& addresses = m_meters[deviceNumber];
    for (std::size_t i = 0; i < meterPaths.size(); ++i)
        addresses[i] = Vorp::SVLookup::findSvAddress(console, meterPaths[i]);
    return addresses;
}

void NodeStateApplier::ApplyMeters(const std::vector<std::string>& values, ConnectionHandle connection)
{
    const std::optional<Vexlink3ConsoleExtension::NodeRecord> record = connectedRecord(connection);
    if (!record)
        return;
    const MeterAddresses& addresses = meterAddresses(record->deviceNumber, *record->console);
    // Stops at the shorter of the two: ten values fill eight variables, three set only XLR_In1,
    // its clip and XLR_In2. An empty address is skipped without shifting the values after it.
    for (std::size_t i = 0; i < values.size() && i < addresses.size(); ++i)
        if (addresses[i])
            setAtAddress(*record->console, *addresses[i], values[i]);
}

void NodeStateApplier::ApplySync(const std::string& json, ConnectionHandle connection)
{
    TQ2::Console* console = consoleOf(connection);
    if (console == nullptr)
        return;
    // Each pair is set on its own, so a path or value that is refused does not stop the ones after
    // it.
    for (const auto& [path, value] : FlattenSync(json))
        setFromText(*console, path, value);
}

} // namespace Vexlink3
