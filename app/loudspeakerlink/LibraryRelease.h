#pragma once

#include <QtCore/QObject>

#include <atomic>
#include <cstddef>
#include <functional>
#include <thread>
#include <vector>

namespace Vexlink3 {

// Ends protocol libraries on threads of their own: a library's stop waits
// for its connections to close, seconds at times, which would freeze the
// user-interface thread.
class LibraryRelease : public QObject
{
    Q_OBJECT

public:
    using Work = std::function<void()>;

    explicit LibraryRelease(QObject* parent = nullptr);
    // Waits for every release still running.
    ~LibraryRelease() override;

    // Runs work, which frees a library and what it calls into, on a new thread.
    void release(Work work);
    // True from a release until released() or wait().
    bool busy() const { return !m_threads.empty(); }
    // Waits for every release still running; released() is not emitted.
    void wait();

signals:
    // The last release running has ended; on this object's thread. For the
    // library's owner.
    void released();

private:
    void finishOne();

    std::vector<std::thread> m_threads;
    std::atomic<std::size_t> m_done { 0 };
};

} // namespace Vexlink3
