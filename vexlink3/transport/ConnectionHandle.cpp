/*
 * Increments before use, so handles start at 1 and 0 stays invalid.
 */
#include "transport/ConnectionHandle.h"

#include <atomic>

namespace Vexlink3 {

ConnectionHandle ConnectionHandle::Next()
{
    static std::atomic<std::uintptr_t> counter { 0 };
    return ConnectionHandle(++counter);
}

} // namespace Vexlink3
