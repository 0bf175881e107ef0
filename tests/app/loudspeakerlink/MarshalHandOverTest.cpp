#include "MirrorFixture.h"

#include "wire/Messages.h"

#include <atomic>
#include <thread>

namespace {

using namespace QuillonAppTest;

// The library's io thread connects, sets and closes loudspeakers as fast as
// it can while the user-interface thread drains: every effect arrives, in
// order, and nothing is left behind. ThreadSanitizer runs this.
using MarshalHandOverTest = MirrorFixture;

TEST_F(MarshalHandOverTest, StormsOfConnectsValuesAndClosesArriveInOrder)
{
    constexpr int nodes = 40;
    constexpr int valuesPerNode = 25;
    std::atomic<bool> done { false };
    std::thread io([&] {
        for (int n = 1; n <= nodes; ++n) {
            const ConnectionHandle connection = connectNode(n, "VKTKWD312");
            for (int v = 0; v < valuesPerNode; ++v) {
                Vexlink3::SetValue set;
                Vexlink3::Message& message = set;
                message.SetValue("Path", "/Node/Output Gain/Channel_1_Gain");
                message.SetValue("Value", "-" + std::to_string(v % 20));
                message.SetReply();
                receive(set, connection);
            }
            producer.OnConnectionClosed(connection);
        }
        done = true;
    });
    while (!done.load())
        drain();
    io.join();
    drain();

    ASSERT_EQ(directory.calls.size(), 2u * nodes);
    for (int n = 1; n <= nodes; ++n) {
        EXPECT_EQ(directory.calls[2 * (n - 1)].rfind("addFound KWD312 " + guidText(n), 0), 0u) << n;
        EXPECT_EQ(directory.calls[2 * n - 1], "lost " + guidText(n));
        // The last value each node sent is the one its device holds.
        EXPECT_EQ(svText(n, "Output Gain", "Channel_1_Gain").rfind("-4", 0), 0u) << n;
    }
    EXPECT_EQ(extension.GetNodeList().size(), 1u) << "only the application's own record stays";
    EXPECT_EQ(producer.pendingReplies(), 0u);
}

} // namespace
