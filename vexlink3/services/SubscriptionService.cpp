/*
 * Keeps the table of who subscribed to which tree element and publishes changes to them. Requests
 * enter through OnSignal, which runs a handler under the tree's lock and sends its answer or
 * error. Changes enter as a link in a chain of change sinks: each is published to the subscribers,
 * and then the next sink is told where one is set. Both paths meet in m_table, which must be
 * cleared when a connection closes or an element is destroyed. Acknowledgement replies go back to
 * the publisher or batch service that waits for them.
 */
#include "services/SubscriptionService.h"

#include "wire/Conversions.h"
#include "wire/ErrorParser.h"
#include "wire/MachineParser.h"
#include "wire/MessageWriter.h"

#include <stdexcept>
#include <typeinfo>

namespace Vexlink3 {

namespace {

// Names are compared without regard to case, so "subscribe" and "Subscribe" reach the same
// handler.
bool IsName(const Message& message, std::string_view name)
{
    const char* own = message.GetName();
    return EqualsNoCase(own, std::char_traits<char>::length(own), name.data(), name.size());
}

// An absent field stays absent in the copy instead of becoming an empty one.
void CopyField(const Message& from, Message& to, const char* name)
{
    if (const std::string* value = from.GetValue(name))
        to.SetValue(name, *value);
}

} // namespace

SubscriptionService::SubscriptionService(FolderModel* model, IVexlinkLibrary& library,
    IConnectionContextProvider* provider, ISignalObserver<MessageSignalData>* forwardObserver,
    IAttributeChangeSink* nextSink)
    : FolderLookup(model, library, provider)
    , m_next(nextSink)
    , m_publisher(provider, *this, model)
    , m_forward(forwardObserver)
{
    // The cast picks one of two observer bases, as this class listens for both connection results
    // and messages.
    m_connectionObserver = library.GetConnectionSignal().Connect(static_cast<ISignalObserver<ConnectionResult>*>(this));
    m_map.Add(MessageSignalMapItem("Subscribe", &m_subscribe, &CreateMessage<Subscribe>));
    m_map.Add(MessageSignalMapItem("Unsubscribe", &m_unsubscribe, &CreateMessage<Unsubscribe>));
    m_map.Add(MessageSignalMapItem("Publish", &m_publish, &CreateMessage<Vexlink3::Publish>));
    m_map.Add(MessageSignalMapItem("Ack", &m_ack, &CreateMessage<Ack>));
    m_map.Add(MessageSignalMapItem("ParamSync", &m_paramSync, &CreateMessage<ParameterSync>));
    auto* self = static_cast<ISignalObserver<MessageSignalData>*>(this);
    // All six signals lead to the same OnSignal, which tells messages apart by name. m_spare is
    // connected too, though no name is mapped to it above.
    for (Signal<MessageSignalData>* signal :
        { &m_subscribe, &m_unsubscribe, &m_spare, &m_publish, &m_ack, &m_paramSync })
        m_connections.push_back(signal->Connect(self));
    AckService<Batch>::EnableAck();
    AckService<Vexlink3::Publish>::EnableAck();
}

// The tree's sink is put back to m_next only if it still points here, so a sink installed later is
// left alone. Acknowledgement is switched off and the signals are disconnected before the members
// go.
SubscriptionService::~SubscriptionService()
{
    // The tree outlives this service: it must not tell a dead sink anything.
    if (GetModel() != nullptr && GetModel()->GetChangeSink() == this)
        GetModel()->SetChangeSink(m_next);
    AckService<Vexlink3::Publish>::DisableAck();
    AckService<Batch>::DisableAck();
    m_connectionObserver.Disconnect();
    for (const SignalConnection& connection : m_connections)
        connection.Disconnect();
}

void SubscriptionService::GiveMessageMap(ICombineMessageSignalMaps& combiner)
{
    for (const MessageSignalMapItem& item : m_map.GetItems())
        combiner.AddItem(item);
    // Batch has no request entry in the map, so its replies are claimed here by name; OnSignal
    // hands them to the batch service.
    combiner.SetReplyObserver("Batch", static_cast<ISignalObserver<MessageSignalData>*>(this));
}

void* SubscriptionService::GetInterface(const std::string& name)
{
    return name == "ISubscriptionServiceSignals" ? static_cast<ISubscriptionServiceSignals*>(this) : nullptr;
}

// Throws rather than returning null, so a wrong request shows at the call and not later when the
// pointer is used. The two getters below do the same.
Signal<MessageSignalData>* SubscriptionService::GetMetersSignal()
{
    throw std::logic_error("SubscriptionService has no Meters signal.");
}

Signal<MessageSignalData>* SubscriptionService::GetSyncSignal()
{
    throw std::logic_error("SubscriptionService has no Sync signal.");
}

Signal<MessageSignalData>* SubscriptionService::GetEnterFirmwareUpdateModeSignal()
{
    throw std::logic_error("SubscriptionService has no EnterFirmwareUpdateMode signal.");
}

// Only a closed connection matters. Its subscriptions go first, so that no new publication is made
// for it, then what both queues hold for it.
void SubscriptionService::OnSignal(ConnectionResult& result)
{
    if (result.connected)
        return;
    m_table.ForgetConnection(result.connection);
    GetBatchService().ClearConnection(result.connection, true);
    m_publisher.ClearConnection(result.connection, true);
}

void SubscriptionService::OnSignal(MessageSignalData& data)
{
    Message& message = *data.GetMessage();
    if (message.IsReply()) {
        // Acknowledged publications are the common reply: tried first, by
        // their class before their name.
        if (typeid(message) == typeid(Vexlink3::Publish) || IsName(message, "Publish")) {
            // A Publish reply acknowledges an earlier publication, so it goes to the queue that
            // sent it.
            m_publisher.OnReply(data);
        } else if (IsName(message, "Batch")) {
            GetBatchService().OnReply(data);
        } else if (m_forward != nullptr) {
            data.SetResponderOverride(this);
            m_forward->OnSignal(data);
            data.ClearResponderOverride();
        }
        return;
    }
    // A Publish that is not a reply gets no answer here.
    if (IsName(message, "Publish"))
        return;
    if (!data.IsTcp() && IsName(message, "Subscribe")) {
        // A datagram's sender is not checked and its handle is shared by
        // every sender: publications would go to every host, for ever.
        SendError(data.GetConnection(), "Subscriptions need a connection.", data.GetText());
        return;
    }
    // Listed before the tree lock below is taken, because the answer is a whole batch and not a
    // single message.
    if (IsName(message, "List")) {
        Batch batch = GetBatchService().BeginBatch(data.GetConnection());
        HandleList(data, batch);
        GetBatchService().EndBatch(data.GetConnection(), batch);
        return;
    }
    std::unique_ptr<Message> answer;
    bool handled = false;
    ErrorReply error;
    {
        // Starts empty and locks only if there is a tree. The element a handler finds thus stays
        // valid until it is done, and the lock is released before the final answer or error goes
        // out. The mutex is recursive, so a handler may call code that locks the tree again on
        // this thread.
        std::unique_lock<std::recursive_mutex> tree;
        if (GetModel() != nullptr)
            tree = std::unique_lock<std::recursive_mutex>(GetModel()->GetMutex());
        if (IsName(message, "Subscribe") || IsName(message, "Unsubscribe")) {
            const bool subscribe = IsName(message, "Subscribe");
            answer.reset(subscribe ? static_cast<Message*>(new Subscribe()) : new Unsubscribe());
            handled = HandleSubscribe(data, *answer, error, subscribe);
        } else if (IsName(message, "Ack")) {
            answer = std::make_unique<Ack>();
            handled = HandleAck(data, *answer, error);
        } else if (IsName(message, "ParamSync")) {
            answer = std::make_unique<ParameterSync>();
            handled = HandleParamSync(data, *answer, error);
        } else {
            // Other names are left unanswered, without an error.
            return;
        }
    }
    if (!handled) {
        Send(data.GetConnection(), error, false, ErrorParser(), nullptr);
        return;
    }
    Send(data.GetConnection(), *answer, false, MachineParser(), nullptr);
    // InitialValues "Sync" asks for the current values along with the subscription. The request is
    // replaced by a ParamSync for the same path and put through OnSignal again, so the asker sees
    // the Subscribe answer, then ParamSync Begin, the values, and ParamSync End. It goes no
    // deeper, since the second answer is not a Subscribe.
    const std::string* initial = answer->GetValue("InitialValues");
    if (IsName(*answer, "Subscribe") && initial != nullptr && EqualsNoCase(*initial, "Sync")) {
        auto* sync = new ParameterSync();
        // Relies on the Path that FindElement leaves in the answer when it succeeds.
        static_cast<Message*>(sync)->SetValue("Path", *answer->GetValue("Path"));
        data.SetMessage(sync);
        OnSignal(data);
    }
}

// Fills either answer or error: the return value tells OnSignal which one to send. FindElement
// writes the reason for a failure, and the original text is added here.
bool SubscriptionService::HandleSubscribe(MessageSignalData& data, Message& answer, ErrorReply& error, bool subscribe)
{
    Attribute* element = FindElement(answer, error, data);
    if (element == nullptr) {
        static_cast<Message&>(error).SetValue("OriginalMessage", data.GetText());
        return false;
    }
    const Message& request = *data.GetMessage();
    if (!subscribe) {
        // The answer is the same whether or not there was such a subscription.
        m_table.RemoveSubscription(data.GetConnection(), element);
        return true;
    }
    // Both fields are echoed to the asker, and OnSignal later reads InitialValues from this
    // answer, not from the request.
    CopyField(request, answer, "Format");
    CopyField(request, answer, "InitialValues");
    const std::string* format = request.GetValue("Format");
    // An empty format stands for none; Publish turns it back into a null pointer when it reads the
    // value.
    m_table.AddSubscription(data.GetConnection(), element, format != nullptr ? *format : std::string());
    return true;
}

// Sends the Begin line itself and leaves the End line in answer for OnSignal to send, so the
// values written in between are framed by the two. With no m_recursiveGet the frame is empty.
bool SubscriptionService::HandleParamSync(MessageSignalData& data, Message& answer, ErrorReply& error)
{
    if (FindElement(answer, error, data) == nullptr) {
        static_cast<Message&>(error).SetValue("OriginalMessage", data.GetText());
        return false;
    }
    answer.SetValue("State", "Begin");
    Send(data.GetConnection(), answer, false, MachineParser(), nullptr);
    if (m_recursiveGet != nullptr) {
        auto* get = new RecursiveMultiGet();
        static_cast<Message*>(get)->SetValue("Path", *answer.GetValue("Path"));
        // From here on data holds the get request and no longer the ParamSync; the path was taken
        // from answer beforehand.
        data.SetMessage(get);
        m_recursiveGet->OnSignal(data);
    }
    answer.SetValue("State", "End");
    return true;
}

// Without an Ack field this is a plain query and changes nothing. With "On" or "Off" it switches
// the connection first and then reports the state; other values are refused.
bool SubscriptionService::HandleAck(MessageSignalData& data, Message& answer, ErrorReply& error)
{
    const ConnectionHandle connection = data.GetConnection();
    IConnectionContextProvider* provider = GetProvider();
    const std::string* value = data.GetMessage()->GetValue("Ack");
    if (value != nullptr) {
        const bool on = EqualsNoCase(*value, "On");
        if (!on && !EqualsNoCase(*value, "Off")) {
            Message& refused = error;
            refused.SetValue("ErrorMessage", "Invalid ack parameter");
            refused.SetValue("OriginalMessage", data.GetText());
            return false;
        }
        if (provider != nullptr)
            provider->SetAckEnabled(connection, on);
        // Once acknowledgement is off, nothing will confirm the waiting messages, so both queues
        // are cleared for this connection. The flag is false here because the connection stays
        // open; on disconnect it is true.
        if (!on) {
            GetBatchService().ClearConnection(connection, false);
            m_publisher.ClearConnection(connection, false);
        }
    }
    // Read back from the provider instead of echoing the request: without a provider the answer is
    // "Off", even to a request for "On".
    const bool enabled = provider != nullptr && provider->IsAckEnabled(connection);
    answer.SetValue("Ack", enabled ? "On" : "Off");
    return true;
}

// Adds one item for each subscription of the asking connection, echoing its ListParam if it sent
// one. The caller opens and closes the batch.
void SubscriptionService::HandleList(MessageSignalData& data, Batch& batch)
{
    const std::string* listParam = data.GetMessage()->GetValue("ListParam");
    for (const SubscriptionRecord& record : m_table.ListConnection(data.GetConnection())) {
        ListPublishers item;
        Message& message = item;
        if (listParam != nullptr)
            message.SetValue("ListParam", *listParam);
        message.SetValue("Path", record.element->GetPath());
        GetBatchService().AddToBatch(data.GetConnection(), item, batch);
    }
}

// Tells all subscribers of an element about one change, named by change ("Modify", "Add" or
// "Remove"). Sensors are not published, and an element without subscribers costs no more than the
// table lookup.
void SubscriptionService::Publish(Attribute& element, const char* change)
{
    if (element.IsSensor())
        return;
    const std::vector<SubscriptionRecord> records = m_table.CollectSubscribers(&element);
    if (records.empty())
        return;
    const std::string path = element.GetPath();
    const std::string key = ToLowerClassic(path);
    // Subscribers of one format share the publication, made and written once
    // per format.
    PendingAck<Vexlink3::Publish> pending;
    WrittenLine line;
    bool travels = false;
    bool made = false;
    // Not locked yet: it is taken at the first line that can travel and then kept across
    // subscribers.
    std::unique_lock<std::recursive_mutex> ackLock = PublishService::DeferredLock();
    PublishService::Receivers* receivers = nullptr; // valid while ackLock is held
    for (const SubscriptionRecord& record : records) {
        // Only the last format is remembered: subscribers with formats A, A, B need two messages,
        // but A, B, A needs three. The made flag covers the first subscriber, whose empty format
        // would otherwise match the still empty pending and send a message that was never filled.
        if (!made || pending.format != record.format) {
            // Filled by place, found once: a publication is made per change.
            static const int places[] = { Message::FieldPlace(Vexlink3::Publish::FieldNames, "Change"),
                Message::FieldPlace(Vexlink3::Publish::FieldNames, "Path"),
                Message::FieldPlace(Vexlink3::Publish::FieldNames, "Value"),
                Message::FieldPlace(Vexlink3::Publish::FieldNames, "Format") };
            Vexlink3::Publish& message = pending.message;
            const char* format = record.format.empty() ? nullptr : record.format.c_str();
            message.SetValueAt(places[0], change);
            message.SetValueAt(places[1], path);
            // The value is read once per format, so subscribers sharing a format get the same
            // text.
            message.SetValueAt(places[2], element.GetValueText(format));
            message.SetValueAt(places[3], record.format);
            pending.format = record.format;
            made = true;
            std::string text = WriteMessage(message, true, MachineParser());
            // One that cannot travel takes the path that refuses it.
            travels = CanTravelInLine(text);
            if (travels) {
                // Added after the check, as the newline ends the line and is not part of the text
                // being tested.
                text += '\n';
                line = WrittenLine(std::move(text));
            }
            // Written lines share one lock; a line that cannot travel takes
            // the path that locks the tree first.
            if (travels && !ackLock.owns_lock())
                ackLock.lock();
            else if (!travels && ackLock.owns_lock()) {
                ackLock.unlock();
                // The receivers are valid only under the lock just released, so the next written
                // line must look them up again.
                receivers = nullptr;
            }
        }
        if (travels)
            m_publisher.DeliverWritten(record.connection, pending, element, key, receivers, line, ackLock);
        else
            m_publisher.Deliver(record.connection, pending, element);
    }
}

// This service has no objection of its own: the next sink decides, and without one every change is
// approved.
bool SubscriptionService::ApproveChange(Attribute& element, const std::string& name, const std::string& newText)
{
    return m_next == nullptr || m_next->ApproveChange(element, name, newText);
}

// Subscribers are told in every case, even if the text stayed the same. The next sink hears only
// of a local value whose text differs, and only with notify set: "5" to "5" is published but not
// passed on. The result is the next sink's, or 0 when it was not asked.
int SubscriptionService::OnValueChanged(
    Attribute& element, const std::string& oldText, const std::string& newText, bool notify)
{
    Publish(element, "Modify");
    if (notify && element.IsLocalValue() && m_next != nullptr && oldText != newText)
        return m_next->OnValueChanged(element, oldText, newText, true);
    return 0;
}

void SubscriptionService::OnAdded(Attribute& element)
{
    Publish(element, "Add");
    if (m_next != nullptr)
        m_next->OnAdded(element);
}

// The element still exists here and its subscriptions are still in the table, so subscribers get
// this last message; OnDestroyed drops them afterwards.
void SubscriptionService::OnRemoved(Attribute& element)
{
    Publish(element, "Remove");
    if (m_next != nullptr)
        m_next->OnRemoved(element);
}

void SubscriptionService::OnDestroyed(Attribute& element)
{
    // The table holds plain pointers to elements, so the entry must go before the address becomes
    // invalid or is used again.
    m_table.ForgetElement(&element);
    // A connection must never keep a deleted folder as its current one, also
    // when the program replaces a folder: it moves up as folders go (children
    // go before their parents, so it ends at the nearest one that stays).
    IConnectionContextProvider* provider = GetProvider();
    if (provider != nullptr) {
        for (const ConnectionContext& context : provider->GetConnectionContexts()) {
            // The comparison is by address. An element without a parent leaves the connection with
            // a null current folder.
            if (context.currentFolder == &element)
                provider->SetCurrentFolder(context.connection.connection, static_cast<Folder*>(element.GetParent()));
        }
    }
    if (m_next != nullptr)
        m_next->OnDestroyed(element);
}

// The common way out for requests: the true flag marks the request form, where answers in this
// class pass false.
void SubscriptionService::SendRequest(ConnectionHandle connection, const Message& message)
{
    Send(connection, message, true, MachineParser(), this);
}

void SubscriptionService::SendSubscribe(ConnectionHandle connection, const std::string* path, const std::string* format)
{
    // Without a path there is nothing to subscribe to, so no message goes out and the caller gets
    // no sign of it.
    if (path == nullptr)
        return;
    Subscribe subscribe;
    Message& message = subscribe;
    message.SetValue("Path", *path);
    if (format != nullptr)
        message.SetValue("Format", *format);
    SendRequest(connection, message);
}

void SubscriptionService::SendUnsubscribe(ConnectionHandle connection, const std::string* path)
{
    // As in SendSubscribe, a null path sends nothing; an empty one is sent as it is.
    if (path == nullptr)
        return;
    Unsubscribe unsubscribe;
    static_cast<Message&>(unsubscribe).SetValue("Path", *path);
    SendRequest(connection, unsubscribe);
}

void SubscriptionService::SendListPublishers(ConnectionHandle connection)
{
    ListPublishers list;
    static_cast<Message&>(list).SetValue("ListParam", "Publishers");
    SendRequest(connection, list);
}

void SubscriptionService::SendGetMeters(ConnectionHandle connection)
{
    SendRequest(connection, GetMeters());
}

void SubscriptionService::SendSync(ConnectionHandle connection, const std::string& json)
{
    JSONSync sync;
    // The text travels as one field and is not parsed or checked here.
    static_cast<Message&>(sync).SetValue("JSON", json);
    SendRequest(connection, sync);
}

void SubscriptionService::SendEnterFirmwareUpdateMode(ConnectionHandle connection)
{
    SendRequest(connection, FirmwareUpdateMode());
}

} // namespace Vexlink3
