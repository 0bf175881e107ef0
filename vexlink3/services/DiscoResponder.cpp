#include "services/DiscoResponder.h"

#include "wire/Conversions.h"
#include "wire/MachineParser.h"
#include "wire/MessageWriter.h"
#include "wire/Messages.h"

#include <boost/asio/post.hpp>

#include <chrono>

namespace Vexlink3 {

namespace {

const std::uint32_t AnswerSpacingMs = 10;
const std::uint32_t MaxDelayMs = 200;

std::string HexByte(std::uint8_t byte)
{
    static const char digits[] = "0123456789abcdef";
    return { digits[byte >> 4], digits[byte & 0x0f] };
}

} // namespace

DiscoResponder::DiscoResponder(IVexlinkLibrary& library, Signal<MessageSignalData>& discoSignal,
    const NetworkInfo& networkInfo, IAppDiscoInfoProvider& provider)
    : m_library(library)
    , m_discoSignal(discoSignal)
    , m_networkInfo(networkInfo)
    , m_provider(provider)
    , m_random(static_cast<std::mt19937::result_type>(
          std::chrono::steady_clock::now().time_since_epoch().count() ^ std::random_device()()))
{
    m_delay = [this] { return static_cast<std::uint32_t>(m_random() % MaxDelayMs); };
    m_timerFactory = [this] { return std::make_unique<Timer>(m_library.GetIoService()); };
    m_connection = m_discoSignal.Connect(this);
}

DiscoResponder::~DiscoResponder()
{
    m_connection.Disconnect();
    m_timer.reset();
}

std::string DiscoResponder::GuidText(const std::array<std::uint8_t, 16>& guid)
{
    std::string text;
    for (std::size_t i = 0; i < guid.size(); ++i) {
        text += HexByte(guid[i]);
        if (i == 3 || i == 5 || i == 7 || i == 9)
            text += '-';
    }
    return text;
}

std::string DiscoResponder::BuildAnswer(const Message& request)
{
    Disco answer;
    request.ForEachValue([&](std::string_view, const std::string& wanted) {
        const std::string name = ToLowerClassic(wanted);
        if (name == "ip")
            answer.SetValue("IP", IPv4ToString(m_networkInfo.GetIPAddress()));
        else if (name == "vexlinkversion")
            answer.SetValue("VexlinkVersion", m_library.GetVersion());
        else if (name == "firmwareversion")
            answer.SetValue("FirmwareVersion", m_provider.GetFirmwareVersion());
        else if (name == "name")
            answer.SetValue("Name", m_provider.GetName());
        else if (name == "mac")
            answer.SetValue("MAC", m_networkInfo.GetMacAddressText());
        else if (name == "classname")
            answer.SetValue("Classname", m_provider.GetClassname());
        else if (name == "node")
            answer.SetValue("Node", m_provider.GetNode());
        else if (name == "devicestate")
            answer.SetValue("DeviceState", m_provider.GetDeviceState());
        else if (name == "port")
            answer.SetValue("Port", std::to_string(m_networkInfo.GetPort()));
        else if (name == "guid")
            answer.SetValue("Guid", GuidText(m_provider.GetGuid()));
        else if (name == "subnetmask")
            answer.SetValue("SubnetMask", IPv4ToString(m_networkInfo.GetSubnetMask()));
        else if (name == "gateway")
            answer.SetValue("Gateway", IPv4ToString(m_networkInfo.GetGateway()));
        else if (name == "dhcp")
            answer.SetValue("Dhcp", m_networkInfo.IsDhcpEnabled() ? "Dhcp" : "Static");
    });
    return WriteReply(answer);
}

void DiscoResponder::OnSignal(MessageSignalData& data)
{
    const Message* request = data.GetMessage();
    if (request == nullptr || request->IsReply())
        return;
    const std::string line = BuildAnswer(*request) + "\n";
    std::vector<std::uint8_t> bytes(line.begin(), line.end());
    if (data.IsTcp()) {
        m_library.Send(data.GetConnection(), bytes);
        return;
    }
    m_pending.push_back({ data.GetConnection(), std::move(bytes) });
    if (m_timer)
        return;
    m_timer = m_timerFactory();
    m_timer->AddEventSink(this);
    m_timer->Start(m_delay() % MaxDelayMs);
}

bool DiscoResponder::OnTimer(Timer&)
{
    if (!m_timer)
        return false;
    m_timer->Stop();
    if (m_pending.empty()) {
        ReleaseTimer();
        return false;
    }
    PendingAnswer answer = std::move(m_pending.front());
    m_pending.pop_front();
    m_library.Send(answer.connection, answer.bytes);
    m_timer->Start(AnswerSpacingMs);
    return true;
}

void DiscoResponder::ReleaseTimer()
{
    // The timer is inside its own tick: it goes after the tick has returned.
    std::shared_ptr<Timer> released(m_timer.release());
    released->RemoveEventSink(this);
    boost::asio::post(m_library.GetIoService(), [released] {});
}

} // namespace Vexlink3
