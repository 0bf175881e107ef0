/*
 * Cuts the received bytes of a connection into texts and passes them to HandleLine. Receive offers
 * a packet to the JSON hook first, then treats it as raw text or as lines, depending on the
 * connection's mode. The result for the caller is packet.consumed, the number of bytes done with;
 * bytes beyond it are an unfinished line or belong to another mode.
 */
#include "wire/StringProtocol.h"

#include "wire/Conversions.h"
#include "wire/FramingError.h"

#include <algorithm>
#include <cstring>

namespace Vexlink3 {

namespace {

// Bytes that never reach a line: blanks, and bytes from 128 up (turned into
// blanks); NUL inside a stream is dropped as well.
bool IsTrimmed(char c)
{
    // The cast matters where char is signed: bytes from 128 up would otherwise be negative and
    // fail the comparison.
    return IsBlank(c) || static_cast<unsigned char>(c) >= 128 || c == '\0';
}

std::string LineText(std::string_view bytes)
{
    std::size_t begin = 0;
    std::size_t end = bytes.size();
    while (begin < end && IsTrimmed(bytes[begin]))
        ++begin;
    while (end > begin && IsTrimmed(bytes[end - 1]))
        --end;
    std::string line(bytes.substr(begin, end - begin));
    bool hasNul = false;
    for (char& c : line) {
        if (static_cast<unsigned char>(c) >= 128)
            c = ' ';
        else if (c == '\0')
            hasNul = true;
    }
    if (hasNul)
        line.erase(std::remove(line.begin(), line.end(), '\0'), line.end());
    return line;
}

[[noreturn]] void LineTooLong()
{
    throw FramingError("Line longer than 1 MiB.");
}

} // namespace

void StringProtocol::Receive(Packet& packet)
{
    packet.consumed = 0;
    if (packet.bytes.empty())
        return;
    // Without a connection query the protocol works in line mode only.
    const bool rawText = m_query != nullptr && !m_query->IsLineMode(packet.connection);
    if (OfferJson(packet, rawText))
        return;
    if (rawText)
        ReceiveRawText(packet);
    else
        ReceiveLines(packet);
}

bool StringProtocol::KeepsFramingLines(ConnectionHandle connection)
{
    return m_query == nullptr || m_query->IsLineMode(connection);
}

bool StringProtocol::OfferJson(Packet&, bool)
{
    return false;
}

// Takes the text up to the first NUL. Unlike a line it is neither trimmed nor dropped when empty.
void StringProtocol::ReceiveRawText(Packet& packet)
{
    const std::string_view bytes = packet.bytes;
    const bool terminated = bytes.back() == '\0';
    const std::size_t length = std::min(bytes.find('\0'), bytes.size());
    std::string text(bytes.substr(0, length));
    for (char& c : text) {
        if (static_cast<unsigned char>(c) >= 128)
            c = ' ';
    }
    packet.consumed = static_cast<std::int32_t>(length + (terminated ? 1 : 0));
    HandleLine(packet.connection, packet.isStream, text);
}

void StringProtocol::ReceiveLines(Packet& packet)
{
    const std::string_view bytes = packet.bytes;
    const bool terminated = bytes.back() == '\0';
    // A datagram is examined up to its first NUL; in a stream NUL bytes are
    // dropped from the lines, so they cannot hold the receive buffer for ever.
    std::size_t textEnd = bytes.size();
    if (!packet.isStream)
        textEnd = std::min(bytes.find('\0'), bytes.size());
    else if (terminated)
        textEnd = bytes.size() - 1;

    std::size_t position = 0;
    // Skips bytes searched in an earlier call, but the line still starts at position. With "abcd"
    // offered before and "abcdef\n" now, the search starts at 4 and the line is "abcdef".
    std::size_t searchFrom = std::min(packet.alreadyOffered, textEnd);
    while (position < textEnd) {
        const std::size_t from = std::max(position, searchFrom);
        const void* found = std::memchr(bytes.data() + from, '\n', textEnd - from);
        if (found == nullptr) {
            // A closing NUL ends the last line without a line feed: "ab\ncd\0" gives "ab" and "cd"
            // with 6 bytes consumed. In a stream without that NUL, consumed stays at 3 and "cd"
            // waits for more bytes.
            if (terminated) {
                packet.consumed = static_cast<std::int32_t>(bytes.size());
                DeliverLine(packet, position, textEnd);
            } else if (packet.isStream && textEnd - position > MaxLineLength) {
                LineTooLong();
            }
            return;
        }
        const std::size_t lineEnd = static_cast<std::size_t>(static_cast<const char*>(found) - bytes.data());
        if (packet.isStream && lineEnd - position > MaxLineLength)
            LineTooLong();
        const std::size_t lineStart = position;
        position = lineEnd + 1;
        // Set before delivery, so the line already counts as consumed if its handling throws.
        packet.consumed = static_cast<std::int32_t>(position);
        DeliverLine(packet, lineStart, lineEnd);
        // Handling the line may have changed the mode or begun the ending, so both are asked again
        // after each one.
        if (!KeepsFramingLines(packet.connection) || packet.IsEnding())
            return;
    }
    // Reached when no text follows the last line feed: for "ab\n\0" this raises consumed from 3 to
    // 4, taking in the NUL.
    if (packet.isStream && terminated)
        packet.consumed = static_cast<std::int32_t>(bytes.size());
}

void StringProtocol::DeliverLine(const Packet& packet, std::size_t begin, std::size_t end)
{
    std::string line = LineText(packet.bytes.substr(begin, end - begin));
    // Lines of blanks only are consumed without reaching HandleLine.
    if (!line.empty())
        HandleLine(packet.connection, packet.isStream, line);
}

} // namespace Vexlink3
