/*
 * Runs firmware transfers as one job per loudspeaker, at most MaxRunning of them started at a
 * time. AddUpdate enters a job in the table, StartAll queues and starts the jobs, and their
 * reports return here, go on to the sink and make room for the next job. m_mutex guards the table,
 * the queue, the stall counts and the retired list. An ended job is first retired, then deleted on
 * the io thread by Reap.
 */
#include "core/ProtocolLibrary.h"

#include "FirmwareUpdateCollection.h"

#include "VYDEFirmwareUpdate.h"

#include "signals/Timer.h"
#include "wire/Conversions.h"

#include <boost/asio/post.hpp>

#include <algorithm>
#include <cmath>
#include <iterator>

namespace Vexlink3 {

FirmwareUpdateCollection::FirmwareUpdateCollection(
    const IFirmwareNodeTable& nodes, IFWUPDTEventSink* sink, FirmwareUpdateOptions options)
    : m_nodes(nodes)
    , m_sink(sink)
    , m_options(std::move(options))
    , m_library(GetVexlinkLibrary(m_options.runtime))
{
    // Outgoing connections only: the listener the runtime opens stays on
    // loopback, so no peer on the network can reach the jobs' runtime.
    if (!m_library->Start(NetworkInfo(0x7F000001u, 0), TransportTcp))
        Log("The firmware transfer runtime did not start.");
    if (m_options.timerSource)
        m_timer = std::make_unique<Timer>(m_options.timerSource(m_library->GetIoService()));
    else
        m_timer = std::make_unique<Timer>(m_library->GetIoService());
}

FirmwareUpdateCollection::~FirmwareUpdateCollection()
{
    m_timer->Stop();
    // Ends the io thread: no report or deletion runs after this.
    m_library->Stop();
    // Jobs go before the timer, whose pointer they were given, and the timer before the library is
    // released, as it was built on the library's io service.
    for (auto& entry : m_jobs)
        delete entry.second;
    for (VYDEFirmwareUpdate* job : m_retired)
        delete job;
    m_timer.reset();
    m_library->Release();
}

void FirmwareUpdateCollection::Log(const std::string& text)
{
    m_library->Log(text);
}

// Returns why the device is refused. An empty text means the job was taken, or that an empty or
// null image was reported to the sink as failed.
std::string FirmwareUpdateCollection::AddUpdate(std::uint32_t deviceID, std::unique_ptr<std::istream> image)
{
    // Measured before the lock: an empty image is reported after it.
    const std::uint32_t size = image ? VYDEFirmwareUpdate::MeasureImage(*image) : 0;
    // The node table is asked before m_mutex is taken, so it is never called with that lock held.
    const std::optional<FirmwareNode> node = m_nodes.FindFirmwareNode(deviceID);
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_jobs.count(deviceID) != 0)
            return "it is already being updated";
        if (!node || node->ip.empty())
            return "its discovery gave no address";
        std::uint32_t claimed = 0;
        if (!node->connectedAddress)
            return "it has no connection";
        // Both numbers must use the same byte order; an IP text that does not parse is refused as
        // well.
        if (!ParseIPv4(node->ip.c_str(), claimed) || *node->connectedAddress != claimed) {
            Log("Loudspeaker " + std::to_string(deviceID) + " gets no firmware: its IP " + node->ip
                + " is not the address of its connection.");
            return "its address " + node->ip + " is not the address of its connection";
        }
        if (size != 0) {
            m_jobs[deviceID] = new VYDEFirmwareUpdate(
                m_library, node->ip, m_options.port, deviceID, std::move(image), size, this, m_timer.get());
            return {};
        }
    }
    m_sink->OnFWUPDTCompleted(deviceID, false);
    return {};
}

// Can be called again while transfers run: started and queued jobs are skipped, and m_running is
// counted afresh from the table.
void FirmwareUpdateCollection::StartAll()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        for (const auto& entry : m_jobs) {
            if (!entry.second->IsStarted()
                && std::find(m_pending.begin(), m_pending.end(), entry.second) == m_pending.end())
                m_pending.push_back(entry.second);
        }
        m_running = 0;
        for (const auto& entry : m_jobs)
            m_running += entry.second->IsStarted() ? 1 : 0;
        StartPending();
    }
    m_timer->Start(m_options.periodMilliseconds);
}

// The caller holds m_mutex, which is not recursive, so Start must not report a completion from
// within the call. With one slot free and three jobs queued, the front one starts and two wait for
// OnFWUPDTCompleted.
void FirmwareUpdateCollection::StartPending()
{
    while (!m_pending.empty() && m_running < MaxRunning) {
        VYDEFirmwareUpdate* job = m_pending.front();
        m_pending.pop_front();
        m_stalls[job->DeviceID()] = Stall();
        ++m_running;
        job->Start();
    }
}

// Blocks until the table is empty or cancelWait has passed. It must not run on the io thread,
// because the posted CancelOnIoThread needs that thread while this one waits.
void FirmwareUpdateCollection::CancelAll()
{
    m_timer->Stop();
    std::vector<std::uint32_t> neverStarted;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_jobs.empty())
            return;
        // The flag holds back the closing report for device 0, and the emptied queue keeps
        // completions from starting further jobs.
        m_cancelling = true;
        m_pending.clear();
        // Without a connection nothing would ever end these: they leave now.
        for (auto it = m_jobs.begin(); it != m_jobs.end();) {
            // Retire erases the entry and invalidates its iterator, so the next one is fetched
            // first.
            const auto next = std::next(it);
            if (!it->second->IsStarted() && it->second->MarkEnded()) {
                neverStarted.push_back(it->first);
                Retire(it);
            }
            it = next;
        }
    }
    for (std::uint32_t deviceID : neverStarted)
        m_sink->OnFWUPDTCompleted(deviceID, false);
    // Started jobs are touched on the io thread only, where their signals and
    // ticks run and where they are deleted.
    boost::asio::post(m_library->GetIoService(), [this] { CancelOnIoThread(); });
    std::unique_lock<std::mutex> lock(m_mutex);
    const std::function<bool()> done = [this] { return m_jobs.empty(); };
    if (m_options.waiter)
        m_options.waiter(m_completion, lock, m_options.cancelWait, done);
    else
        m_completion.wait_for(lock, m_options.cancelWait, done);
    if (!m_jobs.empty())
        Log(std::to_string(m_jobs.size()) + " firmware transfers did not end in time and are dropped.");
    // Retired, not deleted here, so that a job the io thread may still be using is freed on that
    // thread.
    while (!m_jobs.empty())
        Retire(m_jobs.begin());
    m_running = 0;
    m_cancelling = false;
}

void FirmwareUpdateCollection::CancelOnIoThread()
{
    // A copy, because a Fail leads to OnFWUPDTCompleted, which locks m_mutex and erases from
    // m_jobs.
    std::vector<VYDEFirmwareUpdate*> jobs;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        for (const auto& entry : m_jobs)
            jobs.push_back(entry.second);
    }
    // Each close reports the job's end, which retires it; its deletion is
    // posted behind this.
    for (VYDEFirmwareUpdate* job : jobs)
        job->Fail();
}

int FirmwareUpdateCollection::Count()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return static_cast<int>(m_jobs.size());
}

void FirmwareUpdateCollection::OnFWUPDTProgress(std::uint32_t deviceID, double fraction)
{
    m_sink->OnFWUPDTProgress(deviceID, fraction);
    VYDEFirmwareUpdate* stalled = nullptr;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        const auto job = m_jobs.find(deviceID);
        // A job still waiting for its turn cannot stall.
        if (job == m_jobs.end() || !job->second->IsStarted())
            return;
        Stall& stall = m_stalls[deviceID];
        // With stallTicks at 3, a change to 0.4 sets repeats to 0 and three further reports of 0.4
        // raise it to 3, which ends the job. NaN counts as a change, not as a repeat.
        if (fraction != stall.lastProgress || std::isnan(fraction) || std::isnan(stall.lastProgress)) {
            stall.lastProgress = fraction;
            stall.repeats = 0;
            return;
        }
        if (++stall.repeats < m_options.stallTicks)
            return;
        stalled = job->second;
    }
    // Still in the table, so still alive: only the completion retires it.
    Log("Firmware transfer to loudspeaker " + std::to_string(deviceID) + " made no progress and is ended.");
    // Called without the lock, since the completion it causes takes m_mutex again.
    stalled->Fail();
}

void FirmwareUpdateCollection::OnFWUPDTCompleted(std::uint32_t deviceID, bool success)
{
    m_sink->OnFWUPDTCompleted(deviceID, success);
    bool allDone = false;
    bool cancelling = false;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        const auto job = m_jobs.find(deviceID);
        if (job == m_jobs.end())
            return;
        if (job->second->IsStarted() && m_running > 0)
            --m_running;
        // The pointer must leave the queue before StartPending runs, or a retired job could be
        // started.
        m_pending.erase(std::remove(m_pending.begin(), m_pending.end(), job->second), m_pending.end());
        Retire(job);
        allDone = m_jobs.empty();
        cancelling = m_cancelling;
        if (!allDone)
            StartPending();
    }
    m_completion.notify_all();
    // Device 0 stands for the whole batch: with two jobs left, the first completion sends nothing
    // here and the second empties the table and sends this.
    if (allDone && !cancelling)
        m_sink->OnFWUPDTCompleted(0, true);
}

// The caller holds m_mutex. Deletion is left to Reap because the job may be further up the call
// stack, reporting its own end.
void FirmwareUpdateCollection::Retire(std::map<std::uint32_t, VYDEFirmwareUpdate*>::iterator job)
{
    m_retired.push_back(job->second);
    m_stalls.erase(job->first);
    m_jobs.erase(job);
    boost::asio::post(m_library->GetIoService(), [this] { Reap(); });
}

void FirmwareUpdateCollection::Reap()
{
    std::vector<VYDEFirmwareUpdate*> retired;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // One Reap takes all jobs retired so far, so a later one may find none. Deleting after the
        // swap keeps the destructors outside the lock.
        retired.swap(m_retired);
    }
    for (VYDEFirmwareUpdate* job : retired)
        delete job;
}

} // namespace Vexlink3
