#pragma once

#include <cstdint>

namespace TQ2 {

class VexStream;

// One numbering pair of a member group: repetition i gets start + i * step.
class StartDelta
{
public:
    StartDelta() = default;
    StartDelta(std::uint32_t start, std::uint32_t step)
        : start(start)
        , step(step)
    { }

    void write(VexStream& stream) const;
    void read(VexStream& stream);

    std::uint32_t start = 0;
    std::uint32_t step = 1;
};

} // namespace TQ2
