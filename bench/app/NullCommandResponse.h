/*
 * Implements the command interface with calls that send nothing, so that code driving it can be
 * timed without a connection behind it. SendSet is the one call that touches its arguments; the
 * other commands and the settings have empty bodies, and the round-trip calls with a result return
 * false. The class has no fields, so no call affects a later one and there is no required order.
 * Nothing here produces an answer or calls back. Each method is marked override, so a signature
 * that no longer matches the interface fails to compile.
 */
#pragma once

#include "core/ProtocolLibrary.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

// The library's command facade doing nothing: a "Set" only keeps its
// arguments alive.
class NullCommandResponse : public Vexlink3::IVexlinkCommandResponse
{
public:
    using ConnectionHandle = Vexlink3::ConnectionHandle;

    // Handing the character pointers to DoNotOptimize makes the compiler treat the strings as
    // used, so the caller's work of building them stays in the measurement. For format just the
    // pointer itself is passed on and never dereferenced, so null is accepted. The handle is
    // ignored, so Sets for different connections cost the same here.
    void SendSet(
        ConnectionHandle, const std::string& path, const std::string& value, const std::string* format) override
    {
        benchmark::DoNotOptimize(path.data());
        benchmark::DoNotOptimize(value.data());
        benchmark::DoNotOptimize(format);
    }
    // A request ends here: the matching reply method is not called, so code that waits for an
    // answer has to get it from elsewhere.
    void SendGetDeviceState(ConnectionHandle) override { }
    void SendGetDeviceStateReply(ConnectionHandle, const std::string&) override { }
    void SendMuteReply(ConnectionHandle, bool) override { }
    void SendMute(ConnectionHandle, bool) override { }
    void SendLocateReply(ConnectionHandle, bool) override { }
    void SendLocate(ConnectionHandle, bool) override { }
    void SendStorePreset(ConnectionHandle, const std::string&, const std::string&) override { }
    void SendStorePresetReply(ConnectionHandle, const std::string&, const std::string&) override { }
    void SendRecallPreset(ConnectionHandle, const std::string&) override { }
    void SendRecallPresetReply(ConnectionHandle, const std::string&) override { }
    void SendGetPreset(ConnectionHandle) override { }
    void SendGetPresetReply(ConnectionHandle, const std::string&, const std::string&, bool) override { }
    void SendListPresets(ConnectionHandle) override { }
    void SendListPresetsReply(ConnectionHandle, const std::vector<Vexlink3::PresetInfo>&) override { }
    void SendClearPreset(ConnectionHandle, const std::string&) override { }
    void SendClearPresetReply(ConnectionHandle, const std::string&) override { }
    void SendNavigateFolder(ConnectionHandle, const std::string&) override { }
    void SendListFolder(ConnectionHandle, const std::string&) override { }
    void SendRecurseFolder(ConnectionHandle, const std::string&) override { }
    // The pointer arguments are not read, here or in the methods below, so null may stand for an
    // absent string.
    void SendAdd(ConnectionHandle, int, const std::string&, const std::string&, const std::string*) override { }
    void SendRemove(ConnectionHandle, const std::string&) override { }
    void SendGet(ConnectionHandle, const std::string&, const std::string*) override { }
    void SendMultiGet(ConnectionHandle, const std::string&) override { }
    void SendRecursiveMultiGet(ConnectionHandle, const std::string&) override { }
    void SendTextBlock(ConnectionHandle, const std::string&) override { }
    // The block is taken by reference and neither copied nor kept, so its size adds nothing to the
    // cost of the call.
    void SendBinaryBlock(ConnectionHandle, const std::vector<std::uint8_t>&) override { }
    void SendDiscoRequest(ConnectionHandle, const std::vector<int>&) override { }
    void SendGoodbye(ConnectionHandle, int) override { }
    void SendEventReply(ConnectionHandle, const std::string*) override { }
    // No registration or subscription is recorded, so raising an event afterwards reaches nobody
    // through this object.
    void RegisterEvent(const std::string*) override { }
    void RaiseEvent(const std::string*, const std::string*) override { }
    void SendSubscribeEvent(ConnectionHandle, const std::string*) override { }
    void SendUnsubscribeEvent(ConnectionHandle, const std::string*) override { }
    void SendSubscribe(ConnectionHandle, const std::string*, const std::string*) override { }
    void SendUnsubscribe(ConnectionHandle, const std::string*) override { }
    void SendListPublishers(ConnectionHandle) override { }
    void SendGetMeters(ConnectionHandle) override { }
    // The polling, queue and keep-alive settings are dropped: no timer runs here that they could
    // change, and any value is accepted, zero and negative ones included.
    void SetPollingPaused(bool) override { }
    void SetCommandQueuePeriod(std::int32_t) override { }
    void SetPollPeriod(std::int32_t) override { }
    void SetKeepAliveInterval(std::int32_t) override { }
    void SetKeepAliveTimeout(std::int32_t) override { }
    void SendSync(ConnectionHandle, const std::string&) override { }
    void SendEnterFirmwareUpdateMode(ConnectionHandle) override { }
    void SendAddAlias(
        ConnectionHandle, const std::string*, const std::string*, const std::string*, const std::string*) override
    { }
    void SendRemoveAlias(ConnectionHandle, const std::string&) override { }
    void SendCall(ConnectionHandle, const std::string*, const std::vector<std::string>&) override { }
    void SendListAliases(ConnectionHandle) override { }
    void SendListInterfaces(ConnectionHandle) override { }
    void SendListDiscovered(ConnectionHandle) override { }
    void OnReplyArrived(ConnectionHandle) override { }
    // No state is held per connection, so there is nothing to release, and calls with the same
    // handle still work afterwards.
    void RemoveConnection(ConnectionHandle) override { }
    // False comes back with the output argument left unwritten, as in the four queries after it. A
    // caller must test the result before using the number, or initialise its variable first.
    bool GetRoundTripCount(ConnectionHandle, std::uint64_t&) override { return false; }
    bool GetAverageRoundTrip(ConnectionHandle, std::uint64_t&) override { return false; }
    bool GetMedianRoundTrip(ConnectionHandle, std::uint64_t&) override { return false; }
    bool GetMaxRoundTrip(ConnectionHandle, std::uint64_t&) override { return false; }
    bool GetMinRoundTrip(ConnectionHandle, std::uint64_t&) override { return false; }
    // Returns false whether measuring is switched on or off, and the request is not remembered, so
    // the queries above keep returning false afterwards.
    bool SetRoundTripMeasuring(ConnectionHandle, bool) override { return false; }
    void SetRoundTripMeasuringForAll(bool) override { }
};
