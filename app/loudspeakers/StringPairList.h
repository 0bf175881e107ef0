#pragma once

#include <QtCore/QObject>

namespace Vorp {

// A list of text pairs for the loudspeaker screens.
// Declared early with what the entry function and the
// scene need; its own issue fills it in.
class StringPairList : public QObject
{
    Q_OBJECT

public:
    explicit StringPairList(QObject* parent = nullptr)
        : QObject(parent)
    { }
};

} // namespace Vorp
