/*
 * Answers discovery requests with the facts about this device that the request names. Requests
 * over TCP are answered at once, while the others go into a queue that a timer empties one answer
 * at a time, after a random first delay. A request is reduced to a list of fact numbers first, and
 * the values are looked up only when the answer is written, so a queued answer shows the state at
 * sending time. The queue is bounded and merges repeated requests of one sender.
 */
#include "services/DiscoResponder.h"

#include "wire/Conversions.h"
#include "wire/MachineParser.h"
#include "wire/MessageWriter.h"
#include "wire/Messages.h"

#include <algorithm>
#include <chrono>

namespace Vexlink3 {

namespace {

// Pause between two queued answers, and also after the last one, so a request that arrives in that
// gap still keeps the distance.
const std::uint32_t AnswerSpacingMs = 10;
// Upper bound that is never reached: the remainder gives delays from 0 to 199 ms.
const std::uint32_t MaxDelayMs = 200;

std::string HexByte(std::uint8_t byte)
{
    static const char digits[] = "0123456789abcdef";
    // The high half comes first, so 0xaf gives "af" and 5 gives "05"; each byte takes two
    // characters.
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
    // Delay and timer creation are held as functions and set before Connect, because OnSignal
    // calls both.
    m_delay = [this] { return static_cast<std::uint32_t>(m_random() % MaxDelayMs); };
    m_timerFactory = [this] { return std::make_unique<Timer>(m_library.GetIoService()); };
    m_connection = m_discoSignal.Connect(this);
}

DiscoResponder::~DiscoResponder()
{
    // Goes first so that no further request can queue an answer or create a new timer while the
    // old one is being removed.
    m_connection.Disconnect();
    // Stopped first, then destroyed, which waits for a tick in progress;
    // that tick touches only the Timer it was given and the answers.
    if (m_timer) {
        m_timer->Stop();
        m_timer.reset();
    }
}

// Writes the bytes in array order without swapping, with dashes after bytes 3, 5, 7 and 9. The
// bytes 00 to 0f give 00010203-0405-0607-0809-0a0b0c0d0e0f.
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

namespace {

// The facts an answer can hold, by their canonical names, in the order of
// the enumeration.
const char* const Facts[] = { "IP", "VexlinkVersion", "FirmwareVersion", "Name", "MAC", "Classname", "Node",
    "DeviceState", "Port", "Guid", "SubnetMask", "Gateway", "Dhcp" };
// The values index Facts, so both lists must change together and in the same position: FactPort is
// 8 and Facts[8] is "Port". Wanted produces these numbers and Answer switches on them.
enum Fact
{
    FactIP,
    FactVexlinkVersion,
    FactFirmwareVersion,
    FactName,
    FactMAC,
    FactClassname,
    FactNode,
    FactDeviceState,
    FactPort,
    FactGuid,
    FactSubnetMask,
    FactGateway,
    FactDhcp,
};

} // namespace

// Compares the values of the request, not its keys, with the known names and ignores case. Unknown
// names are skipped. The result follows the order of first mention: "mac", "IP", "Mac" gives 4, 0.
std::vector<int> DiscoResponder::Wanted(const Message& request)
{
    // Each fact once, however often the request names it.
    std::vector<int> facts;
    request.ForEachValue([&](std::string_view, const std::string& wanted) {
        for (int fact = 0; fact < static_cast<int>(std::size(Facts)); ++fact) {
            if (EqualsNoCase(wanted.data(), wanted.size(), Facts[fact], std::char_traits<char>::length(Facts[fact]))) {
                if (std::find(facts.begin(), facts.end(), fact) == facts.end())
                    facts.push_back(fact);
                break;
            }
        }
    });
    return facts;
}

// Facts appear in the order of the list and under their canonical spelling, however the request
// wrote them. Each number must be a valid index of Facts. An empty list gives a reply without
// facts.
std::string DiscoResponder::Answer(const std::vector<int>& facts)
{
    Disco answer;
    for (int fact : facts) {
        std::string value;
        switch (fact) {
        case FactIP:
            value = IPv4ToString(m_networkInfo.GetIPAddress());
            break;
        case FactVexlinkVersion:
            value = m_library.GetVersion();
            break;
        case FactFirmwareVersion:
            value = m_provider.GetFirmwareVersion();
            break;
        case FactName:
            value = m_provider.GetName();
            break;
        case FactMAC:
            value = m_networkInfo.GetMacAddressText();
            break;
        case FactClassname:
            value = m_provider.GetClassname();
            break;
        case FactNode:
            value = m_provider.GetNode();
            break;
        case FactDeviceState:
            value = m_provider.GetDeviceState();
            break;
        case FactPort:
            value = std::to_string(m_networkInfo.GetPort());
            break;
        case FactGuid:
            value = GuidText(m_provider.GetGuid());
            break;
        case FactSubnetMask:
            value = IPv4ToString(m_networkInfo.GetSubnetMask());
            break;
        case FactGateway:
            value = IPv4ToString(m_networkInfo.GetGateway());
            break;
        case FactDhcp:
        default:
            value = m_networkInfo.IsDhcpEnabled() ? "Dhcp" : "Static";
            break;
        }
        answer.SetValue(Facts[fact], value);
    }
    return WriteReply(answer);
}

// Returns the text without a line break; the code that sends it adds one.
std::string DiscoResponder::BuildAnswer(const Message& request)
{
    return Answer(Wanted(request));
}

void DiscoResponder::OnSignal(MessageSignalData& data)
{
    const Message* request = data.GetMessage();
    // Ignoring replies keeps the responder from answering the answers of other devices.
    if (request == nullptr || request->IsReply())
        return;
    if (data.IsTcp()) {
        const std::string line = BuildAnswer(*request) + "\n";
        m_library.Send(data.GetConnection(), TextBytes(line));
        return;
    }
    // The sender is read now, because the answer leaves later from a timer tick. It serves to
    // recognise repeated requests; the sending itself uses the connection.
    Queue({ data.GetConnection(), m_library.GetDatagramSender(), Wanted(*request) });
    // A running timer will reach the new entry by itself, so the random delay applies only to the
    // first answer after a quiet period.
    if (m_timer && m_timer->IsRunning())
        return;
    // A stopped timer is replaced here, outside its ticks.
    m_timer = m_timerFactory();
    m_timer->AddEventSink(this);
    // The second remainder keeps the delay below 200 ms even if m_delay holds a different
    // function. The sink is added before the start so that the first tick finds it.
    m_timer->Start(m_delay() % MaxDelayMs);
}

void DiscoResponder::Queue(PendingAnswer answer)
{
    // A sender whose answer still waits gets one answer, with every fact it
    // has asked for meanwhile.
    if (answer.sender) {
        for (PendingAnswer& waiting : m_pending) {
            if (waiting.sender == answer.sender && waiting.connection == answer.connection) {
                // The merged entry keeps its place in the queue: waiting facts IP and Name plus a
                // request for Name and Port become IP, Name, Port. An answer without a sender is
                // never merged.
                for (int fact : answer.facts) {
                    if (std::find(waiting.facts.begin(), waiting.facts.end(), fact) == waiting.facts.end())
                        waiting.facts.push_back(fact);
                }
                return;
            }
        }
    }
    m_pending.push_back(std::move(answer));
    // At least one place is kept, since a limit of 0 would throw away the answer just added.
    const std::size_t limit = std::max<std::size_t>(1, m_library.GetPeerLimits().pendingDiscoveryAnswers);
    if (m_pending.size() <= limit)
        return;
    // The oldest answers are dropped, so the newest request is kept.
    while (m_pending.size() > limit)
        m_pending.pop_front();
    // Logged once per overload; OnTimer clears the flag when it finds the queue empty.
    if (!m_dropLogged) {
        m_dropLogged = true;
        m_library.Log("Discovery answers dropped: more than " + std::to_string(limit) + " wait to be sent.");
    }
}

// Sends one waiting answer per tick and restarts the timer, returning true only when it did. With
// three answers and a first delay of 50 ms they leave at about 50, 60 and 70 ms, and the tick near
// 80 finds nothing.
bool DiscoResponder::OnTimer(Timer& timer)
{
    // Stopped meanwhile (the responder is going): nothing more to do.
    if (!timer.Stop())
        return false;
    // The timer stays stopped here, so the next queued request makes OnSignal create a new one
    // with a new random delay.
    if (m_pending.empty()) {
        m_dropLogged = false;
        return false;
    }
    const PendingAnswer answer = std::move(m_pending.front());
    m_pending.pop_front();
    const std::string line = Answer(answer.facts) + "\n";
    m_library.Send(answer.connection, TextBytes(line));
    timer.Start(AnswerSpacingMs);
    return true;
}

} // namespace Vexlink3
