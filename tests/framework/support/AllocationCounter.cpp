/*
 * Replaces global operator new and delete with malloc and free, counting on each thread, so a
 * counter only subtracts the count it saw when constructed.
 */
#include "AllocationCounter.h"

#include <cstdlib>
#include <new>

namespace {
thread_local std::size_t allocationCount = 0;
}

void* operator new(std::size_t size)
{
    ++allocationCount;
    // malloc(0) may return null, which would end in bad_alloc below, so zero asks for one byte.
    if (void* p = std::malloc(size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}

void* operator new[](std::size_t size)
{
    return operator new(size);
}

void operator delete(void* p) noexcept
{
    std::free(p);
}

void operator delete[](void* p) noexcept
{
    std::free(p);
}

void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}

void operator delete[](void* p, std::size_t) noexcept
{
    std::free(p);
}

namespace FrameworkTest {

AllocationCounter::AllocationCounter()
    : m_start(allocationCount)
{ }

std::size_t AllocationCounter::allocations() const
{
    return allocationCount - m_start;
}

} // namespace FrameworkTest
