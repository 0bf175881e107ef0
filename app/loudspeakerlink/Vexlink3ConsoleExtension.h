#pragma once

#include "core/ProtocolLibrary.h"

#include "scripting/ConsoleExtension.h"
#include "values/VexString.h"

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace TQ2 {
class Console;
class Device;
} // namespace TQ2

namespace Vexlink3 {

// Keeps one record per console it is attached to: the application's own
// console and one for every connected loudspeaker's device. The rest of the
// application finds a node's console, discovery message and connection by
// device number, by GUID or by connection.
//
// Attaching, registering and detaching run on the user-interface thread, so
// a console pointer handed out is used only there; lookups may come from any
// thread and get a copy of the record, never the record itself, since a
// detach may free it at once.
class Vexlink3ConsoleExtension : public TQ2::ConsoleExtension
{
public:
    struct NodeRecord
    {
        // Not owned; valid on the user-interface thread until it detaches.
        TQ2::Console* console = nullptr;
        std::uint32_t deviceNumber = 0;
        // Empty for the application's own console.
        Disco disco;
        ConnectionGuid guid;
        // Invalid until the node is registered, and for the own console.
        ConnectionHandle connection;
    };

    Vexlink3ConsoleExtension();
    // The own console, then the own device, then the records left.
    ~Vexlink3ConsoleExtension() override;

    // The application's own device and console, with this extension attached.
    void CreateOwnDevice(std::uint32_t deviceNumber, std::uint16_t nodeAddress, const TQ2::VexString& name);
    TQ2::Device* OwnDevice() const { return m_ownDevice.get(); }

    void attach(TQ2::Console* console) override;
    void detach(TQ2::Console* console) override;
    // Never takes over a console command.
    bool handleCommand(TQ2::Console* console, const std::string& line, std::string& reply) override;

    // Completes the record of the console with that device number; nothing
    // when there is none. Older entries of the same GUID or connection go.
    void RegisterNode(
        std::uint32_t deviceNumber, const ConnectionGuid& guid, const Disco& disco, ConnectionHandle connection);

    std::optional<NodeRecord> FindByGuid(const ConnectionGuid& guid) const;
    std::optional<NodeRecord> FindByDeviceNumber(std::uint32_t deviceNumber) const;
    std::optional<NodeRecord> FindByConnection(ConnectionHandle connection) const;
    // Every record's device number and discovery message, by device number.
    std::vector<std::pair<std::uint32_t, Disco>> GetNodeList() const;

private:
    std::optional<NodeRecord> copyOf(const std::map<std::uint32_t, NodeRecord>::const_iterator& found) const;

    std::unique_ptr<TQ2::Device> m_ownDevice;
    std::unique_ptr<TQ2::Console> m_ownConsole;
    mutable std::mutex m_mutex; // guards m_byDeviceNumber, m_byGuid and m_byConnection
    std::map<std::uint32_t, NodeRecord> m_byDeviceNumber;
    std::map<std::string, std::uint32_t> m_byGuid;
    std::map<ConnectionHandle, std::uint32_t> m_byConnection;
};

} // namespace Vexlink3
