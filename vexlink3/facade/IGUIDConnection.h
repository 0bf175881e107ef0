#pragma once

#include "context/ConnectionContext.h"
#include "wire/Message.h"

#include <cstdint>
#include <optional>
#include <string>

namespace Vexlink3 {

// What the embedding application asks of the library about nodes, by their
// GUID; the entry object serves it (the client runner in client mode).
class IGUIDConnection
{
public:
    // The node's first client connection, or the shared empty context.
    virtual ConnectionContext GetConnectionContext(const ConnectionGuid& guid) = 0;
    virtual ConnectionContext GetConnectionContext(ConnectionHandle connection) = 0;
    // Opens a connection to the node a "Disco" answer describes; no handle
    // when nothing was opened.
    virtual ConnectionHandle ConnectToNode(const ConnectionGuid& guid, const Message& disco) = 0;
    virtual ConnectionGuid GetLocalGuid() = 0;
    // The sender of the datagram being delivered (io thread); none outside
    // the delivery of a datagram.
    virtual std::optional<std::uint32_t> GetDatagramSender() = 0;
    // The link-layer address the system knows for a peer of the library's
    // network (host order), shared by the aliases of one interface; none
    // while unknown, and from a view that knows no link layer.
    virtual std::optional<std::string> GetLinkAddress(std::uint32_t peer)
    {
        (void)peer;
        return std::nullopt;
    }
    // Closes a connection the application will not use; safe inside the
    // library's signals: it closes later, on the io thread.
    virtual void Disconnect(ConnectionHandle connection) { (void)connection; }
    // A null path stands for the node's meters (start) or its whole list (stop).
    virtual void StartPolling(const ConnectionGuid& guid, const std::string* path) = 0;
    virtual void StopPolling(const ConnectionGuid& guid, const std::string* path) = 0;
    virtual void PauseDiscovery(bool paused) = 0;

protected:
    ~IGUIDConnection() = default;
};

} // namespace Vexlink3
