/*
 * Sends a firmware image over one connection, driven by the library's signals. Start connects; the
 * connected result sends the size and the first block, and each "OK" releases the next block.
 * After the last "OK", a refused block or a failed read the job only closes the connection; the
 * disconnected result then reports success or failure by comparing the acknowledged bytes with the
 * size. The completed flag, shared by all paths, keeps that report single and silences later
 * signals and ticks.
 */
#include "core/ProtocolLibrary.h"

#include "VYDEFirmwareUpdate.h"

#include "IFWUPDTEventSink.h"

#include "signals/Timer.h"
#include "wire/Conversions.h"

#include <algorithm>
#include <vector>

namespace Vexlink3 {

VYDEFirmwareUpdate::VYDEFirmwareUpdate(IVexlinkLibrary* library, const std::string& ip, std::uint16_t port,
    std::uint32_t deviceID, std::unique_ptr<std::istream> image, std::uint32_t size, IFWUPDTEventSink* sink,
    Timer* timer)
    : m_library(library)
    , m_ip(ip)
    , m_address(ParseIPv4(ip))
    , m_port(port)
    , m_deviceID(deviceID)
    , m_image(std::move(image))
    , m_sink(sink)
    , m_timer(timer)
    , m_size(size)
{
    m_connectionLink = m_library->GetConnectionSignal().Connect(this);
    m_packetLink = m_library->GetPacketSignal().Connect(this);
    m_timer->AddEventSink(this);
}

VYDEFirmwareUpdate::~VYDEFirmwareUpdate()
{
    m_timer->RemoveEventSink(this);
    m_connectionLink.Disconnect();
    m_packetLink.Disconnect();
}

// Leaves the stream at its end, so it must be rewound before reading. A failed tellg gives -1 and
// counts as unmeasurable, as does a length too big for the 4 bytes that carry it.
std::uint32_t VYDEFirmwareUpdate::MeasureImage(std::istream& image)
{
    image.seekg(0, std::ios_base::end);
    const std::streamoff end = image.tellg();
    if (!image || end <= 0 || end > static_cast<std::streamoff>(UINT32_MAX))
        return 0;
    return static_cast<std::uint32_t>(end);
}

void VYDEFirmwareUpdate::Start()
{
    std::lock_guard<std::mutex> lock(m_connectionMutex);
    if (m_started)
        return;
    m_started = true;
    m_connection = m_library->Connect(m_ip, m_port);
}

bool VYDEFirmwareUpdate::IsStarted() const
{
    std::lock_guard<std::mutex> lock(m_connectionMutex);
    return m_started;
}

ConnectionHandle VYDEFirmwareUpdate::Connection() const
{
    std::lock_guard<std::mutex> lock(m_connectionMutex);
    return m_connection;
}

void VYDEFirmwareUpdate::Close()
{
    // Works on a copy of the handle, so the mutex is free again during Disconnect: a result
    // handled meanwhile locks it too.
    const ConnectionHandle connection = Connection();
    if (connection.IsValid())
        m_library->Disconnect(connection);
}

void VYDEFirmwareUpdate::Fail()
{
    // The flag must be set before the connection closes, or the disconnected result could report
    // first.
    Complete(false);
    Close();
}

void VYDEFirmwareUpdate::Complete(bool success)
{
    // exchange returns the old value, so when two threads end the job at once only one of them
    // sees false and reports.
    if (!m_completed.exchange(true))
        m_sink->OnFWUPDTCompleted(m_deviceID, success);
}

void VYDEFirmwareUpdate::OnSignal(ConnectionResult& result)
{
    // The handle tells our connection apart from any other to the same
    // address; the address check keeps a stale handle from matching.
    if (result.connection != Connection() || result.remote.GetIPAddress() != m_address || m_completed.load())
        return;
    if (result.connected) {
        m_sent = 0;
        // seekg does nothing on a stream in a failed state, so the state is cleared first; the
        // rewind is needed because measuring leaves the stream at its end.
        m_image->clear();
        m_image->seekg(0, std::ios_base::beg);
        SendSize();
        SendNextBlock();
        return;
    }
    // Covers a refused connection as well as a closed one: with nothing acknowledged, 0 is below
    // the size and the job fails.
    Complete(m_sent >= m_size);
}

void VYDEFirmwareUpdate::SendSize()
{
    std::vector<std::uint8_t> bytes(4);
    // A size of 70000 (0x11170) goes out as 0x70, 0x11, 0x01, 0x00.
    for (int i = 0; i < 4; ++i)
        bytes[i] = static_cast<std::uint8_t>(m_size >> (8 * i));
    m_library->Send(Connection(), bytes);
}

void VYDEFirmwareUpdate::SendNextBlock()
{
    // An image of 600 bytes goes out as blocks of 256, 256 and 88.
    m_blockLength = std::min(BlockBytes, m_size - m_sent);
    std::vector<std::uint8_t> block(m_blockLength);
    if (!m_image->read(reinterpret_cast<char*>(block.data()), m_blockLength)) {
        Close();
        return;
    }
    m_library->Send(Connection(), block);
}

void VYDEFirmwareUpdate::OnSignal(Packet& packet)
{
    if (packet.connection != Connection() || m_completed.load())
        return;
    // A lone byte stays with the library until its partner arrives.
    if (packet.bytes.size() < 2)
        return;
    packet.consumed = 2;
    if (packet.bytes.substr(0, 2) != "OK") {
        Close();
        return;
    }
    // Counts a block only once it is acknowledged, so progress and the final verdict never include
    // bytes still in flight.
    m_sent = m_sent + m_blockLength;
    m_blockLength = 0;
    if (m_sent < m_size) {
        SendNextBlock();
        return;
    }
    // Reported here because ticks fall silent once the job has completed, and the next one may
    // come too late to show 1.0.
    m_sink->OnFWUPDTProgress(m_deviceID, 1.0);
    Close();
}

bool VYDEFirmwareUpdate::OnTimer(Timer&)
{
    if (!m_completed.load())
        m_sink->OnFWUPDTProgress(m_deviceID, static_cast<double>(m_sent) / m_size);
    return true;
}

} // namespace Vexlink3
