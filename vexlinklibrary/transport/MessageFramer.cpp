/*
 * Drops delivered bytes from pending_ once they exceed half of it: with 100 bytes, offset 60 moves
 * 40, offset 50 moves none.
 */
#include "transport/MessageFramer.h"

#include <cstring>

namespace vexlinklibrary {

void MessageFramer::compact()
{
    if (offset_ == pending_.size()) {
        pending_.clear();
        offset_ = 0;
    } else if (offset_ > pending_.size() / 2) {
        const std::size_t rest = pending_.size() - offset_;
        std::memmove(pending_.data(), pending_.data() + offset_, rest);
        pending_.resize(rest);
        offset_ = 0;
    }
}

} // namespace vexlinklibrary
