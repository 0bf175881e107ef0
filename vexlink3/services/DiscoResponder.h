#pragma once

#include "dispatch/MessageSignalData.h"
#include "signals/Signal.h"
#include "signals/Timer.h"
#include "transport/IVexlinkLibrary.h"
#include "transport/NetworkInfo.h"

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>

namespace Vexlink3 {

// The embedding program's facts for discovery answers.
class IAppDiscoInfoProvider
{
public:
    virtual std::string GetClassname() = 0;
    virtual std::string GetName() = 0;
    virtual std::string GetNode() = 0;
    virtual std::string GetDeviceState() = 0;
    virtual std::array<std::uint8_t, 16> GetGuid() = 0;
    virtual std::string GetFirmwareVersion() = 0;

protected:
    ~IAppDiscoInfoProvider() = default;
};

// Answers "Disco" requests: over TCP at once; over UDP, where every device
// hears the same broadcast, after a random delay and then 10 ms apart, so
// the answers of many devices do not arrive at the same moment. An answer
// tells each fact once; a sender whose answer still waits gets that one
// answer, with what it asked for since added; and past the library's bound
// the oldest waiting answers are dropped, so a flood of requests neither
// grows the queue nor delays a newcomer's answer for long.
class DiscoResponder : public ISignalObserver<MessageSignalData>, public TimerEventSink
{
public:
    // Gives the first UDP answer's delay in milliseconds (0 to 199).
    using DelaySource = std::function<std::uint32_t()>;
    using TimerFactory = std::function<std::unique_ptr<Timer>()>;

    DiscoResponder(IVexlinkLibrary& library, Signal<MessageSignalData>& discoSignal, const NetworkInfo& networkInfo,
        IAppDiscoInfoProvider& provider);
    virtual ~DiscoResponder();
    DiscoResponder(const DiscoResponder&) = delete;
    DiscoResponder& operator=(const DiscoResponder&) = delete;

    void OnSignal(MessageSignalData& data) override;
    bool OnTimer(Timer& timer) override;

    std::array<std::uint8_t, 16> GetGuid() { return m_provider.GetGuid(); }

    // The answer to a request, as written on the wire (without line feed).
    std::string BuildAnswer(const Message& request);

    void SetDelaySource(DelaySource source) { m_delay = std::move(source); }
    void SetTimerFactory(TimerFactory factory) { m_timerFactory = std::move(factory); }
    // Whether UDP answers are being paced out (io thread).
    bool HasTimer() const { return m_timer != nullptr && m_timer->IsRunning(); }
    // UDP answers waiting to leave (io thread).
    std::size_t GetPendingCount() const { return m_pending.size(); }

    static std::string GuidText(const std::array<std::uint8_t, 16>& guid);

private:
    struct PendingAnswer
    {
        ConnectionHandle connection;
        std::optional<std::uint32_t> sender;
        // What the answer tells, as places in the list of facts.
        std::vector<int> facts;
    };

    static std::vector<int> Wanted(const Message& request);
    std::string Answer(const std::vector<int>& facts);
    void Queue(PendingAnswer answer);

    IVexlinkLibrary& m_library;
    Signal<MessageSignalData>& m_discoSignal;
    NetworkInfo m_networkInfo;
    IAppDiscoInfoProvider& m_provider;
    // Made for the first UDP answer, stopped while none waits, and replaced
    // only outside its own ticks; a tick uses the Timer it is given, so the
    // destructor may stop and release it while a tick still runs.
    std::unique_ptr<Timer> m_timer;
    std::deque<PendingAnswer> m_pending;
    bool m_dropLogged = false; // since the queue was last empty
    SignalConnection m_connection;
    std::mt19937 m_random;
    DelaySource m_delay;
    TimerFactory m_timerFactory;
};

} // namespace Vexlink3
