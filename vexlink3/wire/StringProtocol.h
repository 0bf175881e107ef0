#pragma once

#include "wire/IProtocol.h"
#include "wire/IQueryConnection.h"

namespace Vexlink3 {

// Receiving side of the text protocol: turns the bytes of a connection into
// trimmed lines. JSON documents and text blocks leave the line framing through
// two hooks that the library owner fills in.
class StringProtocol : public IProtocol
{
public:
    void Receive(Packet& packet) override;
    void SetConnectionQuery(IQueryConnection* query) { m_query = query; }

protected:
    // Offered every packet first; returns true when JSON framing took it
    // (a document in progress, or one starting with "{" or "[").
    virtual bool OfferJson(Packet& packet, bool rawText);
    // A text block is pending on the packet's connection.
    virtual void ReceiveRawText(Packet& packet);
    // False once a line has opened a block on the connection: the rest of
    // the packet is then left for the block.
    virtual bool KeepsFramingLines(ConnectionHandle connection);

    IQueryConnection* GetConnectionQuery() const { return m_query; }

private:
    void ReceiveLines(Packet& packet);
    void DeliverLine(const Packet& packet, std::size_t begin, std::size_t end);

    IQueryConnection* m_query = nullptr;
};

} // namespace Vexlink3
