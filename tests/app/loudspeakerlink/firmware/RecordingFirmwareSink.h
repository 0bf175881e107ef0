/*
 * Collects progress and completion reports in one list, in the order they arrive, and lets another
 * thread wait for them. Both report methods go through Add, which appends under the mutex and
 * wakes the waiters. The waiting methods all end in WaitFor, which tests a condition on the list
 * and gives up after a fixed time.
 */
#pragma once

#include "loudspeakerlink/firmware/IFWUPDTEventSink.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

namespace QuillonAppTest {

// Records the transfer reports in order; tests wait (bounded) for them.
class RecordingFirmwareSink : public Vexlink3::IFWUPDTEventSink
{
public:
    struct Report
    {
        std::uint32_t deviceID;
        bool completed;
        // Fraction for progress, 1 or 0 for success or failure.
        double value;
    };

    void OnFWUPDTProgress(std::uint32_t deviceID, double fraction) override { Add({ deviceID, false, fraction }); }
    void OnFWUPDTCompleted(std::uint32_t deviceID, bool success) override
    {
        Add({ deviceID, true, success ? 1.0 : 0.0 });
    }

    // Returns a copy, so the caller can go through it while further reports arrive.
    std::vector<Report> Reports() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_reports;
    }
    std::vector<Report> Completions() const
    {
        std::vector<Report> completions;
        for (const Report& report : Reports()) {
            if (report.completed)
                completions.push_back(report);
        }
        return completions;
    }
    std::size_t ProgressCount() const { return ProgressIn(Reports()); }
    // Takes no lock, so it can also count inside a condition that WaitFor runs with the mutex
    // held.
    static std::size_t ProgressIn(const std::vector<Report>& reports)
    {
        std::size_t progress = 0;
        for (const Report& report : reports)
            progress += report.completed ? 0 : 1;
        return progress;
    }
    // Waits until there are that many progress reports in all.
    bool WaitForProgress(std::size_t count)
    {
        return WaitFor([count](const std::vector<Report>& reports) { return ProgressIn(reports) >= count; });
    }
    // done runs under the sink's lock: it reads only the reports given.
    bool WaitFor(const std::function<bool(const std::vector<Report>&)>& done)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        // A condition that already holds returns at once. False means that it still did not hold
        // after 60 seconds.
        return m_changed.wait_for(lock, std::chrono::seconds(60), [&] { return done(m_reports); });
    }
    // Counts completions over the sink's whole life, successes and failures alike, not just those
    // since the call.
    bool WaitForCompletions(std::size_t count)
    {
        return WaitFor([count](const std::vector<Report>& reports) {
            std::size_t seen = 0;
            for (const Report& report : reports)
                seen += report.completed ? 1 : 0;
            return seen >= count;
        });
    }
    bool WaitForReports(std::size_t count)
    {
        return WaitFor([count](const std::vector<Report>& reports) { return reports.size() >= count; });
    }

private:
    void Add(const Report& report)
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_reports.push_back(report);
        }
        // Notified after the lock is released, so a woken waiter can take the mutex straight away.
        m_changed.notify_all();
    }

    // Mutable because the const readers lock it too.
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<Report> m_reports;
};

} // namespace QuillonAppTest
