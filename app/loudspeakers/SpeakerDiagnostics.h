#pragma once

#include <QtCore/QObject>

namespace Vorp {

// The Wi-Fi diagnostics of one loudspeaker.
// Declared early with what the entry function and the
// scene need; its own issue fills it in.
class SpeakerDiagnostics : public QObject
{
    Q_OBJECT

public:
    explicit SpeakerDiagnostics(QObject* parent = nullptr)
        : QObject(parent)
    { }
};

} // namespace Vorp
