#pragma once

#include "messages/MultiObjectSVSet.h"

namespace vexlinklibrary {

// Files a stream of single values into groups by object: consecutive values
// for one key form one group. Reports when 100 values are held.
class MultiObjectSVSetBuilder
{
public:
    // The key that means "no object"; values added under it stay pending.
    static constexpr std::uint32_t noObject = 0xFFFFFF;

    // Each returns true once 100 or more values were added since the last reset.
    // Codes 0 to 5: the number cut to the type's width.
    bool addValue(std::uint32_t objectKey, std::uint16_t svId, std::uint8_t code, std::int32_t value);
    // Codes 10 and 11.
    bool addValue(std::uint32_t objectKey, std::uint16_t svId, std::uint8_t code, std::int64_t value);
    // Codes 6 (as single precision) and 7.
    bool addValue(std::uint32_t objectKey, std::uint16_t svId, std::uint8_t code, double value);
    // Code 9.
    bool addValue(std::uint32_t objectKey, std::uint16_t svId, std::uint8_t code, const STRING& value);
    // Codes 8 and 12 (copied into a BIGBLOCK).
    bool addValue(std::uint32_t objectKey, std::uint16_t svId, std::uint8_t code, const BLOCK& value);

    void flush();
    ObjectValueCollection takeCollection();
    void reset();

    std::uint16_t addedCount() const { return addedCount_; }
    std::uint32_t currentObject() const { return currentObject_; }

private:
    template <typename Value>
    bool addTyped(std::uint32_t objectKey, std::uint16_t svId, std::uint8_t code, const Value& value);
    void fileRunIfKeyChanges(std::uint32_t objectKey);
    bool added(std::uint32_t objectKey, std::unique_ptr<BaseValueGroup> record);
    bool full() const { return addedCount_ >= 100; }

    std::uint32_t currentObject_ = noObject;
    BaseValueGroups pendingValues_;
    ObjectValueCollection collection_;
    std::uint16_t addedCount_ = 0;
};

} // namespace vexlinklibrary
