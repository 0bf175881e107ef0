#pragma once

#include "values/BaseDataTypeValue.h"
#include "values/DataTypeValueGroup.h"

namespace vexlinklibrary {

// A store identifier as a typed value: code 3 with a number, or 9 with a text.
template <typename T> class StoreID : public BaseDataTypeValue
{
public:
    StoreID(std::uint8_t code, const T& value)
        : group(code, value)
    { }

    void write(ByteBuffer& buffer) const override { group.write(buffer); }
    void read(const ByteBuffer& buffer, std::uint32_t& position) override { group.read(buffer, position); }
    std::uint32_t size() const override { return group.size(); }
    std::unique_ptr<BaseDataTypeValue> clone() const override { return std::make_unique<StoreID>(*this); }

    DataTypeValueGroup<T> group;
};

} // namespace vexlinklibrary
