#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace Vexlink3 {

// Cuts one JSON document out of a connection's bytes by bracket depth. Each
// connection has its own, so one peer's open brace never takes another
// peer's bytes.
class JSONProtocol
{
public:
    // A document may hold 16 MiB.
    static constexpr std::size_t MaxDocumentSize = 16 * 1024 * 1024;

    // Takes bytes up to and including the one that closes the document and
    // returns how many it took; throws FramingError past the size limit.
    std::size_t Receive(std::string_view bytes);
    bool IsComplete() const { return m_complete; }
    // The document text (up to its first NUL).
    std::string TakeDocument();

private:
    int m_depth = 0;
    bool m_inString = false;
    bool m_escaped = false;
    bool m_complete = false;
    std::string m_buffer;
};

} // namespace Vexlink3
