#pragma once

#include "signals/ISignalObserver.h"
#include "signals/Signal.h"
#include "signals/TimerEventSink.h"
#include "transport/IVexlinkLibrary.h"

#include <atomic>
#include <cstdint>
#include <istream>
#include <memory>
#include <mutex>
#include <string>

namespace Vexlink3 {

class IFWUPDTEventSink;
class Timer;

// Streams one image into one loudspeaker's firmware receiver: the size as 4
// bytes, least significant first, then blocks of at most 256 bytes, each
// answered "OK". Reports its fraction on every tick of the shared timer and
// its end once, to the sink.
class VYDEFirmwareUpdate final : public ISignalObserver<IVexlinkSignals::ConnectionResult>,
                                 public ISignalObserver<IVexlinkSignals::Packet>,
                                 public TimerEventSink
{
public:
    static constexpr std::uint32_t BlockBytes = 256;

    // size is the stream's length, measured by the caller (never 0).
    VYDEFirmwareUpdate(IVexlinkLibrary* library, const std::string& ip, std::uint16_t port, std::uint32_t deviceID,
        std::unique_ptr<std::istream> image, std::uint32_t size, IFWUPDTEventSink* sink, Timer* timer);
    ~VYDEFirmwareUpdate();
    VYDEFirmwareUpdate(const VYDEFirmwareUpdate&) = delete;
    VYDEFirmwareUpdate& operator=(const VYDEFirmwareUpdate&) = delete;

    // The stream's length; 0 when it is empty or cannot be measured.
    static std::uint32_t MeasureImage(std::istream& image);

    // Opens the connection; a second call does nothing.
    void Start();
    bool IsStarted() const;
    // Closes the connection, when there is one.
    void Close();
    // Ends the job as failed unless it has ended already: its connection, if
    // any, closes without a second report.
    void Fail();
    // Marks the job ended without a report; false when it had ended already.
    bool MarkEnded() { return !m_completed.exchange(true); }

    void OnSignal(ConnectionResult& result) override;
    void OnSignal(Packet& packet) override;
    bool OnTimer(Timer& timer) override;

    std::uint32_t DeviceID() const { return m_deviceID; }

private:
    ConnectionHandle Connection() const;
    void SendSize();
    void SendNextBlock();
    // Only the first call reports.
    void Complete(bool success);

    IVexlinkLibrary* m_library;
    const std::string m_ip;
    const std::uint32_t m_address;
    const std::uint16_t m_port;
    const std::uint32_t m_deviceID;
    std::unique_ptr<std::istream> m_image;
    IFWUPDTEventSink* m_sink;
    Timer* m_timer;
    SignalConnection m_connectionLink;
    SignalConnection m_packetLink;
    // Held across Connect and the store of its handle, so that a result
    // arriving on the io thread at once finds the handle.
    mutable std::mutex m_connectionMutex;
    ConnectionHandle m_connection;
    bool m_started = false;
    const std::uint32_t m_size;
    // Written on the io thread; read by the ticks, on the same thread.
    std::atomic<std::uint32_t> m_sent { 0 };
    std::uint32_t m_blockLength = 0;
    std::atomic<bool> m_completed { false };
};

} // namespace Vexlink3
