#pragma once

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QTimer>

namespace Vorp {

class ServiceLocator;

// Writes the open system a short while after its last change (the delay),
// and at the latest a while after the first change not yet written (the
// ceiling), however closely the changes follow each other: steady editing
// is written too, so a crash, a power cut or a lost display loses at most
// the ceiling's edits. Each file is written whole or not at all. The save at
// quitting stays with the locator.
class SystemAutosave : public QObject
{
    Q_OBJECT

public:
    SystemAutosave(ServiceLocator* locator, int delayMs, int ceilingMs, QObject* parent = nullptr);

    int delay() const { return m_delay.interval(); }
    void setDelay(int delayMs) { m_delay.setInterval(delayMs); }
    int ceiling() const { return m_ceiling.interval(); }
    void setCeiling(int ceilingMs) { m_ceiling.setInterval(ceilingMs); }
    // A change waits to be written.
    bool pending() const { return m_delay.isActive() || m_ceiling.isActive(); }

public slots:
    // The system changed: it is written once no change has come for the
    // delay, or once the ceiling has passed since the first unwritten change.
    void changed();
    // Nothing waits any more (the application quits and saves by itself).
    void cancel();

private:
    void save();

    QPointer<ServiceLocator> m_locator;
    QTimer m_delay;
    QTimer m_ceiling;
};

} // namespace Vorp
