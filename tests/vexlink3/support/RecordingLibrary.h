/*
 * Stands in for the runtime without opening a socket. Calls that would send, disconnect or log
 * append to vectors instead, and the test reads these back afterwards. Whether a handle counts as
 * a stream depends on a set that AddStream and Connect fill and Disconnect removes from. One mutex
 * guards the records, the stream set and the datagram sender, so another thread may record while
 * the test reads.
 */
#pragma once

#include "transport/IVexlinkLibrary.h"

#include <boost/asio/io_context.hpp>

#include <mutex>
#include <optional>
#include <set>

namespace Vexlink3Test {

// A runtime double for the protocol layers: records what is sent and answers
// IsStreamConnection from a set of handles the test declares.
class RecordingLibrary : public Vexlink3::IVexlinkLibrary
{
public:
    struct Sent
    {
        Vexlink3::ConnectionHandle connection;
        std::string bytes;
    };

    // Tests derive their own libraries and own them through this type.
    virtual ~RecordingLibrary() = default;

    // Nothing in this class emits on either signal; a test that wants packets or connection
    // results delivered emits them itself.
    Vexlink3::Signal<Packet>& GetPacketSignal() override { return m_packets; }
    Vexlink3::Signal<ConnectionResult>& GetConnectionSignal() override { return m_connections; }
    bool Start(const Vexlink3::NetworkInfo& endpoint, int) override
    {
        m_endpoint = endpoint;
        return true;
    }
    void Stop(const std::function<void(Vexlink3::ConnectionHandle)>&) override { }
    void Release() override { }
    // This class never runs the context, so work posted to it waits until the test runs it.
    boost::asio::io_context& GetIoService() override { return m_io; }
    void Send(Vexlink3::ConnectionHandle connection, const std::vector<std::uint8_t>& bytes) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_sent.push_back({ connection, std::string(bytes.begin(), bytes.end()) });
    }
    void SendDatagram(const std::vector<std::uint8_t>& bytes, std::uint32_t address) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_datagrams.push_back({ address, std::string(bytes.begin(), bytes.end()) });
    }
    // Succeeds at once whatever the arguments, with a fresh handle already declared a stream; no
    // ConnectionResult is emitted.
    Vexlink3::ConnectionHandle Connect(const std::string&, std::uint16_t) override
    {
        const Vexlink3::ConnectionHandle handle = Vexlink3::ConnectionHandle::Next();
        AddStream(handle);
        return handle;
    }
    void Disconnect(Vexlink3::ConnectionHandle connection) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_disconnected.push_back(connection);
        // From here IsStreamConnection is false for the handle. A repeated call is recorded again,
        // while the erase then does nothing.
        m_streams.erase(connection);
    }
    // Send records its bytes at once, so there is no delivery left to wait for.
    void DisconnectAfterDelivery(Vexlink3::ConnectionHandle connection) override { Disconnect(connection); }
    Vexlink3::NetworkInfo GetNetworkInfo() override { return m_endpoint; }
    std::vector<Vexlink3::NetworkInfo> GetConnections() override { return {}; }
    std::string GetVersion() override { return "03.00.00"; }
    bool IsStreamConnection(Vexlink3::ConnectionHandle connection) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_streams.count(connection) != 0;
    }
    const Vexlink3::PeerLimits& GetPeerLimits() override { return limits; }
    void Log(const std::string& text) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_logs.push_back(text);
    }
    // Recorded as a log line and a disconnection; the connection stays a
    // stream, as the runtime's does until its io thread closes it.
    void CutOff(Vexlink3::ConnectionHandle connection, const std::string& reason) override
    {
        // Log takes m_mutex itself, so it must run before the lock below; the mutex is not
        // recursive, and the other order would deadlock.
        Log("cut off: " + reason);
        std::lock_guard<std::mutex> lock(m_mutex);
        m_disconnected.push_back(connection);
    }
    std::optional<std::uint32_t> GetDatagramSender() override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_sender;
    }

    Vexlink3::ConnectionHandle AddStream()
    {
        const Vexlink3::ConnectionHandle handle = Vexlink3::ConnectionHandle::Next();
        AddStream(handle);
        return handle;
    }
    void AddStream(Vexlink3::ConnectionHandle handle)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_streams.insert(handle);
    }
    // Leaves m_sent empty, so the next call returns only what was sent since, and LinesSentTo no
    // longer sees the records taken.
    std::vector<Sent> TakeSent()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return std::move(m_sent);
    }
    // The lines sent on one connection, without their line feeds.
    std::vector<std::string> LinesSentTo(Vexlink3::ConnectionHandle connection) const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        std::vector<std::string> lines;
        // Each Send gives one entry, less one trailing line feed: "a\n" gives "a", while "a\nb\n"
        // sent in one call gives the single entry "a\nb".
        for (const Sent& sent : m_sent) {
            if (sent.connection != connection)
                continue;
            std::string text = sent.bytes;
            if (!text.empty() && text.back() == '\n')
                text.pop_back();
            lines.push_back(text);
        }
        return lines;
    }
    // The datagrams sent so far: the address (all ones, 0 for the subnet's
    // broadcast) and the bytes.
    std::vector<std::pair<std::uint32_t, std::string>> Datagrams() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_datagrams;
    }
    // Holds the handles from Disconnect, DisconnectAfterDelivery and CutOff in call order,
    // duplicates included.
    std::vector<Vexlink3::ConnectionHandle> Disconnected() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_disconnected;
    }
    std::vector<std::string> Logs() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_logs;
    }
    // The sender that GetDatagramSender reports.
    void SetDatagramSender(std::optional<std::uint32_t> sender)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_sender = sender;
    }

    // The bounds the services see; set before use.
    Vexlink3::PeerLimits limits;

private:
    // Mutable so that the const readers can lock it; they return copies, which stay as they were
    // while more is recorded.
    mutable std::mutex m_mutex;
    boost::asio::io_context m_io;
    Vexlink3::Signal<Packet> m_packets;
    Vexlink3::Signal<ConnectionResult> m_connections;
    Vexlink3::NetworkInfo m_endpoint;
    std::set<Vexlink3::ConnectionHandle> m_streams;
    std::vector<Sent> m_sent;
    std::vector<std::pair<std::uint32_t, std::string>> m_datagrams;
    std::vector<Vexlink3::ConnectionHandle> m_disconnected;
    std::vector<std::string> m_logs;
    std::optional<std::uint32_t> m_sender;
};

} // namespace Vexlink3Test
