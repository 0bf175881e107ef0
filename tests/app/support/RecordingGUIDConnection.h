#pragma once

#include "core/ProtocolLibrary.h"

#include "RecordedCall.h"

#include "facade/IGUIDConnection.h"

#include <map>
#include <mutex>
#include <optional>
#include <vector>

namespace QuillonAppTest {

// The library's view of nodes by GUID, as the application receives it, for
// tests of the models: records every call (a GUID as its text form, a "Disco"
// message as one "key=value" text per field, the key in lower case, as the
// library matches keys without regard to case) and answers from what the
// test scripts. A node the test adds, or one ConnectToNode opened, has a context.
class RecordingGUIDConnection : public Vexlink3::IGUIDConnection
{
public:
    using ConnectionGuid = Vexlink3::ConnectionGuid;
    using ConnectionHandle = Vexlink3::ConnectionHandle;

    std::vector<RecordedCall> calls() const { return m_calls.calls(); }
    std::vector<RecordedCall> takeCalls() { return m_calls.take(); }

    // A connected node: both context lookups find it.
    void addNode(const ConnectionGuid& guid, ConnectionHandle connection);
    // ConnectToNode returns this handle from now on (a null one: nothing was
    // opened); unscripted, each call opens a new connection.
    void scriptConnectToNode(ConnectionHandle connection);
    void setLocalGuid(const ConnectionGuid& guid);
    // GetDatagramSender answers this from now on (none: no datagram).
    void scriptDatagramSender(std::optional<std::uint32_t> sender);
    // GetLinkAddress answers this for the peer from now on (none: unknown).
    void scriptLinkAddress(std::uint32_t peer, std::optional<std::string> linkAddress);

    Vexlink3::ConnectionContext GetConnectionContext(const ConnectionGuid& guid) override;
    Vexlink3::ConnectionContext GetConnectionContext(ConnectionHandle connection) override;
    ConnectionHandle ConnectToNode(const ConnectionGuid& guid, const Vexlink3::Message& disco) override;
    ConnectionGuid GetLocalGuid() override;
    std::optional<std::uint32_t> GetDatagramSender() override;
    std::optional<std::string> GetLinkAddress(std::uint32_t peer) override;
    void Disconnect(ConnectionHandle connection) override;
    void StartPolling(const ConnectionGuid& guid, const std::string* path) override;
    void StopPolling(const ConnectionGuid& guid, const std::string* path) override;
    void PauseDiscovery(bool paused) override;

private:
    CallRecord m_calls;
    mutable std::mutex m_mutex; // guards the members below
    std::vector<Vexlink3::ConnectionContext> m_contexts;
    std::optional<ConnectionHandle> m_connectAnswer;
    ConnectionGuid m_localGuid;
    std::optional<std::uint32_t> m_datagramSender;
    std::map<std::uint32_t, std::string> m_linkAddresses;
};

} // namespace QuillonAppTest
