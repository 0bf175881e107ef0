#include "PromptWatch.h"

namespace Vorp {

PromptWatch::PromptWatch(QObject* parent)
    : QObject(parent)
{ }

void PromptWatch::setOverlay(QQuickItem* overlay)
{
    if (overlay == m_overlay)
        return;
    if (m_overlay)
        disconnect(m_overlay, nullptr, this, nullptr);
    m_overlay = overlay;
    // A popup's item joins the overlay when the popup first opens.
    if (m_overlay)
        connect(m_overlay, &QQuickItem::childrenChanged, this, &PromptWatch::watchOverlayItems);
    watchOverlayItems();
    emit overlayChanged();
}

void PromptWatch::setTarget(QQuickItem* target)
{
    if (target == m_target)
        return;
    m_target = target;
    refresh();
    emit targetChanged();
}

void PromptWatch::watchOverlayItems()
{
    if (m_overlay) {
        for (QQuickItem* item : m_overlay->childItems())
            connect(item, &QQuickItem::visibleChanged, this, &PromptWatch::refresh, Qt::UniqueConnection);
    }
    refresh();
}

// A popup's item is a child object of its popup; dimmers and other items of
// the overlay are not.
bool PromptWatch::asks(QQuickItem* popupItem) const
{
    QObject* popup = popupItem->parent();
    if (!popupItem->isVisible() || popup == nullptr || !popup->inherits("QQuickPopup")
        || !popup->property("modal").toBool())
        return false;
    for (QQuickItem* item = m_target; item != nullptr; item = item->parentItem()) {
        if (item == popupItem)
            return false;
    }
    return true;
}

void PromptWatch::refresh()
{
    bool open = false;
    if (m_overlay) {
        for (QQuickItem* item : m_overlay->childItems())
            open = open || asks(item);
    }
    if (open == m_promptOpen)
        return;
    m_promptOpen = open;
    emit promptOpenChanged(open);
}

} // namespace Vorp
