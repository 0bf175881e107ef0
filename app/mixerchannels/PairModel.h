#pragma once

#include <QtCore/QObject>

namespace Vorp {

// A stereo pair of mixer channels.
// Declared early with what the entry function and the
// scene need; its own issue fills it in.
class PairModel : public QObject
{
    Q_OBJECT

public:
    explicit PairModel(QObject* parent = nullptr)
        : QObject(parent)
    { }
};

} // namespace Vorp
