/*
 * Stands between a caller and a real command facade: a call is first written down as texts in
 * m_calls, then handed on unchanged to m_real, which the constructor obtains from a runner built
 * on m_library. Void operations do this through record(). Round-trip operations that return a bool
 * go through answer(), which looks in m_answers after recording and asks m_real only when no
 * answer is scripted. Method names are plain strings here, and the same string serves as record
 * entry and as script key, so it must match what tests compare and script.
 */
#include "RecordingCommandResponse.h"

#include "client/RunVexlink3.h"

namespace QuillonAppTest {

// m_runner is handed m_library and the address of m_application, so both must be constructed
// first; the member order in the class sees to that. The single m_application object fills five
// parameters of the runner.
RecordingCommandResponse::RecordingCommandResponse()
    : m_runner(std::make_unique<Vexlink3::RunVexlink3>(nullptr, m_library, Vexlink3::CVexlink3DLLCallbacks(),
        std::vector<Vexlink3::ICommandInterface*>(), &m_application, &m_application, &m_application, &m_application,
        &m_application))
{
    // The client runner's facade, as the application gets it; its runtime is
    // never started, so nothing but the calls made here reaches it.
    m_runner->GetVexlinkLibraryOwner();
    m_runner->AttachCallbacks(nullptr);
    // Not owned: the facade comes from m_runner. The forwarding methods use m_real without testing
    // it, so it has to be set before the first call.
    m_real = m_runner->GetVexlinkCommandResponse();
}

// Defaulted here and not in the class because destroying the unique_ptr needs the complete
// RunVexlink3, which the header only declares.
RecordingCommandResponse::~RecordingCommandResponse() = default;

// A later script for the same name replaces the earlier one, and an answer stays in force for the
// life of the object. Only names passed to answer() are looked up, so scripting a void operation
// such as "SendGet" changes nothing.
void RecordingCommandResponse::scriptAnswer(const std::string& method, bool result, std::uint64_t value)
{
    std::lock_guard<std::mutex> lock(m_answersMutex);
    m_answers[method] = { result, value };
}

// CallRecord locks its own mutex, so callers need no lock here. The arguments are moved in, so a
// list built by the caller is spent afterwards.
void RecordingCommandResponse::record(
    const char* method, ConnectionHandle c, std::vector<RecordedCall::Argument> arguments)
{
    m_calls.add({ method, c, std::move(arguments) });
}

// Recording comes before the lookup, so a scripted query shows up in calls() as well. After
// scriptAnswer("GetMaxRoundTrip", true, 40), the query sets value to 40 and returns true without
// touching m_real. A scripted false still writes its value, 0 by default.
template <typename Real>
bool RecordingCommandResponse::answer(const char* method, ConnectionHandle c, std::uint64_t& value, Real real,
    std::vector<RecordedCall::Argument> arguments)
{
    record(method, c, std::move(arguments));
    {
        // This scope ends before real() runs, so the real facade is not called with m_answersMutex
        // held.
        std::lock_guard<std::mutex> lock(m_answersMutex);
        const auto scripted = m_answers.find(method);
        if (scripted != m_answers.end()) {
            value = scripted->second.second;
            return scripted->second.first;
        }
    }
    return real();
}

// The pattern of the void operations: record, then forward. In this order the call is already on
// record when m_real does anything visible, such as sending a line.
void RecordingCommandResponse::SendGetDeviceState(ConnectionHandle c)
{
    record("SendGetDeviceState", c);
    m_real->SendGetDeviceState(c);
}

void RecordingCommandResponse::SendGetDeviceStateReply(ConnectionHandle c, const std::string& state)
{
    record("SendGetDeviceStateReply", c, { state });
    m_real->SendGetDeviceStateReply(c, state);
}

// A bool goes in as "true" or "false", so a test expects the text "true" and not "1".
void RecordingCommandResponse::SendMuteReply(ConnectionHandle c, bool on)
{
    record("SendMuteReply", c, { recordedText(on) });
    m_real->SendMuteReply(c, on);
}

void RecordingCommandResponse::SendMute(ConnectionHandle c, bool on)
{
    record("SendMute", c, { recordedText(on) });
    m_real->SendMute(c, on);
}

void RecordingCommandResponse::SendLocateReply(ConnectionHandle c, bool on)
{
    record("SendLocateReply", c, { recordedText(on) });
    m_real->SendLocateReply(c, on);
}

void RecordingCommandResponse::SendLocate(ConnectionHandle c, bool on)
{
    record("SendLocate", c, { recordedText(on) });
    m_real->SendLocate(c, on);
}

void RecordingCommandResponse::SendStorePreset(
    ConnectionHandle c, const std::string& key, const std::string& description)
{
    record("SendStorePreset", c, { key, description });
    m_real->SendStorePreset(c, key, description);
}

void RecordingCommandResponse::SendStorePresetReply(
    ConnectionHandle c, const std::string& key, const std::string& description)
{
    record("SendStorePresetReply", c, { key, description });
    m_real->SendStorePresetReply(c, key, description);
}

void RecordingCommandResponse::SendRecallPreset(ConnectionHandle c, const std::string& key)
{
    record("SendRecallPreset", c, { key });
    m_real->SendRecallPreset(c, key);
}

void RecordingCommandResponse::SendRecallPresetReply(ConnectionHandle c, const std::string& key)
{
    record("SendRecallPresetReply", c, { key });
    m_real->SendRecallPresetReply(c, key);
}

void RecordingCommandResponse::SendGetPreset(ConnectionHandle c)
{
    record("SendGetPreset", c);
    m_real->SendGetPreset(c);
}

void RecordingCommandResponse::SendGetPresetReply(
    ConnectionHandle c, const std::string& key, const std::string& description, bool dirty)
{
    record("SendGetPresetReply", c, { key, description, recordedText(dirty) });
    m_real->SendGetPresetReply(c, key, description, dirty);
}

void RecordingCommandResponse::SendListPresets(ConnectionHandle c)
{
    record("SendListPresets", c);
    m_real->SendListPresets(c);
}

// The list is flattened to three texts per preset, in the order key, description, dirty: two
// presets give six arguments, and an empty list leaves a call with none.
void RecordingCommandResponse::SendListPresetsReply(
    ConnectionHandle c, const std::vector<Vexlink3::PresetInfo>& presets)
{
    std::vector<RecordedCall::Argument> texts;
    for (const Vexlink3::PresetInfo& preset : presets) {
        texts.emplace_back(preset.key);
        texts.emplace_back(preset.description);
        texts.push_back(recordedText(preset.dirty));
    }
    record("SendListPresetsReply", c, std::move(texts));
    m_real->SendListPresetsReply(c, presets);
}

void RecordingCommandResponse::SendClearPreset(ConnectionHandle c, const std::string& key)
{
    record("SendClearPreset", c, { key });
    m_real->SendClearPreset(c, key);
}

void RecordingCommandResponse::SendClearPresetReply(ConnectionHandle c, const std::string& key)
{
    record("SendClearPresetReply", c, { key });
    m_real->SendClearPresetReply(c, key);
}

void RecordingCommandResponse::SendNavigateFolder(ConnectionHandle c, const std::string& path)
{
    record("SendNavigateFolder", c, { path });
    m_real->SendNavigateFolder(c, path);
}

void RecordingCommandResponse::SendListFolder(ConnectionHandle c, const std::string& path)
{
    record("SendListFolder", c, { path });
    m_real->SendListFolder(c, path);
}

void RecordingCommandResponse::SendRecurseFolder(ConnectionHandle c, const std::string& path)
{
    record("SendRecurseFolder", c, { path });
    m_real->SendRecurseFolder(c, path);
}

// format is optional: a null pointer is recorded as no text, which differs from an empty string.
// With kind 1 and no format the arguments are "1", path, value and null.
void RecordingCommandResponse::SendAdd(
    ConnectionHandle c, int kind, const std::string& path, const std::string& value, const std::string* format)
{
    record("SendAdd", c, { std::to_string(kind), path, value, recordedText(format) });
    m_real->SendAdd(c, kind, path, value, format);
}

void RecordingCommandResponse::SendRemove(ConnectionHandle c, const std::string& path)
{
    record("SendRemove", c, { path });
    m_real->SendRemove(c, path);
}

void RecordingCommandResponse::SendGet(ConnectionHandle c, const std::string& path, const std::string* format)
{
    record("SendGet", c, { path, recordedText(format) });
    m_real->SendGet(c, path, format);
}

void RecordingCommandResponse::SendSet(
    ConnectionHandle c, const std::string& path, const std::string& value, const std::string* format)
{
    record("SendSet", c, { path, value, recordedText(format) });
    m_real->SendSet(c, path, value, format);
}

void RecordingCommandResponse::SendMultiGet(ConnectionHandle c, const std::string& path)
{
    record("SendMultiGet", c, { path });
    m_real->SendMultiGet(c, path);
}

void RecordingCommandResponse::SendRecursiveMultiGet(ConnectionHandle c, const std::string& path)
{
    record("SendRecursiveMultiGet", c, { path });
    m_real->SendRecursiveMultiGet(c, path);
}

void RecordingCommandResponse::SendTextBlock(ConnectionHandle c, const std::string& text)
{
    record("SendTextBlock", c, { text });
    m_real->SendTextBlock(c, text);
}

// The whole block becomes one argument, byte for byte. Building the string from a range keeps zero
// bytes, which a C string would end at.
void RecordingCommandResponse::SendBinaryBlock(ConnectionHandle c, const std::vector<std::uint8_t>& bytes)
{
    record("SendBinaryBlock", c, { std::string(bytes.begin(), bytes.end()) });
    m_real->SendBinaryBlock(c, bytes);
}

// Each key becomes its own decimal text, so keys 3 and 7 give "3", "7" in the order given.
void RecordingCommandResponse::SendDiscoRequest(ConnectionHandle c, const std::vector<int>& keys)
{
    std::vector<RecordedCall::Argument> texts;
    for (int key : keys)
        texts.emplace_back(std::to_string(key));
    record("SendDiscoRequest", c, std::move(texts));
    m_real->SendDiscoRequest(c, keys);
}

void RecordingCommandResponse::SendGoodbye(ConnectionHandle c, int reason)
{
    record("SendGoodbye", c, { std::to_string(reason) });
    m_real->SendGoodbye(c, reason);
}

void RecordingCommandResponse::SendEventReply(ConnectionHandle c, const std::string* name)
{
    record("SendEventReply", c, { recordedText(name) });
    m_real->SendEventReply(c, name);
}

// No connection is named, so a default handle takes its place in the record. It compares equal to
// that of an expected RecordedCall whose connection was left at its default.
void RecordingCommandResponse::RegisterEvent(const std::string* name)
{
    record("RegisterEvent", ConnectionHandle(), { recordedText(name) });
    m_real->RegisterEvent(name);
}

void RecordingCommandResponse::RaiseEvent(const std::string* name, const std::string* data)
{
    record("RaiseEvent", ConnectionHandle(), { recordedText(name), recordedText(data) });
    m_real->RaiseEvent(name, data);
}

void RecordingCommandResponse::SendSubscribeEvent(ConnectionHandle c, const std::string* name)
{
    record("SendSubscribeEvent", c, { recordedText(name) });
    m_real->SendSubscribeEvent(c, name);
}

void RecordingCommandResponse::SendUnsubscribeEvent(ConnectionHandle c, const std::string* name)
{
    record("SendUnsubscribeEvent", c, { recordedText(name) });
    m_real->SendUnsubscribeEvent(c, name);
}

void RecordingCommandResponse::SendSubscribe(ConnectionHandle c, const std::string* path, const std::string* format)
{
    record("SendSubscribe", c, { recordedText(path), recordedText(format) });
    m_real->SendSubscribe(c, path, format);
}

void RecordingCommandResponse::SendUnsubscribe(ConnectionHandle c, const std::string* path)
{
    record("SendUnsubscribe", c, { recordedText(path) });
    m_real->SendUnsubscribe(c, path);
}

void RecordingCommandResponse::SendListPublishers(ConnectionHandle c)
{
    record("SendListPublishers", c);
    m_real->SendListPublishers(c);
}

void RecordingCommandResponse::SendGetMeters(ConnectionHandle c)
{
    record("SendGetMeters", c);
    m_real->SendGetMeters(c);
}

void RecordingCommandResponse::SetPollingPaused(bool paused)
{
    record("SetPollingPaused", ConnectionHandle(), { recordedText(paused) });
    m_real->SetPollingPaused(paused);
}

void RecordingCommandResponse::SetCommandQueuePeriod(std::int32_t ms)
{
    record("SetCommandQueuePeriod", ConnectionHandle(), { std::to_string(ms) });
    m_real->SetCommandQueuePeriod(ms);
}

void RecordingCommandResponse::SetPollPeriod(std::int32_t ms)
{
    record("SetPollPeriod", ConnectionHandle(), { std::to_string(ms) });
    m_real->SetPollPeriod(ms);
}

void RecordingCommandResponse::SetKeepAliveInterval(std::int32_t value)
{
    record("SetKeepAliveInterval", ConnectionHandle(), { std::to_string(value) });
    m_real->SetKeepAliveInterval(value);
}

void RecordingCommandResponse::SetKeepAliveTimeout(std::int32_t value)
{
    record("SetKeepAliveTimeout", ConnectionHandle(), { std::to_string(value) });
    m_real->SetKeepAliveTimeout(value);
}

void RecordingCommandResponse::SendSync(ConnectionHandle c, const std::string& json)
{
    record("SendSync", c, { json });
    m_real->SendSync(c, json);
}

void RecordingCommandResponse::SendEnterFirmwareUpdateMode(ConnectionHandle c)
{
    record("SendEnterFirmwareUpdateMode", c);
    m_real->SendEnterFirmwareUpdateMode(c);
}

// Four arguments are recorded whichever pointers are null, so a position identifies the parameter:
// without a version, the second is no text and aliasName stays third.
void RecordingCommandResponse::SendAddAlias(ConnectionHandle c, const std::string* interfaceName,
    const std::string* interfaceVersion, const std::string* aliasName, const std::string* defaultArgs)
{
    record("SendAddAlias", c,
        { recordedText(interfaceName), recordedText(interfaceVersion), recordedText(aliasName),
            recordedText(defaultArgs) });
    m_real->SendAddAlias(c, interfaceName, interfaceVersion, aliasName, defaultArgs);
}

void RecordingCommandResponse::SendRemoveAlias(ConnectionHandle c, const std::string& aliasName)
{
    record("SendRemoveAlias", c, { aliasName });
    m_real->SendRemoveAlias(c, aliasName);
}

// The alias comes first even when it is null, and the call's arguments follow as separate texts:
// alias "gain" with "1" and "2" records three. SendCall therefore has one argument more than the
// list passed in.
void RecordingCommandResponse::SendCall(
    ConnectionHandle c, const std::string* aliasName, const std::vector<std::string>& arguments)
{
    std::vector<RecordedCall::Argument> texts { recordedText(aliasName) };
    texts.insert(texts.end(), arguments.begin(), arguments.end());
    record("SendCall", c, std::move(texts));
    m_real->SendCall(c, aliasName, arguments);
}

void RecordingCommandResponse::SendListAliases(ConnectionHandle c)
{
    record("SendListAliases", c);
    m_real->SendListAliases(c);
}

void RecordingCommandResponse::SendListInterfaces(ConnectionHandle c)
{
    record("SendListInterfaces", c);
    m_real->SendListInterfaces(c);
}

void RecordingCommandResponse::SendListDiscovered(ConnectionHandle c)
{
    record("SendListDiscovered", c);
    m_real->SendListDiscovered(c);
}

void RecordingCommandResponse::OnReplyArrived(ConnectionHandle c)
{
    record("OnReplyArrived", c);
    m_real->OnReplyArrived(c);
}

// Recorded entries and scripted answers stay as they are; answers are kept by method name, not by
// connection.
void RecordingCommandResponse::RemoveConnection(ConnectionHandle c)
{
    record("RemoveConnection", c);
    m_real->RemoveConnection(c);
}

// count is passed both to answer() and, by reference, into the lambda, so it is filled from the
// script or by the real facade, not by both. The four queries below work the same way, each under
// its own name.
bool RecordingCommandResponse::GetRoundTripCount(ConnectionHandle c, std::uint64_t& count)
{
    return answer("GetRoundTripCount", c, count, [&] { return m_real->GetRoundTripCount(c, count); });
}

bool RecordingCommandResponse::GetAverageRoundTrip(ConnectionHandle c, std::uint64_t& ms)
{
    return answer("GetAverageRoundTrip", c, ms, [&] { return m_real->GetAverageRoundTrip(c, ms); });
}

bool RecordingCommandResponse::GetMedianRoundTrip(ConnectionHandle c, std::uint64_t& ms)
{
    return answer("GetMedianRoundTrip", c, ms, [&] { return m_real->GetMedianRoundTrip(c, ms); });
}

bool RecordingCommandResponse::GetMaxRoundTrip(ConnectionHandle c, std::uint64_t& ms)
{
    return answer("GetMaxRoundTrip", c, ms, [&] { return m_real->GetMaxRoundTrip(c, ms); });
}

bool RecordingCommandResponse::GetMinRoundTrip(ConnectionHandle c, std::uint64_t& ms)
{
    return answer("GetMinRoundTrip", c, ms, [&] { return m_real->GetMinRoundTrip(c, ms); });
}

// The operation has no output number, so a scripted value is written to a local and dropped; only
// the scripted result counts. Once scripted, m_real is not told to switch measuring.
bool RecordingCommandResponse::SetRoundTripMeasuring(ConnectionHandle c, bool on)
{
    std::uint64_t unused = 0;
    return answer(
        "SetRoundTripMeasuring", c, unused, [&] { return m_real->SetRoundTripMeasuring(c, on); }, { recordedText(on) });
}

// Returns nothing, so there is no answer to script: the call reaches m_real even when
// "SetRoundTripMeasuring" is scripted.
void RecordingCommandResponse::SetRoundTripMeasuringForAll(bool on)
{
    record("SetRoundTripMeasuringForAll", ConnectionHandle(), { recordedText(on) });
    m_real->SetRoundTripMeasuringForAll(on);
}

} // namespace QuillonAppTest
