/*
 * Both records go out as the base's 16-bit identifier followed by the value, and each read takes
 * the parts back in that same order.
 */
#include "values/SVIDValue.h"

#include "codec/WireCodec.h"

namespace vexlinklibrary {

void SVIDValue::write(ByteBuffer& buffer) const
{
    BaseValueGroup::write(buffer);
    WireCodec::writeValue(value, buffer);
}

void SVIDValue::read(const ByteBuffer& buffer, std::uint32_t& position)
{
    BaseValueGroup::read(buffer, position);
    // Two bytes are consumed here, which with the identifier makes the 4 that size() reports.
    value = WireCodec::readValue<std::uint16_t>(buffer, position);
}

void SVIDValueString::write(ByteBuffer& buffer) const
{
    BaseValueGroup::write(buffer);
    WireCodec::write(value, buffer);
}

void SVIDValueString::read(const ByteBuffer& buffer, std::uint32_t& position)
{
    BaseValueGroup::read(buffer, position);
    WireCodec::read(buffer, position, value);
}

} // namespace vexlinklibrary
