#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <utility>
#include <vector>

namespace vexlinklibrary {

// One encoded message: writers append at the end, readers take a 32-bit read
// position that each read advances. A plain byte array rather than a
// std::vector: encoders append a few bytes at a time, and an inline append
// keeps that close to a store into preallocated memory.
class ByteBuffer
{
public:
    using value_type = std::uint8_t;
    using size_type = std::size_t;
    using iterator = std::uint8_t*;
    using const_iterator = const std::uint8_t*;

    ByteBuffer() = default;
    explicit ByteBuffer(size_type count, std::uint8_t fill = 0)
    {
        if (count != 0)
            std::memset(extend(count), fill, count);
    }
    ByteBuffer(std::initializer_list<std::uint8_t> bytes) { append(bytes.begin(), bytes.size()); }
    template <typename It, typename = decltype(*std::declval<It>())> ByteBuffer(It first, It last)
    {
        insert(end(), first, last);
    }
    explicit ByteBuffer(const std::vector<std::uint8_t>& bytes) { append(bytes.data(), bytes.size()); }
    ByteBuffer(const ByteBuffer& other) { append(other.data(), other.size()); }
    ByteBuffer& operator=(const ByteBuffer& other)
    {
        if (this != &other) {
            clear();
            append(other.data(), other.size());
        }
        return *this;
    }
    ByteBuffer(ByteBuffer&& other) noexcept { swap(other); }
    ByteBuffer& operator=(ByteBuffer&& other) noexcept
    {
        ByteBuffer moved;
        moved.swap(other);
        swap(moved);
        return *this;
    }
    ~ByteBuffer() { delete[] begin_; }

    void swap(ByteBuffer& other) noexcept
    {
        std::swap(begin_, other.begin_);
        std::swap(end_, other.end_);
        std::swap(limit_, other.limit_);
    }

    size_type size() const { return static_cast<size_type>(end_ - begin_); }
    size_type capacity() const { return static_cast<size_type>(limit_ - begin_); }
    bool empty() const { return end_ == begin_; }
    std::uint8_t* data() { return begin_; }
    const std::uint8_t* data() const { return begin_; }
    iterator begin() { return begin_; }
    iterator end() { return end_; }
    const_iterator begin() const { return begin_; }
    const_iterator end() const { return end_; }
    std::uint8_t& operator[](size_type i) { return begin_[i]; }
    std::uint8_t operator[](size_type i) const { return begin_[i]; }

    void clear() { end_ = begin_; }
    void reserve(size_type count)
    {
        if (count > capacity())
            reallocate(count);
    }
    // New bytes are zero.
    void resize(size_type count)
    {
        const size_type now = size();
        if (count > now)
            std::memset(extend(count - now), 0, count - now);
        else
            end_ = begin_ + count;
    }
    void push_back(std::uint8_t byte) { *extend(1) = byte; }
    void append(const void* bytes, size_type count)
    {
        if (count != 0)
            std::memcpy(extend(count), bytes, count);
    }
    // Makes room for count more bytes at the end and returns where they start;
    // their content is left to the caller.
    std::uint8_t* extend(size_type count)
    {
        if (__builtin_expect(static_cast<size_type>(limit_ - end_) < count, 0))
            return extendSlow(count);
        std::uint8_t* start = end_;
        end_ += count;
        return start;
    }
    // For writers that fill the free space themselves: its end, and where the
    // written bytes now end (between end() and spaceEnd()).
    std::uint8_t* spaceEnd() { return limit_; }
    void setEnd(std::uint8_t* newEnd) { end_ = newEnd; }
    template <typename It> iterator insert(const_iterator position, It first, It last)
    {
        const auto offset = static_cast<size_type>(position - begin_);
        const std::vector<std::uint8_t> bytes(first, last); // first..last may point into this buffer
        const size_type tail = size() - offset;
        extend(bytes.size());
        if (tail != 0)
            std::memmove(begin_ + offset + bytes.size(), begin_ + offset, tail);
        if (!bytes.empty())
            std::memcpy(begin_ + offset, bytes.data(), bytes.size());
        return begin_ + offset;
    }

    bool operator==(const ByteBuffer& other) const
    {
        return size() == other.size() && (empty() || std::memcmp(begin_, other.begin_, size()) == 0);
    }
    bool operator!=(const ByteBuffer& other) const { return !(*this == other); }

private:
    // Kept out of line so that the appends inlined into every writer stay small.
    __attribute__((noinline)) std::uint8_t* extendSlow(size_type count)
    {
        reallocate(std::max(size() + count, capacity() * 2));
        std::uint8_t* start = end_;
        end_ += count;
        return start;
    }

    void reallocate(size_type capacity)
    {
        capacity = std::max<size_type>(capacity, 64);
        auto* bigger = new std::uint8_t[capacity];
        const size_type used = size();
        if (used != 0)
            std::memcpy(bigger, begin_, used);
        delete[] begin_;
        begin_ = bigger;
        end_ = bigger + used;
        limit_ = bigger + capacity;
    }

    std::uint8_t* begin_ = nullptr;
    std::uint8_t* end_ = nullptr;
    std::uint8_t* limit_ = nullptr;
};

} // namespace vexlinklibrary
