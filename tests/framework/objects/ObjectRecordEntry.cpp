/*
 * Turns raw bytes into a memory stream and has a fresh object or a fresh device's node read itself
 * from it, letting exceptions pass to the caller.
 */
#include "ObjectRecordEntry.h"

#include "objects/Device.h"
#include "objects/Node.h"
#include "objects/VexObject.h"
#include "values/VexMemoryStream.h"

#include <memory>

namespace FrameworkTest {

namespace {

void fill(TQ2::VexMemoryStream& stream, const std::uint8_t* data, std::size_t size)
{
    // Empty input may come with a null pointer, so nothing is written and the reader meets an
    // empty stream.
    if (size > 0)
        stream.write(data, static_cast<unsigned>(size));
}

} // namespace

void readObjectRecord(const std::uint8_t* data, std::size_t size)
{
    TQ2::VexMemoryStream stream(static_cast<unsigned>(size));
    fill(stream, data, size);
    TQ2::Device device(1, 1000, 0, "Record");
    // Held by a smart pointer so that it is freed when reading throws.
    std::unique_ptr<TQ2::VexObject> object(new TQ2::VexObject(std::uint16_t(0)));
    object->readFromStreamFor(stream, &device);
}

void readNodeRecord(const std::uint8_t* data, std::size_t size)
{
    TQ2::VexMemoryStream stream(static_cast<unsigned>(size));
    fill(stream, data, size);
    TQ2::Device device(1, 1000, 0, "Record");
    device.getNode().readFromStream(stream);
}

} // namespace FrameworkTest
