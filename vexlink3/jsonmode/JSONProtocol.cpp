/*
 * Finds the end of a JSON document by counting brackets outside strings, without parsing it.
 * Receive is called with successive packets until IsComplete, then TakeDocument is called once.
 * Depth, string and escape state persist between calls, so a document may be split at any byte.
 */
#include "jsonmode/JSONProtocol.h"

#include "wire/FramingError.h"

namespace Vexlink3 {

namespace {

bool IsSpecial(char c)
{
    return c == '"' || c == '\\' || c == '{' || c == '[' || c == '}' || c == ']';
}

} // namespace

// Braces and square brackets share one counter and are not matched by kind; that is left to the
// JSON parser. For {"a":"}"} the depth becomes 1, the quoted brace is ignored, and the last brace
// finds depth 1 and completes the document.
std::size_t JSONProtocol::Receive(std::string_view bytes)
{
    std::size_t taken = 0;
    while (taken < bytes.size() && !m_complete) {
        // After a backslash the next byte must reach the switch even if it is ordinary, or the
        // escape would stay set and hide a later quote.
        if (!m_escaped) {
            // Runs of ordinary bytes change nothing: skip them in one go.
            while (taken < bytes.size() && !IsSpecial(bytes[taken]))
                ++taken;
            if (taken == bytes.size())
                break;
        }
        const char b = bytes[taken++];
        switch (b) {
        case '"':
            if (m_escaped)
                m_escaped = false;
            else
                m_inString = !m_inString;
            break;
        case '\\':
            m_escaped = !m_escaped;
            break;
        case '{':
        case '[':
            m_escaped = false;
            if (!m_inString)
                ++m_depth;
            break;
        case '}':
        case ']':
            m_escaped = false;
            if (!m_inString && m_depth-- == 1)
                m_complete = true;
            break;
        default:
            m_escaped = false;
            break;
        }
    }
    // Checked before appending, so the buffer does not grow past the limit; exactly 16 MiB still
    // passes.
    if (m_buffer.size() + taken > MaxDocumentSize)
        throw FramingError("JSON document larger than 16 MiB.");
    // One append per packet, not per byte.
    m_buffer.append(bytes.data(), taken);
    return taken;
}

std::string JSONProtocol::TakeDocument()
{
    const std::size_t end = m_buffer.find('\0');
    if (end != std::string::npos)
        m_buffer.resize(end);
    // Moves the buffer out but leaves the completion flag set, so the object serves one document.
    return std::move(m_buffer);
}

} // namespace Vexlink3
