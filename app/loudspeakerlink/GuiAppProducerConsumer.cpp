/*
 * Decides on the io thread which discovery answers may lead to a connection, and copies what nodes
 * send into items for the marshal queue. A new node passes through IsWantedClass, which leaves its
 * sender and host in members, then OnDiscoReply, which counts it and keeps its answer, then
 * OnNodeDiscovered, which hands the answer over once the connection opens. The counts by address
 * and by host must move together with the maps from connection to address and host: OnDiscoReply
 * and admitHost raise them, and releasePlace lowers them.
 */
#include "GuiAppProducerConsumer.h"

#include "MarshalQueue.h"
#include "shell/ServiceLocator.h"

#include "transport/LinkAddress.h"
#include "wire/Conversions.h"

#include <QtCore/QtGlobal>

namespace Vexlink3 {

namespace {

// The Wi-Fi pass phrase's path: never mirrored.
const std::string wifiProvisioning = "/Node/Back Panel/WiFiProvisioning";

// The library connects to the port a discovery answer announces, reading
// loosely ("12abc" as 12, "70000" or "-1" as its own port). The protocol
// leaves the node its choice of port, 0 meaning the protocol's own; anything
// but a plain decimal number of 0 to 65535 is refused.
bool isAnnouncedPort(const std::string* text)
{
    // Five digits at most keep the sum at or below 99999, so it cannot overflow; "70000" gets
    // through the loop and fails the last test, while "00080" passes as 80.
    if (text == nullptr || text->empty() || text->size() > 5)
        return false;
    unsigned value = 0;
    for (const char c : *text) {
        if (c < '0' || c > '9')
            return false;
        value = value * 10 + static_cast<unsigned>(c - '0');
    }
    return value <= 0xFFFF;
}

// The flag tells a reply here; postValue fills its item by hand because a Value item's flag means
// TCP instead. The data must hold a message.
MarshalItem itemOf(MarshalItem::Kind kind, const MessageSignalData& data)
{
    MarshalItem item;
    item.kind = kind;
    item.connection = data.GetConnection();
    item.flag = data.GetMessage()->IsReply();
    return item;
}

} // namespace

GuiAppProducerConsumer::GuiAppProducerConsumer(
    MarshalQueue& queue, std::size_t nodeLimit, std::size_t addressLimit, SenderLogLimit refusalLog)
    : m_queue(queue)
    , m_nodeLimit(nodeLimit)
    , m_addressLimit(addressLimit)
    , m_refusalLog(std::move(refusalLog))
{ }

GuiAppProducerConsumer::~GuiAppProducerConsumer()
{
    Detach();
}

void GuiAppProducerConsumer::Attach()
{
    AppProducerConsumer::Attach();
    IVexlinkMessageSignals* facade = GetMessageSignals();
    if (facade == nullptr)
        return;
    // Set addresses, reboots, goodbyes and subscriptions would change nothing
    // on the user-interface thread: they are not observed.
    for (Signal<MessageSignalData>* signal : { facade->GetGetSignal(), facade->GetSetSignal(),
             facade->GetMetersSignal(), facade->GetSyncSignal(), facade->GetEnterFirmwareUpdateModeSignal() }) {
        if (signal != nullptr)
            m_connections.push_back(signal->Connect(this));
    }
}

void GuiAppProducerConsumer::Detach()
{
    for (const SignalConnection& connection : m_connections)
        connection.Disconnect();
    m_connections.clear();
    AppProducerConsumer::Detach();
}

// A true result for a new node also sets m_admittedSender and m_admittedHost, which OnDiscoReply
// reads, so no other new node may be admitted in between. An already connected node returns early
// and leaves both untouched.
bool GuiAppProducerConsumer::IsWantedClass(
    const std::string* classname, const ConnectionGuid& guid, MessageSignalData& data)
{
    if (classname == nullptr || classname->compare(0, 6, "VKTKWD") != 0)
        return false;
    const Message& answer = *data.GetMessage();
    const std::optional<std::uint32_t> sender = senderOf(data);
    const std::string* port = answer.GetValue("Port");
    if (!isAnnouncedPort(port)) {
        logRefusal(sender,
            "node " + guid.ToString() + " announces the port \"" + (port != nullptr ? port->substr(0, 16) : "")
                + "\", not a port number; it is not connected");
        return false;
    }
    // A connected node answers discovery too; it is no new node.
    IGUIDConnection* library = GetGUIDConnection();
    if (library != nullptr && !library->GetConnectionContext(guid).IsNull())
        return true;
    const std::string claimed = answer.GetValueText("IP");
    std::uint32_t claimedAddress = 0;
    if (!sender || !ParseIPv4(claimed.c_str(), claimedAddress) || claimedAddress != *sender) {
        logRefusal(sender,
            "node " + guid.ToString() + " claims the address \"" + claimed.substr(0, 64)
                + "\", not the one it answered from; it is not connected");
        return false;
    }
    if (!hasRoomFor(*sender))
        return false;
    const std::optional<std::string> host = library != nullptr ? library->GetLinkAddress(*sender) : std::nullopt;
    if (host && hostIsFull(*sender, *host))
        return false;
    // Set only after every test has passed. An unknown host is stored as empty too, so that the
    // host of an earlier node is not counted for this one.
    m_admittedSender = *sender;
    m_admittedHost = host;
    return true;
}

// A datagram's sender is asked for first; an answer over a connection falls back to that
// connection's remote address. Without a library, a known context or a connection opened from this
// end the result is empty, and IsWantedClass then refuses a new node.
std::optional<std::uint32_t> GuiAppProducerConsumer::senderOf(const MessageSignalData& data)
{
    IGUIDConnection* library = GetGUIDConnection();
    if (library == nullptr)
        return std::nullopt;
    if (const std::optional<std::uint32_t> sender = library->GetDatagramSender())
        return sender;
    // Over a connection the library opened: its peer is the address the
    // node's admitted answer came from.
    if (!data.GetConnection().IsValid())
        return std::nullopt;
    const ConnectionContext context = library->GetConnectionContext(data.GetConnection());
    if (context.IsNull() || !context.connection.client)
        return std::nullopt;
    return context.connection.remote.GetIPAddress();
}

bool GuiAppProducerConsumer::hasRoomFor(std::uint32_t sender)
{
    if (m_pending.size() + m_connected.size() >= m_nodeLimit) {
        std::uint64_t suppressed = 0;
        if (!m_refusing && admitLine(sender, "node limit", suppressed))
            qWarning("Loudspeaker link: %zu nodes are connected, the most allowed; further nodes are not connected%s",
                m_nodeLimit, SenderLogLimit::untold(suppressed).c_str());
        // Only the first refusal in a row tries for a log line; the mark stays until an answer
        // finds the total below the limit again.
        m_refusing = true;
        return false;
    }
    m_refusing = false;
    // No entry means no node, as releasePlace erases counts that reach zero. With a limit of 4, a
    // count of 3 admits the fourth node and a count of 4 refuses the fifth.
    const auto at = m_nodesAt.find(sender);
    if (at == m_nodesAt.end() || at->second < m_addressLimit)
        return true;
    logRefusal(sender,
        std::to_string(m_addressLimit) + " nodes at " + IPv4ToString(sender)
            + " are connected, the most allowed from one address; its further nodes are not connected");
    return false;
}

// Applies the address limit to the link address: with a limit of 4, two nodes at each of two
// aliases pass hasRoomFor but fill the host, and a fifth node is refused here.
bool GuiAppProducerConsumer::hostIsFull(std::uint32_t sender, const std::string& host)
{
    const auto on = m_nodesOnHost.find(host);
    if (on == m_nodesOnHost.end() || on->second < m_addressLimit)
        return false;
    logRefusal(sender,
        std::to_string(m_addressLimit) + " nodes of its host (link address " + host
            + ") are connected, the most allowed from one host; its further nodes are not connected");
    return true;
}

// A connection is counted once, however often it is passed in, so the single decrement in
// releasePlace balances it.
void GuiAppProducerConsumer::countHost(ConnectionHandle connection, const std::string& host)
{
    if (m_hostOf.emplace(connection, host).second)
        ++m_nodesOnHost[host];
}

// Applies the host bound to a node whose link address was unknown when its answer came. A node
// already counted by OnDiscoReply passes at once; testing it again would count it against itself
// and refuse the last one allowed.
bool GuiAppProducerConsumer::admitHost(ConnectionHandle connection)
{
    if (m_hostOf.count(connection) != 0)
        return true;
    const auto address = m_addressOf.find(connection);
    IGUIDConnection* library = GetGUIDConnection();
    if (address == m_addressOf.end() || library == nullptr)
        return true;
    // The connection's opening resolved the peer's link-layer address.
    const std::optional<std::string> host = library->GetLinkAddress(address->second);
    // A host that is still unknown is let in uncounted, so only the total and the address limit
    // hold for it.
    if (!host)
        return true;
    if (hostIsFull(address->second, *host))
        return false;
    countHost(connection, *host);
    return true;
}

bool GuiAppProducerConsumer::admitLine(std::optional<std::uint32_t> sender, const char* kind, std::uint64_t& suppressed)
{
    // Counted by host, so that its aliases share its lines; answers of no
    // known sender share one line.
    IGUIDConnection* library = GetGUIDConnection();
    const std::uint64_t host
        = !sender ? 0 : LogSenderOf(*sender, library != nullptr ? library->GetLinkAddress(*sender) : std::nullopt);
    return m_refusalLog.admit(host, kind, suppressed);
}

void GuiAppProducerConsumer::logRefusal(std::optional<std::uint32_t> sender, const std::string& what)
{
    std::uint64_t suppressed = 0;
    // Whatever their reasons, a sender's refusals are one kind.
    if (!admitLine(sender, "answer refused", suppressed))
        return;
    const std::string from = sender ? IPv4ToString(*sender) : std::string("an unknown sender");
    if (suppressed == 0)
        qWarning("Loudspeaker link: answer from %s: %s", from.c_str(), what.c_str());
    else
        qWarning("Loudspeaker link: answer from %s: %s (%llu more refusals of this sender not logged)", from.c_str(),
            what.c_str(), static_cast<unsigned long long>(suppressed));
}

void GuiAppProducerConsumer::post(MarshalItem&& item)
{
    const ConnectionHandle connection = item.connection;
    const bool meters = item.kind == MarshalItem::Kind::Meters;
    // The queue answers true only for the first item dropped in a run; an accepted item, a further
    // drop and a closed queue all give false and log nothing. Meters take their own call, which
    // causes no wake-up.
    if (!(meters ? m_queue.postMeters(std::move(item)) : m_queue.post(std::move(item))))
        return;
    const auto address = m_addressOf.find(connection);
    const std::optional<std::uint32_t> sender
        = address != m_addressOf.end() ? std::optional<std::uint32_t>(address->second) : std::nullopt;
    std::uint64_t suppressed = 0;
    if (admitLine(sender, "events dropped", suppressed))
        qWarning("Loudspeaker link: the node at %s sends faster than it is applied; its events past %zu are dropped%s",
            sender ? IPv4ToString(*sender).c_str() : "an unknown address", m_queue.perConnectionLimit(),
            SenderLogLimit::untold(suppressed).c_str());
}

// The counts are looked up by the stored host and address before those entries are erased. Counts
// at zero are removed, so the maps do not keep hosts and addresses that have left. A connection
// without a place, or a second call for one, changes nothing.
void GuiAppProducerConsumer::releasePlace(ConnectionHandle connection)
{
    if (const auto host = m_hostOf.find(connection); host != m_hostOf.end()) {
        const auto on = m_nodesOnHost.find(host->second);
        if (on != m_nodesOnHost.end() && --on->second == 0)
            m_nodesOnHost.erase(on);
        m_hostOf.erase(host);
    }
    const auto node = m_addressOf.find(connection);
    if (node == m_addressOf.end())
        return;
    const auto at = m_nodesAt.find(node->second);
    if (at != m_nodesAt.end() && --at->second == 0)
        m_nodesAt.erase(at);
    m_addressOf.erase(node);
}

bool GuiAppProducerConsumer::IsDiscoReply(MessageSignalData& data)
{
    return AppProducerConsumer::IsDiscoReply(data) && data.GetMessage()->GetValue("Classname") != nullptr;
}

void GuiAppProducerConsumer::OnDiscoReply(const ConnectionGuid& guid, const Message& disco, ConnectionHandle connection)
{
    // The library refused to connect: no node waits, none takes a place.
    if (!connection.IsValid())
        return;
    // A repeated answer on a counted connection only replaces the stored reply; counting it again
    // would leave a place that releasePlace never gives back.
    if (m_addressOf.count(connection) == 0) {
        m_addressOf.emplace(connection, m_admittedSender);
        ++m_nodesAt[m_admittedSender];
        if (m_admittedHost)
            countHost(connection, *m_admittedHost);
    }
    PendingDiscoReply& pending = m_pending[connection];
    pending.guid = guid;
    // Starts empty, so that a value named only in an earlier answer does not survive into this
    // one.
    pending.disco = Disco();
    disco.ForEachValue([&pending](std::string_view key, const std::string& value) {
        static_cast<Message&>(pending.disco).SetValue(key, value);
    });
    pending.connection = connection;
}

void GuiAppProducerConsumer::OnNodeDiscovered(ConnectionHandle connection)
{
    const auto found = m_pending.find(connection);
    if (found == m_pending.end())
        return;
    if (!admitHost(connection)) {
        // The answer and the place are given up before Disconnect, so the counts no longer include
        // this node whenever the library reports its closing.
        m_pending.erase(found);
        releasePlace(connection);
        if (IGUIDConnection* library = GetGUIDConnection())
            library->Disconnect(connection);
        return;
    }
    MarshalItem item;
    item.kind = MarshalItem::Kind::NodeConnected;
    item.connection = connection;
    item.guid = found->second.guid;
    item.disco = std::make_unique<Disco>(std::move(found->second.disco));
    m_pending.erase(found);
    m_connected.insert(connection);
    // Goes straight to the queue, as the per-connection bound does not apply to connects and
    // closes.
    m_queue.post(std::move(item));
}

// The item is posted whether or not a NodeConnected item came before it, so the receiving side can
// see a close for a node it was never told of.
void GuiAppProducerConsumer::OnConnectionClosed(ConnectionHandle connection)
{
    MarshalItem item;
    item.kind = MarshalItem::Kind::NodeClosed;
    item.connection = connection;
    if (IGUIDConnection* library = GetGUIDConnection()) {
        const ConnectionContext context = library->GetConnectionContext(connection);
        if (!context.IsNull())
            item.guid = context.guid;
    }
    m_pending.erase(connection);
    m_connected.erase(connection);
    releasePlace(connection);
    m_queue.post(std::move(item));
}

void GuiAppProducerConsumer::OnSignal(MessageSignalData& data)
{
    AppProducerConsumer::OnSignal(data);
    const Message* message = data.GetMessage();
    if (message == nullptr)
        return;
    const LowerCaseKey name(message->GetName());
    if (name.View() == "get" || name.View() == "set") {
        postValue(data, name.View() == "set");
    } else if (name.View() == "meters") {
        MarshalItem item = itemOf(MarshalItem::Kind::Meters, data);
        const auto& meters = static_cast<const VarArgsMessage&>(*message);
        const std::uint64_t count = meters.GetArgumentCount();
        item.values.reserve(count);
        // Arguments are named from zero: a count of 3 reads p0, p1 and p2, and a value's index in
        // the item is its argument's number.
        for (std::uint64_t i = 0; i < count; ++i)
            item.values.push_back(message->GetValueText("p" + std::to_string(i)));
        post(std::move(item));
    } else if (name.View() == "sync") {
        MarshalItem item = itemOf(MarshalItem::Kind::Sync, data);
        item.text = message->GetValueText("JSON");
        post(std::move(item));
    } else if (name.View() == "enterfirmwareupdatemode") {
        post(itemOf(MarshalItem::Kind::FirmwareMode, data));
    }
}

void GuiAppProducerConsumer::postValue(MessageSignalData& data, bool isSet)
{
    const Message& message = *data.GetMessage();
    // A node asking for one of our values gets nothing from us.
    if (!isSet && !message.IsReply())
        return;
    const std::string path = message.GetValueText("Path");
    // Compared before the path is converted, since the constant is in the slash form, and before
    // an item exists that could carry the value.
    if (EqualsNoCase(path, wifiProvisioning))
        return;
    MarshalItem item;
    item.kind = MarshalItem::Kind::Value;
    item.connection = data.GetConnection();
    item.flag = data.IsTcp();
    item.path = Vorp::vexlinkPathToSvPath(path.c_str()).toStdString();
    item.text = message.GetValueText("Value");
    post(std::move(item));
}

} // namespace Vexlink3
