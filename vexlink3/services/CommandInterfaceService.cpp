/*
 * Answers peers that bind alias names to command interfaces and run those interfaces by alias. A
 * message raised on one of the service's five signals arrives in OnSignal, which passes replies to
 * the reply observer and picks the handler of a request by its name. The handlers check the
 * fields, consult or change m_model, and send either an answer or an error text. Adding and
 * removing aliases also changes the library's message map, and m_ownEntries records which of its
 * names came from here. The Send methods work the other way and build the same messages as
 * requests to a peer.
 */
#include "services/CommandInterfaceService.h"

#include "wire/Conversions.h"
#include "wire/MachineParser.h"

#include <boost/exception/diagnostic_information.hpp>

#include <algorithm>

namespace Vexlink3 {

namespace {

// Both sides are lower-cased for each comparison, so "Beta" sorts after "alpha". Names that differ
// only in case count as equal, which lets stable_sort keep the order they came in.
bool LessNoCase(const std::string& a, const std::string& b)
{
    return ToLowerClassic(a) < ToLowerClassic(b);
}

// An error reply is one line: the multi-line diagnostic texts become one.
std::string OneLine(std::string text)
{
    std::replace(text.begin(), text.end(), '\n', ' ');
    std::replace(text.begin(), text.end(), '\r', ' ');
    // Trimming comes after the replacement, because a final line break is a blank by then:
    // "bad\nfile\n" ends as "bad file". Text made only of blanks and breaks becomes empty.
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    return text;
}

} // namespace

// The map items store the addresses of signal members, so they are usable only while the service
// lives. Connecting to the signals comes last, when the members that OnSignal works with have been
// constructed.
CommandInterfaceService::CommandInterfaceService(IVexlinkLibrary& library, IConnectionContextProvider* provider,
    ISignalObserver<MessageSignalData>* replyObserver, IInterfaceKeyProvider* keyProvider, IMessageMapLocator* locator,
    FolderModel* model)
    : FolderLookup(model, library, provider)
    , m_model(keyProvider)
    , m_locator(locator)
    , m_replyObserver(replyObserver)
{
    m_connectionResults = library.GetConnectionSignal().Connect(this);
    // List is not among the names offered to the library's map, although OnSignal handles it; its
    // two signals are still connected below.
    m_map.Add(MessageSignalMapItem("AddAlias", &m_addAlias, &CreateMessage<AddAlias>));
    m_map.Add(MessageSignalMapItem("RemoveAlias", &m_removeAlias, &CreateMessage<RemoveAlias>));
    m_map.Add(MessageSignalMapItem("Call", &m_call, &CreateMessage<ExecuteAlias>));
    // The service observes its own signals, so a message raised on one of them comes back to
    // OnSignal. The connections are kept for the destructor to undo.
    for (Signal<MessageSignalData>* signal :
        { &m_addAlias, &m_removeAlias, &m_call, &m_listAliases, &m_listInterfaces })
        m_observed.push_back(signal->Connect(this));
}

CommandInterfaceService::~CommandInterfaceService()
{
    // Disconnecting happens while the members still exist, so that neither the library nor the
    // service's own signals call OnSignal on an object being taken apart.
    m_connectionResults.Disconnect();
    for (SignalConnection& connection : m_observed)
        connection.Disconnect();
}

// Hands over the fixed message names only. Alias names enter the library's map one at a time, in
// HandleAddAlias.
void CommandInterfaceService::GiveMessageMap(ICombineMessageSignalMaps& combiner)
{
    for (const MessageSignalMapItem& item : m_map.GetItems())
        combiner.AddItem(item);
}

void* CommandInterfaceService::GetInterface(const std::string& name)
{
    // The cast selects the right base before the type is lost in void*: with several bases its
    // address can differ from this. The caller must cast back to exactly ICommandInterfaceSignals.
    // The name is compared with case.
    if (name == "ICommandInterfaceSignals")
        return static_cast<ICommandInterfaceSignals*>(this);
    return nullptr;
}

void CommandInterfaceService::OnSignal(IVexlinkSignals::ConnectionResult& result)
{
    // Aliases belong to one connection, so a result that reports it as not connected drops them
    // from the model. A successful connect changes nothing here.
    if (!result.connected)
        m_model.RemoveConnection(result.connection);
}

void CommandInterfaceService::OnSignal(MessageSignalData& data)
{
    Message* message = data.GetMessage();
    if (message == nullptr)
        return;
    // Replies never reach the handlers below. During the observer's call this service stands in as
    // responder, and the override is cleared before the message goes on to others. Without an
    // observer the reply is ignored.
    if (message->IsReply()) {
        if (m_replyObserver != nullptr) {
            data.SetResponderOverride(this);
            m_replyObserver->OnSignal(data);
            data.ClearResponderOverride();
        }
        return;
    }
    // Names are matched without regard to case. A request with another name, or a List with
    // another parameter, falls through without an answer from here.
    const std::string name = ToLowerClassic(message->GetName());
    if (name == "addalias") {
        HandleAddAlias(data);
    } else if (name == "removealias") {
        HandleRemoveAlias(data);
    } else if (name == "call") {
        HandleCall(data);
    } else if (name == "list") {
        // The list handlers dereference ListParam unchecked. That holds because they are entered
        // only after this value was found and matched.
        const std::string* option = message->GetValue("ListParam");
        const std::string param = option != nullptr ? ToLowerClassic(*option) : std::string();
        if (param == "aliases")
            HandleListAliases(data);
        else if (param == "interfaces")
            HandleListInterfaces(data);
    }
}

bool CommandInterfaceService::HasRequired(const MessageSignalData& data, std::initializer_list<const char*> fields)
{
    // Stops at the first missing field, so a request lacking two gets one error, such as
    // "AliasName required." in quotes. Only a null pointer counts as missing; a field that is
    // present but empty passes. Handlers rely on this check before they dereference the values.
    for (const char* field : fields) {
        if (data.GetMessage()->GetValue(field) == nullptr) {
            SendError(data.GetConnection(), "\"" + std::string(field) + " required.\"", data.GetText());
            return false;
        }
    }
    return true;
}

void CommandInterfaceService::Answer(const MessageSignalData& data, const Message& answer)
{
    Send(data.GetConnection(), answer, false, MachineParser(), data.GetResponder());
}

// Echoes the request's fields into the answer, checks both caps, binds the alias in the model and
// only then publishes its name. The order matters: a refused alias leaves neither a map entry nor
// a key in m_ownEntries.
void CommandInterfaceService::HandleAddAlias(MessageSignalData& data)
{
    if (!HasRequired(data, { "InterfaceName", "InterfaceVersion", "AliasName" }))
        return;
    const Message& request = *data.GetMessage();
    const std::string& aliasName = *request.GetValue("AliasName");
    const std::string key = ToLowerClassic(aliasName);
    AddAlias answer;
    Message& reply = answer;
    for (const char* field : { "AliasName", "DefaultArgs", "InterfaceName", "InterfaceVersion" }) {
        if (const std::string* value = request.GetValue(field))
            reply.SetValue(field, *value);
    }

    // Peers can add names without end: both the aliases of one connection
    // and the names this service puts into the library's map are capped.
    const ConnectionHandle connection = data.GetConnection();
    // Rebinding a name the connection already holds adds nothing to its count, so it passes even
    // at the cap. With 64 aliases held, a new 65th name is refused while a changed one is
    // accepted.
    const bool replaces = m_model.FindAlias(connection, &aliasName).commandInterface != nullptr;
    ICombineMessageSignalMaps* combiner = m_locator != nullptr ? m_locator->GetMessageMap() : nullptr;
    // The second cap concerns new map names only: a key already in m_ownEntries costs no further
    // entry, whichever connection added it. Without a map only the first cap applies.
    if ((!replaces && m_model.GetAliases(connection).size() >= MaxAliasesPerConnection)
        || (combiner != nullptr && m_ownEntries.count(key) == 0 && m_ownEntries.size() >= MaxAliasNames)) {
        SendError(connection, "\"Too many aliases.\"", data.GetText());
        return;
    }

    if (!m_model.AddAlias(connection, &aliasName, request.GetValue("DefaultArgs"), request.GetValue("InterfaceName"),
            request.GetValue("InterfaceVersion"))) {
        SendError(connection, "\"Interface not found.\"", data.GetText());
        return;
    }
    // The key is recorded only when AddItem reports success. A name it declines is therefore never
    // treated as the service's own, and HandleRemoveAlias leaves that entry alone.
    if (combiner != nullptr
        && combiner->AddItem(MessageSignalMapItem(aliasName, &m_call, &CreateMessage<ExecuteAlias>)))
        m_ownEntries.insert(key);
    Answer(data, answer);
}

// Sends the same answer whether or not the connection held the alias; only a missing AliasName
// leads to an error.
void CommandInterfaceService::HandleRemoveAlias(MessageSignalData& data)
{
    if (!HasRequired(data, { "AliasName" }))
        return;
    const Message& request = *data.GetMessage();
    const std::string& aliasName = *request.GetValue("AliasName");
    RemoveAlias answer;
    Message& reply = answer;
    reply.SetValue("AliasName", aliasName);
    if (const std::string* defaults = request.GetValue("DefaultArgs"))
        reply.SetValue("DefaultArgs", *defaults);

    // The binding must go first, because IsAliasHeld below would otherwise still find this
    // connection's own alias and the map entry would stay.
    m_model.RemoveAlias(data.GetConnection(), &aliasName);
    // Only a name this service put into the map, and no connection still
    // holds, leaves it: a peer must not be able to unregister "Get".
    const std::string key = ToLowerClassic(aliasName);
    ICombineMessageSignalMaps* combiner = m_locator != nullptr ? m_locator->GetMessageMap() : nullptr;
    if (combiner != nullptr && m_ownEntries.count(key) != 0 && !m_model.IsAliasHeld(aliasName)) {
        combiner->RemoveItem(aliasName);
        m_ownEntries.erase(key);
    }
    Answer(data, answer);
}

// Takes the alias name from the message text, looks it up for this connection and executes the
// interface with the default arguments followed by the caller's. One response goes out: an error,
// or an answer that carries the arguments used.
void CommandInterfaceService::HandleCall(MessageSignalData& data)
{
    Message& request = *data.GetMessage();
    std::vector<std::string> tokens;
    MachineParser().Parse(data.GetText(), tokens);
    // The first token of the text replaces the request's name, since until now that name was
    // "call" in some spelling, as OnSignal required. The cast relies on VarArgs messages being
    // ExecuteAlias objects, the class this service registers for m_call.
    if (!tokens.empty() && request.GetOrderKind() == Message::VarArgs)
        static_cast<ExecuteAlias&>(request).SetAliasName(tokens.front().c_str());
    const std::string aliasName = request.GetName();

    const AliasEntry alias = m_model.FindAlias(data.GetConnection(), &aliasName);
    if (alias.commandInterface == nullptr) {
        SendError(data.GetConnection(), "\"Alias not found.\"", data.GetText());
        return;
    }
    ExecuteAlias answer;
    answer.SetAliasName(aliasName.c_str());
    // Default arguments go in first and as a single string, so they precede the caller's values in
    // what Execute receives.
    answer.AppendArgument(alias.defaultArgs);
    for (const std::string& key : request.GetKeys())
        answer.AppendArgument(request.GetValueText(key));
    try {
        alias.commandInterface->Execute(answer.GetValues());
    } catch (const boost::exception& error) {
        SendError(data.GetConnection(),
            "\"Interface " + aliasName + " threw exception: " + OneLine(boost::diagnostic_information(error)) + "\"",
            data.GetText());
        return;
    } catch (const std::exception& error) {
        SendError(data.GetConnection(),
            "\"Interface " + aliasName + " threw exception: " + OneLine(error.what()) + "\"", data.GetText());
        return;
    } catch (...) {
        SendError(data.GetConnection(), "\"Interface " + aliasName + " threw exception.\"", data.GetText());
        return;
    }
    Answer(data, answer);
}

// Sends one row per alias of the asking connection, sorted by name without regard to case, between
// the begin and end of a batch. Aliases of other connections are not shown.
void CommandInterfaceService::HandleListAliases(MessageSignalData& data)
{
    std::vector<AliasInfo> aliases = m_model.GetAliases(data.GetConnection());
    std::stable_sort(aliases.begin(), aliases.end(),
        [](const AliasInfo& a, const AliasInfo& b) { return LessNoCase(a.aliasName, b.aliasName); });
    ListAliases answer;
    Message& row = answer;
    // An empty list is answered by a single message without fields and without a batch; ListParam
    // is set only after this return.
    if (aliases.empty()) {
        Answer(data, answer);
        return;
    }
    row.SetValue("ListParam", *data.GetMessage()->GetValue("ListParam"));
    const ConnectionHandle connection = data.GetConnection();
    Batch batch = GetBatchService().BeginBatch(connection);
    for (const AliasInfo& alias : aliases) {
        // One message object serves for all rows. Each pass writes all four fields, so no value of
        // the previous alias is left over.
        row.SetValue("Name", alias.aliasName);
        row.SetValue("InterfaceName", alias.interfaceName);
        row.SetValue("InterfaceVersion", alias.interfaceVersion);
        row.SetValue("DefaultArgs", alias.defaultArgs);
        GetBatchService().AddToBatch(connection, answer, batch);
    }
    GetBatchService().EndBatch(connection, batch);
}

void CommandInterfaceService::HandleListInterfaces(MessageSignalData& data)
{
    ListInterfaces answer;
    Message& row = answer;
    // ListParam is set before the check for an empty list, so here even the answer without rows
    // carries it, in the asker's own spelling.
    row.SetValue("ListParam", *data.GetMessage()->GetValue("ListParam"));
    std::vector<ICommandInterface*> interfaces = m_model.GetInterfaces();
    // Sorted by the model's key for each interface, not by the name sent in the row. Interfaces
    // with equal keys keep the model's order.
    std::stable_sort(interfaces.begin(), interfaces.end(), [this](ICommandInterface* a, ICommandInterface* b) {
        return LessNoCase(m_model.GetKey(*a), m_model.GetKey(*b));
    });
    if (interfaces.empty()) {
        Answer(data, answer);
        return;
    }
    const ConnectionHandle connection = data.GetConnection();
    Batch batch = GetBatchService().BeginBatch(connection);
    for (ICommandInterface* commandInterface : interfaces) {
        row.SetValue("InterfaceName", commandInterface->GetInterfaceName());
        row.SetValue("InterfaceVersion", commandInterface->GetInterfaceVersion());
        GetBatchService().AddToBatch(connection, answer, batch);
    }
    GetBatchService().EndBatch(connection, batch);
}

void CommandInterfaceService::SendAddAlias(ConnectionHandle connection, const std::string* interfaceName,
    const std::string* interfaceVersion, const std::string* aliasName, const std::string* defaultArgs)
{
    // A missing name or version means that nothing is sent, and the caller is not told. Default
    // arguments are optional; when null, the field is left out rather than sent empty.
    if (interfaceName == nullptr || interfaceVersion == nullptr || aliasName == nullptr)
        return;
    AddAlias request;
    Message& message = request;
    message.SetValue("InterfaceName", *interfaceName);
    message.SetValue("InterfaceVersion", *interfaceVersion);
    message.SetValue("AliasName", *aliasName);
    if (defaultArgs != nullptr)
        message.SetValue("DefaultArgs", *defaultArgs);
    Send(connection, request, true, MachineParser(), this);
}

void CommandInterfaceService::SendRemoveAlias(ConnectionHandle connection, const std::string& aliasName)
{
    RemoveAlias request;
    static_cast<Message&>(request).SetValue("AliasName", aliasName);
    Send(connection, request, true, MachineParser(), this);
}

void CommandInterfaceService::SendCall(
    ConnectionHandle connection, const std::string* aliasName, const std::vector<std::string>& arguments)
{
    if (aliasName == nullptr)
        return;
    ExecuteAlias request;
    // The alias name takes the place of the message name, so the receiver sees the call under the
    // alias. Arguments follow in the order given; a null name sends nothing.
    request.SetAliasName(aliasName->c_str());
    for (const std::string& argument : arguments)
        request.AppendArgument(argument);
    Send(connection, request, true, MachineParser(), this);
}

void CommandInterfaceService::SendListAliases(ConnectionHandle connection)
{
    ListAliases request;
    // OnSignal lower-cases this word before matching, so "Aliases" selects HandleListAliases when
    // the peer runs this same service.
    static_cast<Message&>(request).SetValue("ListParam", "Aliases");
    Send(connection, request, true, MachineParser(), this);
}

void CommandInterfaceService::SendListInterfaces(ConnectionHandle connection)
{
    ListInterfaces request;
    static_cast<Message&>(request).SetValue("ListParam", "Interfaces");
    Send(connection, request, true, MachineParser(), this);
}

} // namespace Vexlink3
