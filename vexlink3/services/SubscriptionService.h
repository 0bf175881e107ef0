/*
 * Joins two flows around one subscription table. Signals bring in connection results and message
 * data, while the tree calls the change sink methods for approvals, value changes, additions,
 * removals and destructions. Both sides need the same state: a change can only be matched to its
 * watchers through records that earlier messages left in the table. The service is also a source
 * of signals, handing out pointers to six members that other observers may connect to.
 */
#pragma once

#include "dispatch/ICombineMessageSignalMaps.h"
#include "dispatch/MessageSignalMap.h"
#include "services/FolderLookup.h"
#include "services/ISubscriptionService.h"
#include "services/SubscriptionTable.h"

namespace Vexlink3 {

// The device side of subscriptions: peers watch elements of the tree and get
// a "Publish" for every change at or below them; also Unsubscribe, ParamSync,
// Ack and the list of a connection's subscriptions. It sits in the tree's
// change path and passes notifications on to the next sink.
class SubscriptionService : public IAttributeChangeSink,
                            public ISignalObserver<ConnectionResult>,
                            public ISignalObserver<MessageSignalData>,
                            public ISubscriptionServiceSignals,
                            public ISubscriptionService,
                            public IReportInterface,
                            public IGiveMessageMapToMessageReceiver,
                            public FolderLookup
{
public:
    SubscriptionService(FolderModel* model, IVexlinkLibrary& library, IConnectionContextProvider* provider,
        ISignalObserver<MessageSignalData>* forwardObserver, IAttributeChangeSink* nextSink);
    // Signals keep raw observer pointers, so connections made to this object must be disconnected
    // before its members go. Disconnect waits for a call running on another thread only when it is
    // made outside an emission.
    ~SubscriptionService() override;

    // Keeps a raw pointer that starts as null; a later call replaces the earlier observer.
    void SetRecursiveGetObserver(ISignalObserver<MessageSignalData>* observer) { m_recursiveGet = observer; }
    void GiveMessageMap(ICombineMessageSignalMaps& combiner) override;
    void* GetInterface(const std::string& name) override;

    // The payload type picks the overload. Payloads arrive by mutable reference, so observers
    // later in the same emission see changes made here.
    void OnSignal(ConnectionResult& result) override;
    void OnSignal(MessageSignalData& data) override;

    bool ApproveChange(Attribute& element, const std::string& name, const std::string& newText) override;
    int OnValueChanged(
        Attribute& element, const std::string& oldText, const std::string& newText, bool notify) override;
    void OnAdded(Attribute& element) override;
    void OnRemoved(Attribute& element) override;
    void OnDestroyed(Attribute& element) override;

    // These pointers lead to members and are valid only as long as the service lives.
    Signal<MessageSignalData>* GetSubscribeSignal() override { return &m_subscribe; }
    Signal<MessageSignalData>* GetUnsubscribeSignal() override { return &m_unsubscribe; }
    Signal<MessageSignalData>* GetSpareSignal() override { return &m_spare; }
    Signal<MessageSignalData>* GetPublishSignal() override { return &m_publish; }
    Signal<MessageSignalData>* GetAckSignal() override { return &m_ack; }
    Signal<MessageSignalData>* GetParamSyncSignal() override { return &m_paramSync; }
    // This service has no signal for these: asking is a programming error.
    Signal<MessageSignalData>* GetMetersSignal() override;
    Signal<MessageSignalData>* GetSyncSignal() override;
    Signal<MessageSignalData>* GetEnterFirmwareUpdateModeSignal() override;

    void SendSubscribe(ConnectionHandle connection, const std::string* path, const std::string* format) override;
    void SendUnsubscribe(ConnectionHandle connection, const std::string* path) override;
    void SendListPublishers(ConnectionHandle connection) override;
    void SendGetMeters(ConnectionHandle connection) override;
    // The polling and keep-alive settings are accepted and ignored here.
    void SetPollingPaused(bool) override { }
    void SetCommandQueuePeriod(std::int32_t) override { }
    void SetPollPeriod(std::int32_t) override { }
    void SetKeepAliveInterval(std::int32_t) override { }
    void SetKeepAliveTimeout(std::int32_t) override { }
    void SendSync(ConnectionHandle connection, const std::string& json) override;
    void SendEnterFirmwareUpdateMode(ConnectionHandle connection) override;

    SubscriptionTable& GetTable() { return m_table; }

private:
    bool HandleSubscribe(MessageSignalData& data, Message& answer, ErrorReply& error, bool subscribe);
    bool HandleParamSync(MessageSignalData& data, Message& answer, ErrorReply& error);
    bool HandleAck(MessageSignalData& data, Message& answer, ErrorReply& error);
    void HandleList(MessageSignalData& data, Batch& batch);
    void Publish(Attribute& element, const char* change);
    void SendRequest(ConnectionHandle connection, const Message& message);

    // Records hold raw element pointers, so an element must leave the table through ForgetElement
    // before its memory is freed. That call drops the element's own records, not those of its
    // children.
    SubscriptionTable m_table;
    IAttributeChangeSink* m_next;
    PublishService m_publisher;
    SignalConnection m_connectionObserver;
    ISignalObserver<MessageSignalData>* m_recursiveGet = nullptr;
    // The signals are declared before m_map, so they are built first and destroyed last; map items
    // are made from signal pointers.
    Signal<MessageSignalData> m_subscribe;
    Signal<MessageSignalData> m_unsubscribe;
    Signal<MessageSignalData> m_spare;
    Signal<MessageSignalData> m_publish;
    Signal<MessageSignalData> m_ack;
    Signal<MessageSignalData> m_paramSync;
    MessageSignalMap m_map;
    ISignalObserver<MessageSignalData>* m_forward;
    // Destroying a SignalConnection does not disconnect it, so clearing this vector alone would
    // leave the observers connected.
    std::vector<SignalConnection> m_connections;
};

} // namespace Vexlink3
