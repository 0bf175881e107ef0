// Loudspeakers of fresh ids found and lost over and over, as a LAN whose
// loudspeakers renew their ids does it: rounds of 50 nodes that connect and
// then close, applied by the link to the loudspeaker system model behind the
// main window (offscreen). Each apply of an event and each pass of the event
// loop is a turn. By default 450 rounds, 22,500 connections: twelve minutes of
// 50 ids renewed every 3 s, each reconnecting once in between. The baseline is
// the first twentieth of the rounds: the counters give its resident memory,
// longest turn and mean round against those at the end.
#include "SceneEngine.h"

#include "loudspeakerlink/MarshalItem.h"
#include "loudspeakerlink/NodeStateApplier.h"
#include "loudspeakerlink/Vexlink3ConsoleExtension.h"

#include "EveryNodeConnected.h"
#include "app/support/StartedFramework.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QEventLoop>
#include <QtCore/QFile>
#include <QtCore/QTimer>
#include <QtQuick/QQuickWindow>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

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

void BM_LoudspeakerChurnBehindTheMainWindow(benchmark::State& state)
{
    QuillonAppTest::StartedFramework framework;
    QuillonBench::SceneEngine scene;
    scene.objects.waypostInformation().loadDeviceDescriptions();
    scene.objects.applicationState().setOnlineState(Vorp::ApplicationState::Online);
    QQmlComponent component(&scene.engine, QUrl(QStringLiteral("qrc:/qml/main.qml")));
    std::unique_ptr<QObject> root(component.create());
    auto* window = qobject_cast<QQuickWindow*>(root.get());
    if (window == nullptr) {
        state.SkipWithError("the scene did not load");
        return;
    }
    window->show();

    Vexlink3::Vexlink3ConsoleExtension extension;
    extension.CreateOwnDevice(1, 60001, "host");
    EveryNodeConnected library;
    std::uint32_t deviceNumber = 1;
    Vexlink3::NodeStateApplier applier(extension, [&deviceNumber] { return ++deviceNumber; });
    applier.setLibrary(&library);
    applier.setDirectory(scene.objects.speakersModel().speakerDirectory());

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
    applier.setDirectory(nullptr);
    applier.closeAll();
}

} // namespace

BENCHMARK(BM_LoudspeakerChurnBehindTheMainWindow)->Iterations(1)->Unit(benchmark::kSecond);
