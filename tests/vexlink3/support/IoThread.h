/*
 * Runs an io_context on a thread of its own and lets a test post work there and block until it is
 * done.
 */
#pragma once

#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/post.hpp>

#include <future>
#include <thread>

namespace Vexlink3Test {

// A real io thread for tests; Drain waits until everything posted so far ran.
class IoThread
{
public:
    IoThread()
        : m_work(boost::asio::make_work_guard(m_io))
        , m_thread([this] { m_io.run(); })
    { }
    ~IoThread()
    {
        m_work.reset();
        // Handlers still queued at this point may never run; a test that needs them calls Drain
        // first.
        m_io.stop();
        m_thread.join();
    }

    boost::asio::io_context& io() { return m_io; }

    void Drain()
    {
        std::promise<void> done;
        boost::asio::post(m_io, [&done] { done.set_value(); });
        done.get_future().wait();
    }

    // Rethrows in the caller what f threw. Calling this or Drain from the io thread would wait
    // forever.
    template <typename F> auto Run(F f) -> decltype(f())
    {
        std::packaged_task<decltype(f())()> task(std::move(f));
        auto result = task.get_future();
        boost::asio::post(m_io, [&task] { task(); });
        return result.get();
    }

private:
    boost::asio::io_context m_io;
    boost::asio::executor_work_guard<boost::asio::io_context::executor_type> m_work;
    // Declared last, so the context and the work guard exist before the thread enters run.
    std::thread m_thread;
};

} // namespace Vexlink3Test
