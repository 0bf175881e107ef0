/*
 * Accepts TCP connections in a chain: acceptNext waits with a fresh TcpSocket, onAccept hands it
 * to the sink and calls acceptNext again, until stop closes the acceptor. Handlers hold only a
 * weak pointer to alive_, which the destructor resets first, so one that runs after destruction
 * returns without touching the server.
 */
#include "transport/TcpServer.h"

#include "codec/Debug.h"
#include "codec/Exception.h"

#include <boost/asio/ip/address_v4.hpp>

#include <chrono>

namespace vexlinklibrary {

using boost::asio::ip::tcp;

TcpServer::TcpServer(boost::asio::io_service& ioService, double timeScale)
    : ioService_(ioService)
    , acceptor_(ioService)
    , retry_(ioService)
    , timeScale_(timeScale)
    , alive_(std::make_shared<TcpServer*>(this))
{ }

TcpServer::~TcpServer()
{
    alive_.reset();
    boost::system::error_code ignored;
    acceptor_.close(ignored);
}

void TcpServer::start(TcpServerEventSink* sink, const std::string& localAddress)
{
    debugAssert(sink_ == nullptr);
    sink_ = sink;
    try {
        acceptor_.open(tcp::v4());
        acceptor_.set_option(tcp::acceptor::reuse_address(true));
        acceptor_.set_option(boost::asio::socket_base::keep_alive(true));
        acceptor_.set_option(tcp::no_delay(true));
        acceptor_.bind(tcp::endpoint(boost::asio::ip::make_address_v4(localAddress), vexlinkPort));
        acceptor_.listen(boost::asio::socket_base::max_listen_connections);
    } catch (const std::exception& e) {
        // bind or listen can throw with the acceptor already open; closing it gives the descriptor
        // back before the exception leaves.
        boost::system::error_code ignored;
        acceptor_.close(ignored);
        throw NetworkExceptionImpl(e.what());
    }
    acceptNext();
}

void TcpServer::stop(TcpServerEventSink* sink)
{
    debugAssert(sink_ == sink);
    sink_ = nullptr;
    retry_.cancel();
    boost::system::error_code ignored;
    acceptor_.close(ignored);
}

void TcpServer::acceptNext()
{
    // A retry whose wait had already expired when stop cancelled it still gets here; the closed
    // acceptor ends the chain.
    if (!acceptor_.is_open())
        return;
    auto socket = std::make_shared<TcpSocket>(ioService_, timeScale_);
    socket->awaitAccept();
    std::weak_ptr<TcpServer*> alive = alive_;
    acceptor_.async_accept(socket->asioSocket(), [alive, socket](const boost::system::error_code& error) {
        const auto self = alive.lock();
        if (!self)
            return;
        try {
            (*self)->onAccept(socket, error);
        } catch (const NetworkException& e) {
            debugTrace("onAccept(): " + e.message() + "\n");
        } catch (const std::exception& e) {
            debugTrace(std::string("onAccept(): ") + e.what() + "\n");
        }
    });
}

void TcpServer::onAccept(const std::shared_ptr<TcpSocket>& socket, const boost::system::error_code& error)
{
    // An accept that succeeded just before stop arrives without an error, hence the second test;
    // its socket is released with the handler.
    if (error == boost::asio::error::operation_aborted || !acceptor_.is_open())
        return; // closed by stop
    if (error) {
        debugTrace("onAccept(): " + error.message() + "\n");
        if (error == boost::asio::error::no_descriptors
            || error == boost::system::errc::too_many_files_open_in_system) {
            // Out of descriptors: try again a little later rather than spin.
            std::weak_ptr<TcpServer*> alive = alive_;
            // Counted in microseconds to keep fractions of a millisecond: 100 ms at scale 1, 2.5
            // ms at scale 0.025.
            retry_.expires_after(std::chrono::microseconds(static_cast<std::int64_t>(100000 * timeScale_)));
            retry_.async_wait([alive](const boost::system::error_code& e) {
                const auto self = alive.lock();
                if (self && !e)
                    (*self)->acceptNext();
            });
            return;
        }
        acceptNext();
        return;
    }
    if (sink_ != nullptr)
        sink_->socketAccepted(socket);
    // The sink may have called stop; acceptNext then finds the acceptor closed and starts nothing.
    acceptNext();
}

} // namespace vexlinklibrary
