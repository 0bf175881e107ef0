/*
 * Turns a link's signals and dispatched lines into one chronological list of text events that a
 * test can wait on, check for order or slice around a given event. Signals arrive through
 * connections and lines through a direct call, and both note when they run off the recorder's own
 * thread. Searches compare whole event strings, so a test must spell an event exactly as it is
 * built here.
 */
#include "LinkRecorder.h"

#include "mixerlink/MixerConnect.h"

#include <QtCore/QThread>
#include <QtTest/QTest>

using Vorp::MixerConnect;

namespace MixerLinkTest {

void LinkRecorder::watch(MixerConnect& link)
{
    auto record = [this](const QString& event) {
        if (QThread::currentThread() != thread())
            offThread = true;
        events.append(event);
    };
    // A boolean is formatted as a number, so true reads "disconnected 1" and false "disconnected
    // 0".
    connect(&link, &MixerConnect::disconnectedChanged, this,
        [record](bool value) { record(QStringLiteral("disconnected %1").arg(value)); });
    connect(&link, &MixerConnect::offlineModeChanged, this,
        [record](bool value) { record(QStringLiteral("offline %1").arg(value)); });
    connect(&link, &MixerConnect::simulateTypeChanged, this,
        [record](MixerConnect::SIMULATE_TYPE type) { record(QStringLiteral("simulate %1").arg(type)); });
    connect(&link, &MixerConnect::mixerWMTypeChanged, this,
        [record](const QString& word) { record(QStringLiteral("model ") + word); });
    connect(&link, &MixerConnect::connectingToMixer, this,
        [record](bool value) { record(QStringLiteral("connecting %1").arg(value)); });
    connect(&link, &MixerConnect::allCommandsReceived, this, [record] { record(QStringLiteral("all commands")); });
    connect(&link, &MixerConnect::receiveFromMixer, this,
        [record](bool value) { record(QStringLiteral("receive %1").arg(value)); });
    connect(&link, &MixerConnect::returnCompared, this,
        [record](bool differs) { record(QStringLiteral("compared %1").arg(differs)); });
    connect(
        &link, &MixerConnect::loadOfflineUserPresetList, this, [record] { record(QStringLiteral("user presets")); });
    connect(&link, &MixerConnect::lanBusLinesDone, this, [record] { record(QStringLiteral("lanbus done")); });
    connect(&link, &MixerConnect::wrongMixerModel, this,
        [record](const QString& address, const QString& reported, const QString& expected) {
            record(QStringLiteral("wrong model %1 %2 %3").arg(address, reported, expected));
        });
}

void LinkRecorder::dispatchLine(const QByteArray& line)
{
    if (QThread::currentThread() != thread())
        offThread = true;
    // The raw bytes are kept here, while the copy in the event list passes through UTF-8 decoding
    // and holds the line's place among the signals.
    lines.append(line);
    events.append(QStringLiteral("line ") + QString::fromUtf8(line));
}

// Past events count too, so a match already recorded returns at once; call clear() first to wait
// for a repeat.
bool LinkRecorder::waitFor(const QString& event, int timeoutMs) const
{
    return QTest::qWaitFor([&] { return events.contains(event); }, timeoutMs);
}

bool LinkRecorder::waitForLine(const QByteArray& line, int timeoutMs) const
{
    return QTest::qWaitFor([&] { return lines.contains(line); }, timeoutMs);
}

// Other events may lie between the expected ones. Stepping past each hit makes a repeat need its
// own occurrence: with a, b, a recorded, {a, a} passes and {b, b} fails.
bool LinkRecorder::inOrder(const QStringList& expected) const
{
    int from = 0;
    for (const QString& event : expected) {
        from = events.indexOf(event, from);
        if (from < 0)
            return false;
        ++from;
    }
    return true;
}

QList<QByteArray> LinkRecorder::linesAfter(const QString& event) const
{
    const int at = events.indexOf(event);
    return at < 0 ? QList<QByteArray>() : linesAmong(at + 1, events.size());
}

// An event that never came gives every line so far, whereas linesAfter() gives none.
QList<QByteArray> LinkRecorder::linesBefore(const QString& event) const
{
    const int at = events.indexOf(event);
    return linesAmong(0, at < 0 ? events.size() : at);
}

QList<QByteArray> LinkRecorder::linesAmong(int from, int to) const
{
    QList<QByteArray> among;
    for (int i = from; i < to; ++i) {
        // The 5 is the length of the "line " prefix added by dispatchLine().
        if (events[i].startsWith(QLatin1String("line ")))
            among.append(events[i].mid(5).toUtf8());
    }
    return among;
}

void LinkRecorder::clear()
{
    events.clear();
    lines.clear();
}

} // namespace MixerLinkTest
