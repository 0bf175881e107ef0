#include "PromptQueue.h"

namespace Vorp {

PromptQueue::PromptQueue(QObject* parent)
    : QObject(parent)
{
    connect(&m_watch, &PromptWatch::overlayChanged, this, &PromptQueue::overlayChanged);
    connect(&m_watch, &PromptWatch::promptOpenChanged, this, [this](bool open) {
        // After what closed the prompt has run: it may open the next one of
        // its own, which then comes first.
        if (!open)
            QMetaObject::invokeMethod(this, &PromptQueue::openNext, Qt::QueuedConnection);
    });
}

void PromptQueue::ask(QObject* popup)
{
    if (popup == nullptr || popup->property("visible").toBool() || m_waiting.contains(popup))
        return;
    m_waiting.append(popup);
    emit waitingChanged();
    openNext();
}

void PromptQueue::openNext()
{
    const int before = m_waiting.size();
    m_waiting.removeAll(nullptr);
    QObject* next = nullptr;
    if (!m_watch.promptOpen() && !m_waiting.isEmpty())
        next = m_waiting.takeFirst().data();
    if (m_waiting.size() != before)
        emit waitingChanged();
    if (next != nullptr)
        QMetaObject::invokeMethod(next, "open");
}

} // namespace Vorp
