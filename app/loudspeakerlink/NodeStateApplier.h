#pragma once

#include "MarshalItem.h"
#include "SpeakerDirectory.h"
#include "Vexlink3ConsoleExtension.h"
#include "transport/SenderLogLimit.h"

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "values/LocalSVAddress.h"

namespace TQ2 {
class Console;
class Device;
} // namespace TQ2

namespace Vexlink3 {

class IGUIDConnection;

// Applies the library's events on the user-interface thread: a connected
// node gets its framework device and console, filed with the console
// extension, and becomes a found loudspeaker; values, meters and Sync
// documents go into its device; a closed connection loses its console and
// its loudspeaker. An event whose node the library no longer knows changes
// nothing.
//
// The device of a node that has gone stays while a loudspeaker model is
// still bound to it (the directory says so) and goes after that, so nodes
// coming and going cannot pile up devices.
class NodeStateApplier
{
public:
    // The next free device number; 0 when none is free.
    using DeviceNumberSource = std::function<std::uint32_t()>;
    using FirmwareModeSink = std::function<void(ConnectionHandle connection, bool isReply)>;

    NodeStateApplier(Vexlink3ConsoleExtension& extension, DeviceNumberSource nextDeviceNumber);
    ~NodeStateApplier();
    NodeStateApplier(const NodeStateApplier&) = delete;
    NodeStateApplier& operator=(const NodeStateApplier&) = delete;

    // Not owned; null while networking is stopped, when no value is applied.
    void setLibrary(IGUIDConnection* library) { m_library = library; }
    // Not owned; may be null.
    void setDirectory(SpeakerDirectory* directory) { m_directory = directory; }
    void setFirmwareModeSink(FirmwareModeSink sink) { m_firmwareMode = std::move(sink); }

    void apply(MarshalItem& item);
    // Networking stopped: every node's console and record go, their devices stay.
    void closeAll();
    // The devices made for nodes and not yet released.
    std::size_t deviceCount() const { return m_devices.size(); }

    // The node's model name ("VKTKWD312" gives "KWD312") is named, and its
    // loudspeaker found or re-found.
    void HandleNodeDiscovered(const Disco& disco, const ConnectionGuid& guid);
    // Sets one state variable of the node's device from a value text.
    void ApplyValue(const std::string& svPath, const std::string& value, ConnectionHandle connection);
    // The first eight values go to the meter state variables in their order.
    void ApplyMeters(const std::vector<std::string>& values, ConnectionHandle connection);
    void ApplySync(const std::string& json, ConnectionHandle connection);

private:
    // The addresses of a node's eight meter variables in the order of a
    // "Meters" message; empty for a variable its device does not have.
    using MeterAddresses = std::array<std::optional<TQ2::LocalSVAddress>, 8>;

    void handleNodeConnected(MarshalItem& item);
    void handleNodeClosed(const MarshalItem& item);
    bool isConnected(ConnectionHandle connection) const;
    // Releases every device of a gone node that no loudspeaker holds.
    void releaseUnheldDevices();
    // The record of a connected node that has a console, else none.
    std::optional<Vexlink3ConsoleExtension::NodeRecord> connectedRecord(ConnectionHandle connection) const;
    TQ2::Console* consoleOf(ConnectionHandle connection) const;
    // Resolved from their paths once, when the node's design is laid on.
    const MeterAddresses& meterAddresses(std::uint32_t deviceNumber, TQ2::Console& console);

    Vexlink3ConsoleExtension& m_extension;
    DeviceNumberSource m_nextDeviceNumber;
    IGUIDConnection* m_library = nullptr;
    SpeakerDirectory* m_directory = nullptr;
    FirmwareModeSink m_firmwareMode;
    std::vector<std::unique_ptr<TQ2::Device>> m_devices;
    // The devices of the nodes connected now.
    std::set<const TQ2::Device*> m_liveDevices;
    // By device number; each detaches from the extension when it goes.
    std::map<std::uint32_t, std::unique_ptr<TQ2::Console>> m_consoles;
    // By device number, while the node's console lives.
    std::map<std::uint32_t, MeterAddresses> m_meters;
    // Nodes refused a device number, a line a host a minute.
    SenderLogLimit m_refusalLog;
};

} // namespace Vexlink3
