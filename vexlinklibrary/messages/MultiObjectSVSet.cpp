/*
 * Gathers a stream of typed values into groups by object key, and reads such a collection from a
 * buffer. The addValue() overloads lead to addTyped(), which files the pending run when the key
 * changes, makes the record and appends it. The last run has no later key to trigger its filing,
 * so it depends on flush(), which takeCollection() calls itself.
 */
#include "messages/MultiObjectSVSetBuilder.h"

#include "values/TypedRecordFactory.h"

namespace vexlinklibrary {

void readObjectValueCollection(const ByteBuffer& buffer, std::uint32_t& position, ObjectValueCollection& collection)
{
    // Fixes the record reader, which leaves the three parameters that ListForm passes to its
    // readPayload.
    readCollection(buffer, position, collection, readSVInfo);
}

void MultiObjectSVSetBuilder::fileRunIfKeyChanges(std::uint32_t objectKey)
{
    if (pendingValues_.itemCount() != 0 && objectKey != currentObject_) {
        collection_.add(currentObject_, pendingValues_);
        pendingValues_.clear();
    }
}

bool MultiObjectSVSetBuilder::added(std::uint32_t objectKey, std::unique_ptr<BaseValueGroup> record)
{
    pendingValues_.adopt(std::move(record));
    currentObject_ = objectKey;
    ++addedCount_;
    return full();
}

template <typename Value>
bool MultiObjectSVSetBuilder::addTyped(
    std::uint32_t objectKey, std::uint16_t svId, std::uint8_t code, const Value& value)
{
    // Has to run before added(), which overwrites the key of the pending run. With keys 5, 5, 7
    // the third call files two values under 5 and then appends the one for 7.
    fileRunIfKeyChanges(objectKey);
    auto record = makeTypedRecord<SVInfo>(svId, code, value);
    // Without a record nothing is appended or counted, though the previous run may already have
    // been filed.
    if (!record)
        return full();
    return added(objectKey, std::move(record));
}

bool MultiObjectSVSetBuilder::addValue(
    std::uint32_t objectKey, std::uint16_t svId, std::uint8_t code, std::int32_t value)
{
    return addTyped(objectKey, svId, code, value);
}

bool MultiObjectSVSetBuilder::addValue(
    std::uint32_t objectKey, std::uint16_t svId, std::uint8_t code, std::int64_t value)
{
    return addTyped(objectKey, svId, code, value);
}

bool MultiObjectSVSetBuilder::addValue(std::uint32_t objectKey, std::uint16_t svId, std::uint8_t code, double value)
{
    return addTyped(objectKey, svId, code, value);
}

bool MultiObjectSVSetBuilder::addValue(
    std::uint32_t objectKey, std::uint16_t svId, std::uint8_t code, const STRING& value)
{
    return addTyped(objectKey, svId, code, value);
}

bool MultiObjectSVSetBuilder::addValue(
    std::uint32_t objectKey, std::uint16_t svId, std::uint8_t code, const BLOCK& value)
{
    return addTyped(objectKey, svId, code, value);
}

void MultiObjectSVSetBuilder::flush()
{
    if (pendingValues_.itemCount() != 0 && currentObject_ != noObject) {
        collection_.add(currentObject_, pendingValues_);
        pendingValues_.clear();
        currentObject_ = noObject;
    }
}

ObjectValueCollection MultiObjectSVSetBuilder::takeCollection()
{
    flush();
    // Copied before reset() empties collection_.
    ObjectValueCollection result(collection_);
    reset();
    return result;
}

void MultiObjectSVSetBuilder::reset()
{
    collection_.clear();
    addedCount_ = 0;
}

} // namespace vexlinklibrary
