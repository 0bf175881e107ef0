/*
 * Links the event messages of peers to the registry. Incoming messages reach OnSignal through the
 * signals in the map that GiveMessageMap hands out; subscribe and unsubscribe requests change the
 * registry and are answered, and a reply to an "Event" takes the recorded data and sends it.
 * RaiseEvent goes the other way, into the registry's Broadcast, which sends back through this
 * object. A lost connection clears its registry records.
 */
#include "services/EventSubscriptionService.h"

#include "wire/Conversions.h"
#include "wire/MessageWriter.h"

namespace Vexlink3 {

EventSubscriptionService::EventSubscriptionService(IVexlinkLibrary& library)
    : BuildSendMessage(library)
{
    m_connectionResults = library.GetConnectionSignal().Connect(this);
    m_map.Add(MessageSignalMapItem("Event", &m_event, &CreateMessage<EventCommand>));
    m_map.Add(MessageSignalMapItem("SubscribeEvent", &m_subscribe, &CreateMessage<SubscribeEvent>));
    m_map.Add(MessageSignalMapItem("UnsubscribeEvent", &m_unsubscribe, &CreateMessage<UnsubscribeEvent>));
    m_eventConnection = m_event.Connect(this);
    m_subscribeConnection = m_subscribe.Connect(this);
    m_unsubscribeConnection = m_unsubscribe.Connect(this);
}

// The observer links are cut while the registry and the signals still exist, since members are
// destroyed only after this body.
EventSubscriptionService::~EventSubscriptionService()
{
    m_connectionResults.Disconnect();
    m_eventConnection.Disconnect();
    m_subscribeConnection.Disconnect();
    m_unsubscribeConnection.Disconnect();
}

void EventSubscriptionService::GiveMessageMap(ICombineMessageSignalMaps& combiner)
{
    for (const MessageSignalMapItem& item : m_map.GetItems())
        combiner.AddItem(item);
}

void EventSubscriptionService::OnSignal(IVexlinkSignals::ConnectionResult& result)
{
    // A null name removes subscriptions and waiting data alike, so a later connection with the
    // same handle starts with none.
    if (!result.connected)
        m_registry.RemoveSubscriber(result.connection, nullptr);
}

void EventSubscriptionService::OnSignal(MessageSignalData& data)
{
    const Message* message = data.GetMessage();
    if (message == nullptr)
        return;
    const std::string name = ToLowerClassic(message->GetName());
    const std::string* eventName = message->GetValue("EventName");
    const ConnectionHandle connection = data.GetConnection();
    if (message->IsReply()) {
        // Only an "Event" reply has work here; replies to subscribe and unsubscribe end at this
        // point.
        if (name != "event" || eventName == nullptr)
            return;
        // The record is removed first and the resend makes no new one, so the reply to the resend
        // finds nothing and the exchange stops, unless the event was raised again meanwhile.
        const std::pair<std::string, std::string> recorded = m_registry.TakePendingEvent(connection, eventName);
        // With nothing recorded the pair is empty, and its name differs from a non-empty one in
        // the reply.
        if (ToLowerClassic(recorded.first) != ToLowerClassic(*eventName))
            return;
        EventCommand resend;
        resend.SetValue("EventName", recorded.first);
        if (!recorded.second.empty())
            resend.SetValue("EventData", recorded.second);
        Send(connection, resend, true);
        return;
    }
    if (name == "subscribeevent") {
        if (!m_registry.AddSubscriber(connection, eventName)) {
            ErrorReply error;
            error.SetValue("OriginalMessage", data.GetText());
            error.SetValue("ErrorMessage", "Event name not found");
            // Unquoted, so the echoed line keeps its carets.
            const std::string line = WriteErrorReply(error) + "\n";
            GetLibrary().Send(connection, TextBytes(line));
            return;
        }
        SubscribeEvent reply;
        if (eventName != nullptr)
            reply.SetValue("EventName", *eventName);
        Send(connection, reply, false);
    } else if (name == "unsubscribeevent") {
        // An unsubscribe is confirmed even when the connection held no such subscription.
        m_registry.RemoveSubscriber(connection, eventName);
        UnsubscribeEvent reply;
        if (eventName != nullptr)
            reply.SetValue("EventName", *eventName);
        Send(connection, reply, false);
    }
}

void EventSubscriptionService::SendEventReply(ConnectionHandle connection, const std::string* name)
{
    EventCommand reply;
    if (name != nullptr)
        reply.SetValue("EventName", *name);
    Send(connection, reply, false);
}

void EventSubscriptionService::RaiseEvent(const std::string* name, const std::string* data)
{
    EventCommand message;
    if (name != nullptr)
        message.SetValue("EventName", *name);
    if (data != nullptr)
        message.SetValue("EventData", *data);
    // With a null name the registry finds no subscribers and nothing is sent.
    m_registry.Broadcast(message, *this);
}

void EventSubscriptionService::SendSubscribeEvent(ConnectionHandle connection, const std::string* name)
{
    SubscribeEvent message;
    if (name != nullptr)
        message.SetValue("EventName", *name);
    Send(connection, message, true);
}

void EventSubscriptionService::SendUnsubscribeEvent(ConnectionHandle connection, const std::string* name)
{
    UnsubscribeEvent message;
    if (name != nullptr)
        message.SetValue("EventName", *name);
    Send(connection, message, true);
}

} // namespace Vexlink3
