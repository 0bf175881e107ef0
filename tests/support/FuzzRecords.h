#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

namespace QuillonTest {

// Cuts a fuzz input into records for a harness with several ways in: a
// selector byte, a length byte (255: the rest of the input), then that many
// bytes (fewer at the end).
class FuzzRecords
{
public:
    FuzzRecords(const std::uint8_t* data, std::size_t size)
        : m_data(data)
        , m_size(size)
    { }

    bool Next(std::uint8_t& selector, std::string& bytes)
    {
        if (m_at + 2 > m_size)
            return false;
        selector = m_data[m_at];
        const std::size_t length = m_data[m_at + 1];
        m_at += 2;
        const std::size_t take = length == 255 ? m_size - m_at : std::min(length, m_size - m_at);
        bytes.assign(reinterpret_cast<const char*>(m_data + m_at), take);
        m_at += take;
        return true;
    }

private:
    const std::uint8_t* m_data;
    std::size_t m_size;
    std::size_t m_at = 0;
};

// Writes one record in that form (pieces longer than 254 bytes are split).
inline std::string FuzzRecord(std::uint8_t selector, const std::string& bytes)
{
    std::string out;
    std::size_t at = 0;
    do {
        const std::size_t piece = std::min<std::size_t>(254, bytes.size() - at);
        out += static_cast<char>(selector);
        out += static_cast<char>(piece);
        out += bytes.substr(at, piece);
        at += piece;
    } while (at < bytes.size());
    return out;
}

} // namespace QuillonTest
