/*
 * Reads mixed record lists from a payload and builds plain identifier lists. The whole-payload
 * functions at the end choose a record reader and pass it to readCountedRecords(), which calls it
 * once per record. Records are appended, so the readers do not remove what the list already held.
 */
#include "messages/RecordListMessage.h"

#include "values/SVIDValue.h"

namespace vexlinklibrary {

void readIdentifier(const ByteBuffer& buffer, std::uint32_t& position, BaseValueGroups& list)
{
    list.adopt(std::make_unique<BaseValueGroup>(WireCodec::readValue<std::uint16_t>(buffer, position)));
}

void readPercentValue(const ByteBuffer& buffer, std::uint32_t& position, BaseValueGroups& list)
{
    auto record = std::make_unique<SVIDValue>();
    // Filled before the list takes ownership, so a read that throws leaves no half-read record in
    // the list.
    record->read(buffer, position);
    list.adopt(std::move(record));
}

void readCountedRecords(const ByteBuffer& buffer, std::uint32_t& position, BaseValueGroups& list, RecordReader reader)
{
    const auto count = WireCodec::readValue<std::uint16_t>(buffer, position);
    // A count of 0 reads nothing further. Three identifiers take 2 + 3 * 2 = 8 bytes, count
    // included.
    for (std::uint32_t i = 0; i < count; ++i)
        reader(buffer, position, list);
}

BaseValueGroups identifierList(const std::vector<std::uint16_t>& ids)
{
    BaseValueGroups list;
    for (auto id : ids)
        list.add(BaseValueGroup(id));
    return list;
}

BaseValueGroups identifierList(std::uint16_t first, std::uint16_t count)
{
    BaseValueGroups list;
    // The cast makes the ids wrap at 16 bits: first 65534 with count 3 gives 65534, 65535 and 0.
    for (std::uint16_t i = 0; i < count; ++i)
        list.add(BaseValueGroup(static_cast<std::uint16_t>(first + i)));
    return list;
}

void readIdentifiers(const ByteBuffer& buffer, std::uint32_t& position, BaseValueGroups& list)
{
    readCountedRecords(buffer, position, list, readIdentifier);
}

void readPercentValues(const ByteBuffer& buffer, std::uint32_t& position, BaseValueGroups& list)
{
    readCountedRecords(buffer, position, list, readPercentValue);
}

void readSVValues(const ByteBuffer& buffer, std::uint32_t& position, BaseValueGroups& list)
{
    readCountedRecords(buffer, position, list, readSVInfo);
}

void readAttributeValues(const ByteBuffer& buffer, std::uint32_t& position, BaseValueGroups& list)
{
    readCountedRecords(buffer, position, list, readAttributeInfo);
}

} // namespace vexlinklibrary
