#include "mixerlink/MixerLineHandOver.h"
#include "mixerlink/MixerLineSink.h"

#include <QtCore/QCoreApplication>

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
