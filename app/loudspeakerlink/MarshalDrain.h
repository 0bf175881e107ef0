#pragma once

#include "MarshalQueue.h"
#include "core/TurnBudget.h"

#include <atomic>
#include <functional>

namespace Vexlink3 {

// Applies the marshal queue's events on the user-interface thread in turns of
// the event loop. A node flooding values would otherwise hold the loop until
// the queue is empty: a turn applies events for about its budget and leaves
// the rest to a later turn, behind input and painting. At most one turn is
// on its way at a time, so a flood costs one wake-up.
class MarshalDrain
{
public:
    using Apply = std::function<void(MarshalItem&)>;
    // Queues a call of turn() on the user-interface thread.
    using RequestTurn = std::function<void()>;

    MarshalDrain(MarshalQueue& queue, Apply apply, RequestTurn requestTurn);
    MarshalDrain(const MarshalDrain&) = delete;
    MarshalDrain& operator=(const MarshalDrain&) = delete;

    // 10 ms unless set.
    void setBudget(Vorp::TurnBudget budget) { m_budget = std::move(budget); }
    // From any thread: events are waiting.
    void wake();
    // On the user-interface thread, in a turn of its own.
    void turn();

private:
    MarshalQueue& m_queue;
    const Apply m_apply;
    const RequestTurn m_requestTurn;
    Vorp::TurnBudget m_budget { 10 };
    std::atomic<bool> m_turnRequested { false };
};

} // namespace Vexlink3
