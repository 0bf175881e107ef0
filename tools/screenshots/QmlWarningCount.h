#pragma once

#include <QtQml/QQmlEngine>

// Counts the QML warnings and errors of a running scene (messages of the "qml"
// and "js" categories, and the engine's own warnings, which it also prints),
// passing every message on to the handler installed before. Install it once
// the application's log handler is in place.
namespace QmlWarningCount {

void install(QQmlEngine& engine);
int count();

} // namespace QmlWarningCount
