/*
 * Turns a message into one line of text and checks beforehand whether its texts fit in a line.
 * Write puts the name first, then the present values, each behind a separator; the parser behind
 * the token writer decides the separator and the quoting. Write does not check for line feeds or
 * NUL characters itself, so callers run FindLineBreak or CanTravelInLine first.
 */
#include "wire/MessageWriter.h"

#include "wire/ErrorParser.h"
#include "wire/FixedOrderMessage.h"
#include "wire/MachineParser.h"

namespace Vexlink3 {

std::string MessageWriter::Write(const Message& message, int mode) const
{
    // A mode other than Request is written as a reply.
    const bool request = mode == Request;
    const bool withKeys = !request && message.GetOrderKind() == Message::InOrder;
    std::string line;
    line.reserve(128);
    if (!request)
        line += '@';
    // The reply mark stays outside the quoting: a reply "Ack" with value a^b becomes @Ack^"a^b"
    // under MachineParser.
    m_writer.AppendQuoted(message.GetName(), line);
    if (message.GetOrderKind() == Message::FixedOrder) {
        // Values only, in list order: read in place, one line per change of
        // a published element.
        const auto& fixed = static_cast<const FixedOrderMessage&>(message);
        // The cast above is unchecked, so a class may report FixedOrder only if it derives from
        // FixedOrderMessage.
        const char* const* names = message.GetFieldNames();
        for (int place = 0; names != nullptr && names[place] != nullptr; ++place) {
            // Null skips the separator too, whereas a present empty value still writes one.
            if (const std::string* value = fixed.GetValueAt(place)) {
                line += m_writer.GetFieldSeparator();
                m_writer.AppendQuoted(*value, line);
            }
        }
        return line;
    }
    // One captured reference keeps the visitor within the function object
    // (no allocation per line).
    struct Context
    {
        const TokenWriter& writer;
        std::string& line;
        bool withKeys;
    } context { m_writer, line, withKeys };
    message.ForEachValue([&context](std::string_view key, const std::string& value) {
        if (context.withKeys) {
            context.line += context.writer.GetFieldSeparator();
            context.writer.AppendQuoted(key, context.line);
        }
        context.line += context.writer.GetFieldSeparator();
        context.writer.AppendQuoted(value, context.line);
    });
    return line;
}

bool CanTravelInLine(std::string_view text)
{
    return text.find('\n') == std::string_view::npos && text.find('\0') == std::string_view::npos;
}

std::string LineBreakError(std::string_view text)
{
    if (text.find('\n') != std::string_view::npos)
        return "\"Value holds a line break.\"";
    if (text.find('\0') != std::string_view::npos)
        return "\"Value holds a NUL character.\"";
    return std::string();
}

std::string FindLineBreak(const Message& message)
{
    std::string error = LineBreakError(message.GetName());
    message.ForEachValue([&error](std::string_view key, const std::string& value) {
        // ForEachValue cannot be stopped early, so these checks keep the first error and skip the
        // work for later fields.
        if (error.empty())
            error = LineBreakError(key);
        if (error.empty())
            error = LineBreakError(value);
    });
    return error;
}

std::string WriteRequest(const Message& message)
{
    const MachineParser parser;
    const TokenWriter tokens(parser);
    return MessageWriter(tokens).Write(message, MessageWriter::Request);
}

std::string WriteReply(const Message& message)
{
    const MachineParser parser;
    const TokenWriter tokens(parser);
    return MessageWriter(tokens).Write(message, MessageWriter::Reply);
}

std::string WriteErrorReply(const Message& message)
{
    // This parser must outlive the writing, since MessageWriter keeps only a reference to the
    // token writer.
    const ErrorParser parser;
    const TokenWriter tokens(parser);
    return MessageWriter(tokens).Write(message, MessageWriter::Reply);
}

} // namespace Vexlink3
