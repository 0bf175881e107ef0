#pragma once

#include "codec/ByteBuffer.h"

#include <boost/system/error_code.hpp>

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

namespace vexlinklibrary {

// One encoded message waiting for, or under, an asynchronous TCP write. The
// write's completion handler shares ownership, so an entry outlives a queue
// destroyed while its write is under way.
struct PendingWrite
{
    explicit PendingWrite(ByteBuffer data)
        : bytes(std::move(data))
    { }

    // Success adds to the bytes written; a failure marks the entry failed for
    // good: part of it may already be on the stream, so it is never re-sent.
    void onWritten(const boost::system::error_code& error, std::size_t count);

    ByteBuffer bytes;
    bool sending = false;
    bool complete = false;
    bool failed = false;
    std::uint32_t bytesWritten = 0;
};

// The queue of pending TCP writes, in arrival order; io thread only.
class WriteBuffers
{
public:
    WriteBuffers() = default;
    WriteBuffers(const WriteBuffers&) = delete;
    WriteBuffers& operator=(const WriteBuffers&) = delete;
    virtual ~WriteBuffers() = default;

    void push(ByteBuffer bytes);
    // The first entry not yet being written, or null; failed and complete
    // entries are never offered.
    std::shared_ptr<PendingWrite> nextToSend() const;
    // Up to maxEntries such entries, in order, found in one pass.
    std::vector<std::shared_ptr<PendingWrite>> nextBatch(std::size_t maxEntries) const;
    // Frees the complete or failed entries at the front of the queue (writes
    // run one at a time, so entries finish in order).
    void removeCompleted();
    void clear();

    std::size_t count() const { return entries_.size(); }
    // Bytes of the entries still held (written or not).
    std::size_t queuedBytes() const { return queuedBytes_; }

private:
    std::deque<std::shared_ptr<PendingWrite>> entries_;
    std::size_t queuedBytes_ = 0;
};

} // namespace vexlinklibrary
