#pragma once

#include <QtCore/QObject>

namespace Vorp {

// The effect settings of one effect channel.
// Declared early with what the entry function and the
// scene need; its own issue fills it in.
class FxModel : public QObject
{
    Q_OBJECT

public:
    explicit FxModel(QObject* parent = nullptr)
        : QObject(parent)
    { }
};

} // namespace Vorp
