// Text into the reader of a loudspeaker's Sync document: every pair it gives
// is a state-variable path three names deep.
#include "loudspeakerlink/FlattenSync.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string json(reinterpret_cast<const char*>(data), size);
    for (const auto& [path, value] : Vexlink3::FlattenSync(json)) {
        if (path.compare(0, 2, "\\\\") != 0 || std::count(path.begin(), path.end(), '\\') < 5)
            std::abort();
    }
    return 0;
}
