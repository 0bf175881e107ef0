// Command lines into a console: only framework errors may leave it.
#include "../ConsoleLinesEntry.h"
#include "FixtureDevice.h"

#include <cstddef>
#include <cstdint>

namespace {
const FrameworkTest::FixtureClasses classes;
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FrameworkTest::runConsoleLines(data, size);
    return 0;
}
