// A hostile mixer's flood through the program's own path: the application's
// models as the entry function builds them, the main window shown offscreen
// on the mixer's screens with its strips, and a simulated mixer on loopback port 80 (the
// port the application's link uses) on a thread of its own. The mixer reports
// 300 LanBus devices over its inputs (the store takes 256 and refuses the
// rest; the last report of each input moves a stored device there, so that
// every strip's values go to the store) and, once the models have taken
// them, sends 30,000 value reports a second for QUILLON_FLOOD_SECONDS
// (else 10 s) over the socket, then one more LanBus report, the marker.
// "behind_s" is the time from the marker's leaving the mixer to the models'
// taking it; "rss_kept_mb" the memory the process holds after that beyond
// what it held before the flood, "rss_peak_mb" the most it held meanwhile.
// The baseline is the marker alone, with nothing flooding.
//
// Needs a network sandbox (scripts/netns-run) to listen on port 80.
#include "MixerPeer.h"
#include "SceneEngine.h"

#include "mixer/MixerChModel.h"
#include "mixer/MixerModel.h"
#include "mixerlink/MixerValue.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDeadlineTimer>
#include <QtCore/QEventLoop>
#include <QtCore/QFile>
#include <QtCore/QTimer>
#include <QtQml/QQmlComponent>
#include <QtQuick/QQuickWindow>

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <memory>
#include <thread>

namespace {

using QuillonBench::MixerPeer;
using Clock = std::chrono::steady_clock;

constexpr int linesPerSecond = 30000;
constexpr int reportedDevices = 300;

int floodSeconds()
{
    const int seconds = qEnvironmentVariableIntValue("QUILLON_FLOOD_SECONDS");
    return seconds > 0 ? seconds : 10;
}

double residentMb()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.value(1).toDouble() * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// The application's models and the main window on the mixer's screens.
class FloodScene
{
public:
    FloodScene()
    {
        QQmlContext* context = scene.engine.rootContext();
        context->setContextProperty(QStringLiteral("scaleFactor"), 1.0);
        context->setContextProperty(QStringLiteral("fontFactor"), 1.0);
        scene.objects.appSettings().setShowSystemOnBoarding(false);
        scene.objects.appSettings().setShowMixerOnBoarding(false);
    }

    Vorp::MixerModel& mixer() { return scene.objects.mixerModel(); }

    // Connects to the peer and shows the list; false when either fails.
    bool connectAndShow(MixerPeer& peer, const QString& modelWord)
    {
        mixer().connectToDevice(QStringLiteral("127.0.0.1"), modelWord);
        bool settled = false;
        QObject::connect(&mixer(), &Vorp::MixerModel::allCommandsReceived, &mixer(), [&] { settled = true; });
        QDeadlineTimer deadline(30000);
        while (!settled && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        if (!settled || mixer().isDisconnected() || mixer().wmModelString() != modelWord || peer.port() == 0)
            return false;
        if (!m_window) {
            QQmlComponent component(&scene.engine, QUrl(QStringLiteral("qrc:/qml/main.qml")));
            m_root.reset(component.create());
            m_window = qobject_cast<QQuickWindow*>(m_root.get());
            if (!m_window)
                return false;
            m_window->resize(1366, 768);
            m_window->show();
            // From the lobby to the mixer's screens, as the user goes there.
            if (QObject* lobby = m_root->findChild<QObject*>(QStringLiteral("lobbyOverlay")))
                QMetaObject::invokeMethod(lobby, "close");
            scene.objects.applicationState().setInMixerMode(true);
        }
        QEventLoop frame;
        QObject::connect(m_window, &QQuickWindow::frameSwapped, &frame, &QEventLoop::quit);
        QTimer::singleShot(10000, &frame, &QEventLoop::quit);
        m_window->update();
        frame.exec();
        return true;
    }

    QuillonBench::SceneEngine scene;

private:
    std::unique_ptr<QObject> m_root;
    QQuickWindow* m_window = nullptr;
};

// Report i of the flood: in turn the fader, pan, an aux send, an equaliser
// gain and the compressor's threshold of every input, each with another value.
QByteArray floodLine(int i, int inputs, double* value)
{
    static const char* const words[] = { "mix", "pan", "aux.1.value", "eq.b2.gain", "dyn.threshold" };
    const int input = i % inputs;
    const int word = (i / inputs) % 5;
    *value = (i % 1000 + 1) / 1001.0;
    return "SETD^i." + QByteArray::number(input) + '.' + words[word] + '^' + QByteArray::number(*value, 'g', 6) + '\n';
}

// Sends the flood at its rate from a thread of its own through the peer,
// then the marker; the time the marker left is set in markerSent.
void sendFlood(MixerPeer& peer, int inputs, int lines, std::atomic<qint64>& markerSent, const QByteArray& marker,
    const std::atomic<bool>& stop, QVector<double>& lastFader)
{
    const auto start = Clock::now();
    int sent = 0;
    while (sent < lines && !stop) {
        const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
        const int due = std::min(lines, static_cast<int>(elapsed * linesPerSecond));
        QByteArray bytes;
        for (; sent < due; ++sent) {
            double value = 0;
            bytes += floodLine(sent, inputs, &value);
            if ((sent / inputs) % 5 == 0)
                lastFader[sent % inputs] = value;
        }
        if (!bytes.isEmpty())
            QMetaObject::invokeMethod(
                &peer.mixer(), [&peer, bytes] { peer.mixer().send(bytes); }, Qt::QueuedConnection);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    QMetaObject::invokeMethod(
        &peer.mixer(),
        [&peer, &markerSent, marker] {
            markerSent = Clock::now().time_since_epoch().count();
            peer.mixer().send(marker + '\n');
        },
        Qt::QueuedConnection);
}

void runFlood(benchmark::State& state, bool flood)
{
    static const char* const modelWords[] = { "", "wm12", "wm16", "wm24" };
    const QByteArray modelWord = modelWords[state.range(0)];
    MixerPeer peer(modelWord, 80);
    FloodScene scene;
    if (!scene.connectAndShow(peer, QString::fromLatin1(modelWord))) {
        state.SkipWithError("no mixer on loopback port 80 (run inside scripts/netns-run), or the scene did not load");
        return;
    }
    Vorp::MixerModel& mixer = scene.mixer();
    const int inputs = mixer.numInputs();
    const int lines = flood ? linesPerSecond * floodSeconds() : 0;
    // Device ids of this run's own, so that every run finds the store as full.
    const QByteArray device = "T9-" + modelWord + (flood ? "-flood-" : "-alone-");
    const QByteArray marker = "MSG^[LANBUS].0:" + device + "marker";
    QVector<double> lastFader(inputs, -1);
    double behind = 0;
    double keptMb = 0;
    double peakMb = 0;
    bool stateHeld = true;
    for (auto _ : state) {
        QByteArray reports;
        for (int i = 0; i < reportedDevices; ++i) {
            // The last report of each input moves a stored device to it.
            const int moved = i - (reportedDevices - inputs);
            const int input = moved < 0 ? i % inputs : (moved + 1) % inputs;
            const int id = moved < 0 ? i : moved;
            reports += "MSG^[LANBUS]." + QByteArray::number(input) + ':' + device + QByteArray::number(id) + '\n';
        }
        int devicesFound = 0;
        const QMetaObject::Connection reported = QObject::connect(
            &mixer, &Vorp::MixerModel::lanBusInputFound, [&devicesFound](int, const QString&) { ++devicesFound; });
        QMetaObject::invokeMethod(
            &peer.mixer(), [&peer, reports] { peer.mixer().send(reports); }, Qt::QueuedConnection);
        QDeadlineTimer reportsTaken(60000);
        while (devicesFound < reportedDevices && !reportsTaken.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QObject::disconnect(reported);
        if (devicesFound < reportedDevices) {
            state.SkipWithError("the LanBus reports were not all taken");
            break;
        }

        const double before = residentMb();
        peakMb = before;
        std::atomic<qint64> markerSent { 0 };
        qint64 markerTaken = 0;
        QEventLoop loop;
        const QMetaObject::Connection found
            = QObject::connect(&mixer, &Vorp::MixerModel::lanBusInputFound, &loop, [&](int, const QString& id) {
                  if (id.toLatin1() == marker.mid(marker.indexOf(':') + 1)) {
                      markerTaken = Clock::now().time_since_epoch().count();
                      loop.quit();
                  }
              });
        QTimer sample;
        QObject::connect(&sample, &QTimer::timeout, [&] { peakMb = std::max(peakMb, residentMb()); });
        sample.start(100);
        QTimer::singleShot((floodSeconds() + 240) * 1000, &loop, [&] {
            state.SkipWithError("the marker was not taken within four minutes of the flood's end");
            loop.quit();
        });
        std::atomic<bool> stop { false };
        std::thread feeder([&] { sendFlood(peer, inputs, lines, markerSent, marker, stop, lastFader); });
        loop.exec();
        stop = true;
        feeder.join();
        QObject::disconnect(found);
        sample.stop();
        if (markerTaken == 0)
            break;
        behind = std::max(behind, std::chrono::duration<double>(Clock::duration(markerTaken - markerSent)).count());
        // What the screens drew meanwhile and what was freed at the turn's end.
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        keptMb = std::max(keptMb, residentMb() - before);
        for (int i = 0; i < inputs; ++i)
            if (lastFader[i] >= 0 && std::abs(mixer.channelModelAt(i)->gain() - lastFader[i]) > 1e-5)
                stateHeld = false;
    }
    if (!stateHeld)
        state.SkipWithError("a fader does not hold the last value the mixer reported");
    state.counters["behind_s"] = behind;
    state.counters["rss_kept_mb"] = keptMb;
    state.counters["rss_peak_mb"] = peakMb;
    state.SetLabel(QStringLiteral("%1 inputs, %2 lines").arg(inputs).arg(lines).toStdString());
    state.SetItemsProcessed(state.iterations() * lines);
    mixer.connectToDevice(QString(), QString());
    QCoreApplication::processEvents();
}

void BM_FloodThenLanBusMarker(benchmark::State& state)
{
    runFlood(state, true);
}
BENCHMARK(BM_FloodThenLanBusMarker)
    ->Arg(Vorp::MixerModel::WM12)
    ->Arg(Vorp::MixerModel::WM16)
    ->Arg(Vorp::MixerModel::WM24)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_LanBusMarkerAloneBaseline(benchmark::State& state)
{
    runFlood(state, false);
}
BENCHMARK(BM_LanBusMarkerAloneBaseline)
    ->Arg(Vorp::MixerModel::WM24)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace
