/*
 * Gathers the sending side of the services into one interface, so that an embedding program needs
 * a single pointer to reach them. A call goes straight to one service with its arguments
 * untouched, and nothing is checked, stored or locked on the way. What a bad value, a null pointer
 * or an unknown connection leads to is therefore decided in the service. The object has no state
 * besides its references, so its use from several threads rests on the services alone.
 */
#pragma once

#include "owner/IVexlinkLibraryOwner.h"
#include "services/CommandInterfaceService.h"
#include "services/DeviceStateService.h"
#include "services/EventSubscriptionService.h"
#include "services/FolderModificationService.h"
#include "services/FolderNavigator.h"
#include "services/ISubscriptionService.h"
#include "services/ListDiscovered.h"

namespace Vexlink3 {

// Everything an embedding program sends to peers, and the command queue's
// round-trip figures, behind one interface.
class IVexlinkCommandResponse : public IDeviceStateService,
                                public IFolderNavigatorService,
                                public IFolderModificationService,
                                public IVexlinkLibraryOwnerService,
                                public IEventSubscriptionService,
                                public ISubscriptionService,
                                public ICommandInterfaceService,
                                public IListDiscoveredService,
                                public IReplyArrived
{
public:
    // Public and virtual, so an implementation may be deleted through this interface, unlike the
    // producer-consumer interfaces, whose destructors are protected.
    virtual ~IVexlinkCommandResponse() = default;
};

// Forwards every call, unchanged, to the service doing the work; owns none.
// Every operation returns at once and may be called from any thread.
class VexlinkCommandResponse : public IVexlinkCommandResponse
{
public:
    // The owner and the subscriptions come in through their interfaces, so different
    // implementations can be plugged in, while the other services are fixed classes. References
    // rule out null, but the caller has to keep all the services alive for as long as a call may
    // arrive.
    VexlinkCommandResponse(DeviceStateService& deviceState, FolderModificationService& modification,
        FolderNavigator& navigator, IVexlinkLibraryOwnerService& owner, EventSubscriptionService& events,
        ISubscriptionService& subscriptions, CommandInterfaceService& commands, ListDiscovered& discovered);

    // Device state.
    void SendGetDeviceState(ConnectionHandle c) override { m_deviceState.SendGetDeviceState(c); }
    void SendGetDeviceStateReply(ConnectionHandle c, const std::string& state) override
    {
        m_deviceState.SendGetDeviceStateReply(c, state);
    }
    // The request and its reply have the same parameters here, as they do for locating and for
    // storing, recalling and clearing a preset. The compiler cannot catch a mix-up, so check the
    // name: the Reply form answers a peer, the plain one asks it.
    void SendMuteReply(ConnectionHandle c, bool on) override { m_deviceState.SendMuteReply(c, on); }
    void SendMute(ConnectionHandle c, bool on) override { m_deviceState.SendMute(c, on); }
    void SendLocateReply(ConnectionHandle c, bool on) override { m_deviceState.SendLocateReply(c, on); }
    void SendLocate(ConnectionHandle c, bool on) override { m_deviceState.SendLocate(c, on); }
    // Key and description are both strings, so swapping them compiles; the key comes first in
    // every preset call that has both.
    void SendStorePreset(ConnectionHandle c, const std::string& key, const std::string& description) override
    {
        m_deviceState.SendStorePreset(c, key, description);
    }
    void SendStorePresetReply(ConnectionHandle c, const std::string& key, const std::string& description) override
    {
        m_deviceState.SendStorePresetReply(c, key, description);
    }
    void SendRecallPreset(ConnectionHandle c, const std::string& key) override
    {
        m_deviceState.SendRecallPreset(c, key);
    }
    void SendRecallPresetReply(ConnectionHandle c, const std::string& key) override
    {
        m_deviceState.SendRecallPresetReply(c, key);
    }
    void SendGetPreset(ConnectionHandle c) override { m_deviceState.SendGetPreset(c); }
    // The dirty flag is the caller's own statement. Nothing here compares the preset with the
    // current state.
    void SendGetPresetReply(
        ConnectionHandle c, const std::string& key, const std::string& description, bool dirty) override
    {
        m_deviceState.SendGetPresetReply(c, key, description, dirty);
    }
    void SendListPresets(ConnectionHandle c) override { m_deviceState.SendListPresets(c); }
    void SendListPresetsReply(ConnectionHandle c, const std::vector<PresetInfo>& presets) override
    {
        m_deviceState.SendListPresetsReply(c, presets);
    }
    void SendClearPreset(ConnectionHandle c, const std::string& key) override { m_deviceState.SendClearPreset(c, key); }
    void SendClearPresetReply(ConnectionHandle c, const std::string& key) override
    {
        m_deviceState.SendClearPresetReply(c, key);
    }

    // Console navigation.
    void SendNavigateFolder(ConnectionHandle c, const std::string& path) override
    {
        m_navigator.SendNavigateFolder(c, path);
    }
    // The three navigation calls differ in name only, and a path is passed on as written, without
    // being normalised or resolved here.
    void SendListFolder(ConnectionHandle c, const std::string& path) override { m_navigator.SendListFolder(c, path); }
    void SendRecurseFolder(ConnectionHandle c, const std::string& path) override
    {
        m_navigator.SendRecurseFolder(c, path);
    }

    // Tree requests.
    void SendAdd(ConnectionHandle c, int kind, const std::string& path, const std::string& value,
        const std::string* format) override
    {
        // The kind is a plain int, so any number compiles and reaches the service without a range
        // check. The format is a pointer and may be null, which is distinct from an empty string;
        // this class passes it on without reading it.
        m_modification.SendAdd(c, kind, path, value, format);
    }
    void SendRemove(ConnectionHandle c, const std::string& path) override { m_modification.SendRemove(c, path); }
    void SendGet(ConnectionHandle c, const std::string& path, const std::string* format) override
    {
        m_modification.SendGet(c, path, format);
    }
    void SendSet(
        ConnectionHandle c, const std::string& path, const std::string& value, const std::string* format) override
    {
        m_modification.SendSet(c, path, value, format);
    }
    // Neither multi-get takes a format, unlike the single get and set.
    void SendMultiGet(ConnectionHandle c, const std::string& path) override { m_modification.SendMultiGet(c, path); }
    void SendRecursiveMultiGet(ConnectionHandle c, const std::string& path) override
    {
        m_modification.SendRecursiveMultiGet(c, path);
    }
    void SendTextBlock(ConnectionHandle c, const std::string& text) override { m_modification.SendTextBlock(c, text); }
    void SendBinaryBlock(ConnectionHandle c, const std::vector<std::uint8_t>& bytes) override
    {
        m_modification.SendBinaryBlock(c, bytes);
    }

    // Discovery and leaving.
    void SendDiscoRequest(ConnectionHandle c, const std::vector<int>& keys) override
    {
        // This goes to one connection and names its keys. The broadcast line of the discovery
        // thread does not pass through here; CVexlink3DLL::DiscoveryRequest builds it.
        m_owner.SendDiscoRequest(c, keys);
    }
    // The entry object's destructor calls this from within the runtime's Stop, so the owner
    // service has to be alive until Stop has returned.
    void SendGoodbye(ConnectionHandle c, int reason) override { m_owner.SendGoodbye(c, reason); }

    // Events.
    void SendEventReply(ConnectionHandle c, const std::string* name) override { m_events.SendEventReply(c, name); }
    // Registering and raising name no connection, so unlike the other event calls they are not
    // aimed at one peer by the caller.
    void RegisterEvent(const std::string* name) override { m_events.RegisterEvent(name); }
    void RaiseEvent(const std::string* name, const std::string* data) override { m_events.RaiseEvent(name, data); }
    void SendSubscribeEvent(ConnectionHandle c, const std::string* name) override
    {
        m_events.SendSubscribeEvent(c, name);
    }
    void SendUnsubscribeEvent(ConnectionHandle c, const std::string* name) override
    {
        m_events.SendUnsubscribeEvent(c, name);
    }

    // Subscriptions and the client runner's settings.
    void SendSubscribe(ConnectionHandle c, const std::string* path, const std::string* format) override
    {
        // The path is a pointer here, while the tree requests take a reference, so a null path can
        // be passed and reaches the service as null.
        m_subscriptions.SendSubscribe(c, path, format);
    }
    void SendUnsubscribe(ConnectionHandle c, const std::string* path) override
    {
        m_subscriptions.SendUnsubscribe(c, path);
    }
    void SendListPublishers(ConnectionHandle c) override { m_subscriptions.SendListPublishers(c); }
    void SendGetMeters(ConnectionHandle c) override { m_subscriptions.SendGetMeters(c); }
    // This and the four setters below take no connection, so they cannot be set for one peer
    // alone. The numbers are signed and not checked here, so zero and negative values reach the
    // service too.
    void SetPollingPaused(bool paused) override { m_subscriptions.SetPollingPaused(paused); }
    void SetCommandQueuePeriod(std::int32_t ms) override { m_subscriptions.SetCommandQueuePeriod(ms); }
    void SetPollPeriod(std::int32_t ms) override { m_subscriptions.SetPollPeriod(ms); }
    void SetKeepAliveInterval(std::int32_t value) override { m_subscriptions.SetKeepAliveInterval(value); }
    void SetKeepAliveTimeout(std::int32_t value) override { m_subscriptions.SetKeepAliveTimeout(value); }
    // The text is not parsed here, so malformed JSON is passed on like any other string.
    void SendSync(ConnectionHandle c, const std::string& json) override { m_subscriptions.SendSync(c, json); }
    void SendEnterFirmwareUpdateMode(ConnectionHandle c) override { m_subscriptions.SendEnterFirmwareUpdateMode(c); }

    // Command interfaces and lists.
    void SendAddAlias(ConnectionHandle c, const std::string* interfaceName, const std::string* interfaceVersion,
        const std::string* aliasName, const std::string* defaultArgs) override
    {
        // Four pointers of the same type follow each other, so a wrong order compiles: interface
        // name, version, alias, default arguments. Removing an alias takes a reference instead, so
        // a name has to be given there.
        m_commands.SendAddAlias(c, interfaceName, interfaceVersion, aliasName, defaultArgs);
    }
    void SendRemoveAlias(ConnectionHandle c, const std::string& aliasName) override
    {
        m_commands.SendRemoveAlias(c, aliasName);
    }
    void SendCall(ConnectionHandle c, const std::string* aliasName, const std::vector<std::string>& arguments) override
    {
        // The arguments stay separate strings up to the service, so one containing spaces is not
        // split here. An empty vector is passed on as such.
        m_commands.SendCall(c, aliasName, arguments);
    }
    void SendListAliases(ConnectionHandle c) override { m_commands.SendListAliases(c); }
    void SendListInterfaces(ConnectionHandle c) override { m_commands.SendListInterfaces(c); }
    void SendListDiscovered(ConnectionHandle c) override { m_discovered.SendListDiscovered(c); }

    // The command queue: all queues share their state, so any one serves.
    void OnReplyArrived(ConnectionHandle c) override { m_modification.OnReplyArrived(c); }
    void RemoveConnection(ConnectionHandle c) override { m_modification.RemoveConnection(c); }
    // The figure is written straight into the caller's variable, and the service's bool is
    // returned as it is. Nothing here sets the variable first, so a caller that ignores the result
    // may read an old value. The four time figures below work the same way.
    bool GetRoundTripCount(ConnectionHandle c, std::uint64_t& count) override
    {
        return m_modification.GetRoundTripCount(c, count);
    }
    bool GetAverageRoundTrip(ConnectionHandle c, std::uint64_t& ms) override
    {
        return m_modification.GetAverageRoundTrip(c, ms);
    }
    bool GetMedianRoundTrip(ConnectionHandle c, std::uint64_t& ms) override
    {
        return m_modification.GetMedianRoundTrip(c, ms);
    }
    bool GetMaxRoundTrip(ConnectionHandle c, std::uint64_t& ms) override
    {
        return m_modification.GetMaxRoundTrip(c, ms);
    }
    bool GetMinRoundTrip(ConnectionHandle c, std::uint64_t& ms) override
    {
        return m_modification.GetMinRoundTrip(c, ms);
    }
    bool SetRoundTripMeasuring(ConnectionHandle c, bool on) override
    {
        return m_modification.SetRoundTripMeasuring(c, on);
    }
    // Unlike the call for one connection, this returns nothing, so the caller gets no sign of
    // whether it took effect.
    void SetRoundTripMeasuringForAll(bool on) override { m_modification.SetRoundTripMeasuringForAll(on); }

private:
    // Reference members are bound once and cannot be changed later, so this object cannot be
    // assigned to or switched to another service; a new set of services needs a new object.
    DeviceStateService& m_deviceState;
    // Serves two groups of calls, the tree requests and the command queue's figures, so a change
    // of this service affects both.
    FolderModificationService& m_modification;
    FolderNavigator& m_navigator;
    IVexlinkLibraryOwnerService& m_owner;
    EventSubscriptionService& m_events;
    ISubscriptionService& m_subscriptions;
    CommandInterfaceService& m_commands;
    ListDiscovered& m_discovered;
};

} // namespace Vexlink3
