#pragma once

#include "PromptWatch.h"

#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtQuick/QQuickItem>

namespace Vorp {

// One question at a time in a window: a prompt asked for while another one
// is open (a modal popup in the window's overlay, a question or a screen)
// waits until that one has closed, and waiting prompts open in the order
// they were asked for. For the prompts that open on their own, on what a
// device or the program reports, which would otherwise be drawn over the
// one the user is answering.
class PromptQueue : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QQuickItem* overlay READ overlay WRITE setOverlay NOTIFY overlayChanged)
    Q_PROPERTY(int waiting READ waiting NOTIFY waitingChanged)

public:
    explicit PromptQueue(QObject* parent = nullptr);

    QQuickItem* overlay() const { return m_watch.overlay(); }
    void setOverlay(QQuickItem* overlay) { m_watch.setOverlay(overlay); }
    int waiting() const { return m_waiting.size(); }

    // Opens the popup (its open()) now, or once no prompt is open and the
    // ones asked for before it have been answered. A popup open or waiting
    // already is not asked for twice.
    Q_INVOKABLE void ask(QObject* popup);

signals:
    // For the scene, which hands the overlay in; waiting for tests and views.
    void overlayChanged();
    void waitingChanged();

private:
    void openNext();

    PromptWatch m_watch;
    QList<QPointer<QObject>> m_waiting;
};

} // namespace Vorp
