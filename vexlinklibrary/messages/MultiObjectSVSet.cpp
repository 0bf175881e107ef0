#include "messages/MultiObjectSVSetBuilder.h"

namespace vexlinklibrary {

void readObjectValueCollection(const ByteBuffer& buffer, std::uint32_t& position, ObjectValueCollection& collection)
{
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

bool MultiObjectSVSetBuilder::addValue(
    std::uint32_t objectKey, std::uint16_t svId, std::uint8_t code, std::int32_t value)
{
    fileRunIfKeyChanges(objectKey);
    switch (code) {
    case typeChar:
        return added(objectKey, std::make_unique<SVInfo<std::int8_t>>(svId, code, static_cast<std::int8_t>(value)));
    case typeUnsignedChar:
        return added(objectKey, std::make_unique<SVInfo<std::uint8_t>>(svId, code, static_cast<std::uint8_t>(value)));
    case typeShort:
        return added(objectKey, std::make_unique<SVInfo<std::int16_t>>(svId, code, static_cast<std::int16_t>(value)));
    case typeUnsignedShort:
        return added(objectKey, std::make_unique<SVInfo<std::uint16_t>>(svId, code, static_cast<std::uint16_t>(value)));
    case typeInt:
        return added(objectKey, std::make_unique<SVInfo<std::int32_t>>(svId, code, value));
    case typeUnsignedInt:
        return added(objectKey, std::make_unique<SVInfo<std::uint32_t>>(svId, code, static_cast<std::uint32_t>(value)));
    default:
        return full();
    }
}

bool MultiObjectSVSetBuilder::addValue(
    std::uint32_t objectKey, std::uint16_t svId, std::uint8_t code, std::int64_t value)
{
    fileRunIfKeyChanges(objectKey);
    if (code == typeLongLong)
        return added(objectKey, std::make_unique<SVInfo<std::int64_t>>(svId, code, value));
    if (code == typeUnsignedLongLong)
        return added(objectKey, std::make_unique<SVInfo<std::uint64_t>>(svId, code, static_cast<std::uint64_t>(value)));
    return full();
}

bool MultiObjectSVSetBuilder::addValue(std::uint32_t objectKey, std::uint16_t svId, std::uint8_t code, double value)
{
    fileRunIfKeyChanges(objectKey);
    if (code == typeFloat)
        return added(objectKey, std::make_unique<SVInfo<float>>(svId, code, static_cast<float>(value)));
    if (code == typeDouble)
        return added(objectKey, std::make_unique<SVInfo<double>>(svId, code, value));
    return full();
}

bool MultiObjectSVSetBuilder::addValue(
    std::uint32_t objectKey, std::uint16_t svId, std::uint8_t code, const STRING& value)
{
    fileRunIfKeyChanges(objectKey);
    if (code == typeString)
        return added(objectKey, std::make_unique<SVInfo<STRING>>(svId, code, value));
    return full();
}

bool MultiObjectSVSetBuilder::addValue(
    std::uint32_t objectKey, std::uint16_t svId, std::uint8_t code, const BLOCK& value)
{
    fileRunIfKeyChanges(objectKey);
    if (code == typeBlock) {
        BLOCK copy;
        copy.setData(value.data());
        return added(objectKey, std::make_unique<SVInfo<BLOCK>>(svId, code, copy));
    }
    if (code == typeBigBlock) {
        BIGBLOCK big;
        big.setData(value.data());
        return added(objectKey, std::make_unique<SVInfo<BIGBLOCK>>(svId, code, big));
    }
    return full();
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
