// The mixer's channel list offscreen over a wm24's 26 strips with an
// instrument on every input: made and shown to its first frame against the
// same list with a one-rectangle delegate, and one meter frame applied to
// every strip and drawn against a frame of the same scene with nothing changed.
#include "core/ApplicationFolders.h"
#include "core/ApplicationFonts.h"
#include "mixer/MixerChModel.h"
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

// The scene's context with a set-up wm24 in the mixer mode, in a fresh home.
struct MixerScene
{
    MixerScene()
        : objects(nullptr)
    {
        for (const char* variable : { "HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME" })
            qputenv(variable, home.path().toLocal8Bit() + '/' + variable);
        Vorp::makeApplicationFolders();
        Vorp::registerQmlTypes();
        Vorp::installApplicationFonts();
        engine.addImportPath(QStringLiteral("qrc:/qml"));
        QQmlContext* context = engine.rootContext();
        objects.setContextProperties(context);
        context->setContextProperty(QStringLiteral("scaleFactor"), 1.0);
        context->setContextProperty(QStringLiteral("fontFactor"), 1.0);
        Vorp::MixerModel& mixer = objects.mixerModel();
        mixer.finishLoading(QString(), Vorp::MixerModel::WM24);
        mixer.setIsDisconnected(false);
        for (int i = 0; i < mixer.numInputs(); ++i)
            mixer.addInstrumentAtChannelSlot(i, 2, 4);
        objects.applicationState().setInMixerMode(true);
    }

    QTemporaryDir home;
    Vorp::SceneObjects objects;
    QQmlEngine engine;
};

MixerScene& mixerScene()
{
    static MixerScene scene;
    return scene;
}

const QByteArray windowHead = "import QtQuick 2.15\nimport QtQuick.Window 2.15\nimport \"Components\"\n"
                              "Window { width: 1366; height: 768\n"
                              "  property var dragMouseArea: null\n"
                              "  Item { id: dragItem; property string imgSource; property int channelIndex: -1 }\n";

const QByteArray contentArea = windowHead + "  ContentArea { anchors.fill: parent }\n}\n";
const QByteArray plainList = windowHead
    + "  ListView { anchors.fill: parent; anchors.leftMargin: 202; anchors.topMargin: 20;"
      " orientation: ListView.Horizontal; cacheBuffer: 2000; model: mixerModel\n"
      "    delegate: Rectangle { width: 157; height: ListView.view.height - 20; color: 'black' } }\n}\n";

void waitForFrame(QQuickWindow* window)
{
    QEventLoop frame;
    QObject::connect(window, &QQuickWindow::frameSwapped, &frame, &QEventLoop::quit);
    QTimer::singleShot(10000, &frame, &QEventLoop::quit);
    window->update();
    frame.exec();
}

std::unique_ptr<QObject> create(const QByteArray& qml)
{
    QQmlComponent component(&mixerScene().engine);
    component.setData(qml, QUrl(QStringLiteral("qrc:/qml/BenchWindow.qml")));
    return std::unique_ptr<QObject>(component.create());
}

// The component is compiled once before the timing: what is measured is
// making the strips and drawing them.
void toFirstFrame(benchmark::State& state, const QByteArray& qml)
{
    create(qml);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (auto _ : state) {
        std::unique_ptr<QObject> root = create(qml);
        auto* window = qobject_cast<QQuickWindow*>(root.get());
        if (!window) {
            state.SkipWithError("the window did not load");
            return;
        }
        window->show();
        waitForFrame(window);
        state.PauseTiming();
        root.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
}

void BM_PlainListToFirstFrame(benchmark::State& state)
{
    toFirstFrame(state, plainList);
}

void BM_ContentAreaToFirstFrame(benchmark::State& state)
{
    toFirstFrame(state, contentArea);
}

// One frame of the content area, with or without a new level on every strip.
void frames(benchmark::State& state, bool meters)
{
    std::unique_ptr<QObject> root = create(contentArea);
    auto* window = qobject_cast<QQuickWindow*>(root.get());
    if (!window) {
        state.SkipWithError("the window did not load");
        return;
    }
    window->show();
    waitForFrame(window);
    Vorp::MixerModel& mixer = mixerScene().objects.mixerModel();
    const int channelRole = mixer.roleNames().key("mixerChannel");
    double level = 0.3;
    for (auto _ : state) {
        if (meters) {
            level = level == 0.3 ? 0.6 : 0.3;
            for (int i = 0; i < mixer.rowCount(); ++i)
                mixer.data(mixer.index(i), channelRole).value<Vorp::MixerChModel*>()->setVuPostFader(level);
        }
        waitForFrame(window);
    }
    root.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void BM_FrameWithConstantMeters(benchmark::State& state)
{
    frames(state, false);
}

void BM_FrameWithAMeterFrame(benchmark::State& state)
{
    frames(state, true);
}

} // namespace

BENCHMARK(BM_PlainListToFirstFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ContentAreaToFirstFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrameWithConstantMeters)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrameWithAMeterFrame)->Unit(benchmark::kMillisecond);
