/*
 * Checks DeviceStateService in both directions. Outgoing calls are run on a fresh connection and
 * the lines they write are compared in full; incoming lines are asked through the harness and must
 * reach the signal of their own message. The preset list is the one reply of several lines, framed
 * by a numbered batch. A last test covers the text that MyException gives.
 */
#include "services/DeviceStateService.h"
#include "services/MyException.h"

#include "../support/OwnerHarness.h"

#include <gtest/gtest.h>

#include <functional>
#include <regex>

using namespace Vexlink3;
using Lines = std::vector<std::string>;

namespace {

class DeviceStateTest : public ::testing::Test
{
protected:
    // Without this the harness's owner could not pass incoming lines on to the service's signals.
    DeviceStateTest() { service.GiveMessageMap(harness.owner); }
    // Runs before the members go, while the library the queue refers to still exists.
    ~DeviceStateTest() override { CommandQueue::ReleaseLibrary(harness.library); }

    // The lines one call writes on a fresh connection (so the queue is idle).
    Lines Written(const std::function<void(ConnectionHandle)>& call)
    {
        const ConnectionHandle connection = harness.library.AddStream();
        call(connection);
        return harness.library.LinesSentTo(connection);
    }

    Vexlink3Test::OwnerHarness harness;
    // Declared after the harness because it takes the harness's library.
    DeviceStateService service { harness.library };
};

} // namespace

TEST_F(DeviceStateTest, CallsWriteTheirLines)
{
    struct Case
    {
        const char* line;
        std::function<void(DeviceStateService&, ConnectionHandle)> call;
    };
    // On the wire true and false differ by message: 600000 and 0 for Locate, On and Off for Mute,
    // True for the preset flag. A reply is the same text with "@" in front. An empty description
    // keeps its separator, as in "@StorePreset^k^".
    const Case cases[] = {
        { "Locate^600000", [](DeviceStateService& s, ConnectionHandle c) { s.SendLocate(c, true); } },
        { "Locate^0", [](DeviceStateService& s, ConnectionHandle c) { s.SendLocate(c, false); } },
        { "@Locate^600000", [](DeviceStateService& s, ConnectionHandle c) { s.SendLocateReply(c, true); } },
        { "@Locate^0", [](DeviceStateService& s, ConnectionHandle c) { s.SendLocateReply(c, false); } },
        { "Mute^On", [](DeviceStateService& s, ConnectionHandle c) { s.SendMute(c, true); } },
        { "Mute^Off", [](DeviceStateService& s, ConnectionHandle c) { s.SendMute(c, false); } },
        { "@Mute^Off", [](DeviceStateService& s, ConnectionHandle c) { s.SendMuteReply(c, false); } },
        { "GetPreset", [](DeviceStateService& s, ConnectionHandle c) { s.SendGetPreset(c); } },
        { "@GetPreset^k^d^True",
            [](DeviceStateService& s, ConnectionHandle c) { s.SendGetPresetReply(c, "k", "d", true); } },
        { "List^Presets", [](DeviceStateService& s, ConnectionHandle c) { s.SendListPresets(c); } },
        { "GetDeviceState", [](DeviceStateService& s, ConnectionHandle c) { s.SendGetDeviceState(c); } },
        { "@GetDeviceState^Running",
            [](DeviceStateService& s, ConnectionHandle c) { s.SendGetDeviceStateReply(c, "Running"); } },
        { "StorePreset^k^d", [](DeviceStateService& s, ConnectionHandle c) { s.SendStorePreset(c, "k", "d"); } },
        { "@StorePreset^k^", [](DeviceStateService& s, ConnectionHandle c) { s.SendStorePresetReply(c, "k", ""); } },
        { "RecallPreset^k", [](DeviceStateService& s, ConnectionHandle c) { s.SendRecallPreset(c, "k"); } },
        { "@RecallPreset^k", [](DeviceStateService& s, ConnectionHandle c) { s.SendRecallPresetReply(c, "k"); } },
        { "ClearPreset^k", [](DeviceStateService& s, ConnectionHandle c) { s.SendClearPreset(c, "k"); } },
        { "@ClearPreset^k", [](DeviceStateService& s, ConnectionHandle c) { s.SendClearPresetReply(c, "k"); } },
    };
    // Comparing with a list of one also fails when a call writes nothing or an extra line. The
    // captures by reference hold because Written runs the call before it returns.
    for (const Case& c : cases)
        EXPECT_EQ(Written([&](ConnectionHandle connection) { c.call(service, connection); }), Lines { c.line })
            << c.line;
}

TEST_F(DeviceStateTest, PresetListIsFramedAsBatchWithConsecutiveNumbers)
{
    const Lines first = Written([&](ConnectionHandle c) {
        service.SendListPresetsReply(c, { { "key1", "description1", false }, { "key2", "description2", true } });
    });
    // Stops here on a wrong count, since the lines are read by index below.
    ASSERT_EQ(first.size(), 4u);
    std::smatch match;
    // The caret is escaped because it is an anchor in a regular expression. The match refers into
    // first[0], so that string must outlive it.
    ASSERT_TRUE(std::regex_match(first[0], match, std::regex("Batch\\^([0-9]+)\\^Begin")));
    // The number is read from the output because the test does not assume where counting starts;
    // the end line must repeat it.
    const int n = std::stoi(match[1]);
    EXPECT_EQ(first[1], "@List^Presets^key1^description1^False");
    EXPECT_EQ(first[2], "@List^Presets^key2^description2^True");
    EXPECT_EQ(first[3], "Batch^" + std::to_string(n) + "^End");

    // An empty list still gets its frame. It takes the next number although it goes to another
    // connection, so the count is not kept per connection.
    const Lines empty = Written([&](ConnectionHandle c) { service.SendListPresetsReply(c, {}); });
    EXPECT_EQ(
        empty, (Lines { "Batch^" + std::to_string(n + 1) + "^Begin", "Batch^" + std::to_string(n + 1) + "^End" }));
}

TEST_F(DeviceStateTest, RequestsAndRepliesReachTheirOwnSignalOnly)
{
    Vexlink3Test::SignalRecorder mute, clear, locate, list;
    service.GetMuteSignal()->Connect(&mute);
    service.GetClearPresetSignal()->Connect(&clear);
    service.GetLocateSignal()->Connect(&locate);
    service.GetListPresetsSignal()->Connect(&list);

    // A reply and a request of one name arrive at the same signal; only the recorded flag tells
    // them apart, true for the reply and false for the request.
    harness.Ask("@Mute^On");
    harness.Ask("Mute^On");
    harness.Ask("ClearPreset^k");
    EXPECT_EQ(mute.lines, (Lines { "@Mute^On", "Mute^On" }));
    EXPECT_EQ(mute.replies, (std::vector<bool> { true, false }));
    EXPECT_EQ(clear.lines, Lines { "ClearPreset^k" });
    // Signals of messages that were not sent must stay quiet, List included.
    EXPECT_TRUE(locate.lines.empty());
    EXPECT_TRUE(list.lines.empty());
}

TEST(MyExceptionTest, WhatGivesTheTextOrTheBaseText)
{
    static const char text[] = "CommandInterfaceModel: No key provider.";
    // The temporary exception lives until the end of the full expression, so the pointer from
    // what() is still valid when compared.
    EXPECT_STREQ(MyException(text).what(), text);
    // With no text the base class answers. Its wording depends on the standard library, so it is
    // compared with a real std::exception and not with a literal.
    EXPECT_STREQ(MyException(nullptr).what(), std::exception().what());
}
