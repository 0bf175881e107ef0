#pragma once

#include "codec/ByteBuffer.h"

#include <cstdint>
#include <string>

namespace vexlinklibrary {

// Cuts a received byte stream into messages by the header's two length
// fields. Messages are cut at a read offset (erasing the front per message
// would be quadratic); the rest moves to the front only when it pays.
class MessageFramer
{
public:
    static constexpr std::uint32_t headerLength = 25;

    explicit MessageFramer(std::uint32_t maxMessageLength)
        : maxMessageLength_(maxMessageLength)
    { }

    void append(const std::uint8_t* bytes, std::size_t count) { pending_.append(bytes, count); }
    void clear()
    {
        pending_.clear();
        offset_ = 0;
    }
    // True once a message was seen incomplete (the stream then runs in its
    // pending mode).
    bool sawIncomplete() const { return sawIncomplete_; }
    void resetMode() { sawIncomplete_ = false; }

    // Hands each complete message to deliver(const ByteBuffer&), which returns
    // false to stop. Returns false, with the reason, on lengths no message can
    // have: the connection is to be closed.
    template <typename Deliver> bool deliverAll(Deliver&& deliver, std::string& refusal)
    {
        for (;;) {
            const std::size_t available = pending_.size() - offset_;
            const std::uint8_t* front = pending_.data() + offset_;
            if (available >= 2 && front[1] < headerLength) {
                refusal = "header length " + std::to_string(front[1]) + " below 25";
                return false;
            }
            if (available < 6)
                break;
            const std::uint32_t length = (std::uint32_t(front[2]) << 24) | (std::uint32_t(front[3]) << 16)
                | (std::uint32_t(front[4]) << 8) | front[5];
            if (length < front[1] || length > maxMessageLength_) {
                refusal = "message length " + std::to_string(length) + " refused";
                return false;
            }
            if (available < length) {
                sawIncomplete_ = true;
                break;
            }
            // One buffer reused for every message: no allocation per message.
            message_.clear();
            message_.append(front, length);
            offset_ += length;
            if (!deliver(static_cast<const ByteBuffer&>(message_)))
                return true;
        }
        compact();
        return true;
    }

private:
    void compact();

    std::uint32_t maxMessageLength_;
    ByteBuffer pending_;
    std::size_t offset_ = 0;
    ByteBuffer message_;
    bool sawIncomplete_ = false;
};

} // namespace vexlinklibrary
