#pragma once

// The main window's engine for the application's benchmarks: the models as
// the entry function builds them, in a fresh temporary home, and the scene's
// context as the entry function gives it.
#include "core/ApplicationFolders.h"
#include "core/ApplicationFonts.h"
#include "shell/QmlRegistrations.h"
#include "shell/SceneObjects.h"

#include <QtCore/QByteArray>
#include <QtCore/QTemporaryDir>
#include <QtQml/QQmlComponent>
#include <QtQml/QQmlContext>
#include <QtQml/QQmlEngine>

#include <memory>

namespace QuillonBench {

// The user's folders of the run: a fresh temporary home, so the scene reads
// and writes nothing of the user's.
struct TemporaryHome
{
    TemporaryHome()
    {
        for (const char* variable : { "HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME" })
            qputenv(variable, home.path().toLocal8Bit() + '/' + variable);
        Vorp::makeApplicationFolders();
    }

    QTemporaryDir home;
};

struct SceneEngine
{
    SceneEngine()
        : objects(nullptr)
    {
        Vorp::registerQmlTypes();
        Vorp::installApplicationFonts();
        engine.addImportPath(QStringLiteral("qrc:/qml"));
        QQmlContext* context = engine.rootContext();
        context->setContextProperty(QStringLiteral("desktopAvailableWidth"), 1366);
        context->setContextProperty(QStringLiteral("desktopAvailableHeight"), 768);
        objects.setContextProperties(context);
        // Stands for the start-up splash screen (a widget), which the scene
        // closes on showing.
        QQmlComponent splashDouble(&engine);
        splashDouble.setData("import QtQml 2.15\nQtObject { function close() {} }\n", QUrl());
        splash.reset(splashDouble.create());
        context->setContextProperty(QStringLiteral("splash"), splash.get());
    }

    TemporaryHome home;
    Vorp::SceneObjects objects;
    QQmlEngine engine;
    std::unique_ptr<QObject> splash;
};

} // namespace QuillonBench
