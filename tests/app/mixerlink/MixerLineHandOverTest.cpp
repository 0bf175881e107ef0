#include "mixerlink/MixerLineHandOver.h"
#include "mixerlink/MixerLineSink.h"
#include "mixerlink/MixerValueCheck.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QMap>
#include <QtCore/QSet>

#include <gtest/gtest.h>

#include <iterator>
#include <thread>

using namespace Vorp;

namespace {

class RecordingSink : public MixerLineSink
{
public:
    void dispatchLine(const QByteArray& line) override { lines.append(line); }

    QList<QByteArray> lines;
};

// A bound no test reaches.
constexpr qint64 roomy = qint64(1) << 40;

QList<QByteArray> numbered(int from, int count)
{
    QList<QByteArray> lines;
    for (int i = from; i < from + count; ++i)
        lines.append("SETD^i.0.mix^" + QByteArray::number(i));
    return lines;
}

// Turns of the event loop until the sink holds count lines; at most limit.
int turnsUntil(const RecordingSink& sink, int count, int limit = 10000)
{
    int turns = 0;
    while (sink.lines.size() < count && turns < limit) {
        QCoreApplication::processEvents();
        ++turns;
    }
    return turns;
}

} // namespace

// A flood of received lines once held the user-interface thread until the
// last was applied; now a turn of its event loop ends once it has spent the
// budget, and the lines keep their order across turns.
TEST(MixerLineHandOverTest, ATurnStopsAtItsBudget)
{
    // Every reading of the clock is one millisecond later.
    qint64 now = 0;
    MixerLineHandOver handOver(10, roomy, [&now] { return now += 1000000; });
    RecordingSink sink;
    handOver.setSink(&sink);
    for (int batch = 0; batch < 3; ++batch)
        handOver.post(numbered(batch * 20, 20));

    int turns = 0;
    int previous = 0;
    while (sink.lines.size() < 60 && turns < 100) {
        QCoreApplication::processEvents();
        ++turns;
        EXPECT_LE(sink.lines.size() - previous, 10) << "turn " << turns;
        previous = sink.lines.size();
    }
    EXPECT_GE(turns, 6);
    EXPECT_EQ(sink.lines, numbered(0, 60));

    // What fits the budget goes in one turn.
    sink.lines.clear();
    handOver.post(numbered(100, 3));
    QCoreApplication::processEvents();
    EXPECT_EQ(sink.lines, numbered(100, 3));
}

// The link's signals travel in the same queue: one posted after a batch
// that takes many turns waits for the batch's last line, and one posted
// before a batch comes before its first.
TEST(MixerLineHandOverTest, ASignalComesAfterEveryLinePostedBeforeIt)
{
    qint64 now = 0;
    MixerLineHandOver handOver(10, roomy, [&now] { return now += 1000000; });
    RecordingSink sink;
    handOver.setSink(&sink);
    QList<int> seen;
    handOver.post([&] { seen << sink.lines.size(); });
    handOver.post(numbered(0, 1000));
    handOver.post([&] { seen << sink.lines.size(); });
    handOver.post(numbered(1000, 10));
    handOver.post([&] { seen << sink.lines.size(); });

    EXPECT_GT(turnsUntil(sink, 1010), 50);
    QCoreApplication::processEvents();
    EXPECT_EQ(seen, (QList<int> { 0, 1000, 1010 }));
    EXPECT_EQ(sink.lines, numbered(0, 1010));
}

// As the link posts: from its own thread, while this thread takes one step a
// turn.
TEST(MixerLineHandOverTest, OrderHoldsAcrossThreads)
{
    MixerLineHandOver handOver(0, roomy);
    RecordingSink sink;
    handOver.setSink(&sink);
    QList<int> seen;
    std::thread poster([&] {
        for (int batch = 0; batch < 100; ++batch) {
            handOver.post(numbered(batch * 50, 50));
            handOver.post([&] { seen << sink.lines.size(); });
        }
    });
    turnsUntil(sink, 5000, 100000);
    poster.join();
    QCoreApplication::processEvents();
    QList<int> expected;
    for (int batch = 1; batch <= 100; ++batch)
        expected << batch * 50;
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(sink.lines, numbered(0, 5000));
}

// A receiver that runs a nested event loop (a dialog, a wait) goes on with
// the next line, not the one it is in, nor a later signal first.
TEST(MixerLineHandOverTest, ANestedEventLoopGoesOnInOrder)
{
    MixerLineHandOver handOver(1000, roomy);
    RecordingSink sink;
    handOver.setSink(&sink);
    QStringList events;
    handOver.post(numbered(0, 2));
    handOver.post([&] {
        events << QStringLiteral("nested");
        // Posted now, it has the nested loop take the queue.
        handOver.post(numbered(4, 1));
        QCoreApplication::processEvents();
        events << QStringLiteral("back");
    });
    handOver.post(numbered(2, 2));
    handOver.post([&] { events << QString::number(sink.lines.size()); });
    turnsUntil(sink, 5, 10);
    QCoreApplication::processEvents();
    EXPECT_EQ(events, (QStringList { "nested", "4", "back" }));
    EXPECT_EQ(sink.lines, numbered(0, 5));
}

TEST(MixerLineHandOverTest, LinesWithoutASinkAreDropped)
{
    MixerLineHandOver handOver(10, roomy);
    handOver.post(numbered(0, 5));
    QCoreApplication::processEvents();
    RecordingSink sink;
    handOver.setSink(&sink);
    handOver.post(numbered(5, 1));
    QCoreApplication::processEvents();
    EXPECT_EQ(sink.lines, numbered(5, 1));
}

// Each peer has its own bound of bytes waiting, counted until its lines are
// taken; the link's own lines (peer 0) have none. A refused batch queues
// nothing.
TEST(MixerLineHandOverTest, EachPeerHasItsOwnBound)
{
    const QList<QByteArray> batch = numbered(0, 10);
    qint64 batchCost = 0;
    for (const QByteArray& line : batch)
        batchCost += MixerLineHandOver::cost(line);
    MixerLineHandOver handOver(1000, 2 * batchCost);
    RecordingSink sink;
    handOver.setSink(&sink);
    const struct
    {
        quint64 peer;
        bool queued;
    } posts[] = {
        { 1, true },
        { 1, true },
        { 1, false }, // at its bound
        { 2, true },
        { 2, true },
        { 2, false }, // another peer's room is its own
        { 0, true },
        { 0, true },
        { 0, true }, // the link's own lines
        { 1, false },
    };
    int queued = 0;
    for (std::size_t i = 0; i < std::size(posts); ++i) {
        EXPECT_EQ(handOver.post(batch, posts[i].peer), posts[i].queued) << "post " << i;
        queued += posts[i].queued ? 1 : 0;
    }
    EXPECT_EQ(handOver.waiting(1), 2 * batchCost);
    EXPECT_EQ(handOver.waiting(2), 2 * batchCost);
    EXPECT_EQ(handOver.waiting(0), 0);

    QCoreApplication::processEvents();
    EXPECT_EQ(sink.lines.size(), queued * batch.size());
    EXPECT_EQ(handOver.waiting(1), 0);
    EXPECT_TRUE(handOver.post(batch, 1));
}

namespace {

// A generated stream of a mixer's lines: value reports on a few paths, some
// refused by the value check, meter frames, and lines whose order counts.
struct ReportStream
{
    QList<QByteArray> lines;
    QSet<QByteArray> ordered;
};

ReportStream reportStream(int count)
{
    static const char* const valuePaths[] = { "SETD^i.0.mix", "SETD^i.1.mix", "SETD^i.0.pan", "SETD^i.0.aux.2.value",
        "SETD^l.0.eq.b1.gain", "SETD^a.2.mix", "SETD^f.1.par2", "SETD^m.mix", "SETD^mgmask", "SETS^i.3.name", "VU2" };
    static const char* const orderedLines[]
        = { "MSG^[LANBUS].1:T9-7", "SETD^i.3.stereoIndex^1", "SETD^i.3.stereoIndex^0", "SETD^i.4.vca^2",
              "SETD^f.0.fxtype^2", "SETD^i.1.instrument^Kick", "READPRESET^ch^f:Kick^{}", "PRESETLIST^ch^Kick",
              "SETD^p.play^1", "SETD^var.tempo^120", "SETD^i.0.mix^0.5^extra" };
    ReportStream stream;
    quint32 seed = 12345;
    const auto next = [&seed](quint32 below) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 8) % below;
    };
    for (int i = 0; i < count; ++i) {
        if (next(200) == 0) {
            const QByteArray line = orderedLines[next(static_cast<quint32>(std::size(orderedLines)))];
            stream.lines.append(line);
            stream.ordered.insert(line);
            continue;
        }
        const QByteArray path = valuePaths[next(static_cast<quint32>(std::size(valuePaths)))];
        const QByteArray value = next(20) == 0 ? QByteArray("nan") : QByteArray::number(next(1000) / 1000.0);
        stream.lines.append(path + '^' + (path == "VU2" ? "AAA" + value : value));
    }
    return stream;
}

// What the lines leave set, as the models keep it: the latest value of each
// path that the value check takes; and, at each line whose order counts,
// that line with what was set before it.
struct Applied
{
    QList<QPair<QByteArray, QMap<QByteArray, QByteArray>>> atOrderedLines;
    QMap<QByteArray, QByteArray> last;
};

Applied applied(const QList<QByteArray>& lines, const QSet<QByteArray>& ordered)
{
    Applied result;
    for (const QByteArray& line : lines) {
        if (ordered.contains(line)) {
            result.atOrderedLines.append({ line, result.last });
            continue;
        }
        const int cut = line.lastIndexOf('^');
        const QByteArray path = line.left(cut).mid(line.indexOf('^') + 1);
        const QByteArray value = line.mid(cut + 1);
        if (!line.startsWith("VU2^")
            && MixerValueCheck::check(std::string_view(path.constData(), static_cast<std::size_t>(path.size())),
                   std::string_view(value.constData(), static_cast<std::size_t>(value.size())))
                    .outcome
                == MixerValueCheck::Outcome::Refused)
            continue;
        result.last.insert(line.left(cut), value);
    }
    return result;
}

bool operator==(const Applied& a, const Applied& b)
{
    return a.atOrderedLines == b.atOrderedLines && a.last == b.last;
}

} // namespace

// Value reports waiting for this thread keep only the latest of each path,
// so a flood of them never reaches the peer's bound and costs the thread a
// line a path; the lines whose order counts all arrive, in order, each after
// the values set before it, and the run ends with every path's last value.
TEST(MixerLineHandOverTest, WaitingValueReportsKeepTheLatestOfEachPathAndOrderedLinesTheirPlace)
{
    const ReportStream stream = reportStream(20000);
    // Room for a quarter of the stream.
    MixerLineHandOver handOver(1000, 5000 * MixerLineHandOver::cost(stream.lines.front()), {}, &LatestValues::key);
    RecordingSink sink;
    handOver.setSink(&sink);
    quint32 batchSeed = 7;
    for (int from = 0; from < stream.lines.size();) {
        batchSeed = batchSeed * 1103515245u + 12345u;
        const int size = 1 + static_cast<int>((batchSeed >> 8) % 60);
        ASSERT_TRUE(handOver.post(stream.lines.mid(from, size), 1)) << "refused at line " << from;
        from += size;
    }
    QCoreApplication::processEvents();

    EXPECT_LT(sink.lines.size(), stream.lines.size() / 3);
    EXPECT_EQ(handOver.waiting(1), 0);
    EXPECT_TRUE(applied(sink.lines, stream.ordered) == applied(stream.lines, stream.ordered));

    // A flood with nothing ordered in it waits as one line a path.
    sink.lines.clear();
    for (int round = 0; round < 1000; ++round)
        ASSERT_TRUE(handOver.post(numbered(round * 10, 10), 1));
    EXPECT_EQ(handOver.waiting(1), MixerLineHandOver::cost(numbered(9999, 1).front()));
    QCoreApplication::processEvents();
    EXPECT_EQ(sink.lines, numbered(9999, 1));
}
