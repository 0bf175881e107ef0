#pragma once

#include <QtCore/QObject>

namespace Vorp {

// One aux master of the mixer.
// Declared early with what the entry function and the
// scene need; its own issue fills it in.
class AuxMasterModel : public QObject
{
    Q_OBJECT

public:
    explicit AuxMasterModel(QObject* parent = nullptr)
        : QObject(parent)
    { }
};

} // namespace Vorp
