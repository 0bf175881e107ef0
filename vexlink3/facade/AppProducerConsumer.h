#pragma once

#include "facade/IGUIDConnection.h"
#include "facade/VexlinkCommandResponse.h"
#include "facade/VexlinkMessageSignals.h"

namespace Vexlink3 {

// The embedding application's end of the library: it receives the two
// facades and is attached to their signals.
class IProducerConsumer
{
public:
    virtual void SetCommandResponse(IVexlinkCommandResponse* commandResponse) = 0;
    virtual void SetMessageSignals(IVexlinkMessageSignals* messageSignals) = 0;
    virtual IVexlinkCommandResponse* GetCommandResponse() = 0;
    virtual IVexlinkMessageSignals* GetMessageSignals() = 0;
    virtual void Attach() = 0;
    virtual void Detach() = 0;

protected:
    ~IProducerConsumer() = default;
};

class ISETGUIDConnection : public IProducerConsumer
{
public:
    virtual void SetGUIDConnection(IGUIDConnection* connection) = 0;

protected:
    ~ISETGUIDConnection() = default;
};

// The default producer-consumer: a discovery answer from a wanted node that
// has no client connection yet becomes one. The application derives its own
// and overrides the filters and events.
class AppProducerConsumer : public ISETGUIDConnection,
                            public ISignalObserver<MessageSignalData>,
                            public ISignalObserver<IVexlinkSignals::ConnectionResult>
{
public:
    AppProducerConsumer() = default;
    AppProducerConsumer(const AppProducerConsumer&) = delete;
    AppProducerConsumer& operator=(const AppProducerConsumer&) = delete;

    void SetCommandResponse(IVexlinkCommandResponse* commandResponse) override { m_commandResponse = commandResponse; }
    void SetMessageSignals(IVexlinkMessageSignals* messageSignals) override { m_messageSignals = messageSignals; }
    IVexlinkCommandResponse* GetCommandResponse() override { return m_commandResponse; }
    IVexlinkMessageSignals* GetMessageSignals() override { return m_messageSignals; }
    void Attach() override;
    void Detach() override;
    void SetGUIDConnection(IGUIDConnection* connection) override { m_guidConnection = connection; }
    virtual ~AppProducerConsumer();

    // The class name is null when the answer has none.
    virtual bool IsWantedClass(const std::string*, const ConnectionGuid&, MessageSignalData&) { return true; }
    // The handle is invalid when the answer named no port.
    virtual void OnDiscoReply(const ConnectionGuid&, const Message&, ConnectionHandle) { }
    virtual void OnNodeDiscovered(ConnectionHandle) { }
    virtual void OnConnectionClosed(ConnectionHandle) { }
    void OnSignal(MessageSignalData& data) override;
    void OnSignal(IVexlinkSignals::ConnectionResult& result) override;
    // A "Disco" reply naming a Guid and an IP.
    virtual bool IsDiscoReply(MessageSignalData& data);

protected:
    IGUIDConnection* GetGUIDConnection() const { return m_guidConnection; }

private:
    IVexlinkCommandResponse* m_commandResponse = nullptr;
    IVexlinkMessageSignals* m_messageSignals = nullptr;
    IGUIDConnection* m_guidConnection = nullptr;
    SignalConnection m_discoConnection;
    SignalConnection m_connectionConnection;
};

} // namespace Vexlink3
