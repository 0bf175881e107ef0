#include "SystemAutosave.h"

#include "ServiceLocator.h"

namespace Vorp {

SystemAutosave::SystemAutosave(ServiceLocator* locator, int delayMs, QObject* parent)
    : QObject(parent)
    , m_locator(locator)
{
    m_timer.setSingleShot(true);
    m_timer.setInterval(delayMs);
    connect(&m_timer, &QTimer::timeout, this, &SystemAutosave::save);
}

void SystemAutosave::changed()
{
    m_timer.start();
}

void SystemAutosave::save()
{
    if (m_locator != nullptr)
        m_locator->saveSystem();
}

} // namespace Vorp
