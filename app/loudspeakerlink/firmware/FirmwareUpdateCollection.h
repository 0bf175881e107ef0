#pragma once

#include "FirmwareNode.h"
#include "IFWUPDTEventSink.h"

#include "signals/TimerSource.h"
#include "transport/IVexlinkLibrary.h"

#include <boost/asio/io_context.hpp>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <istream>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace Vexlink3 {

class Timer;
class VYDEFirmwareUpdate;

struct FirmwareUpdateOptions
{
    // The loudspeakers' firmware receiver.
    std::uint16_t port = 1216;
    std::uint32_t periodMilliseconds = 2000;
    // Ticks without progress after which a started job fails.
    int stallTicks = 15;
    // How long CancelAll waits for the started jobs to close.
    std::chrono::milliseconds cancelWait { 5000 };
    // Waits on the condition until done() or the time is up; empty: a real
    // wait_for. Tests pass one that does not wait.
    std::function<void(std::condition_variable&, std::unique_lock<std::mutex>&, std::chrono::milliseconds,
        const std::function<bool()>& done)>
        waiter;
    // The progress timer's time on the library's io service; empty: real time.
    std::function<std::unique_ptr<TimerSource>(boost::asio::io_context&)> timerSource;
    // The collection's own runtime (its pauses and its log).
    RuntimeOptions runtime;
};

// The update jobs of one firmware update: at most five transfers at once on
// a protocol runtime of its own, a progress tick for all, and the rule that
// fails a started transfer without progress. Reports reach the sink on the
// io thread, never under the collection's lock.
class FirmwareUpdateCollection final : public IFWUPDTEventSink
{
public:
    static constexpr int MaxRunning = 5;

    FirmwareUpdateCollection(
        const IFirmwareNodeTable& nodes, IFWUPDTEventSink* sink, FirmwareUpdateOptions options = {});
    ~FirmwareUpdateCollection();
    FirmwareUpdateCollection(const FirmwareUpdateCollection&) = delete;
    FirmwareUpdateCollection& operator=(const FirmwareUpdateCollection&) = delete;

    // Nothing for a device already added, one the node table does not know,
    // or one whose claimed "IP" is not where its live connection goes: the
    // answer then says why, for the user. An empty image reports failure
    // through the sink at once and answers empty, as a made job does.
    std::string AddUpdate(std::uint32_t deviceID, std::unique_ptr<std::istream> image);
    void StartAll();
    // Jobs never started leave at once, reported failed; started ones are
    // closed and awaited (bounded); whatever is left is deleted.
    void CancelAll();
    int Count();

    void OnFWUPDTProgress(std::uint32_t deviceID, double fraction) override;
    void OnFWUPDTCompleted(std::uint32_t deviceID, bool success) override;

private:
    struct Stall
    {
        double lastProgress = 0;
        int repeats = 0;
    };

    // Caller holds the lock.
    void StartPending();
    // Caller holds the lock; the job leaves the table and is deleted later,
    // on the io thread, outside whatever call is under way.
    void Retire(std::map<std::uint32_t, VYDEFirmwareUpdate*>::iterator job);
    void Reap();
    void CancelOnIoThread();
    void Log(const std::string& text);

    const IFirmwareNodeTable& m_nodes;
    IFWUPDTEventSink* m_sink;
    FirmwareUpdateOptions m_options;
    std::mutex m_mutex; // guards the table, the queue, the stall records, the counts and the retired jobs
    std::condition_variable m_completion;
    std::map<std::uint32_t, VYDEFirmwareUpdate*> m_jobs;
    std::deque<VYDEFirmwareUpdate*> m_pending;
    std::map<std::uint32_t, Stall> m_stalls;
    std::vector<VYDEFirmwareUpdate*> m_retired;
    int m_running = 0;
    // No "all done" report for the ends a cancel causes.
    bool m_cancelling = false;
    IVexlinkLibrary* m_library;
    std::unique_ptr<Timer> m_timer;
};

} // namespace Vexlink3
