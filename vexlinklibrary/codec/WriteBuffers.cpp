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
    if (bytesWritten >= bytes.size())
        complete = true;
}

void WriteBuffers::push(std::vector<std::uint8_t> bytes)
{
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

void WriteBuffers::removeCompleted()
{
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(),
                       [](const std::shared_ptr<PendingWrite>& entry) { return entry->complete || entry->failed; }),
        entries_.end());
}

void WriteBuffers::clear()
{
    entries_.clear();
}

std::size_t WriteBuffers::queuedBytes() const
{
    std::size_t total = 0;
    for (const auto& entry : entries_) {
        if (!entry->complete)
            total += entry->bytes.size() - entry->bytesWritten;
    }
    return total;
}

} // namespace vexlinklibrary
