#pragma once

#include <QtCore/QCoreApplication>
#include <QtCore/QStringList>
#include <QtCore/QVariant>
#include <QtGui/QGuiApplication>
#include <QtGui/QMouseEvent>
#include <QtGui/QWindow>
#include <QtQuick/QQuickItem>
#include <QtTest/QTest>

#include <functional>

// Mouse input delivered to a test window at once, and the item tree search
// of the panel tests.
namespace QuillonAppTest {

inline void send(QWindow* window, QEvent::Type type, QPointF at)
{
    const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, at, window->mapToGlobal(at.toPoint()), Qt::LeftButton, buttons, Qt::NoModifier);
    QGuiApplication::sendEvent(window, &event);
}

// A press at one point, moves in small steps to another, then a release.
inline void dragIn(QWindow* window, QPointF from, QPointF to, bool release = true)
{
    send(window, QEvent::MouseButtonPress, from);
    const int steps = 10;
    for (int i = 1; i <= steps; ++i)
        send(window, QEvent::MouseMove, from + (to - from) * i / steps);
    if (release)
        send(window, QEvent::MouseButtonRelease, to);
}

// A finger pressed on an item, moved by a distance in small steps and lifted.
inline void touchDrag(QWindow* window, const QQuickItem* item, QPoint by)
{
    static QTouchDevice* const finger = QTest::createTouchDevice();
    const QPoint from = item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
    QTest::touchEvent(window, finger).press(0, from, window);
    const int steps = 10;
    for (int i = 1; i <= steps; ++i)
        QTest::touchEvent(window, finger).move(0, from + by * i / steps, window);
    QTest::touchEvent(window, finger).release(0, from + by, window);
}

inline void click(QWindow* window, QPointF at)
{
    send(window, QEvent::MouseButtonPress, at);
    send(window, QEvent::MouseButtonRelease, at);
    QCoreApplication::processEvents();
}

// Repeated items have no object parent, so the search walks the item tree.
inline QQuickItem* findItem(QQuickItem* parent, const char* name)
{
    if (parent == nullptr || parent->objectName() == QLatin1String(name))
        return parent;
    for (QQuickItem* child : parent->childItems())
        if (QQuickItem* found = findItem(child, name))
            return found;
    return nullptr;
}

// Every shown text below an item, delegates included.
inline QStringList shownTexts(QQuickItem* top)
{
    QStringList texts;
    std::function<void(QQuickItem*)> walk = [&](QQuickItem* item) {
        for (QQuickItem* below : item->childItems()) {
            const QVariant value = below->property("text");
            if (below->isVisible() && value.type() == QVariant::String && !value.toString().isEmpty())
                texts << value.toString();
            walk(below);
        }
    };
    walk(top);
    return texts;
}

// The first item below top (delegates included) showing the text.
inline QQuickItem* itemShowing(QQuickItem* top, const QString& text)
{
    for (QQuickItem* below : top->childItems()) {
        if (below->isVisible() && below->property("text").toString() == text)
            return below;
        if (QQuickItem* found = itemShowing(below, text))
            return found;
    }
    return nullptr;
}

// Where the item lies in its window; empty for none.
inline QRectF sceneRectOf(const QQuickItem* item)
{
    return item ? item->mapRectToScene(QRectF(0, 0, item->width(), item->height())) : QRectF();
}

inline QPointF centreOf(const QQuickItem* item)
{
    return item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
}

} // namespace QuillonAppTest
