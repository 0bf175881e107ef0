/*
 * Paces requests on stream connections: the first goes out at once, and later ones are merged or
 * held until the reply to the one before has arrived. With a period of zero the arriving reply
 * itself sends the next held line; with a positive period it only marks the connection idle, and a
 * tick of the runtime's timer sends the line. The state is shared by the whole process, so
 * CommandQueue objects are thin views bound to a runtime, and one lock guards it. Entries and
 * timers keep raw pointers to the runtime, so ReleaseLibrary has to run before a runtime is
 * destroyed.
 */
#include "queue/CommandQueue.h"

#include "queue/HeldRequests.h"

#include "wire/MessageWriter.h"
#include "wire/Messages.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <deque>
#include <map>
#include <mutex>

namespace Vexlink3 {

namespace {

// The time is in the clock's microseconds and serves to age the sample out; the round trip is in
// whole milliseconds.
struct RoundTripSample
{
    std::int64_t time;
    std::uint64_t roundTripMs;
};

// Created by the first request on a connection and kept, even when idle, until RemoveConnection or
// ReleaseLibrary erases it.
struct PendingRequests
{
    ConnectionHandle connection;
    // The runtime the requests were queued through; its ticks send them.
    IVexlinkLibrary* library = nullptr;
    // Set by a send and cleared by a reply that does not lead straight to the next send. While it
    // is set, new requests are merged or held.
    bool inFlight = false;
    // Its peer let more requests pile up than the bound allows: the
    // connection is being closed and nothing more is sent to it.
    bool cutOff = false;
    HeldRequests requests;
    bool measuring = false;
    std::int64_t lastSendTime = 0;
    // Starts at the time of the first request and moves on only with replies that arrive while
    // measuring is on.
    std::int64_t lastReplyTime = 0;
    std::deque<RoundTripSample> samples;
};

class PacingSink final : public TimerEventSink
{
public:
    explicit PacingSink(CommandQueue& queue)
        : m_queue(queue)
    { }
    bool OnTimer(Timer& timer) override { return m_queue.SendIdleHeads(&timer); }

private:
    CommandQueue& m_queue;
};

// The pacing timer of one runtime, with a queue bound to that runtime.
struct RuntimeTimer
{
    std::unique_ptr<CommandQueue> queue;
    std::unique_ptr<PacingSink> sink;
    std::unique_ptr<Timer> timer;
};

// Wall clock time, which can be set back while samples are held; OnReplyArrived allows for that
// when it ages them.
std::int64_t SystemMicroseconds()
{
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

struct Shared
{
    // Recursive because locked code calls methods that lock again, as FlushAndStopTimer does with
    // SendIdleHeads.
    std::recursive_mutex mutex; // the queue lock: guards everything below
    std::map<ConnectionHandle, PendingRequests> pending;
    std::map<IVexlinkLibrary*, RuntimeTimer> timers;
    CommandQueue::Clock clock = SystemMicroseconds;
    CommandQueue::TimerFactory factory
        = [](IVexlinkLibrary& library) { return std::make_unique<Timer>(library.GetIoService()); };
    // Read without the runner's lock.
    std::atomic<std::int32_t> period { 0 };
    // The most bytes held for one connection at a time, taken when a line is appended and never
    // lowered.
    std::size_t heldPeak = 0;
};

// Never destroyed: the state is made on first use, often after the object
// that owns a runtime, so it would go first at exit while that object's
// stop, or a runtime never stopped, still uses it.
Shared& State()
{
    static Shared* const shared = new Shared;
    return *shared;
}

// Milliseconds, at least 10: a period of 3 gives 10, and 250 stays 250.
std::uint32_t TimerPeriod()
{
    return static_cast<std::uint32_t>(std::max<std::int32_t>(10, State().period));
}

// Needs the queue lock and at least one held line. The line leaves the held requests before it is
// sent.
void SendHead(PendingRequests& entry, std::int64_t now)
{
    entry.lastSendTime = now;
    const std::string line = entry.requests.PopFront();
    entry.library->Send(entry.connection, TextBytes(line));
    entry.inFlight = true;
}

// Under the queue lock. Returns a timer replaced by a new one: the caller
// destroys it after releasing the lock (a tick may be waiting for the lock).
std::unique_ptr<Timer> EnsureTimer(IVexlinkLibrary& library, bool renew)
{
    Shared& shared = State();
    RuntimeTimer& slot = shared.timers[&library];
    std::unique_ptr<Timer> old;
    if (slot.timer && !renew)
        return old;
    if (slot.timer) {
        slot.timer->Stop();
        old = std::move(slot.timer);
    }
    // A renewal replaces only the timer. The queue and sink stay, so the old timer's sink remains
    // valid until the caller has destroyed that timer.
    if (!slot.queue) {
        slot.queue = std::make_unique<CommandQueue>(library);
        slot.sink = std::make_unique<PacingSink>(*slot.queue);
    }
    slot.timer = shared.factory(library);
    slot.timer->AddEventSink(slot.sink.get());
    return old;
}

// Holds the line within the peer's bound; past it cuts the peer off.
bool Hold(PendingRequests& entry, const std::string& line)
{
    // A peer that never answers would otherwise make us hold every request
    // sent to it (publications of other peers' changes, for one).
    const std::size_t limit = entry.library->GetPeerLimits().heldRequestBytes;
    // Reaching the limit exactly is allowed: with a limit of 1000 and 990 bytes held, a line of 10
    // bytes is kept and one of 11 cuts the peer off.
    if (entry.requests.Bytes() + line.size() > limit) {
        entry.requests.Clear();
        // The entry stays in the map as a marker. If it were erased here, the next request would
        // look like the first on a new connection and be sent at once.
        entry.cutOff = true;
        entry.library->CutOff(
            entry.connection, "more than " + std::to_string(limit) + " bytes of requests wait for its replies.");
        return false;
    }
    entry.requests.Append(line);
    Shared& shared = State();
    shared.heldPeak = std::max(shared.heldPeak, entry.requests.Bytes());
    return true;
}

} // namespace

CommandQueue::CommandQueue(IVexlinkLibrary& library)
    : m_library(library)
{ }

// Only stores the value; RestartTimer makes running timers take it up.
void CommandQueue::SetPeriod(std::int32_t milliseconds)
{
    State().period = milliseconds;
}

std::int32_t CommandQueue::GetPeriod()
{
    return State().period;
}

// An empty clock restores the system clock. A replacement has to count in microseconds, since the
// round trip and age calculations divide accordingly.
void CommandQueue::SetClock(Clock clock)
{
    std::lock_guard<std::recursive_mutex> lock(State().mutex);
    State().clock = clock ? std::move(clock) : Clock(SystemMicroseconds);
}

// Affects timers made from now on; existing ones stay until RestartTimer renews them. An empty
// factory restores the default.
void CommandQueue::SetTimerFactory(TimerFactory factory)
{
    std::lock_guard<std::recursive_mutex> lock(State().mutex);
    if (factory)
        State().factory = std::move(factory);
    else
        State().factory = [](IVexlinkLibrary& library) { return std::make_unique<Timer>(library.GetIoService()); };
}

// Forgets the runtime's timer and the connections queued through it, dropping their held requests
// unsent.
void CommandQueue::ReleaseLibrary(IVexlinkLibrary& library)
{
    Shared& shared = State();
    RuntimeTimer released;
    {
        std::lock_guard<std::recursive_mutex> lock(shared.mutex);
        auto it = shared.timers.find(&library);
        if (it != shared.timers.end()) {
            if (it->second.timer)
                it->second.timer->Stop();
            // Moved out so that the timer can be destroyed after the lock is released. A tick in
            // progress may be waiting for this lock, and destroying the timer under it would
            // deadlock.
            released = std::move(it->second);
            shared.timers.erase(it);
        }
        for (auto entry = shared.pending.begin(); entry != shared.pending.end();) {
            if (entry->second.library == &library)
                entry = shared.pending.erase(entry);
            else
                ++entry;
        }
    }
    // The timer goes first (it waits for a tick in progress), outside the lock.
    released.timer.reset();
}

// Applies the merge rules of the live queue to a plain list. The list is rewritten from the held
// lines whether or not the merge succeeds.
bool CommandQueue::TryMerge(const std::string& line, std::vector<std::string>& requests)
{
    HeldRequests held;
    for (const std::string& request : requests)
        held.Append(request);
    const bool merged = held.TryMerge(line);
    requests = held.Lines();
    return merged;
}

void CommandQueue::SendOrQueue(ConnectionHandle connection, const std::string& line)
{
    SendOrQueue(connection, line, nullptr);
}

void CommandQueue::SendOrQueue(ConnectionHandle connection, const WrittenLine& line)
{
    SendOrQueue(connection, line.text, &line.bytes);
}

// The bytes, when given, serve only a send made right here. A line that is merged or held keeps
// just its text, which SendHead converts later.
void CommandQueue::SendOrQueue(
    ConnectionHandle connection, const std::string& line, const std::vector<std::uint8_t>* bytes)
{
    const auto send = [&] {
        if (bytes != nullptr)
            m_library.Send(connection, *bytes);
        else
            m_library.Send(connection, TextBytes(line));
    };
    // Other connections bypass pacing and get no entry; OnReplyArrived ignores them by the same
    // test.
    if (!m_library.IsStreamConnection(connection)) {
        send();
        return;
    }
    Shared& shared = State();
    std::lock_guard<std::recursive_mutex> lock(shared.mutex);
    const std::int64_t now = shared.clock();
    auto it = shared.pending.find(connection);
    // The first request goes out at once even when a period is set, because nothing is in flight
    // yet.
    if (it == shared.pending.end()) {
        PendingRequests& entry = shared.pending[connection];
        entry.connection = connection;
        entry.library = &m_library;
        entry.lastSendTime = entry.lastReplyTime = now;
        send();
        entry.inFlight = true;
        return;
    }
    PendingRequests& entry = it->second;
    if (entry.cutOff)
        return;
    const std::int32_t period = shared.period;
    // With period 0, requests A, B and C sent in a row put A on the wire and hold B and C, unless
    // they merge; the reply to A sends B, and the reply to B sends C. With a positive period even
    // an idle connection's request waits for a tick.
    if (entry.inFlight || period > 0) {
        // Merging comes first, so a line absorbed by a held one is not tested against the bound.
        // Hold fails only by cutting the peer off, after which no tick is needed.
        if (!entry.requests.TryMerge(line) && !Hold(entry, line))
            return;
        if (period > 0) {
            EnsureTimer(m_library, false);
            shared.timers[&m_library].timer->Start(TimerPeriod());
        }
        return;
    }
    entry.lastSendTime = now;
    send();
    entry.inFlight = true;
}

void CommandQueue::OnReplyArrived(ConnectionHandle connection)
{
    if (!m_library.IsStreamConnection(connection))
        return;
    Shared& shared = State();
    std::lock_guard<std::recursive_mutex> lock(shared.mutex);
    auto it = shared.pending.find(connection);
    if (it == shared.pending.end())
        return;
    PendingRequests& entry = it->second;
    const std::int64_t now = shared.clock();
    if (entry.measuring) {
        entry.lastReplyTime = now;
        // Microseconds to whole milliseconds, rounded down: a send at 2000000 answered at 2045900
        // counts as 45.
        const std::uint64_t roundTrip = static_cast<std::uint64_t>((now - entry.lastSendTime) / 1000);
        while (!entry.samples.empty()) {
            const std::int64_t age = (now - entry.samples.front().time) / 1000000;
            // Whole seconds, so a sample 4.9 seconds old has age 4 and stays, while one of 5.0
            // seconds goes. A negative age means the clock was set back by a second or more, and
            // that sample is dropped too.
            if (age >= 0 && age <= 4)
                break;
            entry.samples.pop_front();
        }
        entry.samples.push_back({ now, roundTrip });
    }
    if (entry.requests.Empty()) {
        entry.inFlight = false;
    } else if (shared.period > 0) {
        // The connection must be marked idle here, as SendIdleHeads skips entries that are in
        // flight.
        entry.inFlight = false;
        EnsureTimer(*entry.library, false);
        shared.timers[entry.library].timer->Start(TimerPeriod());
    } else {
        SendHead(entry, now);
    }
}

// Sends one held line for each idle connection of this queue's runtime; the rest wait for further
// replies. Cut-off entries are passed over because their requests were cleared.
bool CommandQueue::SendIdleHeads(Timer*)
{
    Shared& shared = State();
    std::lock_guard<std::recursive_mutex> lock(shared.mutex);
    const std::int64_t now = shared.clock();
    for (auto& [connection, entry] : shared.pending) {
        if (entry.library == &m_library && !entry.requests.Empty() && !entry.inFlight)
            SendHead(entry, now);
    }
    return true;
}

void CommandQueue::RestartTimer()
{
    Shared& shared = State();
    // Declared outside the locked block, so the old timers are destroyed after the lock is
    // released.
    std::vector<std::unique_ptr<Timer>> replaced;
    {
        std::lock_guard<std::recursive_mutex> lock(shared.mutex);
        replaced.push_back(EnsureTimer(m_library, true));
        // The period is shared: every runtime's ticks take it up.
        for (auto& [library, slot] : shared.timers) {
            // IsRunning is asked before the renewal, which stops the old timer. Stopped timers of
            // other runtimes are left alone.
            if (library != &m_library && slot.timer && slot.timer->IsRunning()) {
                replaced.push_back(EnsureTimer(*library, true));
                slot.timer->Start(TimerPeriod());
            }
        }
        shared.timers[&m_library].timer->Start(TimerPeriod());
    }
}

// Sends at most one line per idle connection, not the whole backlog; what remains follows as
// replies arrive.
void CommandQueue::FlushAndStopTimer()
{
    Shared& shared = State();
    std::lock_guard<std::recursive_mutex> lock(shared.mutex);
    for (auto& [library, slot] : shared.timers) {
        slot.queue->SendIdleHeads(slot.timer.get());
        slot.timer->Stop();
    }
    // Covers this runtime when it has no timer yet. Lines sent by the loop are not followed by a
    // second one, since their connections are now in flight.
    SendIdleHeads(nullptr);
}

// Drops held lines, samples and the cut-off mark, so a later request on the same handle starts
// afresh.
void CommandQueue::RemoveConnection(ConnectionHandle connection)
{
    std::lock_guard<std::recursive_mutex> lock(State().mutex);
    State().pending.erase(connection);
}

namespace {

// Runs f on the connection's entry under the queue lock; false without one.
template <typename F> bool WithEntry(ConnectionHandle connection, F f)
{
    std::lock_guard<std::recursive_mutex> lock(State().mutex);
    auto it = State().pending.find(connection);
    if (it == State().pending.end())
        return false;
    f(it->second);
    return true;
}

std::vector<std::uint64_t> Values(const PendingRequests& entry)
{
    std::vector<std::uint64_t> values;
    for (const RoundTripSample& sample : entry.samples)
        values.push_back(sample.roundTripMs);
    return values;
}

} // namespace

// False means the connection has no entry. Samples age out only when a measured reply arrives, so
// the count can include older ones on a quiet connection.
bool CommandQueue::GetRoundTripCount(ConnectionHandle connection, std::uint64_t& count)
{
    count = 0;
    return WithEntry(connection, [&](PendingRequests& entry) { count = entry.samples.size(); });
}

bool CommandQueue::GetAverageRoundTrip(ConnectionHandle connection, std::uint64_t& ms)
{
    ms = 0;
    return WithEntry(connection, [&](PendingRequests& entry) {
        const std::vector<std::uint64_t> values = Values(entry);
        if (values.empty())
            return;
        std::uint64_t sum = 0;
        for (std::uint64_t value : values)
            sum += value;
        // Rounds half up: samples of 10 and 11 average 10.5 and give 11.
        ms = static_cast<std::uint64_t>(static_cast<double>(sum) / static_cast<double>(values.size()) + 0.5);
    });
}

// For an even count the two middle values are averaged and rounded half up: 10, 20, 31 and 90 give
// 25.5, hence 26. An entry without samples yields 0 and true.
bool CommandQueue::GetMedianRoundTrip(ConnectionHandle connection, std::uint64_t& ms)
{
    ms = 0;
    return WithEntry(connection, [&](PendingRequests& entry) {
        std::vector<std::uint64_t> values = Values(entry);
        if (values.empty())
            return;
        std::sort(values.begin(), values.end());
        const std::size_t count = values.size();
        if (count % 2 == 1)
            ms = values[count / 2];
        else
            ms = static_cast<std::uint64_t>(static_cast<double>(values[count / 2 - 1] + values[count / 2]) / 2.0 + 0.5);
    });
}

bool CommandQueue::GetMaxRoundTrip(ConnectionHandle connection, std::uint64_t& ms)
{
    ms = 0;
    return WithEntry(connection, [&](PendingRequests& entry) {
        for (std::uint64_t value : Values(entry))
            ms = std::max(ms, value);
    });
}

bool CommandQueue::GetMinRoundTrip(ConnectionHandle connection, std::uint64_t& ms)
{
    ms = 0;
    return WithEntry(connection, [&](PendingRequests& entry) {
        // The starting value for the search; it is also the result when the entry has no samples.
        ms = ~std::uint64_t { 0 };
        for (std::uint64_t value : Values(entry))
            ms = std::min(ms, value);
    });
}

// Samples are cleared in both directions, so switching on again starts a new series.
bool CommandQueue::SetRoundTripMeasuring(ConnectionHandle connection, bool on)
{
    return WithEntry(connection, [&](PendingRequests& entry) {
        entry.measuring = on;
        entry.samples.clear();
    });
}

// Reaches only connections that already have an entry; later ones start with measuring off.
void CommandQueue::SetRoundTripMeasuringForAll(bool on)
{
    std::lock_guard<std::recursive_mutex> lock(State().mutex);
    for (auto& [connection, entry] : State().pending) {
        entry.measuring = on;
        entry.samples.clear();
    }
}

bool CommandQueue::GetLastSendTime(ConnectionHandle connection, std::int64_t& time)
{
    time = 0;
    return WithEntry(connection, [&](PendingRequests& entry) { time = entry.lastSendTime; });
}

bool CommandQueue::GetLastReplyTime(ConnectionHandle connection, std::int64_t& time)
{
    time = 0;
    return WithEntry(connection, [&](PendingRequests& entry) { time = entry.lastReplyTime; });
}

// An empty result stands both for an unknown connection and for one with nothing held.
std::vector<std::string> CommandQueue::GetHeldRequests(ConnectionHandle connection)
{
    std::vector<std::string> held;
    WithEntry(connection, [&](PendingRequests& entry) { held = entry.requests.Lines(); });
    return held;
}

std::size_t CommandQueue::GetHeldBytesPeak()
{
    std::lock_guard<std::recursive_mutex> lock(State().mutex);
    return State().heldPeak;
}

bool CommandQueue::IsInFlight(ConnectionHandle connection)
{
    bool inFlight = false;
    WithEntry(connection, [&](PendingRequests& entry) { inFlight = entry.inFlight; });
    return inFlight;
}

// Requests go through the queue, while replies are sent directly and do not wait behind held
// requests. False means the message itself was not sent, even if an error reply went out in its
// place.
bool BuildSendMessage::Send(ConnectionHandle connection, const Message& message, bool isRequest)
{
    // The line break is the end of a message on the wire, so one inside a value would split the
    // message in two.
    const std::string error = FindLineBreak(message);
    if (!error.empty()) {
        if (isRequest)
            return false;
        // The peer still gets an answer, which releases its queue.
        ErrorReply reply;
        reply.SetValue("OriginalMessage", message.GetName());
        reply.SetValue("ErrorMessage", error);
        const std::string line = WriteErrorReply(reply) + "\n";
        GetLibrary().Send(connection, TextBytes(line));
        return false;
    }
    const std::string line = (isRequest ? WriteRequest(message) : WriteReply(message)) + "\n";
    if (isRequest)
        SendOrQueue(connection, line);
    else
        GetLibrary().Send(connection, TextBytes(line));
    return true;
}

} // namespace Vexlink3
