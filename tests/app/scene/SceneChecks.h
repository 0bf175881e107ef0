#pragma once

#include "MainWindowScene.h"
#include "StartedFramework.h"
#include "shell/OnBoardingWizard.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QObject>
#include <QtGui/QKeyEvent>
#include <QtQml/QQmlContext>
#include <QtQuick/QQuickItem>
#include <QtTest/qtestsystem.h>

#include <functional>

namespace QuillonAppTest {

inline bool visible(QObject* object)
{
    return object && object->property("visible").toBool();
}

// Generous: the wait ends as soon as the condition holds, and a scene on a
// busy machine under the sanitizers can go seconds without a frame (the
// scene's timers follow the animation driver).
inline bool waitUntil(const std::function<bool()>& condition)
{
    return QTest::qWaitFor(condition, 20000);
}

// The object of that name below parent: names repeat across the scene, so a
// screen's buttons are looked for inside the screen.
inline QObject* child(QObject* parent, const char* objectName)
{
    return parent ? parent->findChild<QObject*>(QString::fromLatin1(objectName)) : nullptr;
}

// A delegate of a view by its object name: delegates are items of the view,
// not its QObject children. The view lays its delegates out first, as it would at its next polish.
inline QObject* delegateOf(QObject* view, const QString& objectName)
{
    if (view && view->metaObject()->indexOfMethod("forceLayout()") >= 0)
        QMetaObject::invokeMethod(view, "forceLayout");
    QList<QQuickItem*> items { qobject_cast<QQuickItem*>(view) };
    while (!items.isEmpty()) {
        QQuickItem* item = items.takeFirst();
        if (item == nullptr)
            continue;
        if (item->objectName() == objectName)
            return item;
        items += item->childItems();
    }
    return nullptr;
}

// A button's click as the scene's buttons report it.
inline void press(QObject* button)
{
    QMetaObject::invokeMethod(button, "clicked");
}

// Types text into a field as the keyboard would, key by key. (QTest's own
// key clicks look for QApplication's focus widget, which a GUI test lacks.)
inline void typeInto(MainWindowScene& window, QObject* field, const QString& text)
{
    qobject_cast<QQuickItem*>(field)->forceActiveFocus();
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(window.scene().window(), &press);
        QCoreApplication::sendEvent(window.scene().window(), &release);
    }
}

// A key pressed and released on the window, delivered to its focus item.
inline void pressKey(QWindow* window, Qt::Key key)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &press);
    QCoreApplication::sendEvent(window, &release);
}

// The loudspeaker tour of live mode seen already: its tips would cover the
// strip a test presses.
inline void seeLiveLoudspeakerTour()
{
    for (const char* step :
        { "OB_SPEAKER_GOLIVE", "OB_FULL_SYSTEM", "OB_MASTER_STRIP", "OB_MASTER_STRIP_EQ", "OB_SPEAKER_MAIN_GROUP" })
        Vorp::OnBoardingWizard::instance()->setShown(QString::fromLatin1(step), true);
}

template <typename T> T* contextObject(MainWindowScene& window, const char* name)
{
    return qobject_cast<T*>(
        window.scene().engine().rootContext()->contextProperty(QString::fromLatin1(name)).value<QObject*>());
}

} // namespace QuillonAppTest
