/*
 * Checks a command facade that records each call as a method name, a connection and a list of
 * optional texts. Sent lines can be read per connection, and answers to queries can be scripted
 * beforehand. Most cases make a fresh connection, call one method and compare the whole record, so
 * an extra or missing call fails too.
 */
#include "RecordingCommandResponse.h"

#include <gtest/gtest.h>

#include <functional>

using QuillonAppTest::RecordedCall;
using QuillonAppTest::RecordingCommandResponse;
using Vexlink3::ConnectionHandle;
using Lines = std::vector<std::string>;

TEST(RecordingCommandResponseTest, RecordsASetWithoutFormatAndSendsItsLine)
{
    RecordingCommandResponse facade;
    const ConnectionHandle c = facade.addConnection();
    facade.SendSet(c, "/Node/Gain", "3", nullptr);

    // A null pointer is recorded as no value, which keeps it distinct from an empty text. The line
    // sent simply ends after the value.
    EXPECT_EQ(facade.calls(), (std::vector<RecordedCall> { { "SendSet", c, { "/Node/Gain", "3", std::nullopt } } }));
    EXPECT_EQ(facade.linesSentTo(c), Lines { "Set^/Node/Gain^3" });
}

TEST(RecordingCommandResponseTest, RecordsArgumentsAsTextsInOrder)
{
    using Call = std::function<void(RecordingCommandResponse&, ConnectionHandle)>;
    // The facade takes these by pointer and the lambdas capture them by reference, so they must
    // outlive the loop.
    const std::string alias = "Quiet", format = "dB";
    const struct
    {
        const char* method;
        Call call;
        // False for methods that take no connection; their record must hold a default handle.
        bool onConnection;
        std::vector<RecordedCall::Argument> arguments;
    } cases[] = {
        { "SendGet", [&](auto& f, auto c) { f.SendGet(c, "/Node/Gain", &format); }, true, { "/Node/Gain", "dB" } },
        { "SendSubscribe", [](auto& f, auto c) { f.SendSubscribe(c, nullptr, nullptr); }, true,
            { std::nullopt, std::nullopt } },
        { "SendCall",
            [&](auto& f, auto c) {
                // The list is flattened behind the alias, giving three texts: "Quiet", "1", "2".
                f.SendCall(c, &alias, { "1", "2" });
            },
            true, { "Quiet", "1", "2" } },
        { "SendDiscoRequest",
            [](auto& f, auto c) {
                f.SendDiscoRequest(c, { 3, 12 });
            },
            true, { "3", "12" } },
        { "SendMute", [](auto& f, auto c) { f.SendMute(c, false); }, true, { "false" } },
        { "SetPollPeriod", [](auto& f, auto) { f.SetPollPeriod(0); }, false, { "0" } },
        { "RaiseEvent", [](auto& f, auto) { f.RaiseEvent(nullptr, nullptr); }, false, { std::nullopt, std::nullopt } },
    };
    for (const auto& test : cases) {
        // A new facade for each case, so the record holds just the one call.
        RecordingCommandResponse facade;
        const ConnectionHandle c = facade.addConnection();
        test.call(facade, c);
        const RecordedCall expected { test.method, test.onConnection ? c : ConnectionHandle(), test.arguments };
        EXPECT_EQ(facade.calls(), std::vector<RecordedCall> { expected }) << test.method;
    }
}

TEST(RecordingCommandResponseTest, RoundTripQueriesAnswerAsScripted)
{
    RecordingCommandResponse facade;
    const ConnectionHandle c = facade.addConnection();
    // The first value is what the query returns, the second what it writes to its output argument.
    facade.scriptAnswer("GetAverageRoundTrip", true, 42);
    facade.scriptAnswer("SetRoundTripMeasuring", true);

    // Starts at 0, so reading 42 afterwards proves that the scripted number was written.
    std::uint64_t ms = 0;
    EXPECT_TRUE(facade.GetAverageRoundTrip(c, ms));
    EXPECT_EQ(ms, 42u);
    EXPECT_TRUE(facade.SetRoundTripMeasuring(c, true));
    // Unscripted: the real facade, which has measured nothing on c.
    EXPECT_FALSE(facade.GetMaxRoundTrip(c, ms));
    // Unscripted queries are recorded too, but the output argument is not. Taking the calls also
    // empties the record.
    EXPECT_EQ(facade.takeCalls(),
        (std::vector<RecordedCall> { { "GetAverageRoundTrip", c, {} }, { "SetRoundTripMeasuring", c, { "true" } },
            { "GetMaxRoundTrip", c, {} } }));
    EXPECT_TRUE(facade.calls().empty());
}
