#pragma once

#include <QtCore/QUrl>

#include <functional>

class QQmlApplicationEngine;

namespace Vorp {

// What a start of the application may change: main() takes the defaults;
// tests and the screenshot tool shorten the pauses and walk the scene from
// the hook, which runs once the scene has loaded and everything has started.
struct StartupOptions
{
    // How long the splash stays up, the user-interface thread blocked.
    int splashPauseMs = 2000;
    // How long after the scene has loaded networking starts.
    int networkingDelayMs = 2000;
    // How long taking the application down may last once the system is
    // saved before the process ends regardless.
    int shutdownLimitMs = 5000;
    QUrl sceneUrl = QUrl(QStringLiteral("qrc:/qml/main.qml"));
    // Runs just before the scene loads, with the log handler in place.
    std::function<void(QQmlApplicationEngine& engine)> beforeSceneLoaded;
    std::function<void(QQmlApplicationEngine& engine)> afterSceneLoaded;
};

} // namespace Vorp
