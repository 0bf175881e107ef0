// Stream bytes into the node reader: only framework errors may leave it.
#include "../ObjectRecordEntry.h"
#include "FixtureDevice.h"
#include "values/TQ2Exception.h"

#include <cstddef>
#include <cstdint>

namespace {
// Records name the test classes; their structures come from the test factory.
const FrameworkTest::FixtureClasses classes;
const FrameworkTest::RecordFactory factory;
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    try {
        FrameworkTest::readNodeRecord(data, size);
    } catch (const TQ2::TQ2Exception&) { }
    return 0;
}
