#include "transport/VexlinkLibraryImpl.h"

#include "transport/LinkAddress.h"
#include "wire/Conversions.h"

#include <boost/asio/post.hpp>

#include <algorithm>
#include <ctime>
#include <set>

namespace Vexlink3 {

namespace {

std::string PeerName(const Socket& socket)
{
    return IPv4ToString(socket.GetRemote().GetIPAddress()) + ":" + std::to_string(socket.GetRemote().GetPort());
}

} // namespace

IVexlinkLibrary* GetVexlinkLibrary(const RuntimeOptions& options)
{
    return new VexlinkLibraryImpl(options);
}

VexlinkLibraryImpl::VexlinkLibraryImpl(const RuntimeOptions& options)
    : m_options(options)
    , m_work(boost::asio::make_work_guard(m_io))
    , m_main(m_io)
    , m_console(m_io)
    , m_udp(std::make_shared<UdpSocket>(m_io))
{ }

VexlinkLibraryImpl::~VexlinkLibraryImpl()
{
    // A failed start leaves an ended thread; a runtime not stopped still runs.
    if (m_thread) {
        m_io.stop();
        if (m_thread->joinable())
            m_thread->join();
    }
    m_connections.clear();
}

void VexlinkLibraryImpl::Pause(std::chrono::milliseconds duration)
{
    if (m_options.wait)
        m_options.wait(duration);
    else
        std::this_thread::sleep_for(duration);
}

bool VexlinkLibraryImpl::Start(const NetworkInfo& endpoint, int transportMask)
{
    std::unique_lock<std::recursive_mutex> lock(m_mutex);
    if (m_started)
        return true;
    m_endpoint = endpoint;
    m_mask = transportMask;
    if (!m_thread)
        m_thread = std::make_unique<std::thread>([this] { RunIoThread(); });
    m_startCondition.wait(lock, [this] { return m_started || m_failed; });
    if (m_failed) {
        m_started = false;
        return false;
    }
    return true;
}

void VexlinkLibraryImpl::RunIoThread()
{
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        try {
            if ((m_mask & (TransportTcp | TransportConsole)) != 0)
                m_main.Listen(this, m_endpoint.GetIPAddress(), m_endpoint.GetPort());
            if ((m_mask & TransportConsole) != 0 && m_options.consolePort != 0) {
                // Loopback only; a console that cannot open (an ordinary user
                // may not bind port 23) does not stop the library.
                try {
                    m_console.Listen(this, 0x7F000001u, m_options.consolePort);
                } catch (...) { }
            }
            if ((m_mask & TransportUdp) != 0) {
                m_udp->SetSink(this);
                m_udp->Open(m_endpoint);
            }
            m_started = true;
        } catch (...) {
            m_failed = true;
        }
    }
    m_startCondition.notify_all();
    if (m_failed)
        return;
    try {
        m_io.run();
        m_io.restart();
    } catch (...) {
        // An exception out of a handler ends the io thread.
    }
}

void VexlinkLibraryImpl::Stop(const std::function<void(ConnectionHandle)>& callback)
{
    std::vector<ConnectionHandle> handles;
    int mask = 0;
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        if (!m_started)
            return;
        mask = m_mask;
        for (const auto& entry : m_connections)
            handles.push_back(entry.first);
    }
    if (callback) {
        for (ConnectionHandle handle : handles)
            callback(handle);
        Pause(std::chrono::milliseconds(100));
    }
    for (ConnectionHandle handle : handles)
        Disconnect(handle);
    try {
        if ((mask & (TransportTcp | TransportConsole)) != 0)
            m_main.Stop(this);
        if ((mask & TransportConsole) != 0)
            m_console.Stop(this);
        if ((mask & TransportUdp) != 0)
            m_udp->Close(nullptr);
    } catch (...) { }
    // A peer may have connected while the first ones closed: it is closed as
    // well, instead of being waited for until the limit.
    std::set<ConnectionHandle> closing(handles.begin(), handles.end());
    for (int i = 0; i < 100; ++i) {
        std::vector<ConnectionHandle> late;
        {
            std::lock_guard<std::recursive_mutex> lock(m_mutex);
            if (m_connections.empty())
                break;
            for (const auto& entry : m_connections)
                if (closing.insert(entry.first).second)
                    late.push_back(entry.first);
        }
        for (ConnectionHandle handle : late)
            Disconnect(handle);
        Pause(std::chrono::milliseconds(100));
    }
    boost::asio::post(m_io, [this] {
        m_io.stop();
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        m_started = false;
    });
    m_thread->join();
    m_thread.reset();
}

void VexlinkLibraryImpl::Release()
{
    delete this;
}

std::shared_ptr<TcpSocket> VexlinkLibraryImpl::FindSocket(ConnectionHandle connection)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    auto it = m_connections.find(connection);
    return it == m_connections.end() ? nullptr : it->second;
}

void VexlinkLibraryImpl::Emit(const Socket& socket, bool connected, const ErrorInfo* error, bool withLocal)
{
    ConnectionResult result;
    result.connection = socket.GetHandle();
    result.remote = socket.GetRemote();
    if (withLocal)
        result.local = socket.GetLocal();
    if (error != nullptr)
        result.error = *error;
    result.connected = connected;
    result.time = static_cast<std::int32_t>(std::time(nullptr));
    m_connectionSignal.Emit(result);
}

void VexlinkLibraryImpl::OnAccept(std::shared_ptr<TcpSocket> socket, const TcpServer& server)
{
    // Accepts run one at a time on the io thread, so the room checked here
    // is still there when the connection is filed below.
    bool room = true;
    bool logged = false;
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        room = HasRoomFor(server);
        if (room)
            m_fullLogged.erase(&server);
        else
            logged = !m_fullLogged.insert(&server).second;
    }
    if (!room) {
        // Idle connections cost memory each: past the bound a newcomer is
        // closed before anything reads from it.
        socket->ReadEndpoints();
        std::uint64_t untold = 0;
        if (!logged && AdmitLine(*socket, "refused", untold))
            Log("Connection from " + PeerName(*socket) + " refused: "
                + std::to_string(m_options.limits.connectionsPerListener) + " connections are open on port "
                + std::to_string(server.GetPort()) + "." + SenderLogLimit::untold(untold));
        socket->Close(nullptr);
        return;
    }
    socket->SetSink(this);
    socket->Accepted();
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        m_connections[socket->GetHandle()] = socket;
        m_acceptedBy[socket->GetHandle()] = &server;
    }
    Emit(*socket, true, nullptr);
}

bool VexlinkLibraryImpl::HasRoomFor(const TcpServer& server)
{
    std::size_t open = 0;
    for (const auto& entry : m_acceptedBy) {
        if (entry.second == &server)
            ++open;
    }
    return open < m_options.limits.connectionsPerListener;
}

void VexlinkLibraryImpl::Log(const std::string& text)
{
    if (m_options.log)
        m_options.log(text);
}

ConnectionHandle VexlinkLibraryImpl::Connect(const std::string& address, std::uint16_t port)
{
    auto socket = std::make_shared<TcpSocket>(m_io);
    socket->SetSink(this);
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        m_connections[socket->GetHandle()] = socket;
    }
    std::uint32_t ip = 0;
    if (!ParseIPv4(address.c_str(), ip)) {
        // Not an address: the connection fails as a refused one would.
        boost::asio::post(
            m_io, [this, socket] { OnConnectFailed(socket.get(), boost::asio::error::invalid_argument); });
        return socket->GetHandle();
    }
    socket->Open(NetworkInfo(ip, port));
    return socket->GetHandle();
}

void VexlinkLibraryImpl::OnConnected(Socket* socket)
{
    Emit(*socket, true, nullptr, false);
}

void VexlinkLibraryImpl::OnConnectFailed(Socket* socket, const boost::system::error_code& error)
{
    const std::shared_ptr<TcpSocket> keep = FindSocket(socket->GetHandle());
    Emit(*socket, false, nullptr, false);
    {
        // Gone from the map before its end is reported: an observer of the
        // end never finds it still there.
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        m_connections.erase(socket->GetHandle());
    }
    const ErrorInfo info = ErrorInfo::FromError(error);
    static_cast<TcpSocket*>(socket)->Close(&info);
}

std::int32_t VexlinkLibraryImpl::OnReceive(Socket* socket, std::string_view pending, std::size_t alreadyOffered)
{
    Packet packet;
    packet.connection = socket->GetHandle();
    packet.isStream = socket->IsStream();
    packet.bytes = pending;
    packet.alreadyOffered = alreadyOffered;
    if (packet.isStream)
        packet.ending = &static_cast<TcpSocket*>(socket)->GetClosePending();
    m_packetSignal.Emit(packet);
    return packet.consumed;
}

void VexlinkLibraryImpl::OnClose(Socket* socket, const ErrorInfo* error)
{
    {
        // Queued first, so anything an observer of the end posts runs after
        // the removal.
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        m_removals.push_back(socket->GetHandle());
        boost::asio::post(m_io, [this] { DrainRemovals(); });
    }
    Emit(*socket, false, error);
}

void VexlinkLibraryImpl::DrainRemovals()
{
    std::vector<std::shared_ptr<TcpSocket>> removed;
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        while (!m_removals.empty()) {
            auto it = m_connections.find(m_removals.front());
            if (it != m_connections.end()) {
                removed.push_back(it->second);
                m_removedQueuePeak = std::max(m_removedQueuePeak, it->second->GetQueuePeak());
                m_connections.erase(it);
            }
            m_acceptedBy.erase(m_removals.front());
            m_removals.pop_front();
        }
    }
    // Sockets go away here, outside the lock.
}

void VexlinkLibraryImpl::Send(ConnectionHandle connection, const std::vector<std::uint8_t>& bytes)
{
    if (const std::shared_ptr<TcpSocket> socket = FindSocket(connection)) {
        if (!socket->SendWithin(bytes, m_options.limits.sendQueueBytes))
            CutOff(socket,
                "more than " + std::to_string(m_options.limits.sendQueueBytes) + " bytes wait to be sent to it.");
        return;
    }
    if (connection != m_udp->GetHandle())
        return;
    // Inside the delivery of a datagram the answer goes to its sender; at any
    // other moment to everyone.
    const std::optional<std::uint32_t> sender = m_udp->GetSender();
    SendDatagram(bytes, sender ? *sender : 0xFFFFFFFFu);
}

void VexlinkLibraryImpl::SendDatagram(const std::vector<std::uint8_t>& bytes, std::uint32_t address)
{
    m_udp->SendTo(bytes, address);
}

void VexlinkLibraryImpl::Disconnect(ConnectionHandle connection)
{
    // Closed outside the library mutex: observers of the end may take locks
    // that an application thread holds while it sends.
    if (const std::shared_ptr<TcpSocket> socket = FindSocket(connection))
        socket->Disconnect(nullptr);
}

bool VexlinkLibraryImpl::AdmitLine(const TcpSocket& socket, const char* kind, std::uint64_t& untold)
{
    // By host: the addresses of one share its lines.
    const std::uint64_t host = LogSenderOf(socket.GetRemote().GetIPAddress(), socket.GetLocal().GetIPAddress());
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return m_peerLog.admit(host, kind, untold);
}

void VexlinkLibraryImpl::CutOff(ConnectionHandle connection, const std::string& reason)
{
    if (const std::shared_ptr<TcpSocket> socket = FindSocket(connection))
        CutOff(socket, reason);
}

void VexlinkLibraryImpl::CutOff(const std::shared_ptr<TcpSocket>& socket, const std::string& reason)
{
    std::uint64_t untold = 0;
    if (AdmitLine(*socket, "cut off", untold))
        Log("Connection with " + PeerName(*socket) + " closed: " + reason + SenderLogLimit::untold(untold));
    // Nothing more of its bytes is handed up, not even the rest of the
    // delivery in progress: each further request would be answered into a
    // queue that drops it, and hold the io thread from the other peers.
    socket->SetClosePending();
    // Closed on the io thread: the caller may hold locks that the observers
    // of the end take.
    boost::asio::post(m_io, [socket] { socket->Disconnect(nullptr); });
}

std::size_t VexlinkLibraryImpl::GetSendQueuePeak()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    std::size_t peak = m_removedQueuePeak;
    for (const auto& entry : m_connections)
        peak = std::max(peak, entry.second->GetQueuePeak());
    return peak;
}

void VexlinkLibraryImpl::DisconnectAfterDelivery(ConnectionHandle connection)
{
    if (const std::shared_ptr<TcpSocket> socket = FindSocket(connection))
        socket->SetClosePending();
}

NetworkInfo VexlinkLibraryImpl::GetNetworkInfo()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return m_endpoint;
}

std::vector<NetworkInfo> VexlinkLibraryImpl::GetConnections()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    std::vector<NetworkInfo> remotes;
    for (const auto& entry : m_connections)
        remotes.push_back(entry.second->GetRemote());
    return remotes;
}

bool VexlinkLibraryImpl::IsStreamConnection(ConnectionHandle connection)
{
    return FindSocket(connection) != nullptr;
}

} // namespace Vexlink3
