/*
 * The process id separates processes and the atomic counter separates calls, from several threads
 * too.
 */
#include "values/TemporaryPath.h"

#include <atomic>
#include <unistd.h>

namespace TQ2 {

std::string temporaryPathFor(const std::string& path)
{
    static std::atomic<unsigned> counter { 0 };
    return path + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
}

} // namespace TQ2
