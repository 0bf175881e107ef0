/*
 * Feeds mixer protocol text to a receive buffer and a command queue and checks what comes out.
 * Bytes go into the buffer in arbitrary pieces, an HTTP header is taken off first where there is
 * one, and complete lines are then drained while an unfinished tail stays. The queue takes
 * commands one by one, hands out what may be sent as one batch, and holds back further preset
 * recalls until the running one is ended. Each test builds its own objects, so no state passes
 * between tests.
 */
#include "mixerlink/MixerReceiveBuffer.h"
#include "mixerlink/MixerCommandQueue.h"

#include <gtest/gtest.h>

using namespace Vorp;

namespace {

// 1 MiB, far above any line used with it, so the length limit plays no part in those tests.
constexpr int lineLimit = 1024 * 1024;

// Drains the buffer: what remains afterwards is at most an unfinished line, which a later append
// can complete.
QList<QByteArray> takeLines(MixerReceiveBuffer& buffer)
{
    QList<QByteArray> lines;
    QByteArray line;
    while (buffer.takeLine(line))
        lines.append(line);
    return lines;
}

} // namespace

TEST(MixerReceiveBufferTest, HeaderSplitAtAnyByteIsFoundAndNeverReturned)
{
    const QByteArray stream = "HTTP/1.1 200 OK\r\n\r\nSETS^model^wm16\n";
    // Both ends are included: cut 0 starts with an empty read, and the last cut delivers
    // everything at once. The header is 19 bytes, so cuts up to 18 leave it incomplete.
    for (int cut = 0; cut <= stream.size(); ++cut) {
        MixerReceiveBuffer buffer;
        buffer.append(stream.left(cut), lineLimit);
        MixerReceiveBuffer::Header header = buffer.takeHeader(16 * 1024);
        if (header != MixerReceiveBuffer::Header::Complete) {
            ASSERT_EQ(header, MixerReceiveBuffer::Header::Incomplete) << cut;
            buffer.append(stream.mid(cut), lineLimit);
            // This passes only if the incomplete attempt before it consumed nothing.
            ASSERT_EQ(buffer.takeHeader(16 * 1024), MixerReceiveBuffer::Header::Complete) << cut;
        } else {
            buffer.append(stream.mid(cut), lineLimit);
        }
        EXPECT_EQ(takeLines(buffer), QList<QByteArray>({ "SETS^model^wm16" })) << cut;
    }
}

TEST(MixerReceiveBufferTest, AHeaderWithoutItsEmptyLineIsKeptUpToTheLimit)
{
    MixerReceiveBuffer buffer;
    buffer.append(QByteArray(100, 'x'), lineLimit);
    EXPECT_EQ(buffer.takeHeader(100), MixerReceiveBuffer::Header::Incomplete);
    buffer.append("y", lineLimit);
    // The limit is inclusive: 100 bytes without an empty line may still become a header, the 101st
    // ends the wait.
    EXPECT_EQ(buffer.takeHeader(100), MixerReceiveBuffer::Header::TooLong);
}

TEST(MixerReceiveBufferTest, CarriageReturnsAnywhereAreDropped)
{
    const QByteArray stream = "SETD^i.2.mix^0.5\n";
    for (int at = 0; at <= stream.size(); ++at) {
        MixerReceiveBuffer buffer;
        QByteArray withCr = stream;
        withCr.insert(at, "\r\r");
        // The cut falls between the two carriage returns, so one ends the first chunk and the
        // other begins the second.
        buffer.append(withCr.left(at + 1), lineLimit);
        buffer.append(withCr.mid(at + 1), lineLimit);
        EXPECT_EQ(takeLines(buffer), QList<QByteArray>({ "SETD^i.2.mix^0.5" })) << at;
    }
}

TEST(MixerReceiveBufferTest, LinesAreCutAcrossChunksInOrder)
{
    MixerReceiveBuffer buffer;
    buffer.append("SETD^a^1\nSETD^b", lineLimit);
    EXPECT_EQ(takeLines(buffer), QList<QByteArray>({ "SETD^a^1" }));
    // The unfinished "SETD^b" is held, and the next chunk's "^2" completes it.
    EXPECT_EQ(buffer.size(), 6);
    buffer.append("^2\n\nSETD^c^3\nSE", lineLimit);
    // Two newlines in a row give an empty line, which is returned, not skipped.
    EXPECT_EQ(takeLines(buffer), QList<QByteArray>({ "SETD^b^2", "", "SETD^c^3" }));
    EXPECT_TRUE(buffer.startsWith("SE"));
    EXPECT_FALSE(buffer.hasLine());
}

TEST(MixerReceiveBufferTest, SyncFilterKeepsTheSyncLinesByWordAndDropsTheRest)
{
    MixerReceiveBuffer buffer;
    buffer.append("SETD^i.1.mix^0.5\n"
                  "READPRESET^ch^f:Kick^{}\n"
                  "VU2^AAAA\n"
                  "MSG^$MOUNT sda\n"
                  "SETD^var.playing^1\n"
                  "RTA^x\n"
                  "PRESETLIST^ch^f:A\n"
                  "MSG^[LANBUS].3:ABC\n"
                  "SETD^i.2.mix^0.7\n"
                  "USBMOUNTS^sda",
        lineLimit);
    // The result follows the order of this list, not of arrival: READPRESET came in second but
    // leaves last. Lines sharing a word, like the two MSG^ ones, keep their arrival order.
    const QList<QByteArray> lines = buffer.takeSyncLines({ "USBMOUNTS", "SETD^var", "PLISTS^", "PLIST_TRACKS^",
        "UPDATE_PLAYLIST", "MSG^", "PRESETLIST^", "READPRESET^" });
    EXPECT_EQ(lines,
        QList<QByteArray>({ "SETD^var.playing^1", "MSG^$MOUNT sda", "MSG^[LANBUS].3:ABC", "PRESETLIST^ch^f:A",
            "READPRESET^ch^f:Kick^{}" }));
    // The incomplete line stays for the next chunk.
    EXPECT_EQ(buffer.size(), 13);
    EXPECT_TRUE(buffer.startsWith("USBMOUNTS"));
}

TEST(MixerCommandQueueTest, ASecondRecallWaitsWhileLaterCommandsFlowOn)
{
    MixerCommandQueue queue(2);
    queue.append("READPRESET^ch^f:A");
    queue.append("READPRESET^ch^f:B");
    queue.append("SETD^i.0.mix^0.5");
    MixerCommandQueue::Batch batch = queue.takeSendable();
    // B is parked behind A, yet the SETD queued after it goes out in the same batch.
    EXPECT_EQ(batch.bytes, QByteArray("READPRESET^ch^f:A\nSETD^i.0.mix^0.5\n"));
    EXPECT_TRUE(batch.recallSent);
    queue.append("READPRESET^ch^f:C");
    queue.append("READPRESET^ch^f:D"); // past the limit of two waiting
    EXPECT_TRUE(queue.takeSendable().bytes.isEmpty());
    // Ending a recall hands the next one back without sending it, so nothing is outstanding until
    // the caller appends it again.
    EXPECT_EQ(queue.endRecall(), QByteArray("READPRESET^ch^f:B"));
    EXPECT_FALSE(queue.recallOutstanding());
    queue.append("READPRESET^ch^f:B");
    EXPECT_EQ(queue.takeSendable().bytes, QByteArray("READPRESET^ch^f:B\n"));
    EXPECT_EQ(queue.endRecall(), QByteArray("READPRESET^ch^f:C"));
    // D was dropped at the limit, so nothing follows C.
    EXPECT_EQ(queue.endRecall(), std::nullopt);
}

TEST(MixerCommandQueueTest, ARecallOnTheWireOrParkedIsNotRepeated)
{
    MixerCommandQueue queue(4);
    queue.append("READPRESET^fxrev^f:Default Reverb");
    queue.append("READPRESET^fxrev^f:Default Reverb");
    queue.append("READPRESET^fxdel^f:PA Default");
    EXPECT_EQ(queue.takeSendable().bytes, QByteArray("READPRESET^fxrev^f:Default Reverb\n"));
    queue.append("READPRESET^fxdel^f:PA Default");
    queue.append("READPRESET^fxrev^f:Default Reverb");
    queue.append("READPRESET^fxrev^u:Default Reverb");
    EXPECT_TRUE(queue.takeSendable().bytes.isEmpty());
    EXPECT_EQ(queue.endRecall(), QByteArray("READPRESET^fxdel^f:PA Default"));
    // The whole line is compared: "^u:" instead of "^f:" makes it another recall, so it was
    // parked.
    EXPECT_EQ(queue.endRecall(), QByteArray("READPRESET^fxrev^u:Default Reverb"));
    EXPECT_EQ(queue.endRecall(), std::nullopt);
    // Answered, the same recall may go again.
    queue.append("READPRESET^fxrev^f:Default Reverb");
    EXPECT_EQ(queue.takeSendable().bytes, QByteArray("READPRESET^fxrev^f:Default Reverb\n"));
}

TEST(MixerReceiveBufferTest, ALineLongerThanTheLimitIsRefusedHoweverItsBytesArrive)
{
    constexpr int limit = 16;
    const QByteArray atLimit(limit, 'a');
    const QByteArray pastLimit(limit + 1, 'b');
    const struct
    {
        QByteArray stream;
        QList<QByteArray> lines;
        bool taken;
    } cases[] = {
        { atLimit + "\n", { atLimit }, true },
        // Carriage returns are not the line's.
        { "\r" + atLimit + "\r\n", { atLimit }, true },
        { atLimit + "\n" + atLimit, { atLimit }, true },
        // The lines before it stay; the long line and all after it go.
        { "x\n" + pastLimit + "\ny\n", { "x" }, false },
        { "x\n" + pastLimit, { "x" }, false },
        { atLimit + "\n" + atLimit + "c", { atLimit }, false },
    };
    for (const auto& c : cases) {
        // In one read, then in pieces of every size.
        for (int piece = c.stream.size(); piece >= 1; --piece) {
            // A fresh buffer for each piece size, as the overlong state outlasts the line that
            // caused it: "y" is never returned.
            MixerReceiveBuffer buffer;
            for (int at = 0; at < c.stream.size(); at += piece)
                buffer.append(c.stream.mid(at, piece), limit);
            EXPECT_EQ(!buffer.overlong(), c.taken) << c.stream.constData() << " " << piece;
            EXPECT_EQ(takeLines(buffer), c.lines) << c.stream.constData() << " " << piece;
        }
    }
}
