#pragma once

#include <QtCore/QObject>

namespace Vorp {

// The mixer's channel groups.
// Declared early with what the entry function and the
// scene need; its own issue fills it in.
class GroupsModel : public QObject
{
    Q_OBJECT

public:
    explicit GroupsModel(QObject* parent = nullptr)
        : QObject(parent)
    { }
};

} // namespace Vorp
