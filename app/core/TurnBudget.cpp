/*
 * Turns the millisecond budget into nanoseconds, so 5 becomes 5000000, and falls back to the
 * steady clock when none is given.
 */
#include "TurnBudget.h"

#include <chrono>

namespace Vorp {

namespace {

qint64 steadyNow()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

} // namespace

TurnBudget::TurnBudget(int budgetMs, Clock clock)
    : m_budgetNs(qint64(budgetMs) * 1000000)
    , m_clock(clock ? std::move(clock) : Clock(&steadyNow))
{ }

} // namespace Vorp
