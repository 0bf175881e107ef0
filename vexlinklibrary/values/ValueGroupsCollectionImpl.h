/*
 * Holds lists under keys and encodes them as one nested structure. Writing runs from the
 * collection through each item to its list, which encodes its own count and records. Items are
 * owned through pointers and keep insertion order; a repeated key simply adds another item.
 */
#pragma once

#include "values/ValueGroupsImpl.h"

namespace vexlinklibrary {

// One keyed list of a collection: the key, then the list.
template <typename K, typename V> class ValueGroupsCollectionItem
{
public:
    ValueGroupsCollectionItem(K key, const V& groups)
        : key_(key)
        , groups_(groups)
    { }
    ValueGroupsCollectionItem(K key, V&& groups)
        : key_(key)
        , groups_(std::move(groups))
    { }
    virtual ~ValueGroupsCollectionItem() = default;

    // Counts the key at its in-memory width, so K must be a type that is encoded in exactly that
    // many bytes.
    virtual std::uint32_t size() const { return sizeof(K) + groups_.size(); }
    virtual void write(ByteBuffer& buffer) const
    {
        WireCodec::writeValue(key_, buffer);
        groups_.write(buffer);
    }
    virtual K key() const { return key_; }
    virtual const V& groups() const { return groups_; }

    std::unique_ptr<ValueGroupsCollectionItem> clone() const
    {
        // Builds this class from key and list, so a subclass's additions would not be carried into
        // the copy.
        return std::make_unique<ValueGroupsCollectionItem>(key_, groups_);
    }

private:
    K key_;
    V groups_;
};

// A list of keyed lists: a 16-bit item count, then the items.
template <typename K, typename V> class ValueGroupsCollectionImpl
{
public:
    using Item = ValueGroupsCollectionItem<K, V>;
    static constexpr std::uint32_t maxCount = 0xFFFF;

    ValueGroupsCollectionImpl() = default;
    // With the copy operations and destructor declared, no move operations are generated; moving a
    // collection clones its items too.
    ValueGroupsCollectionImpl(const ValueGroupsCollectionImpl& other)
    {
        for (const auto& item : other.items_)
            items_.push_back(item->clone());
    }
    ValueGroupsCollectionImpl& operator=(const ValueGroupsCollectionImpl& other)
    {
        // Without this test, self-assignment would clear the items before they could be copied.
        if (this != &other) {
            clear();
            for (const auto& item : other.items_)
                items_.push_back(item->clone());
        }
        return *this;
    }
    virtual ~ValueGroupsCollectionImpl() = default;

    virtual void add(K key, const V& groups) { items_.push_back(std::make_unique<Item>(key, groups)); }
    // Takes ownership; the pointer must not be null, because size, write and copying dereference
    // it.
    virtual void addItem(std::unique_ptr<Item> item) { items_.push_back(std::move(item)); }
    virtual void clear() { items_.clear(); }
    virtual std::uint32_t size() const
    {
        // Starts with the item count's two bytes, which an empty collection has too. One item with
        // a 16-bit key and a 16-bit-counted list of one SVIDValue gives 2 + 2 + (2 + 4) = 10.
        std::uint32_t total = 2;
        for (const auto& item : items_)
            total += item->size();
        return total;
    }
    // Throws NetworkExceptionImpl, appending nothing, past 65535 items or when
    // a list of an item does not fit its count.
    virtual void write(ByteBuffer& buffer) const
    {
        // Must come before the first byte: a list that throws takes back only its own bytes, not
        // the count and items written ahead of it.
        checkCounts();
        WireCodec::writeValue(count(), buffer);
        for (const auto& item : items_)
            item->write(buffer);
    }

    // Wraps past 65535, so 65536 items would give 0; itemCount gives the true number.
    std::uint16_t count() const { return static_cast<std::uint16_t>(items_.size()); }
    std::size_t itemCount() const { return items_.size(); }
    const Item& at(std::uint32_t index) const
    {
        if (!debugAssert(index < items_.size()))
            throw NetworkExceptionImpl("Collection index out of range");
        return *items_[index];
    }

protected:
    void checkCounts() const
    {
        if (items_.size() > maxCount)
            throw NetworkExceptionImpl("Too many items for the collection count");
        for (const auto& item : items_) {
            if (item->groups().itemCount() > V::maxCount)
                throw NetworkExceptionImpl("Too many items for the list count");
        }
    }

private:
    std::vector<std::unique_ptr<Item>> items_;
};

} // namespace vexlinklibrary
