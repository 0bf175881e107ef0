/*
 * Checks the life of an entry in the send queue: pushed, marked sending by the caller, then
 * completed or failed through onWritten. Finished entries stay held until removeCompleted runs.
 * Entries are shared pointers, so a write under way keeps its bytes even when the queue is
 * destroyed.
 */
#include "codec/WriteBuffers.h"

#include <boost/asio/error.hpp>
#include <gtest/gtest.h>

using namespace vexlinklibrary;

TEST(WriteBuffers, EntriesCompleteInOrderAndFailedOnesAreNeverResent)
{
    WriteBuffers queue;
    queue.push({ 1, 2, 3 });
    queue.push({ 4, 5 });

    auto first = queue.nextToSend();
    ASSERT_TRUE(first);
    first->sending = true;
    // The first entry is marked sending, so the queue offers the next one instead of the same
    // bytes twice.
    EXPECT_EQ(queue.nextToSend()->bytes, (ByteBuffer { 4, 5 }));

    // A partial write completes the entry only once every byte is written.
    first->onWritten({}, 2);
    EXPECT_FALSE(first->complete);
    // The caller marks the entry again for each write; 2 + 1 bytes then make up its 3.
    first->sending = true;
    first->onWritten({}, 1);
    EXPECT_TRUE(first->complete);

    auto second = queue.nextToSend();
    second->sending = true;
    second->onWritten(boost::asio::error::connection_reset, 0);
    EXPECT_TRUE(second->failed);
    EXPECT_FALSE(queue.nextToSend()); // part of it may be on the stream already

    queue.removeCompleted();
    EXPECT_EQ(queue.count(), 0u);
}

TEST(WriteBuffers, EntryOutlivesItsQueueWhileBeingWritten)
{
    std::shared_ptr<PendingWrite> inFlight;
    {
        WriteBuffers queue;
        queue.push({ 1, 2, 3 });
        inFlight = queue.nextToSend();
        inFlight->sending = true;
    }
    inFlight->onWritten({}, 3); // the completion runs after the queue is gone
    EXPECT_TRUE(inFlight->complete);
}

TEST(WriteBuffers, QueuedBytesCountWhatIsHeld)
{
    WriteBuffers queue;
    queue.push(ByteBuffer(10));
    queue.push(ByteBuffer(5));
    auto first = queue.nextToSend();
    first->sending = true;
    first->onWritten({}, 10);
    // The finished 10 bytes still count beside the waiting 5 until they are removed.
    EXPECT_EQ(queue.queuedBytes(), 15u);
    queue.removeCompleted();
    EXPECT_EQ(queue.queuedBytes(), 5u);
    queue.clear();
    EXPECT_EQ(queue.queuedBytes(), 0u);
}
