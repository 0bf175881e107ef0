/*
 * Swaps itself in as the stream's buffer, gathers what is written in m_pending and discards it up
 * to the last newline, with blocks and single characters arriving through separate overrides.
 */
#include "QDebugStream.h"

namespace Vorp {

QDebugStream::QDebugStream(std::ostream& stream)
    : m_stream(stream)
    , m_previous(stream.rdbuf())
{
    m_stream.rdbuf(this);
}

QDebugStream::~QDebugStream()
{
    // Touches the stream, which therefore has to outlive this object.
    m_stream.rdbuf(m_previous);
}

std::streamsize QDebugStream::xsputn(const char* data, std::streamsize length)
{
    m_pending.append(data, static_cast<std::size_t>(length));
    takeLines();
    return length;
}

QDebugStream::int_type QDebugStream::overflow(int_type character)
{
    if (traits_type::eq_int_type(character, traits_type::eof()))
        return traits_type::not_eof(character);
    if (traits_type::to_char_type(character) == '\n')
        m_pending.clear();
    else
        m_pending.push_back(traits_type::to_char_type(character));
    return character;
}

// Complete lines leave the pending text and go nowhere.
void QDebugStream::takeLines()
{
    // With "ab\ncd" pending, rfind gives 2, so three characters go and "cd" stays.
    const std::size_t last = m_pending.rfind('\n');
    if (last != std::string::npos)
        m_pending.erase(0, last + 1);
}

} // namespace Vorp
