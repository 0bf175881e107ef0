/*
 * Runs the device side of the library: builds the folder tree and the services on it, connects
 * them to the library's message signals and keeps a context for each connection. The owner and the
 * navigator must exist before callbacks are attached or the start is made, and Stop takes
 * everything down again. Connection results add and remove contexts, while messages release held
 * modifications, bind GUIDs to connections and drive a small console. The context and GUID tables
 * share m_contextMutex; the tree has its own mutex. Changes to tree elements pass through the
 * subscription service to the given sink or, without one, to the program's callbacks, which know
 * an element by its item reference.
 */
#include "device/RunFolderNavigator.h"

#include "capi/ItemPath.h"
#include "client/ConnectionContextRegistry.h"
#include "device/DeviceStorage.h"
#include "entry/ReleaseOwner.h"
#include "services/FolderNavigator.h"
#include "transport/LinkAddress.h"
#include "wire/MessageWriter.h"
#include "wire/Messages.h"

#include <boost/uuid/random_generator.hpp>
#include <boost/uuid/uuid.hpp>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace Vexlink3 {

namespace {

// OnSignal sends a path prompt after a message only when the library's own port is this one.
const std::uint16_t ConsolePort = 23;

} // namespace

// A null changeSink, keyProvider or storageFactory is replaced by this object, and a null
// discoInfo by fixed root names and the random GUID drawn at the end. The model is built first
// because the services take a plain pointer to it.
RunFolderNavigator::RunFolderNavigator(AppMessageSink* entry, IVexlinkLibrary& library,
    const CVexlink3DLLCallbacks& callbacks, const std::vector<ICommandInterface*>& commandInterfaces,
    IAttributeChangeSink* changeSink, IInterfaceKeyProvider* keyProvider, IStorageElementFactory* storageFactory,
    IAppDiscoInfoProvider* discoInfo)
    : m_entry(entry)
    , m_library(library)
    , m_callbacks(callbacks)
    , m_commandInterfaces(commandInterfaces)
    , m_discoInfo(discoInfo)
    , m_ownInterface(entry, "RunFolderNavigator", "1", "Call: RunFolderNavigator\n")
    , m_muteAll(entry, "Mute All", "1.0", "Call: Mute\n")
    , m_flatten(entry, "Flatten", "1.0", "Call: Flatten\n")
{
    auto* self = static_cast<ISignalObserver<MessageSignalData>*>(this);
    m_model = std::make_unique<FolderModel>(discoInfo != nullptr ? discoInfo->GetClassname() : "Root",
        discoInfo != nullptr ? discoInfo->GetName() : "RunFolderNavigator",
        storageFactory != nullptr ? storageFactory : this);
    m_subscriptions = std::make_unique<SubscriptionService>(
        m_model.get(), library, this, self, changeSink != nullptr ? changeSink : this);
    m_events = std::make_unique<EventSubscriptionService>(library);
    m_modification = std::make_unique<FolderModificationService>(m_model.get(), library, this, self);
    // Every element reports to the subscription service, which passes on.
    m_model->SetChangeSink(m_subscriptions.get());
    m_subscriptions->SetRecursiveGetObserver(m_modification.get());
    m_commands = std::make_unique<CommandInterfaceService>(
        library, this, self, keyProvider != nullptr ? keyProvider : this, this, m_model.get());
    m_deviceState = std::make_unique<DeviceStateService>(library);
    // The three logging interfaces are registered only when the program brings none of its own.
    // They are members of this object, so the service gets pointers it must not delete.
    if (m_commandInterfaces.empty()) {
        for (ICommandInterface* own : { static_cast<ICommandInterface*>(&m_ownInterface),
                 static_cast<ICommandInterface*>(&m_muteAll), static_cast<ICommandInterface*>(&m_flatten) })
            m_commands->RegisterInterface(own);
    }
    for (ICommandInterface* commandInterface : m_commandInterfaces)
        m_commands->RegisterInterface(commandInterface);
    m_discovered = std::make_unique<ListDiscovered>(
        m_model.get(), library, this, callbacks.ListVersion2Nodes, callbacks.FreeMemory);
    m_listRouter = std::make_unique<ListCommandRouter>(m_model.get(), library, this, m_commands.get(),
        m_discovered.get(), m_subscriptions.get(), m_deviceState.get(), self);
    // Drawn anew for each object; GetLocalGuid falls back on it when there is neither a responder
    // nor disco info from the program.
    const boost::uuids::uuid guid = boost::uuids::random_generator()();
    std::memcpy(m_guid.data(), guid.data, m_guid.size());
}

RunFolderNavigator::~RunFolderNavigator()
{
    Stop();
}

void RunFolderNavigator::Log(const std::string& text)
{
    if (m_entry != nullptr)
        m_entry->OnMessage(text.c_str());
}

// AttachCallbacks and StartFolderNavigator return false until this and GetVexlinkLibraryOwner have
// run. An allocation failure surfaces as an exception, not as false.
bool RunFolderNavigator::GetFolderNavigator(IVexlinkLibrary& library)
{
    m_navigator = std::make_unique<FolderNavigator>(library);
    return m_navigator != nullptr;
}

bool RunFolderNavigator::GetVexlinkLibraryOwner()
{
    m_owner = std::make_unique<VexlinkLibraryOwner>(static_cast<ISignalObserver<MessageSignalData>*>(this), nullptr);
    return m_owner != nullptr;
}

bool RunFolderNavigator::AttachCallbacks()
{
    if (!m_owner || !m_navigator)
        return false;
    m_messageSignals.reset();
    m_messageSignals = std::make_unique<VexlinkMessageSignals>(
        *m_owner, *m_navigator, *m_subscriptions, *m_deviceState, m_library, *m_modification, *m_commands, *m_events);
    m_commandResponse.reset();
    m_commandResponse = std::make_unique<VexlinkCommandResponse>(*m_deviceState, *m_modification, *m_navigator,
        *m_owner, *m_events, *m_subscriptions, *m_commands, *m_discovered);

    m_observerConnections.DisconnectAll();
    IVexlinkMessageSignals& s = *m_messageSignals;
    m_observerConnections.Connect(
        s.GetConnectionSignal(), static_cast<ISignalObserver<IVexlinkSignals::ConnectionResult>*>(this));
    // All message kinds share one observer, so OnSignal tells them apart by the message's name.
    // The list signal is the router's, not one of the message signals'.
    m_observerConnections.Connect<MessageSignalData>(
        { s.GetDiscoSignal(), s.GetGoodbyeSignal(), s.GetNavigateFolderSignal(), s.GetListFolderSignal(),
            s.GetRecurseFolderSignal(), s.GetUnrecognizedSignal(), s.GetBatchSignal(), s.GetSubscribeSignal(),
            s.GetUnsubscribeSignal(), s.GetPublishSignal(), s.GetSpareSignal(), s.GetGetSignal(), s.GetSetSignal(),
            s.GetMultiGetSignal(), s.GetRecursiveMultiGetSignal(), s.GetAddSignal(), s.GetRemoveSignal(),
            s.GetRawTextSignal(), s.GetBinaryDataSignal(), s.GetAddAliasSignal(), s.GetRemoveAliasSignal(),
            s.GetCallSignal(), s.GetListAliasesSignal(), s.GetListInterfacesSignal(), m_listRouter->GetListSignal(),
            s.GetAckSignal(), s.GetDeviceStateSignal(), s.GetMuteSignal(), s.GetLocateSignal(),
            s.GetStorePresetSignal(), s.GetRecallPresetSignal(), s.GetGetPresetSignal(), s.GetListPresetsSignal() },
        static_cast<ISignalObserver<MessageSignalData>*>(this));
    return m_observerConnections.AllConnected();
}

// False also when nothing is attached. The observers are disconnected while the signal objects
// they listen to still exist; only then are those destroyed.
bool RunFolderNavigator::DetachCallbacks()
{
    if (!m_messageSignals || !m_commandResponse)
        return false;
    const bool disconnected = m_observerConnections.DisconnectAll();
    m_messageSignals.reset();
    m_commandResponse.reset();
    return disconnected;
}

// The responder and all message maps are set up before Attach, so the owner already knows every
// service's messages when it is joined to the library. extraMap may be null.
bool RunFolderNavigator::StartFolderNavigator(const std::string& address, std::uint16_t port, IVexlinkLibrary& library,
    IGiveMessageMapToMessageReceiver* extraMap)
{
    if (!m_owner || !m_navigator)
        return false;
    const NetworkInfo networkInfo(address, port, std::string(), std::string(), false, nullptr);
    m_responder = std::make_unique<DiscoResponder>(
        library, *m_owner->GetDiscoSignal(), networkInfo, m_discoInfo != nullptr ? *m_discoInfo : *this);
    m_navigator->GiveMessageMap(*m_owner);
    m_subscriptions->GiveMessageMap(*m_owner);
    m_modification->GiveMessageMap(*m_owner);
    m_commands->GiveMessageMap(*m_owner);
    m_listRouter->GiveMessageMap(*m_owner);
    m_deviceState->GiveMessageMap(*m_owner);
    if (extraMap != nullptr)
        extraMap->GiveMessageMap(*m_owner);
    return m_owner->Attach(networkInfo, &library, ParseTransportMask("*"));
}

void RunFolderNavigator::Stop()
{
    // Detached first, because the signal objects were built on the services destroyed below.
    DetachCallbacks();
    // The responder was built on the owner's disco signal, so it goes before the owner.
    m_responder.reset();
    ReleaseOwner(m_owner, m_library);
    // The subscription service hands the tree back its next sink as it goes,
    // so it goes before the tree.
    m_subscriptions.reset();
    m_model.reset();
    m_events.reset();
    m_commands.reset();
    m_listRouter.reset();
    m_discovered.reset();
    m_modification.reset();
    m_deviceState.reset();
    m_navigator.reset();
}

// A connect creates the context and asks the peer who it is; a disconnect drops the context, its
// GUID entry and its held requests. Logging comes first and does not depend on whether the
// connection is known.
void RunFolderNavigator::OnSignal(IVexlinkSignals::ConnectionResult& result)
{
    // A peer that connects and closes over and over writes a line a kind a minute.
    const char* const kind = result.connected ? "Remote connected." : "Remote disconnected.";
    // By host: the addresses of one share its lines.
    const std::uint64_t host = LogSenderOf(result.remote.GetIPAddress(), result.local.GetIPAddress());
    std::uint64_t suppressed = 0;
    bool admitted = false;
    {
        // The lock covers only the log limiter. It is dropped before Log, so the program's message
        // sink does not run under it.
        std::lock_guard<std::recursive_mutex> lock(m_contextMutex);
        admitted = m_connectionLog.admit(host, kind, suppressed);
    }
    if (admitted) {
        std::string text = kind + SenderLogLimit::untold(suppressed) + "\n" + result.remote.ToString();
        if (result.error.IsSet())
            text += result.error.ToString();
        Log(text);
    }

    std::unique_lock<std::recursive_mutex> lock(m_contextMutex);
    const auto found = m_contexts.find(result.connection);
    if (result.connected) {
        // ConnectToNode may have entered this connection already, with its GUID and remote
        // address. Only the local address is new then; replacing the entry would lose the rest,
        // and no disco request is needed.
        if (found != m_contexts.end()) {
            found->second.context.connection.local = result.local;
            return;
        }
        // An unknown peer starts at the root folder with a nil GUID, which HandleDiscoReply fills
        // in when the answer to the request below arrives.
        Entry entry;
        entry.context.connection = result;
        entry.context.currentFolder = m_model ? &m_model->GetRootFolder() : nullptr;
        m_contexts[result.connection] = entry;
        // Released before the request goes out, so that no call into the owner is made with the
        // context table locked.
        lock.unlock();
        if (m_owner)
            m_owner->SendDiscoRequest(
                result.connection, { DiscoIP, DiscoPort, DiscoSubnetMask, DiscoGateway, DiscoDhcp, DiscoGuid });
        return;
    }
    if (found != m_contexts.end()) {
        const std::string guid = found->second.context.guid.ToString();
        const auto byGuid = m_guids.find(guid);
        // The GUID may have moved to a newer connection. If a node was on connection 5 and its
        // GUID now maps to 7, closing 5 must leave the entry for 7 in place.
        if (!found->second.context.guid.IsNil() && byGuid != m_guids.end() && byGuid->second == result.connection)
            m_guids.erase(byGuid);
        m_contexts.erase(found);
    }
    lock.unlock();
    // Held requests of an ended connection would never leave.
    if (m_modification)
        m_modification->RemoveConnection(result.connection);
}

// Updates the context under the lock, then works on a copy of it: first the release of held
// requests, then the console command, last the prompt. Messages of unknown connections are
// ignored.
void RunFolderNavigator::OnSignal(MessageSignalData& data)
{
    const ConnectionHandle connection = data.GetConnection();
    const Message* message = data.GetMessage();
    ConnectionContext context;
    bool released = false;
    {
        std::lock_guard<std::recursive_mutex> lock(m_contextMutex);
        const auto found = m_contexts.find(connection);
        if (found == m_contexts.end())
            return;
        // One release per received reply, also for replies that arrive here
        // twice (directly and through the owner).
        const std::uint64_t serial = MessageSignalData::GetSerial();
        // With 7 stored, a reply of serial 8 counts as new; on its second arrival 8 is stored and
        // 8 > 8 fails, so nothing is released twice.
        released = data.IsTcp() && message != nullptr && message->IsReply() && serial > found->second.serial;
        found->second.serial = serial;
        if (message != nullptr && message->IsReply() && ToLowerClassic(message->GetName()) == "disco")
            HandleDiscoReply(found->second, *message);
        // Copied after the disco reply is handled, so the copy already has the new GUID and
        // address.
        context = found->second.context;
    }
    // Called after the context lock is dropped, since the service may send the next held request
    // from here.
    if (released && m_modification)
        m_modification->OnReplyArrived(connection);
    if (message == nullptr)
        return;
    const std::string name = ToLowerClassic(message->GetName());
    // The peer is leaving: it gets neither a console answer nor a prompt.
    if (name == "goodbye")
        return;
    if (!(message->IsReply() && name == "disco"))
        Console(connection, data, context);
    if (m_library.GetNetworkInfo().GetPort() == ConsolePort && m_model) {
        // The path is copied while the tree is locked and sent after the lock ends. Here and in
        // Console the tree mutex is taken before the context mutex; taking them the other way
        // round elsewhere could deadlock. Without a current folder the prompt is "/> ".
        std::string prompt;
        {
            std::lock_guard<std::recursive_mutex> tree(m_model->GetMutex());
            // Read afresh: a cd may have just changed it.
            const Folder* current = GetConnectionContext(connection).currentFolder;
            prompt = current != nullptr ? current->GetPath() : std::string("/");
        }
        m_library.Send(connection, TextBytes(prompt + "> "));
    }
}

// Handles cd, ls and rls and ignores other names. It relies on the caller for a non-null message,
// and failed lookups are not reported to the peer.
void RunFolderNavigator::Console(
    ConnectionHandle connection, const MessageSignalData& data, const ConnectionContext& context)
{
    const Message& message = *data.GetMessage();
    const std::string name = ToLowerClassic(message.GetName());
    if (name != "cd" && name != "ls" && name != "rls")
        return;
    if (!m_model)
        return;
    // Held to the end, so the folder found cannot change while it is stored or listed.
    std::lock_guard<std::recursive_mutex> tree(m_model->GetMutex());
    // Without a Path, ls and rls list the connection's current folder.
    Folder* folder = context.currentFolder;
    LookupResult result = FolderNotFound;
    bool resolved = false;
    if (const std::string* path = message.GetValue("Path")) {
        Parameter* parameter = nullptr;
        Attribute* attribute = nullptr;
        folder = nullptr;
        result = m_model->GetRootFolder().Resolve(MakeAbsolutePath(path, context), folder, parameter, attribute);
        resolved = true;
        // A path that leads to a parameter or an attribute counts as no folder here.
        if (result != FolderFound)
            folder = nullptr;
    }
    if (name == "cd") {
        // A cd without a Path, or with one that names no folder, leaves the current folder as it
        // was.
        if (resolved && result == FolderFound && folder != nullptr)
            SetCurrentFolder(connection, folder);
        return;
    }
    if (folder == nullptr)
        return;
    // ls and rls differ only in this flag.
    const std::string listing = folder->Dump(1, name == "rls");
    TextBlock block;
    // Both names are one object: what is set through marker is what WriteRequest(block) writes.
    Message& marker = block;
    marker.SetValue("Marker", "Begin");
    // Counts the bytes of the raw listing between the two markers: a listing of 120 bytes gives
    // "120". The End marker repeats it, as only Marker is changed below.
    marker.SetValue("Size", std::to_string(listing.size()));
    m_library.Send(connection, TextBytes(WriteRequest(block) + "\n"));
    m_library.Send(connection, TextBytes(listing));
    marker.SetValue("Marker", "End");
    m_library.Send(connection, TextBytes(WriteRequest(block) + "\n"));
}

// Runs with m_contextMutex held by OnSignal, since it changes both the entry and the GUID table.
void RunFolderNavigator::HandleDiscoReply(Entry& entry, const Message& message)
{
    if (const std::string* text = message.GetValue("Guid")) {
        ConnectionGuid guid;
        // A malformed GUID rejects the whole reply, so the remote address stays unchanged too. A
        // reply with no Guid still gets to the address below.
        if (!ConnectionGuid::Parse(*text, guid))
            return;
        entry.context.guid = guid;
        // The latest connection to announce a GUID takes it over.
        m_guids[guid.ToString()] = entry.context.connection.connection;
    }
    if (HasDiscoNetwork(message))
        entry.context.connection.remote = DiscoNetworkInfo(message);
}

// Looks up the handle by the GUID's text, then the context by the handle. ToString gives one
// spelling per GUID, so equal GUIDs share a key. Either step failing gives the empty context.
ConnectionContext RunFolderNavigator::GetConnectionContext(const ConnectionGuid& guid)
{
    std::lock_guard<std::recursive_mutex> lock(m_contextMutex);
    const auto byGuid = m_guids.find(guid.ToString());
    if (byGuid == m_guids.end())
        return SharedEmptyContext();
    const auto found = m_contexts.find(byGuid->second);
    return found != m_contexts.end() ? found->second.context : SharedEmptyContext();
}

// Opens a connection to the address in a disco message and records it under the given GUID. The
// handle returned is invalid when the address or port is absent, the address is not connectable or
// the connect fails; nothing is recorded then.
ConnectionHandle RunFolderNavigator::ConnectToNode(const ConnectionGuid& guid, const Message& disco)
{
    const std::string* ip = disco.GetValue("IP");
    const std::string* port = disco.GetValue("Port");
    if (ip == nullptr || port == nullptr || !IsConnectableAddress(m_library.GetNetworkInfo(), ParseIPv4(*ip)))
        return ConnectionHandle();
    const ConnectionHandle handle = m_library.Connect(*ip, ReadPortText(port));
    if (!handle.IsValid())
        return handle;
    // Recorded here with the GUID and remote address known from disco, so a connection result that
    // arrives afterwards finds the entry and only adds the local address.
    std::lock_guard<std::recursive_mutex> lock(m_contextMutex);
    Entry entry;
    entry.context.connection.connection = handle;
    entry.context.connection.client = true;
    entry.context.connection.remote = DiscoNetworkInfo(disco);
    entry.context.currentFolder = m_model ? &m_model->GetRootFolder() : nullptr;
    entry.context.guid = guid;
    m_contexts[handle] = entry;
    m_guids[guid.ToString()] = handle;
    return handle;
}

// The responder's GUID comes first, as it is the one in use once started; before that, the
// program's, then the random one.
ConnectionGuid RunFolderNavigator::GetLocalGuid()
{
    if (m_responder)
        return ConnectionGuid::FromBytes(m_responder->GetGuid());
    return ConnectionGuid::FromBytes(m_discoInfo != nullptr ? m_discoInfo->GetGuid() : m_guid);
}

ConnectionContext RunFolderNavigator::GetConnectionContext(ConnectionHandle connection)
{
    std::lock_guard<std::recursive_mutex> lock(m_contextMutex);
    const auto found = m_contexts.find(connection);
    return found != m_contexts.end() ? found->second.context : SharedEmptyContext();
}

std::vector<ConnectionContext> RunFolderNavigator::GetConnectionContexts()
{
    std::lock_guard<std::recursive_mutex> lock(m_contextMutex);
    std::vector<ConnectionContext> contexts;
    for (const auto& entry : m_contexts)
        contexts.push_back(entry.second.context);
    return contexts;
}

// Stores the pointer without owning or checking it. False means the connection has no context.
// Console calls this with the tree locked.
bool RunFolderNavigator::SetCurrentFolder(ConnectionHandle connection, Folder* folder)
{
    std::lock_guard<std::recursive_mutex> lock(m_contextMutex);
    const auto found = m_contexts.find(connection);
    if (found == m_contexts.end())
        return false;
    found->second.context.currentFolder = folder;
    return true;
}

bool RunFolderNavigator::SetAckEnabled(ConnectionHandle connection, bool enabled)
{
    std::lock_guard<std::recursive_mutex> lock(m_contextMutex);
    const auto found = m_contexts.find(connection);
    if (found == m_contexts.end())
        return false;
    found->second.context.ackEnabled = enabled ? 1 : 0;
    return true;
}

// An unknown connection counts as disabled, although a new context starts with acks enabled.
bool RunFolderNavigator::IsAckEnabled(ConnectionHandle connection)
{
    std::lock_guard<std::recursive_mutex> lock(m_contextMutex);
    const auto found = m_contexts.find(connection);
    return found != m_contexts.end() && found->second.context.ackEnabled != 0;
}

// Makes one key of the spellings of a version: "Mute All" with "1", "1.0" or "01.00" gives "mute
// all:01.00".
std::string RunFolderNavigator::GetInterfaceKey(const std::string& name, const std::string& version)
{
    char* end = nullptr;
    double number = version.empty() ? 0 : std::strtod(version.c_str(), &end);
    // strtod leaves end at the start when the text holds no number, so such a version is keyed as
    // "00.00", the same as an empty one. Text after a number is ignored: "1.2.3" counts as 1.2.
    if (end == version.c_str())
        number = 0;
    char text[64];
    // The width of 5 includes the point and two decimals, hence the leading zero below 10. A huge
    // number is cut to 63 characters rather than overrunning the buffer.
    std::snprintf(text, sizeof text, "%05.2f", number);
    return ToLowerClassic(name + ":" + text);
}

// An element with an item reference keeps its value in the program; any other keeps it as text
// here. Both kinds are heap objects that delete themselves in Release.
IStorageElement* RunFolderNavigator::CreateStorageElement(Attribute& element)
{
    CApiItemRef item;
    if (GetItemRef(element, item))
        return new ProxyStorageElement(item, m_callbacks);
    return new Vexlink3StorageElement();
}

// Without the callback, or for an element with no item reference, the program cannot be asked and
// the answer is false. Any non-zero reply from it is a yes.
bool RunFolderNavigator::ApproveChange(Attribute& element, const std::string& name, const std::string& newText)
{
    CApiItemRef item;
    if (m_callbacks.ApproveItemChange == nullptr || !GetItemRef(element, item))
        return false;
    return m_callbacks.ApproveItemChange(&item, name.c_str(), newText.c_str()) != 0;
}

// The program hears only of elements that carry an item reference, as in the three notifications
// below. The result is 0 whether or not it was told.
int RunFolderNavigator::OnValueChanged(Attribute& element, const std::string& oldText, const std::string& newText, bool)
{
    CApiItemRef item;
    if (m_callbacks.ItemValueChanged != nullptr && GetItemRef(element, item))
        m_callbacks.ItemValueChanged(&item, oldText.c_str(), newText.c_str());
    return 0;
}

void RunFolderNavigator::OnAdded(Attribute& element)
{
    CApiItemRef item;
    if (m_callbacks.ItemAdded != nullptr && GetItemRef(element, item))
        m_callbacks.ItemAdded(&item);
}

void RunFolderNavigator::OnRemoved(Attribute& element)
{
    CApiItemRef item;
    if (m_callbacks.ItemRemoved != nullptr && GetItemRef(element, item))
        m_callbacks.ItemRemoved(&item);
}

void RunFolderNavigator::OnDestroyed(Attribute& element)
{
    CApiItemRef item;
    if (m_callbacks.ItemDestroyed != nullptr && GetItemRef(element, item))
        m_callbacks.ItemDestroyed(&item);
}

// Finds the tree element for an item reference: the program supplies the name, FormatItemPath
// makes a path of it and the root folder resolves that path. On failure element is null. A found
// element still belongs to the tree, whose lock ends on return.
bool RunFolderNavigator::LookupAddress(Attribute*& element, const CApiItemRef& item)
{
    element = nullptr;
    if (m_callbacks.GetParameterName == nullptr || !m_model)
        return false;
    CApiValue value;
    value.address = item.address;
    value.address.reserved = 0;
    value.number = item.parameterId;
    m_callbacks.GetParameterName(&value);
    // The program's text ends at its last byte, however it filled the buffer.
    value.buffer[sizeof value.buffer - 1] = '\0';
    char path[1024];
    // The name is taken only if text still points at the buffer terminated above. If the program
    // aimed it elsewhere, that pointer is not followed and null is passed on.
    if (!FormatItemPath(item, value.text == value.buffer ? value.buffer : nullptr, path, sizeof path))
        return false;
    // Locked only now, so the program's callback has run without this lock.
    std::lock_guard<std::recursive_mutex> tree(m_model->GetMutex());
    Folder* folder = nullptr;
    Parameter* parameter = nullptr;
    Attribute* attribute = nullptr;
    const LookupResult result = m_model->GetRootFolder().Resolve(path, folder, parameter, attribute);
    // The kind asked for must match what the path led to: a parameter reference whose path ends at
    // a folder finds nothing.
    if (item.kind == CApiAttribute && result == AttributeFound)
        element = attribute;
    else if (item.kind == CApiParameter && result == ParameterFound)
        element = parameter;
    else if (item.kind == CApiObject && result == FolderFound)
        element = folder;
    return element != nullptr;
}

} // namespace Vexlink3
