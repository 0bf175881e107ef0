#pragma once

#include "wire/Message.h"
#include "wire/TokenWriter.h"

#include <string>

namespace Vexlink3 {

// Writes a message as one line (without its line feed), as a request or a
// reply, with the quoting of the token writer's parser.
class MessageWriter
{
public:
    enum Mode
    {
        Reply = 0,
        Request = 1
    };

    explicit MessageWriter(const TokenWriter& writer)
        : m_writer(writer)
    { }

    std::string Write(const Message& message, int mode) const;

private:
    const TokenWriter& m_writer;
};

// A field value holding a line feed would start a second line at the peer, one
// holding a NUL would be cut short: such text cannot travel in a caret line.
bool CanTravelInLine(std::string_view text);
// The error text for a value that cannot travel in a line; empty when it can.
std::string LineBreakError(std::string_view text);
// The error text for the first field of the message that cannot travel in a
// line (the name included); empty when the whole message can.
std::string FindLineBreak(const Message& message);

// Writes a message as a request or reply with the usual machine quoting.
std::string WriteRequest(const Message& message);
std::string WriteReply(const Message& message);
// Writes an error reply: no quoting, so the echoed line keeps its carets.
std::string WriteErrorReply(const Message& message);

} // namespace Vexlink3
