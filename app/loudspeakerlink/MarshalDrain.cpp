#include "MarshalDrain.h"

namespace Vexlink3 {

MarshalDrain::MarshalDrain(MarshalQueue& queue, Apply apply, RequestTurn requestTurn)
    : m_queue(queue)
    , m_apply(std::move(apply))
    , m_requestTurn(std::move(requestTurn))
{ }

void MarshalDrain::wake()
{
    if (!m_turnRequested.exchange(true))
        m_requestTurn();
}

void MarshalDrain::turn()
{
    m_turnRequested = false;
    m_budget.begin();
    MarshalItem item;
    // At least one event a turn, so that any budget makes progress.
    while (m_queue.take(item)) {
        m_apply(item);
        if (m_budget.spent()) {
            if (m_queue.pendingEvents() != 0)
                wake();
            return;
        }
    }
}

} // namespace Vexlink3
