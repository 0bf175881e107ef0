#pragma once

#include "dispatch/MessageSignalMap.h"
#include "wire/IParser.h"

#include <cstdint>
#include <string>

namespace Vexlink3 {

// One received line on its way to the dispatch.
struct LinePacket
{
    LinePacket(ConnectionHandle connection, bool arrivedOverTcp, std::string line, const IParser& parser)
        : connection(connection)
        , arrivedOverTcp(arrivedOverTcp)
        , line(std::move(line))
        , parser(parser)
    { }

    ConnectionHandle connection;
    bool arrivedOverTcp;
    std::string line;
    const IParser& parser;
    // Written back when a handler announced a following block.
    std::uint64_t textBlockSize = 0;
    std::uint64_t binaryBlockSize = 0;
};

// Turns a line into the message of its name and emits it on that name's
// signal; an unknown name becomes "Unrecognized" carrying the whole line.
class MessageProducer
{
public:
    MessageProducer(const MessageSignalMap& map, IReportInterface* responder)
        : m_map(map)
        , m_responder(responder)
    { }

    // The packet's line moves into the record it emits.
    void Produce(LinePacket& packet) const;

    // Creates and fills the message of the tokens' name; null when the map has
    // no creator for it. The entry found is returned through item.
    Message* Create(std::vector<std::string>& tokens, const MessageSignalMapItem*& item) const;

private:
    const MessageSignalMap& m_map;
    IReportInterface* m_responder;
    // Token storage kept between lines of a long-lived producer; a nested
    // Produce finds it taken and uses its own.
    mutable std::vector<std::string> m_spareTokens;
};

} // namespace Vexlink3
