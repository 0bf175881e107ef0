#pragma once

#include <QtCore/QtGlobal>

#include <functional>

namespace Vorp {

// The time one turn of the event loop may spend on a queue of work handed
// over from another thread; the rest waits for a later turn, behind what
// else the loop has to do, so the screen and input stay live under a flood.
class TurnBudget
{
public:
    // A monotonic time in nanoseconds.
    using Clock = std::function<qint64()>;

    // The steady clock unless another is given.
    explicit TurnBudget(int budgetMs, Clock clock = Clock());

    // The turn starts now.
    void begin() { m_start = m_clock(); }
    // Whether the turn begun last has used its time.
    bool spent() const { return m_clock() - m_start >= m_budgetNs; }

private:
    qint64 m_budgetNs;
    Clock m_clock;
    qint64 m_start = 0;
};

} // namespace Vorp
