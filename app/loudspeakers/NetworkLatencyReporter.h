#pragma once

#include <QtCore/QObject>

namespace Vorp {

// Reports the network latency of the loudspeaker link.
// Declared early with what the entry function and the
// scene need; its own issue fills it in.
class NetworkLatencyReporter : public QObject
{
    Q_OBJECT

public:
    explicit NetworkLatencyReporter(QObject* parent = nullptr)
        : QObject(parent)
    { }
};

} // namespace Vorp
