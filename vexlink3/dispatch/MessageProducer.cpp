/*
 * Parses a line, finds the map entry of its first token, has that entry's creator build the
 * message and emits it on the entry's signal. Block sizes set by observers travel back in the
 * packet.
 */
#include "dispatch/MessageProducer.h"

namespace Vexlink3 {

Message* MessageProducer::Create(std::vector<std::string>& tokens, const MessageSignalMapItem*& item) const
{
    item = m_map.FindEntry(tokens.front());
    if (item == nullptr || item->creator == nullptr)
        return nullptr;
    Message* message = item->creator();
    // The look-up ignores the mark, so a reply and its request share an entry and differ only by
    // this flag.
    if (tokens.front().front() == '@')
        message->SetReply();
    message->Decode(tokens, 1);
    return message;
}

void MessageProducer::Produce(LinePacket& packet) const
{
    std::vector<std::string> tokens;
    tokens.swap(m_spareTokens);
    tokens.clear();
    tokens.reserve(8);
    packet.parser.Parse(packet.line, tokens);
    if (tokens.empty() || tokens.front().empty())
        return;
    const MessageSignalMapItem* item = nullptr;
    Message* message = Create(tokens, item);
    // The storage goes back before the emission, with its capacity kept for the next line.
    tokens.clear();
    m_spareTokens.swap(tokens);
    if (message == nullptr) {
        std::vector<std::string> unrecognized = { "Unrecognized", packet.line };
        message = Create(unrecognized, item);
        if (message == nullptr)
            return;
    }
    // No record will take ownership on this path, so the message is deleted by hand.
    if (item->signal == nullptr) {
        delete message;
        return;
    }
    // The record owns the message from here on, also when an observer throws.
    MessageSignalData data(packet.connection, packet.arrivedOverTcp, std::move(packet.line), message, m_responder);
    try {
        item->signal->Emit(data);
    } catch (...) {
        // A failing observer must not take the connection or the io thread down.
        return;
    }
    packet.textBlockSize = data.GetTextBlockSize();
    packet.binaryBlockSize = data.GetBinaryBlockSize();
}

} // namespace Vexlink3
