/*
 * A watcher thread sleeps on a condition variable until the destructor raises the flag; when the
 * limit passes first, it ends the process with status 0.
 */
#include "ShutdownDeadline.h"

#include <QtCore/QDebug>

#include <cstdio>
#include <cstdlib>

namespace Vorp {

ShutdownDeadline::ShutdownDeadline(std::chrono::milliseconds limit)
    : m_limit(limit)
{ }

ShutdownDeadline::~ShutdownDeadline()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_done = true;
    }
    m_ended.notify_all();
    if (m_watch.joinable())
        m_watch.join();
}

void ShutdownDeadline::arm()
{
    if (!m_watch.joinable())
        m_watch = std::thread([this] { watch(); });
}

void ShutdownDeadline::watch()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    if (m_ended.wait_for(lock, m_limit, [this] { return m_done; }))
        return;
    qWarning("Shutting down took longer than %lld ms; the system was saved, the process ends now",
        static_cast<long long>(m_limit.count()));
    std::fflush(nullptr);
    // _Exit runs no static destructors or exit handlers that could hang again, and need not flush
    // streams, hence the fflush before.
    std::_Exit(0);
}

} // namespace Vorp
