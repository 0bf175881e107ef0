#pragma once

#include "core/ProtocolLibrary.h"

#include <array>
#include <cstdint>
#include <mutex>
#include <string>

namespace Vexlink3 {

// The application as a node of its own, as the protocol library sees it:
// its discovery answers (class "VYDE", which the application's own filter
// never connects to), the interface keys, no storage of its own, and the
// subscription messages it adds to the library's map. Each identity value is
// made on its first use and kept for the run; the library asks from its io
// and discovery threads.
class AppNodeIdentity : public IInterfaceKeyProvider,
                        public IAppDiscoInfoProvider,
                        public IModifyStorage,
                        public SubscriptionSignalSet,
                        public IGiveMessageMapToMessageReceiver
{
public:
    AppNodeIdentity();
    AppNodeIdentity(const AppNodeIdentity&) = delete;
    AppNodeIdentity& operator=(const AppNodeIdentity&) = delete;

    // The name, then the version read as a number (0 when it is none) as
    // "_%06.2f" in the classic locale: "Mute" and "1.0" give "Mute_001.00".
    std::string GetInterfaceKey(const std::string& name, const std::string& version) override;

    std::string GetClassname() override { return "VYDE"; }
    // The computer's host name.
    std::string GetName() override;
    // The node number in decimal.
    std::string GetNode() override;
    std::string GetDeviceState() override { return "Running"; }
    // A random (version 4) GUID.
    std::array<std::uint8_t, 16> GetGuid() override;
    // The application's version.
    std::string GetFirmwareVersion() override;

    // The application exposes no parameters a node could change.
    void ModifyValue(MessageSignalData&) override { }
    void AddElement(MessageSignalData&) override { }
    void RemoveElement(MessageSignalData&) override { }

    // Every entry of the map, in the map's order.
    void GiveMessageMap(ICombineMessageSignalMaps& combiner) override;
    const MessageSignalMap& GetMessageMap() const { return m_map; }

    // Drawn once, seeded with the time in seconds: 60000 to 65533.
    std::uint16_t GetNodeNumber();

private:
    std::once_flag m_nameOnce;
    std::string m_name;
    std::once_flag m_nodeOnce;
    std::uint16_t m_nodeNumber = 0;
    std::once_flag m_guidOnce;
    std::array<std::uint8_t, 16> m_guid {};
    std::once_flag m_versionOnce;
    std::string m_firmwareVersion;
    MessageSignalMap m_map;
};

} // namespace Vexlink3
