/*
 * Decodes one self-describing record and adds it to the caller's list as an AttributeInfo or an
 * SVInfo. The code read after the identifier decides the C++ type in which the value is read.
 */
#include "values/TypedRecord.h"

namespace vexlinklibrary {

namespace {
template <template <typename> class Record>
void readTypedRecord(const ByteBuffer& buffer, std::uint32_t& position, BaseValueGroups& list)
{
    const auto id = WireCodec::readValue<std::uint16_t>(buffer, position);
    const auto code = WireCodec::readValue<std::uint8_t>(buffer, position);
    const bool known = visitDataType(code, [&](auto tag) {
        using T = decltype(tag);
        // The value is read before the record is built and adopted, so a throw while reading
        // leaves the list as it was.
        list.adopt(std::make_unique<Record<T>>(id, code, readTypedValue<T>(buffer, position)));
    });
    debugAssert(known);
}
} // namespace

void readAttributeInfo(const ByteBuffer& buffer, std::uint32_t& position, BaseValueGroups& list)
{
    readTypedRecord<AttributeInfo>(buffer, position, list);
}

void readSVInfo(const ByteBuffer& buffer, std::uint32_t& position, BaseValueGroups& list)
{
    readTypedRecord<SVInfo>(buffer, position, list);
}

} // namespace vexlinklibrary
