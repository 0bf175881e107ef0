/*
 * Answers a discovery list as one batch: a Begin line, one Disco entry per peer or node, an End
 * line. Connected peers come first, marked version 3, then the nodes from the embedding program's
 * callback, marked version 2. Either source may be absent, and with neither the batch is still
 * opened and closed, so the asker can tell an empty answer from none.
 */
#include "services/ListDiscovered.h"

#include "wire/Conversions.h"
#include "wire/MachineParser.h"

#include <arpa/inet.h>

namespace Vexlink3 {

ListDiscovered::ListDiscovered(FolderModel* model, IVexlinkLibrary& library, IConnectionContextProvider* provider,
    ListNodes listNodes, FreeMemory freeMemory)
    : FolderLookup(model, library, provider)
    , m_listNodes(listNodes)
    , m_freeMemory(freeMemory)
{ }

ListDiscovered::ListDiscovered(
    IVexlinkLibrary& library, IConnectionContextProvider* provider, ListNodes listNodes, FreeMemory freeMemory)
    : ListDiscovered(nullptr, library, provider, listNodes, freeMemory)
{ }

// Asks a peer for the same list; the cast reaches SetValue through the base class Message.
void ListDiscovered::SendListDiscovered(ConnectionHandle connection)
{
    ListCommandDiscovered request;
    static_cast<Message&>(request).SetValue("ListParam", "Discovered");
    Send(connection, request, true, MachineParser(), nullptr);
}

void ListDiscovered::OnSignal(MessageSignalData& data)
{
    const ConnectionHandle connection = data.GetConnection();
    Batch batch = GetBatchService().BeginBatch(connection);
    if (GetProvider() != nullptr) {
        for (const ConnectionContext& context : GetProvider()->GetConnectionContexts()) {
            const NetworkInfo& peer = context.connection.remote;
            Disco disco;
            Message& entry = disco;
            entry.SetValue("VexlinkVersion", "3");
            entry.SetValue("IP", IPv4ToString(peer.GetIPAddress()));
            entry.SetValue("Port", std::to_string(peer.GetPort()));
            entry.SetValue("SubnetMask", IPv4ToString(peer.GetSubnetMask()));
            entry.SetValue("Gateway", IPv4ToString(peer.GetGateway()));
            entry.SetValue("Dhcp", peer.IsDhcpEnabled() ? "Dhcp" : "Static");
            GetBatchService().AddToBatch(connection, disco, batch);
        }
    }
    // The callback is optional. count and nodes start at zero and null, so a callback that sets
    // neither yields no entries.
    if (m_listNodes != nullptr) {
        std::uint32_t count = 0;
        CApiNodeInfo* nodes = nullptr;
        m_listNodes(&count, &nodes);
        // A null array ends the loop at once, whatever count says.
        for (std::uint32_t i = 0; nodes != nullptr && i < count; ++i) {
            CApiNodeInfo& node = nodes[i];
            Disco disco;
            Message& entry = disco;
            entry.SetValue("VexlinkVersion", "2");
            // A null text becomes an empty field, because a std::string must not be built from a
            // null pointer.
            entry.SetValue("MAC", node.mac != nullptr ? node.mac : "");
            // The record holds addresses in network byte order, so they are turned round before
            // formatting: the bytes 192, 168, 1, 10 become 0xC0A8010A on any host. The port is
            // used as it stands.
            entry.SetValue("IP", IPv4ToString(ntohl(node.address)));
            entry.SetValue("Port", std::to_string(node.port));
            entry.SetValue("SubnetMask", IPv4ToString(ntohl(node.mask)));
            entry.SetValue("Gateway", IPv4ToString(ntohl(node.gateway)));
            entry.SetValue("Dhcp", node.dhcp != 0 ? "Dhcp" : "Static");
            entry.SetValue("Node", std::to_string(node.node));
            entry.SetValue("Classname", node.classname != nullptr ? node.classname : "");
            entry.SetValue("Name", node.name != nullptr ? node.name : "");
            GetBatchService().AddToBatch(connection, disco, batch);
            // The texts and the array are ours now; a program without a free
            // function leaks them rather than crash the library.
            if (m_freeMemory != nullptr) {
                // Freed only after the entry has been built and handed to the batch, and before
                // the array that holds these pointers.
                m_freeMemory(node.classname);
                m_freeMemory(node.name);
                m_freeMemory(node.mac);
            }
        }
        if (nodes != nullptr && m_freeMemory != nullptr)
            m_freeMemory(nodes);
    }
    // Closes the batch with the BatchID that BeginBatch gave out, after the entries of both
    // sources.
    GetBatchService().EndBatch(connection, batch);
}

} // namespace Vexlink3
