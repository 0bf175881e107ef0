#pragma once

#include "dispatch/ErrorInfo.h"
#include "signals/Signal.h"
#include "transport/ConnectionHandle.h"
#include "transport/NetworkInfo.h"
#include "transport/Packet.h"
#include "transport/PeerLimits.h"
#include "wire/Conversions.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// Only a reference crosses this interface: the whole of Asio stays out of
// the many units that see the library through it.
namespace boost::asio {
class io_context;
}

namespace Vexlink3 {

// A connection came up (connected), failed or ended (not connected).
struct ConnectionResult
{
    ConnectionHandle connection;
    NetworkInfo remote;
    NetworkInfo local;
    ErrorInfo error;
    bool connected = false;
    // Kept by the client runner in its own records; false from the runtime.
    bool client = false;
    // Seconds since 1970-01-01 UTC when the record was made.
    std::int32_t time = 0;
    // A message serial kept by the client runner; 0 from the runtime.
    std::uint64_t value = 0;
};

class IVexlinkSignals
{
public:
    using Packet = Vexlink3::Packet;
    using ConnectionResult = Vexlink3::ConnectionResult;

    virtual Signal<Packet>& GetPacketSignal() = 0;
    virtual Signal<ConnectionResult>& GetConnectionSignal() = 0;

protected:
    ~IVexlinkSignals() = default;
};

// The transport runtime: servers, the UDP socket, the connection map and the
// io thread that runs them.
class IVexlinkLibrary : public IVexlinkSignals
{
public:
    // True when started (also when already started).
    virtual bool Start(const NetworkInfo& endpoint, int transportMask) = 0;
    // The callback runs once per connection before the connections close.
    virtual void Stop(const std::function<void(ConnectionHandle)>& callback = {}) = 0;
    // Deletes the runtime; after Stop.
    virtual void Release() = 0;
    virtual boost::asio::io_context& GetIoService() = 0;
    virtual void Send(ConnectionHandle connection, const std::vector<std::uint8_t>& bytes) = 0;
    // All ones: limited broadcast; 0: the subnet's broadcast; else that address.
    virtual void SendDatagram(const std::vector<std::uint8_t>& bytes, std::uint32_t address) = 0;
    virtual ConnectionHandle Connect(const std::string& address, std::uint16_t port) = 0;
    virtual void Disconnect(ConnectionHandle connection) = 0;
    virtual void DisconnectAfterDelivery(ConnectionHandle connection) = 0;
    virtual NetworkInfo GetNetworkInfo() = 0;
    virtual std::vector<NetworkInfo> GetConnections() = 0;
    virtual std::string GetVersion() = 0;
    virtual bool IsStreamConnection(ConnectionHandle connection) = 0;

    // The bounds the services keep for each peer.
    virtual const PeerLimits& GetPeerLimits()
    {
        static const PeerLimits defaults;
        return defaults;
    }
    // A line for the program's log (a peer cut off, answers dropped).
    virtual void Log(const std::string& text) { (void)text; }
    // Closes a connection whose peer passed a bound, with a log line naming
    // the peer. Safe from any thread and under the services' locks: the
    // runtime closes it later, on its io thread.
    virtual void CutOff(ConnectionHandle connection, const std::string& reason)
    {
        (void)reason;
        Disconnect(connection);
    }
    // The sender of the datagram being delivered, during its delivery.
    virtual std::optional<std::uint32_t> GetDatagramSender() { return std::nullopt; }

protected:
    ~IVexlinkLibrary() = default;
};

// Pauses of the runtime (tests pass one that returns at once).
using Waiter = std::function<void(std::chrono::milliseconds)>;

struct RuntimeOptions
{
    // Console server port on 127.0.0.1; 0 opens none.
    std::uint16_t consolePort = 23;
    // Empty: a real sleep.
    Waiter wait;
    PeerLimits limits;
    // Receives the runtime's log lines; empty: they are dropped.
    std::function<void(const std::string&)> log;
};

IVexlinkLibrary* GetVexlinkLibrary(const RuntimeOptions& options = RuntimeOptions());

} // namespace Vexlink3
