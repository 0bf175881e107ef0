#pragma once

#include <cstddef>
#include <cstdint>

namespace TQ2 {

// Bounds of the script host. Past either, the script run under way fails
// (and with it every script that called into it), and the host goes on.
struct ScriptLimits
{
    // Lua instructions one run from the host may execute, the runs it
    // causes through native functions included.
    std::uint64_t instructionBudget = 10'000'000;
    // Bytes the Lua state may hold while a script runs.
    std::size_t memoryCap = std::size_t(256) << 20;
};

} // namespace TQ2
