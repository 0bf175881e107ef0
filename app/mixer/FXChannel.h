#pragma once

#include <QtCore/QObject>

namespace Vorp {

// The effect types of the effect slots and returns. The scene uses the
// enumeration; nothing in the application makes an instance.
class FXChannel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(FXChType type READ type WRITE setType NOTIFY typeChanged)

public:
    enum FXChType
    {
        FXReverb = 0,
        FXDelay = 1,
        FXChorus = 2,
        FXRoom = 3
    };
    Q_ENUM(FXChType)

    explicit FXChannel(QObject* parent = nullptr)
        : QObject(parent)
    { }

    FXChType type() const { return m_type; }

public slots:
    void setType(Vorp::FXChannel::FXChType type);

signals:
    void typeChanged(Vorp::FXChannel::FXChType type);

private:
    FXChType m_type = FXReverb;
};

} // namespace Vorp
