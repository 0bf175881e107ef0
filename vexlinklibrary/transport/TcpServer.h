#pragma once

#include "transport/TcpSocket.h"

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>

namespace vexlinklibrary {

class TcpServerEventSink
{
public:
    // A new connection; the sink becomes the socket's owner.
    virtual void socketAccepted(const std::shared_ptr<TcpSocket>& socket) = 0;

protected:
    ~TcpServerEventSink() = default;
};

// Listens on the adapter's address, port 3804.
class TcpServer
{
public:
    explicit TcpServer(boost::asio::io_service& ioService, double timeScale = 1.0);
    TcpServer(const TcpServer&) = delete;
    TcpServer& operator=(const TcpServer&) = delete;
    ~TcpServer();

    // Throws NetworkExceptionImpl when the address cannot be listened on.
    void start(TcpServerEventSink* sink, const std::string& localAddress);
    void stop(TcpServerEventSink* sink);

private:
    void acceptNext();
    void onAccept(const std::shared_ptr<TcpSocket>& socket, const boost::system::error_code& error);

    boost::asio::io_service& ioService_;
    boost::asio::ip::tcp::acceptor acceptor_;
    boost::asio::steady_timer retry_;
    double timeScale_;
    TcpServerEventSink* sink_ = nullptr;
    std::shared_ptr<TcpServer*> alive_;
};

} // namespace vexlinklibrary
