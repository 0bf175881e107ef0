// Loading the main window to its first frame, offscreen, against a trivial
// ApplicationWindow in the same engine: the cost of the scene itself. The
// component cache is cleared before each load, so every load compiles the
// scene; clearing it and destroying the window are left out of the time.
#include "SceneEngine.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QEventLoop>
#include <QtCore/QTimer>
#include <QtQml/QQmlComponent>
#include <QtQuick/QQuickWindow>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

void loadToFirstFrame(benchmark::State& state, const QByteArray& qml, const QUrl& url)
{
    static QuillonBench::SceneEngine scene;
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
