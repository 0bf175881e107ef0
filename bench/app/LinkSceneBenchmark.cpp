// The loudspeakers' link behind the main window. Loudspeakers of fresh ids
// found and lost over and over, as a LAN whose loudspeakers renew their ids
// does it: rounds of 50 nodes that connect and
// then close, applied by the link to the loudspeaker system model behind the
// main window (offscreen). Each apply of an event and each pass of the event
// loop is a turn. By default 450 rounds, 22,500 connections: twelve minutes of
// 50 ids renewed every 3 s, each reconnecting once in between. The baseline is
// the first twentieth of the rounds: the counters give its resident memory,
// longest turn and mean round against those at the end. And one loudspeaker
// flooding Set values (below).
#include "SceneEngine.h"

#include "loudspeakerlink/MarshalDrain.h"
#include "loudspeakerlink/MarshalItem.h"
#include "loudspeakerlink/NodeStateApplier.h"
#include "loudspeakerlink/Vexlink3ConsoleExtension.h"

#include "EveryNodeConnected.h"
#include "app/support/StartedFramework.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>
#include <QtCore/QEventLoop>
#include <QtCore/QFile>
#include <QtCore/QTimer>
#include <QtQuick/QQuickWindow>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>

namespace {

double residentMegabytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    return 0;
}

int rounds()
{
    bool ok = false;
    const int value = qEnvironmentVariableIntValue("QUILLON_CHURN_ROUNDS", &ok);
    return ok && value > 0 ? value : 450;
}

Vexlink3::MarshalItem connected(int n, Vexlink3::ConnectionHandle connection)
{
    char guid[40];
    std::snprintf(guid, sizeof guid, "c4a70000-0000-4000-8000-%012d", n);
    Vexlink3::MarshalItem item;
    item.kind = Vexlink3::MarshalItem::Kind::NodeConnected;
    item.connection = connection;
    Vexlink3::ConnectionGuid::Parse(guid, item.guid);
    item.disco = std::make_unique<Vexlink3::Disco>();
    Vexlink3::Message& disco = *item.disco;
    disco.SetValue("Guid", guid);
    disco.SetValue("Classname", "VKTKWD312");
    disco.SetValue("IP", "10.0." + std::to_string(n / 250 % 250) + "." + std::to_string(n % 250 + 1));
    disco.SetValue("MAC", "00:11:22:33:44:55");
    disco.SetValue("FirmwareVersion", "2.0.1");
    return item;
}

// The main window shown offscreen over the application's models, and the
// link's user-interface side applying events to its loudspeaker system model.
struct LinkBehindTheMainWindow
{
    LinkBehindTheMainWindow()
    {
        scene.objects.waypostInformation().loadDeviceDescriptions();
        scene.objects.applicationState().setOnlineState(Vorp::ApplicationState::Online);
        QQmlComponent component(&scene.engine, QUrl(QStringLiteral("qrc:/qml/main.qml")));
        root.reset(component.create());
        if (auto* window = qobject_cast<QQuickWindow*>(root.get()))
            window->show();
        extension.CreateOwnDevice(1, 60001, "host");
        applier.setLibrary(&library);
        applier.setDirectory(scene.objects.speakersModel().speakerDirectory());
    }
    ~LinkBehindTheMainWindow()
    {
        applier.setDirectory(nullptr);
        applier.closeAll();
    }
    bool shown() const { return qobject_cast<QQuickWindow*>(root.get()) != nullptr; }

    QuillonAppTest::StartedFramework framework;
    QuillonBench::SceneEngine scene;
    std::unique_ptr<QObject> root;
    Vexlink3::Vexlink3ConsoleExtension extension;
    EveryNodeConnected library;
    std::uint32_t deviceNumber = 1;
    Vexlink3::NodeStateApplier applier { extension, [this] { return ++deviceNumber; } };
};

void BM_LoudspeakerChurnBehindTheMainWindow(benchmark::State& state)
{
    LinkBehindTheMainWindow link;
    if (!link.shown()) {
        state.SkipWithError("the scene did not load");
        return;
    }
    Vexlink3::NodeStateApplier& applier = link.applier;

    using Clock = std::chrono::steady_clock;
    double longestMs = 0;
    double spentMs = 0;
    const auto timed = [&](const auto& turn) {
        const Clock::time_point start = Clock::now();
        turn();
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        longestMs = std::max(longestMs, ms);
        spentMs += ms;
    };
    const auto loopPass = [] {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    };

    const int total = rounds();
    const int twentieth = std::max(1, total / 20);
    double firstRss = 0;
    double firstLongest = 0;
    double firstRoundMs = 0;
    int node = 0;
    for (auto _ : state) {
        for (int round = 0; round < total; ++round) {
            std::vector<Vexlink3::ConnectionHandle> open;
            for (int i = 0; i < 50; ++i) {
                open.push_back(Vexlink3::ConnectionHandle::Next());
                Vexlink3::MarshalItem item = connected(++node, open.back());
                timed([&] { applier.apply(item); });
            }
            timed(loopPass);
            for (const Vexlink3::ConnectionHandle connection : open) {
                Vexlink3::MarshalItem item;
                item.kind = Vexlink3::MarshalItem::Kind::NodeClosed;
                item.connection = connection;
                timed([&] { applier.apply(item); });
            }
            timed(loopPass);
            if (round + 1 == twentieth) {
                firstRss = residentMegabytes();
                firstLongest = longestMs;
                firstRoundMs = spentMs / twentieth;
                longestMs = 0;
            }
            if (round + 1 == total - twentieth)
                spentMs = 0;
        }
    }
    state.counters["connections"] = node;
    state.counters["rss_first_MB"] = firstRss;
    state.counters["rss_last_MB"] = residentMegabytes();
    state.counters["longest_turn_first_ms"] = firstLongest;
    state.counters["longest_turn_after_ms"] = longestMs;
    state.counters["round_first_ms"] = firstRoundMs;
    state.counters["round_last_ms"] = spentMs / twentieth;
}

// One loudspeaker, found and shown, floods Set values for the seconds
// QUILLON_FLOOD_SECONDS gives (5): 150,000 a second (about 10 MB/s), posted
// from another thread as the library does, a hundredth of a second's worth
// every 10 ms; the node's bound of waiting events drops what does not fit.
// The drain applies them in turns of the event loop; a zero-time timer fires
// once a pass of the loop, so the longest gap between its firings is the
// longest turn. The baseline: turns without a budget.
void floodOfSets(benchmark::State& state, int budgetMs)
{
    bool ok = false;
    const int seconds = qEnvironmentVariableIntValue("QUILLON_FLOOD_SECONDS", &ok);
    const int perSecond = 150000;
    const int values = perSecond * (ok && seconds > 0 ? seconds : 5);
    LinkBehindTheMainWindow link;
    if (!link.shown()) {
        state.SkipWithError("the scene did not load");
        return;
    }
    const Vexlink3::ConnectionHandle connection = Vexlink3::ConnectionHandle::Next();
    Vexlink3::MarshalItem found = connected(1, connection);
    link.applier.apply(found);
    QCoreApplication::processEvents();

    Vexlink3::MarshalQueue queue;
    queue.open();
    QObject userInterface;
    long applied = 0;
    std::unique_ptr<Vexlink3::MarshalDrain> drain;
    drain = std::make_unique<Vexlink3::MarshalDrain>(
        queue,
        [&](Vexlink3::MarshalItem& item) {
            link.applier.apply(item);
            ++applied;
        },
        [&] {
            QMetaObject::invokeMethod(
                &userInterface, [&] { drain->turn(); }, Qt::QueuedConnection);
        });
    drain->setBudget(Vorp::TurnBudget(budgetMs));
    queue.setWake([&] { drain->wake(); });
    double longestMs = 0;
    for (auto _ : state) {
        std::atomic<bool> sent { false };
        std::thread node([&] {
            auto next = std::chrono::steady_clock::now();
            for (int i = 0; i < values; ++i) {
                if (i % (perSecond / 100) == 0) {
                    std::this_thread::sleep_until(next);
                    next += std::chrono::milliseconds(10);
                }
                Vexlink3::MarshalItem item;
                item.kind = Vexlink3::MarshalItem::Kind::Value;
                item.connection = connection;
                item.path = "\\\\Node\\Output Gain\\SV\\Channel_1_Gain";
                item.text = std::to_string(-(i % 20));
                queue.post(std::move(item));
            }
            sent = true;
        });
        QEventLoop loop;
        QTimer pass;
        QElapsedTimer clock;
        clock.start();
        qint64 last = 0;
        QObject::connect(&pass, &QTimer::timeout, [&] {
            const qint64 now = clock.nsecsElapsed();
            longestMs = std::max(longestMs, double(now - last) / 1e6);
            last = now;
            if (sent && queue.pendingEvents() == 0)
                loop.quit();
        });
        pass.start(0);
        loop.exec();
        node.join();
    }
    queue.close();
    state.counters["longest_turn_ms"] = longestMs;
    state.counters["applied"] = double(applied);
}

void BM_FloodOfSetsInTurnsOf10ms(benchmark::State& state)
{
    floodOfSets(state, 10);
}

void BM_FloodOfSetsInUnboundedTurns(benchmark::State& state)
{
    floodOfSets(state, 3600 * 1000);
}

} // namespace

BENCHMARK(BM_LoudspeakerChurnBehindTheMainWindow)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_FloodOfSetsInTurnsOf10ms)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FloodOfSetsInUnboundedTurns)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
