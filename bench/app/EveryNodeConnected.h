/*
 * Stands in for the connection library by answering each call with a default-constructed value or
 * nothing at all; it keeps no state and opens no socket.
 */
#pragma once

#include "facade/IGUIDConnection.h"

// The library's view of the nodes in a benchmark: every connection is open.
class EveryNodeConnected : public Vexlink3::IGUIDConnection
{
public:
    Vexlink3::ConnectionContext GetConnectionContext(const Vexlink3::ConnectionGuid&) override { return {}; }
    Vexlink3::ConnectionContext GetConnectionContext(Vexlink3::ConnectionHandle) override { return {}; }
    // The message is dropped and a default handle returned, so callers get no new connection out
    // of this.
    Vexlink3::ConnectionHandle ConnectToNode(const Vexlink3::ConnectionGuid&, const Vexlink3::Message&) override
    {
        return {};
    }
    Vexlink3::ConnectionGuid GetLocalGuid() override { return {}; }
    std::optional<std::uint32_t> GetDatagramSender() override { return std::nullopt; }
    void StartPolling(const Vexlink3::ConnectionGuid&, const std::string*) override { }
    void StopPolling(const Vexlink3::ConnectionGuid&, const std::string*) override { }
    void PauseDiscovery(bool) override { }
};
