#pragma once

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtQuick/QQuickItem>

namespace Vorp {

// Whether a question or prompt is open in a window: a modal popup shown in
// its overlay. The tips wait while one is, unless the popup holds the item
// the tip points at (a tip about the popup itself).
class PromptWatch : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QQuickItem* overlay READ overlay WRITE setOverlay NOTIFY overlayChanged)
    Q_PROPERTY(QQuickItem* target READ target WRITE setTarget NOTIFY targetChanged)
    Q_PROPERTY(bool promptOpen READ promptOpen NOTIFY promptOpenChanged)

public:
    explicit PromptWatch(QObject* parent = nullptr);

    QQuickItem* overlay() const { return m_overlay; }
    void setOverlay(QQuickItem* overlay);
    QQuickItem* target() const { return m_target; }
    void setTarget(QQuickItem* target);
    bool promptOpen() const { return m_promptOpen; }

signals:
    // For the tip popup, which waits while a prompt is open.
    void overlayChanged();
    void targetChanged();
    void promptOpenChanged(bool promptOpen);

private slots:
    void refresh();
    void watchOverlayItems();

private:
    bool asks(QQuickItem* popupItem) const;

    QPointer<QQuickItem> m_overlay;
    QPointer<QQuickItem> m_target;
    bool m_promptOpen = false;
};

} // namespace Vorp
