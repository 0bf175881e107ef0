/*
 * Declares a double that tests hand to code expecting an IVexlinkCommandResponse. A test builds
 * it, may open stream connections with addConnection() and script round-trip results, lets the
 * code under test make its calls, and then checks two things: the calls as recorded in m_calls,
 * and the lines the real facade put on a connection of m_library. The overrides are the surface
 * used by the code under test; the other public methods are for the test.
 */
#pragma once

#include "core/ProtocolLibrary.h"

#include "RecordedCall.h"

#include "vexlink3/support/FakeApplication.h"
#include "vexlink3/support/RecordingLibrary.h"

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace Vexlink3 {
// A declaration is enough, as the class holds the runner only through a unique_ptr; the source
// file includes the full type.
class RunVexlink3;
}

namespace QuillonAppTest {

// The library's command facade as the application receives it, for tests of
// the models: records every call with its arguments, and passes it on to the
// library's real client facade on a recording runtime, so the lines that
// would go out can be read too (requests go out on stream connections of
// that runtime, see addConnection). The round-trip queries answer as the
// test scripts them, else as the real facade does.
class RecordingCommandResponse : public Vexlink3::IVexlinkCommandResponse
{
public:
    using ConnectionHandle = Vexlink3::ConnectionHandle;

    // When this returns, m_real is set and calls can be forwarded at once.
    RecordingCommandResponse();
    ~RecordingCommandResponse() override;
    // Not copyable: m_real belongs to this object's runner, and the runner was given this object's
    // m_library.
    RecordingCommandResponse(const RecordingCommandResponse&) = delete;
    RecordingCommandResponse& operator=(const RecordingCommandResponse&) = delete;

    // A copy of the record as it stands; nothing is removed, so two reads in a row see the same
    // earlier calls.
    std::vector<RecordedCall> calls() const { return m_calls.calls(); }
    // Lets a test check step by step: what it takes is gone, so the next read holds only later
    // calls.
    std::vector<RecordedCall> takeCalls() { return m_calls.take(); }
    // From now on the named round-trip query ("GetAverageRoundTrip",
    // "SetRoundTripMeasuring" …) returns result and writes value.
    void scriptAnswer(const std::string& method, bool result, std::uint64_t value = 0);

    // A stream connection of the recording runtime, and the lines sent on it.
    ConnectionHandle addConnection() { return m_library.AddStream(); }
    // Shows what came out of the real facade, while calls() shows what went in. Use a handle from
    // addConnection().
    std::vector<std::string> linesSentTo(ConnectionHandle connection) const
    {
        return m_library.LinesSentTo(connection);
    }
    // Gives access to the runtime itself, which this object owns, so the reference is valid only
    // as long as the object lives.
    Vexlink3Test::RecordingLibrary& library() { return m_library; }

    void SendGetDeviceState(ConnectionHandle c) override;
    void SendGetDeviceStateReply(ConnectionHandle c, const std::string& state) override;
    void SendMuteReply(ConnectionHandle c, bool on) override;
    void SendMute(ConnectionHandle c, bool on) override;
    void SendLocateReply(ConnectionHandle c, bool on) override;
    void SendLocate(ConnectionHandle c, bool on) override;
    void SendStorePreset(ConnectionHandle c, const std::string& key, const std::string& description) override;
    void SendStorePresetReply(ConnectionHandle c, const std::string& key, const std::string& description) override;
    void SendRecallPreset(ConnectionHandle c, const std::string& key) override;
    void SendRecallPresetReply(ConnectionHandle c, const std::string& key) override;
    void SendGetPreset(ConnectionHandle c) override;
    void SendGetPresetReply(
        ConnectionHandle c, const std::string& key, const std::string& description, bool dirty) override;
    void SendListPresets(ConnectionHandle c) override;
    void SendListPresetsReply(ConnectionHandle c, const std::vector<Vexlink3::PresetInfo>& presets) override;
    void SendClearPreset(ConnectionHandle c, const std::string& key) override;
    void SendClearPresetReply(ConnectionHandle c, const std::string& key) override;

    void SendNavigateFolder(ConnectionHandle c, const std::string& path) override;
    void SendListFolder(ConnectionHandle c, const std::string& path) override;
    void SendRecurseFolder(ConnectionHandle c, const std::string& path) override;

    // A const std::string pointer marks a text that may be absent; null is recorded as no text. A
    // string passed by reference gives a text even when empty.
    void SendAdd(ConnectionHandle c, int kind, const std::string& path, const std::string& value,
        const std::string* format) override;
    void SendRemove(ConnectionHandle c, const std::string& path) override;
    void SendGet(ConnectionHandle c, const std::string& path, const std::string* format) override;
    void SendSet(
        ConnectionHandle c, const std::string& path, const std::string& value, const std::string* format) override;
    void SendMultiGet(ConnectionHandle c, const std::string& path) override;
    void SendRecursiveMultiGet(ConnectionHandle c, const std::string& path) override;
    void SendTextBlock(ConnectionHandle c, const std::string& text) override;
    void SendBinaryBlock(ConnectionHandle c, const std::vector<std::uint8_t>& bytes) override;

    void SendDiscoRequest(ConnectionHandle c, const std::vector<int>& keys) override;
    void SendGoodbye(ConnectionHandle c, int reason) override;

    void SendEventReply(ConnectionHandle c, const std::string* name) override;
    void RegisterEvent(const std::string* name) override;
    void RaiseEvent(const std::string* name, const std::string* data) override;
    void SendSubscribeEvent(ConnectionHandle c, const std::string* name) override;
    void SendUnsubscribeEvent(ConnectionHandle c, const std::string* name) override;

    void SendSubscribe(ConnectionHandle c, const std::string* path, const std::string* format) override;
    void SendUnsubscribe(ConnectionHandle c, const std::string* path) override;
    void SendListPublishers(ConnectionHandle c) override;
    void SendGetMeters(ConnectionHandle c) override;
    // This and the four setters after it name no connection and are recorded with a default
    // handle.
    void SetPollingPaused(bool paused) override;
    void SetCommandQueuePeriod(std::int32_t ms) override;
    void SetPollPeriod(std::int32_t ms) override;
    void SetKeepAliveInterval(std::int32_t value) override;
    void SetKeepAliveTimeout(std::int32_t value) override;
    void SendSync(ConnectionHandle c, const std::string& json) override;
    void SendEnterFirmwareUpdateMode(ConnectionHandle c) override;

    void SendAddAlias(ConnectionHandle c, const std::string* interfaceName, const std::string* interfaceVersion,
        const std::string* aliasName, const std::string* defaultArgs) override;
    void SendRemoveAlias(ConnectionHandle c, const std::string& aliasName) override;
    void SendCall(ConnectionHandle c, const std::string* aliasName, const std::vector<std::string>& arguments) override;
    void SendListAliases(ConnectionHandle c) override;
    void SendListInterfaces(ConnectionHandle c) override;
    void SendListDiscovered(ConnectionHandle c) override;

    void OnReplyArrived(ConnectionHandle c) override;
    void RemoveConnection(ConnectionHandle c) override;
    // From here to SetRoundTripMeasuring a scripted answer takes the place of the real one, for
    // whichever connection is asked.
    bool GetRoundTripCount(ConnectionHandle c, std::uint64_t& count) override;
    bool GetAverageRoundTrip(ConnectionHandle c, std::uint64_t& ms) override;
    bool GetMedianRoundTrip(ConnectionHandle c, std::uint64_t& ms) override;
    bool GetMaxRoundTrip(ConnectionHandle c, std::uint64_t& ms) override;
    bool GetMinRoundTrip(ConnectionHandle c, std::uint64_t& ms) override;
    bool SetRoundTripMeasuring(ConnectionHandle c, bool on) override;
    void SetRoundTripMeasuringForAll(bool on) override;

private:
    // Adds an entry without forwarding; each operation calls m_real itself.
    void record(const char* method, ConnectionHandle c, std::vector<RecordedCall::Argument> arguments = {});
    // Records a round-trip query and gives its scripted answer, else the real one.
    template <typename Real>
    bool answer(const char* method, ConnectionHandle c, std::uint64_t& value, Real real,
        std::vector<RecordedCall::Argument> arguments = {});

    // Order matters: m_library and m_application are passed to the runner, so they stand before
    // m_runner. Members are destroyed in reverse, which also ends the runner before the two
    // objects it was given.
    Vexlink3Test::RecordingLibrary m_library;
    Vexlink3Test::FakeApplicationInterfaces m_application;
    std::unique_ptr<Vexlink3::RunVexlink3> m_runner;
    // Borrowed from m_runner and not deleted here.
    Vexlink3::IVexlinkCommandResponse* m_real = nullptr;
    // Has its own lock, separate from m_answersMutex; the two are not held together.
    CallRecord m_calls;
    std::mutex m_answersMutex; // guards m_answers
    // Maps an operation's name to the result to return and the value to write.
    std::map<std::string, std::pair<bool, std::uint64_t>> m_answers;
};

} // namespace QuillonAppTest
