/*
 * Turns received packets into messages and sends replies back. A packet passes through Frame,
 * which feeds an open binary block first and otherwise leaves the bytes to the string protocol.
 * HandleLine then adds text to an open text block or lets Dispatch produce a message, which may
 * open a new block. A finished JSON document is wrapped as a text block, and its converted lines
 * re-enter HandleLine while the block is marked busy. The pending maps are keyed by connection and
 * belong to the io thread. Attach must come before traffic, and Release ends the object.
 */
#include "owner/VexlinkLibraryOwner.h"

#include "jsonmode/JSONRPCConverter.h"
#include "wire/Conversions.h"
#include "wire/FramingError.h"
#include "wire/MessageWriter.h"
#include "wire/Messages.h"

#include <boost/asio/io_context.hpp>
#include <boost/asio/post.hpp>

namespace Vexlink3 {

namespace {

// Made before and gone after any library object: one still running while
// the program ends keeps a parser.
const CommandLineParser LineParser;

// Indexed by DiscoKey, so the order must follow that enum.
const char* const DiscoKeyNames[] = { "VexlinkVersion", "IP", "Port", "Name", "MAC", "Classname", "Node", "SubnetMask",
    "Gateway", "Dhcp", "DeviceState", "Guid" };

const char* const GoodbyeReasons[] = { "KeepaliveTimeout", "Rebooting", "Busy", "Shutdown" };

[[noreturn]] void BlockTooLarge(const char* kind)
{
    throw FramingError(std::string(kind) + " block larger than 16 MiB.");
}

} // namespace

// Registers the owner's seven messages before a service can call AddItem. As each entry has a
// signal, AddItem refuses a later item that finds one of them.
VexlinkLibraryOwner::VexlinkLibraryOwner(ISignalObserver<MessageSignalData>* replyObserver, CommandQueue* commandQueue)
    : m_commandQueue(commandQueue)
    , m_replyObserver(replyObserver)
    , m_producer(m_map, this)
{
    m_map.Add(MessageSignalMapItem("Batch", &m_batch, &CreateMessage<Batch>));
    m_map.Add(MessageSignalMapItem("Unrecognized", &m_unrecognized, &CreateMessage<Unrecognized>));
    m_map.Add(MessageSignalMapItem("Error", &m_error, &CreateMessage<ErrorReply>));
    m_map.Add(MessageSignalMapItem("Reboot", &m_reboot, &CreateMessage<Reboot>));
    m_map.Add(MessageSignalMapItem("SetIP", &m_setIP, &CreateMessage<SetIP>));
    m_map.Add(MessageSignalMapItem("Disco", &m_disco, &CreateMessage<Disco>));
    m_map.Add(MessageSignalMapItem("Goodbye", &m_goodbye, &CreateMessage<Goodbye>));
}

// Release has already detached by the time this runs, so Detach must tolerate being called twice.
VexlinkLibraryOwner::~VexlinkLibraryOwner()
{
    Detach();
}

bool VexlinkLibraryOwner::Attach(const NetworkInfo&, IVexlinkLibrary* library, int)
{
    SetConnectionQuery(this);
    m_library = library;
    m_packetConnection = library->GetPacketSignal().Connect(static_cast<ISignalObserver<Packet>*>(this));
    // Blocks and documents of a connection end with it.
    m_connectionConnection
        = library->GetConnectionSignal().Connect(static_cast<ISignalObserver<ConnectionResult>*>(this));
    auto* self = static_cast<ISignalObserver<MessageSignalData>*>(this);
    // Batch is connected for its replies: OnSignal passes those to the reply observer and does
    // nothing for a Batch request.
    m_connections = { m_unrecognized.Connect(self), m_goodbye.Connect(self), m_batch.Connect(self) };
    return true;
}

void VexlinkLibraryOwner::Detach()
{
    m_packetConnection.Disconnect();
    m_connectionConnection.Disconnect();
    for (const SignalConnection& connection : m_connections)
        connection.Disconnect();
    m_connections.clear();
    SetConnectionQuery(nullptr);
}

// Disconnects first, so a signal raised while the library stops does not reach an owner about to
// go. The object must have been made with new, and nobody may use it after this call.
void VexlinkLibraryOwner::Release()
{
    Detach();
    if (m_library != nullptr)
        m_library->Stop();
    delete this;
}

bool VexlinkLibraryOwner::AddItem(const MessageSignalMapItem& item)
{
    // The first registration of a name with a signal wins.
    const MessageSignalMapItem* existing = m_map.FindEntry(item.name);
    // An entry without a signal does not count as taken, so a later registration can still supply
    // one.
    if (existing != nullptr && existing->signal != nullptr)
        return false;
    m_map.Add(item);
    return true;
}

void VexlinkLibraryOwner::RemoveItem(const std::string& name)
{
    m_map.Remove(name);
}

void VexlinkLibraryOwner::SetReplyObserver(const std::string& name, ISignalObserver<MessageSignalData>* observer)
{
    m_map.SetReplyObserver(name, observer);
}

bool VexlinkLibraryOwner::IsLineMode(ConnectionHandle connection)
{
    return m_textBlocks.count(connection) == 0;
}

bool VexlinkLibraryOwner::KeepsFramingLines(ConnectionHandle connection)
{
    return IsLineMode(connection) && !IsBinaryPending(connection);
}

bool VexlinkLibraryOwner::IsBinaryPending(ConnectionHandle connection)
{
    return m_binaryBlocks.count(connection) != 0;
}

// With several base classes each interface may sit at a different address, so the cast has to
// happen before the conversion to void*. The caller must cast back to exactly the interface it
// named. An unknown name gives null.
void* VexlinkLibraryOwner::GetInterface(const std::string& name)
{
    if (name == "IJSONModeConverter")
        return static_cast<IJSONModeConverter*>(this);
    if (name == "IVexlinkLibraryOwner")
        return static_cast<IVexlinkLibraryOwner*>(this);
    return nullptr;
}

// Adds the line ending itself, so callers pass the line without one. Without a library nothing is
// sent.
void VexlinkLibraryOwner::SendNow(ConnectionHandle connection, const std::string& line)
{
    if (m_library != nullptr)
        m_library->Send(connection, TextBytes(line + "\n"));
}

// FindLineBreak returns an empty text when the reply fits on one line; otherwise its text becomes
// the error message, sent together with the original request.
void VexlinkLibraryOwner::Respond(const ReplyContext& context)
{
    const std::string error = FindLineBreak(context.reply);
    if (error.empty()) {
        SendNow(context.request.GetConnection(), WriteReply(context.reply));
        return;
    }
    // A reply that cannot travel as one line still answers the request.
    ErrorReply reply;
    reply.SetValue("OriginalMessage", context.request.GetText());
    reply.SetValue("ErrorMessage", error);
    SendNow(context.request.GetConnection(), WriteErrorReply(reply));
}

// For a stream one step is taken and packet.consumed tells how far it got. A datagram is worked
// through in a loop on a copy, whose counters restart at each step.
void VexlinkLibraryOwner::OnSignal(Packet& packet)
{
    if (packet.isStream) {
        Frame(packet);
        return;
    }
    // A datagram is offered once: framed whole here. A block it opens, like
    // a JSON document, ends with it: the UDP handle is shared by every sender.
    Packet rest = packet;
    try {
        while (!rest.bytes.empty()) {
            rest.consumed = 0;
            rest.alreadyOffered = 0;
            Frame(rest);
            // A step that takes nothing would repeat forever on the same bytes.
            if (rest.consumed <= 0)
                break;
            rest.bytes.remove_prefix(std::min<std::size_t>(static_cast<std::size_t>(rest.consumed), rest.bytes.size()));
        }
    } catch (...) {
        // Blocks are dropped on failure too, or the next datagram, perhaps from another sender,
        // would be read as their continuation.
        DropDatagramBlocks(packet.connection);
        throw;
    }
    // Reports the whole datagram as consumed, even if the loop stopped early on an unfinished
    // remainder.
    packet.consumed = static_cast<std::int32_t>(packet.bytes.size());
    DropDatagramBlocks(packet.connection);
}

// Logs the first datagram of a run that leaves a block open and stays silent for the following
// ones. A datagram that leaves none resets the flag, so the next unfinished block is logged again.
void VexlinkLibraryOwner::DropDatagramBlocks(ConnectionHandle connection)
{
    std::uint64_t size = 0;
    const char* kind = nullptr;
    if (auto text = m_textBlocks.find(connection); text != m_textBlocks.end()) {
        size = text->second->expected;
        kind = "text";
        m_textBlocks.erase(text);
    }
    if (auto binary = m_binaryBlocks.find(connection); binary != m_binaryBlocks.end()) {
        size = binary->second.expected;
        kind = "binary";
        m_binaryBlocks.erase(binary);
    }
    if (kind == nullptr) {
        m_datagramBlockLogged = false;
        return;
    }
    if (m_datagramBlockLogged || m_library == nullptr)
        return;
    m_datagramBlockLogged = true;
    const std::optional<std::uint32_t> sender = m_library->GetDatagramSender();
    m_library->Log("Datagram" + (sender ? " from " + IPv4ToString(*sender) : std::string()) + ": unfinished " + kind
        + " block of " + std::to_string(size) + " bytes dropped.");
}

// A pending binary block goes before all other framing, since its bytes may look like lines or
// JSON. With 10 bytes remaining and 25 in the packet, 10 are consumed and the other 15 are left
// for the next step.
void VexlinkLibraryOwner::Frame(Packet& packet)
{
    auto binary = m_binaryBlocks.find(packet.connection);
    if (binary == m_binaryBlocks.end()) {
        Receive(packet);
        return;
    }
    if (packet.bytes.empty())
        return;
    // The block takes exactly its size; the rest is framed as usual.
    const std::size_t take
        = static_cast<std::size_t>(std::min<std::uint64_t>(binary->second.Remaining(), packet.bytes.size()));
    packet.consumed = static_cast<std::int32_t>(take);
    HandleBinary(packet.connection, packet.bytes.substr(0, take));
}

void VexlinkLibraryOwner::HandleBinary(ConnectionHandle connection, std::string_view bytes)
{
    auto it = m_binaryBlocks.find(connection);
    if (it == m_binaryBlocks.end())
        return;
    BinaryBlockReceiver& receiver = it->second;
    receiver.bytes.insert(receiver.bytes.end(), bytes.begin(), bytes.end());
    if (receiver.bytes.size() < receiver.expected)
        return;
    // The bytes are moved out and the entry erased before the sink is called, so a sink that asks
    // finds no binary block pending and may throw without leaving one behind.
    const std::vector<std::uint8_t> collected = std::move(receiver.bytes);
    m_binaryBlocks.erase(it);
    if (m_rawBinarySink != nullptr)
        m_rawBinarySink->OnRawBinary(connection, collected);
}

// Returns false when the bytes are not JSON and the caller should frame them otherwise. A new
// document starts at an opening brace or bracket and not in raw text; one already begun takes the
// bytes whatever they are. The packet must not be empty, as its first byte is read.
bool VexlinkLibraryOwner::OfferJson(Packet& packet, bool rawText)
{
    auto it = m_documents.find(packet.connection);
    if (it == m_documents.end()) {
        const char first = packet.bytes.front();
        if (rawText || (first != '{' && first != '['))
            return false;
        it = m_documents.emplace(packet.connection, JSONProtocol()).first;
    }
    std::size_t taken = 0;
    try {
        taken = it->second.Receive(packet.bytes);
    } catch (...) {
        // The oversized document is discarded before the error travels on, so its partial state
        // does not outlive the failure.
        m_documents.erase(it);
        throw;
    }
    packet.consumed = static_cast<std::int32_t>(taken);
    if (!it->second.IsComplete()) {
        // A datagram is framed alone: an unfinished document goes with it.
        if (!packet.isStream)
            m_documents.erase(it);
        return true;
    }
    // The document leaves the map before delivery, because handling its lines can throw or call
    // back into the owner.
    const std::string document = it->second.TakeDocument();
    m_documents.erase(it);
    DeliverDocument(packet.connection, packet.isStream, document);
    return true;
}

// The Begin line makes Dispatch open a block of the document's size, the document fills it exactly
// and completes it, and the End line then arrives as an ordinary line. The size is taken after the
// cut at the first NUL, so it agrees with the text delivered.
void VexlinkLibraryOwner::DeliverDocument(ConnectionHandle connection, bool arrivedOverTcp, const std::string& document)
{
    // Carried as a text block, so the block's handler sees it like any other.
    const std::string size = std::to_string(document.size());
    HandleLine(connection, arrivedOverTcp, "TextBlock^Begin^" + size);
    HandleLine(connection, arrivedOverTcp, document);
    HandleLine(connection, arrivedOverTcp, "TextBlock^End^" + size);
}

// Takes text for an open block by count instead of by line ending. Each byte of 128 or above
// becomes one space, so the length still agrees with the announced size: a two-byte UTF-8
// character turns into two spaces.
void VexlinkLibraryOwner::ReceiveRawText(Packet& packet)
{
    auto it = m_textBlocks.find(packet.connection);
    if (it == m_textBlocks.end()) {
        StringProtocol::ReceiveRawText(packet);
        return;
    }
    // The block takes exactly its remaining size; the rest is framed as usual.
    const std::size_t take
        = static_cast<std::size_t>(std::min<std::uint64_t>(it->second->Remaining(), packet.bytes.size()));
    std::string text(packet.bytes.substr(0, take));
    for (char& c : text) {
        if (static_cast<unsigned char>(c) >= 128)
            c = ' ';
    }
    packet.consumed = static_cast<std::int32_t>(take);
    HandleLine(packet.connection, packet.isStream, text);
}

// A busy block is already complete, and the lines arriving then come from its own JSON, so they
// are dispatched instead of being appended to it.
void VexlinkLibraryOwner::HandleLine(ConnectionHandle connection, bool arrivedOverTcp, const std::string& line)
{
    auto it = m_textBlocks.find(connection);
    if (it == m_textBlocks.end() || it->second->busy) {
        Dispatch(connection, arrivedOverTcp, line);
        return;
    }
    // This copy keeps the receiver alive while CompleteTextBlock removes it from the map.
    const std::shared_ptr<TextBlockReceiver> receiver = it->second;
    receiver->text += line;
    if (receiver->text.size() >= receiver->expected)
        CompleteTextBlock(receiver, arrivedOverTcp);
}

// Hands the text to the sink first, whatever it holds, and then runs it as JSON if it starts with
// a brace or bracket.
void VexlinkLibraryOwner::CompleteTextBlock(const std::shared_ptr<TextBlockReceiver>& receiver, bool arrivedOverTcp)
{
    const ConnectionHandle connection = receiver->connection;
    auto forget = [this, &receiver, connection] {
        auto it = m_textBlocks.find(connection);
        // A line inside the document may have opened a new block under the same connection, so the
        // entry is erased only if it is still this receiver.
        if (it != m_textBlocks.end() && it->second == receiver)
            m_textBlocks.erase(it);
    };
    const std::string text = receiver->text;
    if (m_rawTextSink != nullptr)
        m_rawTextSink->OnRawText(connection, text);
    if (!text.empty() && (text.front() == '{' || text.front() == '[')) {
        // While this is set GetJSONMessageInfo reports the receiver, which lets the send path find
        // the id of the request being processed.
        receiver->busy = true;
        try {
            JSONRPCConverter(*this, m_library, arrivedOverTcp).HandleJSON(connection, text, *receiver);
        } catch (...) {
            // The connection closes with the error; nothing of it stays behind.
            receiver->busy = false;
            forget();
            throw;
        }
        receiver->busy = false;
    }
    forget();
}

// Opens a block when producing the message has left a size in the packet; zero means no block. A
// size of 16777216 is accepted, one byte more throws before anything is stored.
void VexlinkLibraryOwner::Dispatch(ConnectionHandle connection, bool arrivedOverTcp, const std::string& line)
{
    LinePacket packet(connection, arrivedOverTcp, line, LineParser);
    m_producer.Produce(packet);
    if (packet.textBlockSize != 0) {
        if (packet.textBlockSize > MaxBlockSize)
            BlockTooLarge("Text");
        m_textBlocks[connection] = std::make_shared<TextBlockReceiver>(connection, packet.textBlockSize);
    } else if (packet.binaryBlockSize != 0) {
        if (packet.binaryBlockSize > MaxBlockSize)
            BlockTooLarge("Binary");
        BinaryBlockReceiver& receiver = m_binaryBlocks[connection];
        // Resets an entry that may already exist, so bytes of an earlier block are not counted
        // towards the new one.
        receiver = BinaryBlockReceiver();
        receiver.connection = connection;
        receiver.expected = packet.binaryBlockSize;
    }
}

// The pointer handed out is borrowed from the text block and is valid until that block is
// forgotten. When false is returned, info is left untouched.
bool VexlinkLibraryOwner::GetJSONMessageInfo(ConnectionHandle connection, IJSONMessageInfo*& info)
{
    auto it = m_textBlocks.find(connection);
    if (it == m_textBlocks.end() || !it->second->busy)
        return false;
    info = it->second.get();
    return true;
}

std::string VexlinkLibraryOwner::ToJSON(const std::string& line, const IJSONMessageInfo& info)
{
    return JSONRPCConverter::ToJSON(line, info);
}

void VexlinkLibraryOwner::OnSignal(MessageSignalData& data)
{
    const Message* message = data.GetMessage();
    if (message == nullptr)
        return;
    // Replies stop here, so a reply named Goodbye does not close the connection. Without an
    // observer they are dropped.
    if (message->IsReply()) {
        if (m_replyObserver != nullptr)
            m_replyObserver->OnSignal(data);
        return;
    }
    const std::string name = message->GetName();
    if (EqualsNoCase(name, "Goodbye")) {
        // Closes after delivery, so output already on its way to the peer is not cut off.
        if (m_library != nullptr)
            m_library->DisconnectAfterDelivery(data.GetConnection());
    } else if (EqualsNoCase(name, "Unrecognized")) {
        Unrecognized reply;
        reply.SetValue("Unrecognized", data.GetText());
        SendNow(data.GetConnection(), WriteErrorReply(reply));
    }
}

// Cleans up when a connection ends. On the io thread this happens at once; from another thread it
// is posted, and the weak pointer lets the task do nothing if the owner has been deleted
// meanwhile.
void VexlinkLibraryOwner::OnSignal(ConnectionResult& result)
{
    if (result.connected)
        return;
    const ConnectionHandle connection = result.connection;
    boost::asio::io_context& io = m_library->GetIoService();
    if (io.get_executor().running_in_this_thread()) {
        Forget(connection);
        return;
    }
    // Ended from another thread: the io thread owns the block maps.
    boost::asio::post(io, [this, alive = std::weak_ptr<int>(m_alive), connection] {
        if (alive.lock())
            Forget(connection);
    });
}

// Removes all partial input of the connection, so a later one with the same handle would start
// without leftovers. A text block being processed survives through the shared pointer held in
// HandleLine.
void VexlinkLibraryOwner::Forget(ConnectionHandle connection)
{
    m_textBlocks.erase(connection);
    m_binaryBlocks.erase(connection);
    m_documents.erase(connection);
}

// Asks for a key by sending its name as its own value. Ids outside the table are skipped: keys 1
// and 99 request just IP.
void VexlinkLibraryOwner::SendDiscoRequest(ConnectionHandle connection, const std::vector<int>& keys)
{
    Disco disco;
    for (int key : keys) {
        if (key >= 0 && key < static_cast<int>(std::size(DiscoKeyNames)))
            disco.SetValue(DiscoKeyNames[key], DiscoKeyNames[key]);
    }
    const std::string line = WriteRequest(disco) + "\n";
    // The command queue takes precedence when there is one; the library is used directly without
    // it.
    if (m_commandQueue != nullptr)
        m_commandQueue->SendOrQueue(connection, line);
    else if (m_library != nullptr)
        m_library->Send(connection, TextBytes(line));
}

// Goes out through SendNow, past the command queue. Reason 2 picks index 1, Rebooting; a number
// outside 1 to 4 sends a Goodbye without a reason.
void VexlinkLibraryOwner::SendGoodbye(ConnectionHandle connection, int reason)
{
    Goodbye goodbye;
    if (reason >= GoodbyeKeepaliveTimeout && reason <= GoodbyeShutdown)
        goodbye.SetValue("GoodbyeReason", GoodbyeReasons[reason - 1]);
    SendNow(connection, WriteRequest(goodbye));
}

} // namespace Vexlink3
