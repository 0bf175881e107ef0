/*
 * Writes and reads list entries as an identifier followed by a 16-bit class id. The bytes carry no
 * field markers, so read must take the fields in the order and widths that write uses.
 */
#include "values/ListInfo.h"

#include "codec/WireCodec.h"

namespace vexlinklibrary {

using WireCodec::readValue;
using WireCodec::writeValue;

void SVListInfo::write(ByteBuffer& buffer) const
{
    writeValue(svId, buffer);
    writeValue(classId, buffer);
}

void SVListInfo::read(const ByteBuffer& buffer, std::uint32_t& position)
{
    svId = readValue<std::uint16_t>(buffer, position);
    classId = readValue<std::uint16_t>(buffer, position);
}

void ObjectListInfo::write(ByteBuffer& buffer) const
{
    writeValue(objectId, buffer);
    writeValue(classId, buffer);
}

// The shared position moves past each field: an entry starting at 10 has its class id at 14 and
// ends at 16.
void ObjectListInfo::read(const ByteBuffer& buffer, std::uint32_t& position)
{
    objectId = readValue<std::uint32_t>(buffer, position);
    classId = readValue<std::uint16_t>(buffer, position);
}

void VDInfo::write(ByteBuffer& buffer) const
{
    writeValue(virtualDevice, buffer);
    writeValue(classId, buffer);
}

void VDInfo::read(const ByteBuffer& buffer, std::uint32_t& position)
{
    virtualDevice = readValue<std::uint8_t>(buffer, position);
    classId = readValue<std::uint16_t>(buffer, position);
}

} // namespace vexlinklibrary
