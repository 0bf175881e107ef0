#pragma once

#include "MainWindowScene.h"

#include <QtCore/QObject>
#include <QtQml/QQmlContext>
#include <QtTest/qtestsystem.h>

#include <functional>

namespace QuillonAppTest {

inline bool visible(QObject* object)
{
    return object && object->property("visible").toBool();
}

inline bool waitUntil(const std::function<bool()>& condition)
{
    return QTest::qWaitFor(condition, 5000);
}

// The object of that name below parent: names repeat across the scene, so a
// screen's buttons are looked for inside the screen.
inline QObject* child(QObject* parent, const char* objectName)
{
    return parent ? parent->findChild<QObject*>(QString::fromLatin1(objectName)) : nullptr;
}

// A button's click as the scene's buttons report it.
inline void press(QObject* button)
{
    QMetaObject::invokeMethod(button, "clicked");
}

template <typename T> T* contextObject(MainWindowScene& window, const char* name)
{
    return qobject_cast<T*>(
        window.scene().engine().rootContext()->contextProperty(QString::fromLatin1(name)).value<QObject*>());
}

} // namespace QuillonAppTest
