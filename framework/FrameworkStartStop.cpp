/*
 * Brings the process-wide services up and takes them down in the opposite order: the script engine
 * starts before the built-in laws are registered and stops after the laws and class tables are
 * gone. The byte-order check runs first, so a throw there leaves none of them started.
 */
#include "FrameworkStartStop.h"

#include "laws/BuiltInControlLaws.h"
#include "laws/ControlLawRegistry.h"
#include "objects/ClassRegistries.h"
#include "scripting/ScriptManager.h"
#include "values/TQ2Exception.h"

#include <cstdint>
#include <cstring>

namespace TQ2 {

namespace {

detail::ByteOrderCheck byteOrderCheck = &detail::hostIsLittleEndian;

} // namespace

bool detail::hostIsLittleEndian()
{
    const std::uint32_t one = 1;
    // Receives the byte at the lowest address of the number: 1 on a little-endian host, 0 on a
    // big-endian one.
    unsigned char first = 0;
    std::memcpy(&first, &one, 1);
    return first == 1;
}

void detail::setByteOrderCheck(ByteOrderCheck check)
{
    byteOrderCheck = check != nullptr ? check : &hostIsLittleEndian;
}

void initialize()
{
    if (!byteOrderCheck())
        throw TQ2Exception(
            "Please Compile VexLink Library for Big-Endian target. (Add __BIGENDIAN__ compile definition).\n");
    ScriptManager::getInstance().initialise();
    registerBuiltInControlLaws();
}

void shutdown()
{
    deleteControlLaws();
    clearProcessingObjectClasses();
    clearVDClasses();
    ScriptManager::getInstance().shutdown();
}

} // namespace TQ2
