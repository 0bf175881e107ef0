#pragma once

#include <QtCore/QObject>

namespace Vorp {

// The effect types of the effect returns; nothing makes one.
class FXChannel : public QObject
{
    Q_OBJECT

public:
    enum FXChType
    {
        FXReverb = 0,
        FXDelay = 1,
        FXChorus = 2,
        FXRoom = 3
    };
    Q_ENUM(FXChType)

private:
    FXChannel() = default;
};

} // namespace Vorp
