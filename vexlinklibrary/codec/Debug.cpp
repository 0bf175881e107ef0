/*
 * Passes trace texts to one optional sink shared by the whole process. The atomic flag lets
 * debugTrace return without taking the mutex while no sink is set.
 */
#include "codec/Debug.h"

#include <atomic>
#include <mutex>

namespace vexlinklibrary {

namespace {
std::atomic<bool> sinkInstalled { false };
std::mutex sinkMutex; // guards the trace sink only
std::function<void(const std::string&)>& traceSink()
{
    static std::function<void(const std::string&)> sink;
    return sink;
}
} // namespace

void debugTrace(const std::string& text)
{
    if (!sinkInstalled.load(std::memory_order_acquire))
        return;
    // Stays empty if the sink is removed between the flag test and the lock, hence the test before
    // the call.
    std::function<void(const std::string&)> sink;
    {
        std::lock_guard<std::mutex> lock(sinkMutex);
        sink = traceSink();
    }
    // Called outside the lock: a sink may trace again.
    if (sink)
        sink(text);
}

bool debugAssert(bool condition)
{
    return condition;
}

void setDebugTraceSink(std::function<void(const std::string&)> sink)
{
    std::lock_guard<std::mutex> lock(sinkMutex);
    sinkInstalled.store(static_cast<bool>(sink), std::memory_order_release);
    traceSink() = std::move(sink);
}

} // namespace vexlinklibrary
