#pragma once

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QTimer>

namespace Vorp {

class ServiceLocator;

// Writes the open system a short while after its last change, so a crash or
// a power cut loses at most that while's edits; each file is written whole
// or not at all. The save at quitting stays with the locator.
class SystemAutosave : public QObject
{
    Q_OBJECT

public:
    SystemAutosave(ServiceLocator* locator, int delayMs, QObject* parent = nullptr);

    int delay() const { return m_timer.interval(); }
    void setDelay(int delayMs) { m_timer.setInterval(delayMs); }
    // A change waits to be written.
    bool pending() const { return m_timer.isActive(); }

public slots:
    // The system changed: it is written once no change has come for the delay.
    void changed();
    // Nothing waits any more (the application quits and saves by itself).
    void cancel() { m_timer.stop(); }

private:
    void save();

    QPointer<ServiceLocator> m_locator;
    QTimer m_timer;
};

} // namespace Vorp
