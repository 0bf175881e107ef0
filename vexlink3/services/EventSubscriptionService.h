/*
 * Declares a service that passes named events between peers, and two interfaces to it: one hands
 * out the signals on which event messages arrive, the other sends messages and raises events. The
 * service observes its own three signals next to outside observers, so both see the same incoming
 * messages. Subscriptions and unanswered events live in a registry member.
 */
#pragma once

#include "dispatch/ICombineMessageSignalMaps.h"
#include "dispatch/MessageSignalMap.h"
#include "queue/CommandQueue.h"
#include "services/EventRegistry.h"
#include "transport/IVexlinkLibrary.h"

namespace Vexlink3 {

// The service returns pointers to its own members, so observers must not use them after it is
// gone.
class IEventSubscriptionServiceSignals
{
public:
    virtual Signal<MessageSignalData>* GetEventSignal() = 0;
    virtual Signal<MessageSignalData>* GetSubscribeEventSignal() = 0;
    virtual Signal<MessageSignalData>* GetUnsubscribeEventSignal() = 0;

protected:
    // Protected and not virtual: outside code cannot delete a service through this interface.
    ~IEventSubscriptionServiceSignals() = default;
};

// A null name or data leaves that field out.
class IEventSubscriptionService
{
public:
    virtual void SendEventReply(ConnectionHandle connection, const std::string* name) = 0;
    virtual void RegisterEvent(const std::string* name) = 0;
    // An event that was not registered, or that no connection subscribed to by name, goes nowhere.
    virtual void RaiseEvent(const std::string* name, const std::string* data) = 0;
    virtual void SendSubscribeEvent(ConnectionHandle connection, const std::string* name) = 0;
    virtual void SendUnsubscribeEvent(ConnectionHandle connection, const std::string* name) = 0;

protected:
    ~IEventSubscriptionService() = default;
};

// Named events with acknowledged delivery per connection and name: while an
// "Event" is unanswered newer data is only recorded, and the peer's reply
// releases the newest recorded data.
class EventSubscriptionService : public ISignalObserver<IVexlinkSignals::ConnectionResult>,
                                 public ISignalObserver<MessageSignalData>,
                                 public IGiveMessageMapToMessageReceiver,
                                 public IEventSubscriptionServiceSignals,
                                 public IEventSubscriptionService,
                                 public BuildSendMessage
{
public:
    explicit EventSubscriptionService(IVexlinkLibrary& library);
    virtual ~EventSubscriptionService();

    void OnSignal(IVexlinkSignals::ConnectionResult& result) override;
    void OnSignal(MessageSignalData& data) override;
    void GiveMessageMap(ICombineMessageSignalMaps& combiner) override;

    Signal<MessageSignalData>* GetEventSignal() override { return &m_event; }
    Signal<MessageSignalData>* GetSubscribeEventSignal() override { return &m_subscribe; }
    Signal<MessageSignalData>* GetUnsubscribeEventSignal() override { return &m_unsubscribe; }

    void SendEventReply(ConnectionHandle connection, const std::string* name) override;
    // Must come before a peer subscribes to the name; otherwise the subscription is refused with
    // an error reply.
    void RegisterEvent(const std::string* name) override { m_registry.RegisterEvent(name); }
    void RaiseEvent(const std::string* name, const std::string* data) override;
    void SendSubscribeEvent(ConnectionHandle connection, const std::string* name) override;
    void SendUnsubscribeEvent(ConnectionHandle connection, const std::string* name) override;

private:
    EventRegistry m_registry;
    SignalConnection m_connectionResults;
    // Each signal stands before its connection, and members are destroyed in reverse order, so the
    // connection goes first.
    Signal<MessageSignalData> m_event;
    SignalConnection m_eventConnection;
    Signal<MessageSignalData> m_subscribe;
    SignalConnection m_subscribeConnection;
    Signal<MessageSignalData> m_unsubscribe;
    SignalConnection m_unsubscribeConnection;
    // Holds pointers to the three signals above, so it is declared after them.
    MessageSignalMap m_map;
};

} // namespace Vexlink3
