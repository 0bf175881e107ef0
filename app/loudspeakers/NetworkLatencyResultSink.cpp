/*
 * Copies each entry's median and maximum into its loudspeaker model, narrowing the 64-bit times to
 * int.
 */
#include "NetworkLatencyResultSink.h"

#include "SpeakerModel.h"

#include <limits>

namespace Vorp {

namespace {

int milliseconds(std::uint64_t ms)
{
    // Limited before the cast: with a 32-bit int, 3000000000 becomes 2147483647, not a negative
    // time.
    return int(std::min<std::uint64_t>(ms, std::numeric_limits<int>::max()));
}

} // namespace

void NetworkLatencyResultSink::reportLatencies(const std::vector<LatencyStatistics>& entries)
{
    for (const LatencyStatistics& entry : entries) {
        if (entry.speaker.isNull())
            continue;
        entry.speaker->setMedianLatencyMS(milliseconds(entry.medianMs));
        entry.speaker->setMaximumLatencyMS(milliseconds(entry.maximumMs));
    }
}

} // namespace Vorp
