#include "LibraryRelease.h"

namespace Vexlink3 {

LibraryRelease::LibraryRelease(QObject* parent)
    : QObject(parent)
{ }

LibraryRelease::~LibraryRelease()
{
    wait();
}

void LibraryRelease::release(Work work)
{
    m_threads.emplace_back([this, work = std::move(work)] {
        work();
        ++m_done;
        // Dropped when this object is gone first: its destructor has waited.
        QMetaObject::invokeMethod(
            this, [this] { finishOne(); }, Qt::QueuedConnection);
    });
}

void LibraryRelease::finishOne()
{
    // A wait() in between took these threads, or another one still runs.
    if (m_threads.empty() || m_done < m_threads.size())
        return;
    wait();
    emit released();
}

void LibraryRelease::wait()
{
    for (std::thread& thread : m_threads)
        thread.join();
    m_threads.clear();
    m_done = 0;
}

} // namespace Vexlink3
