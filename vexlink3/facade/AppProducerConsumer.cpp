/*
 * Turns discovery replies into client connections once Attach has hooked the object to the two
 * signals. A reply has to pass the shape, GUID and class filters and name a node without a
 * connection before ConnectToNode is called.
 */
#include "facade/AppProducerConsumer.h"

#include "wire/Conversions.h"

namespace Vexlink3 {

AppProducerConsumer::~AppProducerConsumer()
{
    // The signals hold a pointer to this observer, so it must leave them before it is gone.
    Detach();
}

void AppProducerConsumer::Attach()
{
    if (m_messageSignals == nullptr)
        return;
    m_discoConnection = m_messageSignals->GetDiscoSignal()->Connect(this);
    m_connectionConnection = m_messageSignals->GetConnectionSignal().Connect(this);
}

void AppProducerConsumer::Detach()
{
    m_discoConnection.Disconnect();
    m_connectionConnection.Disconnect();
}

bool AppProducerConsumer::IsDiscoReply(MessageSignalData& data)
{
    const Message* message = data.GetMessage();
    return message != nullptr && message->IsReply() && ToLowerClassic(message->GetName()) == "disco"
        && message->GetValue("Guid") != nullptr && message->GetValue("IP") != nullptr;
}

void AppProducerConsumer::OnSignal(MessageSignalData& data)
{
    if (!IsDiscoReply(data) || m_guidConnection == nullptr)
        return;
    const Message& message = *data.GetMessage();
    ConnectionGuid guid;
    if (!ConnectionGuid::Parse(*message.GetValue("Guid"), guid))
        return;
    // The library's own answer can come back to it and must not lead to a connection to itself.
    if (guid == m_guidConnection->GetLocalGuid())
        return;
    if (!IsWantedClass(message.GetValue("Classname"), guid, data))
        return;
    // The node already has a client connection, open or still opening.
    if (!m_guidConnection->GetConnectionContext(guid).IsNull())
        return;
    // OnDiscoReply is called even when no connection was opened, so an override has to check the
    // handle.
    const ConnectionHandle handle = m_guidConnection->ConnectToNode(guid, message);
    OnDiscoReply(guid, message, handle);
}

void AppProducerConsumer::OnSignal(IVexlinkSignals::ConnectionResult& result)
{
    if (result.connected)
        OnNodeDiscovered(result.connection);
    else
        OnConnectionClosed(result.connection);
}

} // namespace Vexlink3
