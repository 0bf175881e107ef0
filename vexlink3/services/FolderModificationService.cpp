/*
 * Answers requests that read, list, change, add and remove elements of the folder tree, receives
 * text and binary blocks, and sends the same kinds of request to peers. Register ties message
 * names to signals that this object observes itself; OnSignal gives replies to the reply observer
 * and requests to a handler chosen by name. The tree handlers keep the model locked from the
 * lookup until the reply is handed over, because they work on raw element pointers. A block takes
 * three steps: a Begin marker with the size, the raw payload, and an End marker that emits what
 * was stored.
 */
#include "services/FolderModificationService.h"

#include "tree/TreePath.h"
#include "wire/Conversions.h"
#include "wire/ErrorParser.h"
#include "wire/MachineParser.h"

namespace Vexlink3 {

namespace {

const std::string* Field(const MessageSignalData& data, const char* name)
{
    return data.GetMessage()->GetValue(name);
}

bool IsName(const Message& message, const char* name)
{
    return EqualsNoCase(message.GetName(), name);
}

} // namespace

FolderModificationService::FolderModificationService(FolderModel* model, IVexlinkLibrary& library,
    IConnectionContextProvider* provider, ISignalObserver<MessageSignalData>* replyObserver)
    : FolderLookup(model, library, provider)
    , m_replyObserver(replyObserver)
{
    Register();
}

FolderModificationService::FolderModificationService(
    IVexlinkLibrary& library, IConnectionContextProvider* provider, ISignalObserver<MessageSignalData>* replyObserver)
    : FolderLookup(library, provider)
    , m_replyObserver(replyObserver)
{
    Register();
}

FolderModificationService::~FolderModificationService()
{
    m_connectionEndsConnection.Disconnect();
    for (const SignalConnection& connection : m_connections)
        connection.Disconnect();
}

void FolderModificationService::Register()
{
    m_map.Add(MessageSignalMapItem("Get", &m_get, &CreateMessage<Vexlink3::GetValue>));
    m_map.Add(MessageSignalMapItem("Set", &m_set, &CreateMessage<Vexlink3::SetValue>));
    m_map.Add(MessageSignalMapItem("MGet", &m_multiGet, &CreateMessage<MultiGetValue>));
    m_map.Add(MessageSignalMapItem("RMGet", &m_recursiveMultiGet, &CreateMessage<RecursiveMultiGet>));
    m_map.Add(MessageSignalMapItem("Add", &m_add, &CreateMessage<AddAttribute>));
    m_map.Add(MessageSignalMapItem("Remove", &m_remove, &CreateMessage<RemoveAttribute>));
    m_map.Add(MessageSignalMapItem("TextBlock", &m_textBlock, &CreateMessage<TextBlock>));
    m_map.Add(MessageSignalMapItem("BinaryBlock", &m_binaryBlock, &CreateMessage<BinaryBlock>));
    m_map.Add(MessageSignalMapItem("RawText", &m_rawText, &CreateMessage<RawText>));
    auto* self = static_cast<ISignalObserver<MessageSignalData>*>(this);
    // m_rawText and m_binaryData are not in this list, since ReceiveBlock emits them for outside
    // observers. A new request needs its signal both in the map and in this list, or its messages
    // do not reach OnSignal.
    for (Signal<MessageSignalData>* signal :
        { &m_get, &m_set, &m_multiGet, &m_recursiveMultiGet, &m_add, &m_remove, &m_textBlock, &m_binaryBlock })
        m_connections.push_back(signal->Connect(self));
    m_connectionEndsConnection = GetLibrary().GetConnectionSignal().Connect(&m_connectionEnds);
}

void FolderModificationService::GiveMessageMap(ICombineMessageSignalMaps& combiner)
{
    for (const MessageSignalMapItem& item : m_map.GetItems())
        combiner.AddItem(item);
    // Payloads arrive outside the signals, through OnRawText and OnRawBinary, and are stored until
    // the End marker.
    combiner.SetRawTextSink(this);
    combiner.SetRawBinarySink(this);
}

void* FolderModificationService::GetInterface(const std::string& name)
{
    // The cast to the interface comes before the conversion to void*, since a base can lie at
    // another address than the object; the caller must cast back to exactly this interface.
    if (EqualsNoCase(name, "IFolderModificationServiceSignals"))
        return static_cast<IFolderModificationServiceSignals*>(this);
    return nullptr;
}

// Get, Set, MGet and RMGet share the last branch, and ModifyValue tells them apart by name.
void FolderModificationService::OnSignal(MessageSignalData& data)
{
    Message& message = *data.GetMessage();
    if (message.IsReply()) {
        // Read right before anyone else observes the reply.
        if (IsName(message, "Get"))
            m_getsWithoutFormat.Read(data.GetConnection(), message);
        if (m_replyObserver == nullptr)
            return;
        // While the observer runs, this service stands in as the message's responder; clearing it
        // right after keeps the override from reaching later users of data.
        data.SetResponderOverride(this);
        m_replyObserver->OnSignal(data);
        data.ClearResponderOverride();
        return;
    }
    if (IsName(message, "TextBlock"))
        ReceiveBlock(data, true);
    else if (IsName(message, "BinaryBlock"))
        ReceiveBlock(data, false);
    else if (IsName(message, "Add"))
        AddElement(data);
    else if (IsName(message, "Remove"))
        RemoveElement(data);
    else
        ModifyValue(data);
}

// An empty Path passes here; AddElement and RemoveElement refuse it themselves, since they need a
// leaf name.
bool FolderModificationService::CheckPath(const MessageSignalData& data)
{
    if (Field(data, "Path") != nullptr)
        return true;
    SendError(data.GetConnection(), "Path is required.", data.GetText());
    return false;
}

// Unlike SendError, this goes through Send with the message's responder, so a JSON peer gets the
// error as JSON.
void FolderModificationService::SendErrorReply(const MessageSignalData& data, ErrorReply& error)
{
    static_cast<Message&>(error).SetValue("OriginalMessage", data.GetText());
    Send(data.GetConnection(), error, false, ErrorParser(), data.GetResponder());
}

void FolderModificationService::Reply(const MessageSignalData& data, const Message& answer)
{
    Send(data.GetConnection(), answer, false, MachineParser(), data.GetResponder());
}

void FolderModificationService::ModifyValue(MessageSignalData& data)
{
    if (!CheckPath(data))
        return;
    const Message& request = *data.GetMessage();
    // The answer has the request's own message type, which also decides below whether it carries a
    // Type. A name outside these four gets no answer.
    std::unique_ptr<Message> answer;
    if (IsName(request, "Get"))
        answer = std::make_unique<Vexlink3::GetValue>();
    else if (IsName(request, "Set"))
        answer = std::make_unique<Vexlink3::SetValue>();
    else if (IsName(request, "MGet"))
        answer = std::make_unique<MultiGetValue>();
    else if (IsName(request, "RMGet"))
        answer = std::make_unique<RecursiveMultiGet>();
    else
        return;
    // Without a model the lock stays empty and FindElement reports the error. With one it is held
    // to the end of the method, so no other thread that takes the mutex can remove the element
    // between lookup and reply.
    std::unique_lock<std::recursive_mutex> tree;
    if (GetModel() != nullptr)
        tree = std::unique_lock<std::recursive_mutex>(GetModel()->GetMutex());
    ErrorReply error;
    Attribute* element = FindElement(*answer, error, data);
    if (element == nullptr) {
        SendErrorReply(data, error);
        return;
    }
    // The answer always carries Format, empty without one: a missing Format
    // would move the value into its place on the wire.
    const std::string* formatField = request.GetValue("Format");
    answer->SetValue("Format", formatField != nullptr ? *formatField : std::string());
    const char* format = formatField != nullptr ? formatField->c_str() : nullptr;
    if (IsName(request, "Set")) {
        const std::string* requested = request.GetValue("Value");
        if (requested == nullptr) {
            SendError(data.GetConnection(), "Value is required.", data.GetText());
            return;
        }
        // A Set on a sensor is no error but changes nothing: with the sensor at 5, a request for 7
        // is answered with 5.
        if (!element->IsSensor())
            element->SetValueText(requested->c_str(), format, true);
        // What the element holds now: a refused change must not read as done.
        answer->SetValue("Value", element->GetValueText(format));
        // Set's Format comes last and stays as requested.
        if (formatField == nullptr)
            answer->RemoveValue("Format");
        Reply(data, *answer);
        return;
    }
    answer->SetValue("Value", element->GetValueText(format));
    if (answer->IsValidKey("Type"))
        answer->SetValue("Type", element->GetKindName());
    if (IsName(request, "Get")) {
        Reply(data, *answer);
        return;
    }
    const bool recursive = IsName(request, "RMGet");
    // The batch opens with the element itself; ListElement adds what lies below it.
    Batch batch = GetBatchService().BeginBatch(data.GetConnection());
    GetBatchService().AddToBatch(data.GetConnection(), *answer, batch);
    ListElement(data, *answer, *element, recursive, batch);
    GetBatchService().EndBatch(data.GetConnection(), batch);
}

// MGet lists one level, so names are enough; RMGet entries come from different depths and need the
// full path.
void FolderModificationService::FillEntry(Message& answer, const Attribute& element, bool recursive)
{
    answer.SetValue("Path", recursive ? element.GetPath() : element.GetName());
    answer.SetValue("Value", element.GetValueText(nullptr));
    answer.SetValue("Type", element.GetKindName());
}

// Goes depth first: an element's attributes, then each child followed at once by its own contents.
// The one answer is overwritten for each entry, so an entry must be in the batch before the next
// is filled. For a folder with a plain attribute x and an empty child p, MGet adds x and p after
// the folder, RMGet only p.
void FolderModificationService::ListElement(
    const MessageSignalData& data, Message& answer, const Attribute& element, bool recursive, Batch& batch)
{
    for (Attribute* attribute : element.GetAttributes()) {
        if (recursive && attribute->GetKind() == KindAttribute)
            continue;
        FillEntry(answer, *attribute, recursive);
        GetBatchService().AddToBatch(data.GetConnection(), answer, batch);
    }
    for (Attribute* child : element.GetChildren()) {
        FillEntry(answer, *child, recursive);
        GetBatchService().AddToBatch(data.GetConnection(), answer, batch);
        if (recursive)
            ListElement(data, answer, *child, recursive, batch);
    }
}

void FolderModificationService::AddElement(MessageSignalData& data)
{
    if (!CheckPath(data))
        return;
    const std::string path = *Field(data, "Path");
    const ConnectionHandle connection = data.GetConnection();
    // A path such as "/a/" has no leaf, so the new element would have no name.
    if (path.empty() || path.back() == '/') {
        SendError(connection, "Name is required.", data.GetText());
        return;
    }
    const std::string* value = Field(data, "Value");
    if (value == nullptr) {
        SendError(connection, "Value is required.", data.GetText());
        return;
    }
    const std::string* typeField = Field(data, "Type");
    const std::string type = typeField != nullptr ? ToLowerClassic(*typeField) : std::string();
    if (type != "attribute" && type != "parameter" && type != "sensor" && type != "object") {
        SendError(connection, "Specify Attribute, Parameter, Sensor, or Object.", data.GetText());
        return;
    }
    if (GetModel() == nullptr) {
        ErrorReply error;
        static_cast<Message&>(error).SetValue("ErrorMessage", "\"Folder not found.\"");
        SendErrorReply(data, error);
        return;
    }
    std::lock_guard<std::recursive_mutex> tree(GetModel()->GetMutex());
    AddAttribute answer;
    Message& reply = answer;
    ErrorReply error;
    // Not finding the element is the wanted result, so the text that FindElement puts into error
    // is dropped. Lookup and insert share one lock, so no other thread that takes it can add the
    // same name in between.
    if (FindElement(reply, error, data) != nullptr) {
        ErrorReply exists;
        static_cast<Message&>(exists).SetValue("ErrorMessage", "\"Already exists.\"");
        SendErrorReply(data, exists);
        return;
    }
    ErrorReply parentError;
    const ConnectionContext context
        = GetProvider() != nullptr ? GetProvider()->GetConnectionContext(connection) : SharedEmptyContext();
    Attribute* parent = FindParent(parentError, data, MakeAbsolutePath(&path, context));
    if (parent == nullptr) {
        SendErrorReply(data, parentError);
        return;
    }
    const std::string name = PathLeafName(path);
    Folder& root = GetModel()->GetRootFolder();
    IAttributeChangeSink* sink = root.GetChangeSink();
    IStorageElementFactory* factory = parent->GetStorageFactory();
    // Stays null unless the parent is an object, and the branches below test just that: an object
    // takes all four types, a parameter only attributes. Adding a sensor to a parameter gives
    // "Attempt to add Parameter to Parameter."
    auto* folder = parent->GetKind() == KindObject ? static_cast<Folder*>(parent) : nullptr;
    const char* parentKind = parent->GetKind() == KindParameter ? "Parameter." : "Attribute.";
    Attribute* added = nullptr;
    if (type == "object") {
        if (folder == nullptr) {
            SendError(connection, std::string("Attempt to add Object to ") + parentKind, data.GetText());
            return;
        }
        // source ends with this block, so the added element is fetched from the tree by name; a
        // pointer to source would dangle in the later steps.
        Folder source(sink, name, value->c_str(), factory, true);
        source.SetValueData(nullptr, 0);
        folder->InsertFolder(source, nullptr);
        added = folder->FindChild(name);
    } else if (type == "parameter" || type == "sensor") {
        if (folder == nullptr) {
            SendError(connection, std::string("Attempt to add Parameter to ") + parentKind, data.GetText());
            return;
        }
        std::unique_ptr<Parameter> source = type == "sensor"
            ? std::unique_ptr<Parameter>(std::make_unique<Sensor>(parent, sink, name, value->c_str(), factory, false))
            : std::make_unique<Parameter>(parent, sink, name, value->c_str(), factory, false);
        source->SetValueData(nullptr, 0);
        folder->InsertParameter(*source, nullptr);
        added = folder->FindParameter(name);
    } else {
        Attribute source(nullptr, sink, name, value->c_str(), factory, true);
        source.SetValueData(nullptr, 0);
        // FindParent gave a folder or a parameter, and both are attribute containers, so the cast
        // holds for either.
        static_cast<AttributeContainer*>(parent)->InsertAttribute(source, factory);
        added = static_cast<AttributeContainer*>(parent)->FindAttribute(name);
    }
    if (added == nullptr)
        return;
    // The sink hears of the element once it is in the tree, with the tree still locked.
    if (sink != nullptr)
        sink->OnAdded(*added);
    Message& result = answer;
    // The answer still has the requested path from the lookup above. The element's own name
    // replaces it, and value and kind are read back from the element, not copied from the request.
    result.RemoveValue("Format");
    result.SetValue("Path", added->GetName());
    result.SetValue("Value", added->GetValueText(nullptr));
    result.SetValue("Type", added->GetKindName());
    Reply(data, result);
}

// Must run before the removal, while the folders that the contexts point to still exist. Without a
// provider or a parent no context changes.
void FolderModificationService::MoveCurrentFolders(const Attribute& removed, Folder* parent)
{
    IConnectionContextProvider* provider = GetProvider();
    if (provider == nullptr || parent == nullptr)
        return;
    for (const ConnectionContext& context : provider->GetConnectionContexts()) {
        if (context.currentFolder != nullptr && context.currentFolder->IsWithin(&removed))
            provider->SetCurrentFolder(context.connection.connection, parent);
    }
}

void FolderModificationService::RemoveElement(MessageSignalData& data)
{
    if (!CheckPath(data))
        return;
    const std::string path = *Field(data, "Path");
    if (path.empty() || path.back() == '/') {
        SendError(data.GetConnection(), "Name is required.", data.GetText());
        return;
    }
    std::unique_lock<std::recursive_mutex> tree;
    if (GetModel() != nullptr)
        tree = std::unique_lock<std::recursive_mutex>(GetModel()->GetMutex());
    RemoveAttribute answer;
    ErrorReply error;
    Attribute* element = FindElement(answer, error, data);
    if (element == nullptr) {
        SendErrorReply(data, error);
        return;
    }
    // The model cannot be null here: without one FindElement has already returned null.
    Folder& root = GetModel()->GetRootFolder();
    if (element == &root) {
        ErrorReply refused;
        static_cast<Message&>(refused).SetValue("ErrorMessage", "\"Attempt to remove root folder.\"");
        SendErrorReply(data, refused);
        return;
    }
    const ConnectionContext context
        = GetProvider() != nullptr ? GetProvider()->GetConnectionContext(data.GetConnection()) : SharedEmptyContext();
    ErrorReply parentError;
    Attribute* parent = FindParent(parentError, data, MakeAbsolutePath(&path, context));
    if (parent == nullptr) {
        SendErrorReply(data, parentError);
        return;
    }
    // Every connection inside a removed folder moves out, not only this one.
    MoveCurrentFolders(*element, element->GetParentContainer());
    // Announced before the deletion, because the sink gets a reference to the element; AddElement
    // announces after its insert for the same reason.
    if (IAttributeChangeSink* sink = root.GetChangeSink())
        sink->OnRemoved(*element);
    // A copy, since the element and its own name are gone once the deletion below has run.
    const std::string name = element->GetName();
    auto* container = static_cast<AttributeContainer*>(parent);
    // Tries attribute, parameter and folder in turn and stops at the first that is deleted. The
    // last two are tried only for an object parent, since a parameter holds no parameters or
    // folders.
    if (!container->DeleteAttribute(name) && parent->GetKind() == KindObject) {
        auto* folder = static_cast<Folder*>(parent);
        if (!folder->DeleteParameter(name))
            folder->DeleteFolder(name);
    }
    Reply(data, *data.GetMessage());
}

// A block message without a marker, a Begin without a size and an End without a stored payload are
// dropped without a reply; an unknown marker gets an error reply.
void FolderModificationService::ReceiveBlock(MessageSignalData& data, bool text)
{
    const std::string* marker = Field(data, "Marker");
    if (marker == nullptr)
        return;
    const ConnectionHandle connection = data.GetConnection();
    if (EqualsNoCase(*marker, "Begin")) {
        const std::string* size = Field(data, "Size");
        if (size == nullptr)
            return;
        const std::uint64_t bytes = FromString<unsigned long long>(*size);
        if (text)
            data.SetTextBlockSize(bytes);
        else
            data.SetBinaryBlockSize(bytes);
        return;
    }
    if (EqualsNoCase(*marker, "End")) {
        if (text) {
            auto it = m_texts.find(connection);
            if (it == m_texts.end())
                return;
            // The text leaves the map before the signal goes out, so a payload stored for this
            // connection during the emit is not erased afterwards, and a second End finds nothing.
            const std::string received = std::move(it->second);
            m_texts.erase(it);
            data.GetMessage()->SetValue("Value", received);
            m_rawText.Emit(data);
        } else {
            auto it = m_binaries.find(connection);
            if (it == m_binaries.end())
                return;
            const std::vector<std::uint8_t> received = std::move(it->second);
            m_binaries.erase(it);
            // data points at a local vector here, so the pointer is taken back after the emit; an
            // observer that needs the bytes longer must copy them.
            data.SetBinaryData(&received);
            m_binaryData.Emit(data);
            data.SetBinaryData(nullptr);
        }
        return;
    }
    ErrorReply error;
    static_cast<Message&>(error).SetValue("ErrorMessage", "\"Bad parameter.\"");
    SendErrorReply(data, error);
}

// Holds one payload per connection: another that comes before the End marker replaces it, and
// blocks on different connections do not mix.
void FolderModificationService::OnRawText(ConnectionHandle connection, const std::string& text)
{
    m_texts[connection] = text;
}

void FolderModificationService::OnRawBinary(ConnectionHandle connection, const std::vector<std::uint8_t>& bytes)
{
    m_binaries[connection] = bytes;
}

// Sends as a request, so through the queue, and names this object as the responder that Send asks
// for a JSON converter.
void FolderModificationService::SendRequest(ConnectionHandle connection, Message& message)
{
    Send(connection, message, true, MachineParser(), this);
}

void FolderModificationService::SendAdd(
    ConnectionHandle connection, int kind, const std::string& path, const std::string& value, const std::string* format)
{
    static const char* const Types[] = { "Attribute", "Parameter", "Sensor", "Object" };
    // kind is the place in Types: 0 gives Attribute and 3 gives Object, while -1 or 4 sends
    // nothing.
    if (kind < 0 || kind > 3)
        return;
    AddAttribute add;
    Message& message = add;
    message.SetValue("Type", Types[kind]);
    message.SetValue("Path", path);
    message.SetValue("Value", value);
    if (format != nullptr)
        message.SetValue("Format", *format);
    SendRequest(connection, message);
}

void FolderModificationService::SendRemove(ConnectionHandle connection, const std::string& path)
{
    RemoveAttribute remove;
    static_cast<Message&>(remove).SetValue("Path", path);
    SendRequest(connection, remove);
}

void FolderModificationService::SendGet(ConnectionHandle connection, const std::string& path, const std::string* format)
{
    Vexlink3::GetValue get;
    Message& message = get;
    message.SetValue("Path", path);
    // A Get without a format is noted before it is sent, so the note is there however soon the
    // reply comes; OnSignal reads it when a Get reply arrives.
    if (format != nullptr)
        message.SetValue("Format", *format);
    else
        m_getsWithoutFormat.Note(connection, path);
    SendRequest(connection, message);
}

void FolderModificationService::SendSet(
    ConnectionHandle connection, const std::string& path, const std::string& value, const std::string* format)
{
    Vexlink3::SetValue set;
    Message& message = set;
    message.SetValue("Path", path);
    message.SetValue("Value", value);
    if (format != nullptr)
        message.SetValue("Format", *format);
    SendRequest(connection, message);
}

void FolderModificationService::SendMultiGet(ConnectionHandle connection, const std::string& path)
{
    MultiGetValue get;
    static_cast<Message&>(get).SetValue("Path", path);
    SendRequest(connection, get);
}

void FolderModificationService::SendRecursiveMultiGet(ConnectionHandle connection, const std::string& path)
{
    RecursiveMultiGet get;
    static_cast<Message&>(get).SetValue("Path", path);
    SendRequest(connection, get);
}

void FolderModificationService::SendTextBlock(ConnectionHandle connection, const std::string& text)
{
    // Markers leave at once, in order with the payload: nobody answers them.
    TextBlock block;
    Message& message = block;
    message.SetValue("Marker", "Begin");
    // Size counts bytes, not characters: an "é" in UTF-8 counts as 2.
    message.SetValue("Size", std::to_string(text.size()));
    SendUnqueued(connection, block, true, MachineParser());
    GetLibrary().Send(connection, StringToBuffer(text, true));
    message.SetValue("Marker", "End");
    SendUnqueued(connection, block, true, MachineParser());
}

void FolderModificationService::SendBinaryBlock(ConnectionHandle connection, const std::vector<std::uint8_t>& bytes)
{
    BinaryBlock block;
    Message& message = block;
    message.SetValue("Marker", "Begin");
    message.SetValue("Size", std::to_string(bytes.size()));
    SendUnqueued(connection, block, true, MachineParser());
    // Goes straight to the library like the markers around it; in the queue the payload could
    // leave after the End marker.
    GetLibrary().Send(connection, bytes);
    message.SetValue("Marker", "End");
    SendUnqueued(connection, block, true, MachineParser());
}

} // namespace Vexlink3
