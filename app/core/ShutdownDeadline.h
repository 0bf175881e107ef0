#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace Vorp {

// Ends the process when taking the application down outlasts a limit. It is
// armed once the system has been saved: a peer or a thread that holds up the
// rest must not keep a closed application running.
class ShutdownDeadline
{
public:
    explicit ShutdownDeadline(std::chrono::milliseconds limit);
    // Disarms: the teardown ended in time.
    ~ShutdownDeadline();
    ShutdownDeadline(const ShutdownDeadline&) = delete;
    ShutdownDeadline& operator=(const ShutdownDeadline&) = delete;

    // Starts counting; later calls change nothing.
    void arm();

private:
    void watch();

    const std::chrono::milliseconds m_limit;
    std::mutex m_mutex;
    std::condition_variable m_ended;
    bool m_done = false;
    std::thread m_watch;
};

} // namespace Vorp
