#pragma once

#include "codec/Debug.h"
#include "codec/Exception.h"
#include "values/ValueGroup.h"

namespace vexlinklibrary {

// Field-less base of typed values whose type a message learns from a code
// read before them; a plain one is an empty placeholder.
class BaseDataTypeValue : public ValueGroup
{
public:
    void write(ByteBuffer&) const override { }
    void read(const ByteBuffer&, std::uint32_t&) override { }
    std::uint32_t size() const override { return 0; }
    virtual std::unique_ptr<BaseDataTypeValue> clone() const { return std::make_unique<BaseDataTypeValue>(*this); }
};

// Owns at most one typed value and copies it by clone. An empty holder (a
// message decoded with an unknown type code) measures 0, copies as empty and
// refuses to be written.
template <typename Base> class DataTypeValue
{
public:
    DataTypeValue() = default;
    explicit DataTypeValue(const Base& value)
        : value_(value.clone())
    { }
    DataTypeValue(const DataTypeValue& other)
        : value_(other.value_ ? other.value_->clone() : nullptr)
    { }
    DataTypeValue& operator=(const DataTypeValue& other)
    {
        if (this != &other)
            value_ = other.value_ ? other.value_->clone() : nullptr;
        return *this;
    }
    DataTypeValue(DataTypeValue&&) = default;
    DataTypeValue& operator=(DataTypeValue&&) = default;
    virtual ~DataTypeValue() = default;

    virtual void write(ByteBuffer& buffer) const
    {
        if (!value_)
            throw NetworkExceptionImpl("No value to write");
        value_->write(buffer);
    }
    virtual void read(const ByteBuffer&, std::uint32_t&) { debugAssert(false); }
    std::uint32_t size() const { return value_ ? value_->size() : 0; }

    bool hasValue() const { return value_ != nullptr; }
    const Base* get() const { return value_.get(); }
    void reset(std::unique_ptr<Base> value) { value_ = std::move(value); }

private:
    std::unique_ptr<Base> value_;
};

} // namespace vexlinklibrary
