#include "transport/Socket.h"

namespace Vexlink3 {

Socket::Socket(boost::asio::io_context& io)
    : m_io(io)
{ }

std::string Socket::ToString() const
{
    return "Remote " + m_remote.ToString() + "Local " + m_local.ToString();
}

void Socket::ReportClosed(const ErrorInfo* error)
{
    if (m_reported.exchange(true))
        return;
    SocketSink* sink = m_sink;
    if (sink == nullptr)
        return;
    try {
        sink->OnClose(this, error);
    } catch (...) {
        // The end is reported whatever the observers do.
    }
}

} // namespace Vexlink3
