#pragma once

#include <QtCore/QObject>

namespace Vorp {

// The mixer's media player, following the selected aux.
// Declared early with what the entry function and the
// scene need; its own issue fills it in.
class MediaPlayer : public QObject
{
    Q_OBJECT

public:
    explicit MediaPlayer(QObject* parent = nullptr)
        : QObject(parent)
    { }

public slots:
    void setSelectedAuxIndex(int index) { m_selectedAuxIndex = index; }

private:
    int m_selectedAuxIndex = 0;
};

} // namespace Vorp
