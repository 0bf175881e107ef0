#pragma once

#include "queue/WrittenLine.h"
#include "signals/Timer.h"
#include "transport/IVexlinkLibrary.h"
#include "wire/Message.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace Vexlink3 {

class IReplyArrived
{
public:
    virtual void OnReplyArrived(ConnectionHandle connection) = 0;
    virtual void RemoveConnection(ConnectionHandle connection) = 0;
    virtual bool GetRoundTripCount(ConnectionHandle connection, std::uint64_t& count) = 0;
    virtual bool GetAverageRoundTrip(ConnectionHandle connection, std::uint64_t& ms) = 0;
    virtual bool GetMedianRoundTrip(ConnectionHandle connection, std::uint64_t& ms) = 0;
    virtual bool GetMaxRoundTrip(ConnectionHandle connection, std::uint64_t& ms) = 0;
    virtual bool GetMinRoundTrip(ConnectionHandle connection, std::uint64_t& ms) = 0;
    virtual bool SetRoundTripMeasuring(ConnectionHandle connection, bool on) = 0;
    virtual void SetRoundTripMeasuringForAll(bool on) = 0;

protected:
    ~IReplyArrived() = default;
};

// One request in flight per TCP connection: later requests are held (and
// merged) until a reply arrives, or leave on the pacing ticks when a period
// is set. The held requests, the lock, the period and the merge rules are
// shared by every queue in the process; each runtime has its own pacing
// timer, and a tick sends only the requests queued through its runtime.
class CommandQueue : public IReplyArrived
{
public:
    // Microseconds of UTC wall-clock time; replaceable for tests.
    using Clock = std::function<std::int64_t()>;
    // Makes a runtime's pacing timer; replaceable for tests.
    using TimerFactory = std::function<std::unique_ptr<Timer>(IVexlinkLibrary&)>;

    explicit CommandQueue(IVexlinkLibrary& library);
    virtual ~CommandQueue() = default;

    void OnReplyArrived(ConnectionHandle connection) override;
    void RemoveConnection(ConnectionHandle connection) override;
    bool GetRoundTripCount(ConnectionHandle connection, std::uint64_t& count) override;
    bool GetAverageRoundTrip(ConnectionHandle connection, std::uint64_t& ms) override;
    bool GetMedianRoundTrip(ConnectionHandle connection, std::uint64_t& ms) override;
    bool GetMaxRoundTrip(ConnectionHandle connection, std::uint64_t& ms) override;
    bool GetMinRoundTrip(ConnectionHandle connection, std::uint64_t& ms) override;
    bool SetRoundTripMeasuring(ConnectionHandle connection, bool on) override;
    void SetRoundTripMeasuringForAll(bool on) override;
    // The tick of this queue's runtime: one held request per idle connection.
    virtual bool SendIdleHeads(Timer* timer);

    void SendOrQueue(ConnectionHandle connection, const std::string& line);
    // As above with the bytes already made: one line sent to many receivers.
    void SendOrQueue(ConnectionHandle connection, const WrittenLine& line);
    void RestartTimer();
    void FlushAndStopTimer();
    bool GetLastSendTime(ConnectionHandle connection, std::int64_t& time);
    bool GetLastReplyTime(ConnectionHandle connection, std::int64_t& time);

    // The period in milliseconds; 0 or less: held requests leave on replies.
    static void SetPeriod(std::int32_t milliseconds);
    static std::int32_t GetPeriod();
    static void SetClock(Clock clock);
    static void SetTimerFactory(TimerFactory factory);
    // Stops and destroys the runtime's pacing timer and forgets the requests
    // queued through it; call before the runtime's io service stops.
    static void ReleaseLibrary(IVexlinkLibrary& library);
    // Held requests of a connection (tests and diagnostics).
    static std::vector<std::string> GetHeldRequests(ConnectionHandle connection);
    // The most bytes of requests held for one connection so far.
    static std::size_t GetHeldBytesPeak();
    static bool IsInFlight(ConnectionHandle connection);

    // Whether a new line merges into the held ones (exposed for tests).
    static bool TryMerge(const std::string& line, std::vector<std::string>& requests);

protected:
    IVexlinkLibrary& GetLibrary() const { return m_library; }

private:
    // Bytes, when given, are the line's own.
    void SendOrQueue(ConnectionHandle connection, const std::string& line, const std::vector<std::uint8_t>* bytes);

    IVexlinkLibrary& m_library;
};

// Sends services' messages: requests through the queue, replies at once.
class IBuildSendMessage
{
public:
    // False when the message cannot travel as one line (a line break or NUL
    // in a field): a request is refused, a reply is replaced by an error reply.
    virtual bool Send(ConnectionHandle connection, const Message& message, bool isRequest) = 0;

protected:
    ~IBuildSendMessage() = default;
};

class BuildSendMessage : public IBuildSendMessage, public CommandQueue
{
public:
    explicit BuildSendMessage(IVexlinkLibrary& library)
        : CommandQueue(library)
    { }
    bool Send(ConnectionHandle connection, const Message& message, bool isRequest) override;
};

} // namespace Vexlink3
