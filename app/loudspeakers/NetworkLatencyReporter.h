#pragma once

#include <QtCore/QObject>

namespace Vexlink3 {
class IReplyArrived;
}

namespace Vorp {

// Reports the network latency of the loudspeaker link.
// Declared early with what the entry function, the scene and the
// application object need; its own issue fills it in.
class NetworkLatencyReporter : public QObject
{
    Q_OBJECT

public:
    explicit NetworkLatencyReporter(QObject* parent = nullptr)
        : QObject(parent)
    { }

    // The library's round-trip statistics while networking runs; null after.
    void setLatencyService(Vexlink3::IReplyArrived* service) { m_service = service; }
    Vexlink3::IReplyArrived* latencyService() const { return m_service; }

public slots:
    void stopReporting() { }

private:
    Vexlink3::IReplyArrived* m_service = nullptr;
};

} // namespace Vorp
