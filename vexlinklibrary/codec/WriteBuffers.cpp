/*
 * Queues encoded messages until their writes end and picks which go next. The sender pushes, takes
 * entries from nextToSend or nextBatch, reports each result through onWritten and then calls
 * removeCompleted. Neither picker sets the sending flag, so the sender must, or the same entry is
 * offered again.
 */
#include "codec/WriteBuffers.h"

#include "codec/Debug.h"

#include <algorithm>

namespace vexlinklibrary {

void PendingWrite::onWritten(const boost::system::error_code& error, std::size_t count)
{
    sending = false;
    if (error) {
        failed = true;
        return;
    }
    bytesWritten += static_cast<std::uint32_t>(count);
    debugAssert(bytesWritten <= bytes.size());
    // After 60 of 100 bytes the entry is neither sending nor complete, so it is offered again,
    // with bytesWritten at 60.
    if (bytesWritten >= bytes.size())
        complete = true;
}

void WriteBuffers::push(ByteBuffer bytes)
{
    queuedBytes_ += bytes.size();
    entries_.push_back(std::make_shared<PendingWrite>(std::move(bytes)));
}

std::shared_ptr<PendingWrite> WriteBuffers::nextToSend() const
{
    for (const auto& entry : entries_) {
        if (!entry->sending && !entry->complete && !entry->failed)
            return entry;
    }
    return nullptr;
}

std::vector<std::shared_ptr<PendingWrite>> WriteBuffers::nextBatch(std::size_t maxEntries) const
{
    std::vector<std::shared_ptr<PendingWrite>> batch;
    for (const auto& entry : entries_) {
        if (batch.size() == maxEntries)
            break;
        if (!entry->sending && !entry->complete && !entry->failed)
            batch.push_back(entry);
    }
    return batch;
}

void WriteBuffers::removeCompleted()
{
    // One write at a time finishes entries in order: they gather at the front.
    const auto done = [](const std::shared_ptr<PendingWrite>& entry) { return entry->complete || entry->failed; };
    // Stops at the first unfinished entry, even if later ones are done.
    while (!entries_.empty() && done(entries_.front())) {
        // Takes off the full size that push added, also for a failed entry that was partly
        // written.
        queuedBytes_ -= entries_.front()->bytes.size();
        entries_.pop_front();
    }
}

void WriteBuffers::clear()
{
    entries_.clear();
    queuedBytes_ = 0;
}

} // namespace vexlinklibrary
