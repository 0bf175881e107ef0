// Loading the main window to its first frame, offscreen, against a trivial
// ApplicationWindow in the same engine: the cost of the scene itself. The
// component cache is cleared before each load, so every load compiles the
// scene; clearing it and destroying the window are left out of the time.
#include "core/ApplicationFolders.h"
#include "core/ApplicationFonts.h"
#include "shell/QmlRegistrations.h"
#include "shell/SceneObjects.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QEventLoop>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTimer>
#include <QtQml/QQmlComponent>
#include <QtQml/QQmlContext>
#include <QtQml/QQmlEngine>
#include <QtQuick/QQuickWindow>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// The user's folders of the run: a fresh temporary home, so loading the scene
// reads and writes nothing of the user's.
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

// The engine with the scene's context, as the entry function gives it.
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

void loadToFirstFrame(benchmark::State& state, const QByteArray& qml, const QUrl& url)
{
    static SceneEngine scene;
    for (auto _ : state) {
        // Emptying the cache and taking the last window down are not loading.
        state.PauseTiming();
        scene.engine.clearComponentCache();
        state.ResumeTiming();
        QQmlComponent component(&scene.engine);
        if (qml.isEmpty())
            component.loadUrl(url);
        else
            component.setData(qml, url);
        std::unique_ptr<QObject> root(component.create());
        auto* window = qobject_cast<QQuickWindow*>(root.get());
        if (!window) {
            state.SkipWithError("the scene did not load");
            return;
        }
        QEventLoop frame;
        QObject::connect(window, &QQuickWindow::frameSwapped, &frame, &QEventLoop::quit);
        QTimer::singleShot(10000, &frame, &QEventLoop::quit);
        window->show();
        frame.exec();
        state.PauseTiming();
        root.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
}

void BM_MainWindowToFirstFrame(benchmark::State& state)
{
    loadToFirstFrame(state, QByteArray(), QUrl(QStringLiteral("qrc:/qml/main.qml")));
}

void BM_TrivialWindowToFirstFrame(benchmark::State& state)
{
    loadToFirstFrame(state,
        "import QtQuick 2.15\nimport QtQuick.Controls 2.15\nApplicationWindow { width: 1366; height: 768 }",
        QUrl(QStringLiteral("qrc:/qml/Trivial.qml")));
}

} // namespace

BENCHMARK(BM_TrivialWindowToFirstFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MainWindowToFirstFrame)->Unit(benchmark::kMillisecond);
