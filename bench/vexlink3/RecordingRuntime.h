/*
 * Stands in for the network transport so that the layers above it can be timed without sockets.
 * Outgoing bytes end in Send, which stores them or merely shows them to the optimizer, depending
 * on keep. Start reports success without opening a port, and nothing here raises the packet or
 * connection signals, so no reply arrives by itself. Code that needs a stream connection must use
 * the stream handle, as other handles are reported as not being one.
 */
#pragma once

#include "transport/IVexlinkLibrary.h"

#include <boost/asio/io_context.hpp>

#include <benchmark/benchmark.h>

// A runtime that keeps every line sent and knows one TCP connection.
class RecordingRuntime : public Vexlink3::IVexlinkLibrary
{
public:
    Vexlink3::Signal<Packet>& GetPacketSignal() override { return m_packets; }
    Vexlink3::Signal<ConnectionResult>& GetConnectionSignal() override { return m_results; }
    bool Start(const Vexlink3::NetworkInfo&, int) override { return true; }
    void Stop(const std::function<void(Vexlink3::ConnectionHandle)>&) override { }
    void Release() override { }
    boost::asio::io_context& GetIoService() override { return m_io; }
    // With keep on, sent gains one string per call and is not trimmed, so long loops should switch
    // it off.
    void Send(Vexlink3::ConnectionHandle, const std::vector<std::uint8_t>& bytes) override
    {
        if (keep)
            sent.emplace_back(bytes.begin(), bytes.end());
        benchmark::DoNotOptimize(bytes.data());
    }
    void SendDatagram(const std::vector<std::uint8_t>&, std::uint32_t) override { }
    Vexlink3::ConnectionHandle Connect(const std::string&, std::uint16_t) override
    {
        return Vexlink3::ConnectionHandle();
    }
    void Disconnect(Vexlink3::ConnectionHandle) override { }
    void DisconnectAfterDelivery(Vexlink3::ConnectionHandle) override { }
    Vexlink3::NetworkInfo GetNetworkInfo() override { return Vexlink3::NetworkInfo(); }
    std::vector<Vexlink3::NetworkInfo> GetConnections() override { return {}; }
    std::string GetVersion() override { return "03.00.00"; }
    bool IsStreamConnection(Vexlink3::ConnectionHandle connection) override { return connection == stream; }

    Vexlink3::ConnectionHandle stream = Vexlink3::ConnectionHandle::Next();
    bool keep = true;
    std::vector<std::string> sent;

private:
    boost::asio::io_context m_io;
    Vexlink3::Signal<Packet> m_packets;
    Vexlink3::Signal<ConnectionResult> m_results;
};
