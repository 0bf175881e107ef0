#pragma once

#include <cstddef>

namespace FrameworkTest {

// Counts heap allocations made by this thread through operator new, from
// construction on. The executable that links AllocationCounter.cpp replaces
// the global operator new.
class AllocationCounter
{
public:
    AllocationCounter();
    std::size_t allocations() const;

private:
    std::size_t m_start;
};

} // namespace FrameworkTest
