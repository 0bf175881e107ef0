#pragma once

#include <ostream>
#include <streambuf>
#include <string>

namespace Vorp {

// Takes over a standard stream (std::cout or std::cerr) for its lifetime:
// what is written there is cut into lines and dropped, so library chatter on
// the standard streams never reaches the log. The stream gets its own buffer
// back on destruction; a pending line without its newline is dropped.
class QDebugStream : public std::basic_streambuf<char>
{
public:
    explicit QDebugStream(std::ostream& stream);
    ~QDebugStream() override;
    QDebugStream(const QDebugStream&) = delete;
    QDebugStream& operator=(const QDebugStream&) = delete;

protected:
    std::streamsize xsputn(const char* data, std::streamsize length) override;
    int_type overflow(int_type character) override;

private:
    void takeLines();

    std::ostream& m_stream;
    std::streambuf* m_previous;
    std::string m_pending;
};

} // namespace Vorp
