/*
 * Indexes node records three ways: the record itself sits under its device number, while the GUID
 * and connection maps hold only that number, so a lookup by either takes two steps. A record
 * starts bare when a console attaches, is filled in by RegisterNode and goes with detach, so
 * registering a number before its console attached has no effect. One mutex guards the three maps,
 * and lookups copy the record out before they release it.
 */
#include "Vexlink3ConsoleExtension.h"

#include "objects/Device.h"
#include "scripting/Console.h"

namespace Vexlink3 {

Vexlink3ConsoleExtension::Vexlink3ConsoleExtension() = default;

Vexlink3ConsoleExtension::~Vexlink3ConsoleExtension()
{
    // The console was built on the device's interface, so it goes first. Both go before the lock
    // is taken: std::mutex is not recursive, and a detach during the console's end would lock it
    // again.
    m_ownConsole.reset();
    m_ownDevice.reset();
    std::lock_guard<std::mutex> lock(m_mutex);
    m_byGuid.clear();
    m_byConnection.clear();
    m_byDeviceNumber.clear();
}

void Vexlink3ConsoleExtension::CreateOwnDevice(
    std::uint32_t deviceNumber, std::uint16_t nodeAddress, const TQ2::VexString& name)
{
    // An earlier console refers to the interface of the device that the next line replaces.
    m_ownConsole.reset();
    m_ownDevice = std::make_unique<TQ2::Device>(deviceNumber, nodeAddress, 0, name);
    m_ownConsole = std::make_unique<TQ2::Console>(&m_ownDevice->getInterface(), false);
    m_ownConsole->setDevicesRoot(false);
    m_ownConsole->addExtension(this);
}

void Vexlink3ConsoleExtension::attach(TQ2::Console* console)
{
    TQ2::ConsoleExtension::attach(console);
    NodeRecord record;
    record.console = console;
    record.deviceNumber = console->getDeviceId();
    std::lock_guard<std::mutex> lock(m_mutex);
    m_byDeviceNumber[record.deviceNumber] = std::move(record);
}

void Vexlink3ConsoleExtension::detach(TQ2::Console* console)
{
    {
        // Held only for this block, so the base class's detach runs without the mutex.
        std::lock_guard<std::mutex> lock(m_mutex);
        const auto found = m_byDeviceNumber.find(console->getDeviceId());
        // A record of another console under the same number stays.
        if (found != m_byDeviceNumber.end() && found->second.console == console) {
            const NodeRecord& record = found->second;
            // A key taken over by a newer record keeps pointing at that one.
            const auto byGuid = m_byGuid.find(record.guid.ToString());
            // With a GUID registered for device 5 and later for device 7, the map says 7;
            // detaching 5 then leaves the entry alone.
            if (byGuid != m_byGuid.end() && byGuid->second == record.deviceNumber)
                m_byGuid.erase(byGuid);
            const auto byConnection = m_byConnection.find(record.connection);
            if (byConnection != m_byConnection.end() && byConnection->second == record.deviceNumber)
                m_byConnection.erase(byConnection);
            // Comes last, because record refers to this very element.
            m_byDeviceNumber.erase(found);
        }
    }
    TQ2::ConsoleExtension::detach(console);
}

bool Vexlink3ConsoleExtension::handleCommand(TQ2::Console*, const std::string&, std::string&)
{
    return false;
}

void Vexlink3ConsoleExtension::RegisterNode(
    std::uint32_t deviceNumber, const ConnectionGuid& guid, const Disco& disco, ConnectionHandle connection)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto found = m_byDeviceNumber.find(deviceNumber);
    // Without an attached console there is no record to complete, and no index entry is made that
    // would lead nowhere.
    if (found == m_byDeviceNumber.end())
        return;
    NodeRecord& record = found->second;
    record.disco = disco;
    record.guid = guid;
    record.connection = connection;
    m_byGuid[guid.ToString()] = deviceNumber;
    m_byConnection[connection] = deviceNumber;
}

std::optional<Vexlink3ConsoleExtension::NodeRecord> Vexlink3ConsoleExtension::copyOf(
    const std::map<std::uint32_t, NodeRecord>::const_iterator& found) const
{
    // The caller holds m_mutex, since the iterator is followed here and the copy must be complete
    // before another thread can erase the element.
    if (found == m_byDeviceNumber.end())
        return std::nullopt;
    return found->second;
}

std::optional<Vexlink3ConsoleExtension::NodeRecord> Vexlink3ConsoleExtension::FindByGuid(
    const ConnectionGuid& guid) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto found = m_byGuid.find(guid.ToString());
    return found != m_byGuid.end() ? copyOf(m_byDeviceNumber.find(found->second)) : std::nullopt;
}

std::optional<Vexlink3ConsoleExtension::NodeRecord> Vexlink3ConsoleExtension::FindByDeviceNumber(
    std::uint32_t deviceNumber) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return copyOf(m_byDeviceNumber.find(deviceNumber));
}

std::optional<Vexlink3ConsoleExtension::NodeRecord> Vexlink3ConsoleExtension::FindByConnection(
    ConnectionHandle connection) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto found = m_byConnection.find(connection);
    return found != m_byConnection.end() ? copyOf(m_byDeviceNumber.find(found->second)) : std::nullopt;
}

std::vector<std::pair<std::uint32_t, Disco>> Vexlink3ConsoleExtension::GetNodeList() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    std::vector<std::pair<std::uint32_t, Disco>> nodes;
    // Includes the own console and nodes not yet registered, whose discovery message is still a
    // default one.
    for (const auto& [deviceNumber, record] : m_byDeviceNumber)
        nodes.emplace_back(deviceNumber, record.disco);
    return nodes;
}

} // namespace Vexlink3
