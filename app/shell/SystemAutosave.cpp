#include "SystemAutosave.h"

#include "ServiceLocator.h"

namespace Vorp {

SystemAutosave::SystemAutosave(ServiceLocator* locator, int delayMs, int ceilingMs, QObject* parent)
    : QObject(parent)
    , m_locator(locator)
{
    for (QTimer* timer : { &m_delay, &m_ceiling }) {
        timer->setSingleShot(true);
        connect(timer, &QTimer::timeout, this, &SystemAutosave::save);
    }
    m_delay.setInterval(delayMs);
    m_ceiling.setInterval(ceilingMs);
}

void SystemAutosave::changed()
{
    m_delay.start();
    // Only the first unwritten change starts it: later ones must not push
    // the write out.
    if (!m_ceiling.isActive())
        m_ceiling.start();
}

void SystemAutosave::cancel()
{
    m_delay.stop();
    m_ceiling.stop();
}

void SystemAutosave::save()
{
    cancel();
    if (m_locator != nullptr)
        m_locator->saveSystem();
}

} // namespace Vorp
