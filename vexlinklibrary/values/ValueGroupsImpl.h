#pragma once

#include "codec/Debug.h"
#include "codec/Exception.h"
#include "codec/WireCodec.h"

#include <limits>
#include <memory>
#include <vector>

namespace vexlinklibrary {

// A list that encodes itself as a count followed by its records.
class ValueGroups
{
public:
    virtual void write(ByteBuffer& buffer) const = 0;
    virtual void read(const ByteBuffer& buffer, std::uint32_t& position) = 0;
    virtual ~ValueGroups() = default;
};

// The owning counted list: a count of type N (16 or 8 bits), then the
// records. Stores clones of what it is given; copies are deep.
template <typename T, typename N> class ValueGroupsImpl : public ValueGroups
{
public:
    static constexpr std::uint32_t maxCount = std::numeric_limits<N>::max();

    ValueGroupsImpl() = default;
    ValueGroupsImpl(const ValueGroupsImpl& other) { copyItems(other); }
    ValueGroupsImpl& operator=(const ValueGroupsImpl& other)
    {
        if (this != &other) {
            clear();
            copyItems(other);
        }
        return *this;
    }
    ValueGroupsImpl(ValueGroupsImpl&&) = default;
    ValueGroupsImpl& operator=(ValueGroupsImpl&&) = default;

    // Throws NetworkExceptionImpl, appending nothing, past the count's range
    // or when a record cannot be written.
    void write(ByteBuffer& buffer) const override
    {
        if (items_.size() > maxCount)
            throw NetworkExceptionImpl("Too many items for the list count");
        const auto start = buffer.size();
        try {
            WireCodec::writeValue(static_cast<N>(items_.size()), buffer);
            std::uint8_t* out = buffer.end();
            for (const auto& item : items_) {
                std::uint8_t* next = item->writeInto(out, buffer.spaceEnd());
                if (next == nullptr) {
                    buffer.setEnd(out);
                    item->write(buffer);
                    next = buffer.end();
                }
                out = next;
            }
            buffer.setEnd(out);
        } catch (...) {
            buffer.resize(start);
            throw;
        }
    }

    // Appends count records read at the running position; on a short buffer
    // the records completed before stay in the list.
    void read(const ByteBuffer& buffer, std::uint32_t& position) override
    {
        const N count = WireCodec::readValue<N>(buffer, position);
        for (std::uint32_t i = 0; i < count; ++i) {
            auto item = std::make_unique<T>();
            item->read(buffer, position);
            items_.push_back(std::move(item));
        }
    }

    virtual void copyItems(const ValueGroupsImpl& other)
    {
        for (const auto& item : other.items_)
            items_.push_back(cloneItem(*item));
    }

    void add(const T& item) { items_.push_back(cloneItem(item)); }
    // Takes a record built for the list (the readers use it to avoid a copy).
    void adopt(std::unique_ptr<T> item) { items_.push_back(std::move(item)); }
    void clear() { items_.clear(); }
    N count() const { return static_cast<N>(items_.size()); }
    std::size_t itemCount() const { return items_.size(); }
    const T& at(std::uint32_t index) const
    {
        if (!debugAssert(index < items_.size()))
            throw NetworkExceptionImpl("List index out of range");
        return *items_[index];
    }
    std::uint32_t size() const
    {
        std::uint32_t total = sizeof(N);
        for (const auto& item : items_)
            total += item->size();
        return total;
    }

private:
    // clone returns the most derived type, possibly through a base pointer.
    static std::unique_ptr<T> cloneItem(const T& item)
    {
        auto copy = item.clone();
        if constexpr (std::is_same_v<decltype(copy), std::unique_ptr<T>>)
            return copy;
        else
            return std::unique_ptr<T>(static_cast<T*>(copy.release()));
    }

    std::vector<std::unique_ptr<T>> items_;
};

} // namespace vexlinklibrary
