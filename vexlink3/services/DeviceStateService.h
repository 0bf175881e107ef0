/*
 * Declares a service that translates between device state calls and messages without holding any
 * device state. Incoming messages surface on its signals; an observer looks up or changes the
 * state and calls the matching Reply method. Methods without Reply in their name send requests to
 * a peer. Callers can depend on either of the two narrow interfaces, one for listening and one for
 * sending, while the class implements both.
 */
#pragma once

#include "dispatch/ICombineMessageSignalMaps.h"
#include "dispatch/MessageSignalMap.h"
#include "queue/CommandQueue.h"

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace Vexlink3 {

// The listening half. The signals are members of the implementing object, so the pointers are
// borrowed and must not be used after it is gone.
class IDeviceStateServiceSignals
{
public:
    // Belongs to the message GetDeviceState; unlike GetGetPresetSignal, the name has only one Get.
    virtual Signal<MessageSignalData>* GetDeviceStateSignal() = 0;
    virtual Signal<MessageSignalData>* GetMuteSignal() = 0;
    virtual Signal<MessageSignalData>* GetLocateSignal() = 0;
    virtual Signal<MessageSignalData>* GetStorePresetSignal() = 0;
    virtual Signal<MessageSignalData>* GetRecallPresetSignal() = 0;
    // The first Get marks the accessor and the second is part of the message name GetPreset.
    virtual Signal<MessageSignalData>* GetGetPresetSignal() = 0;
    virtual Signal<MessageSignalData>* GetListPresetsSignal() = 0;
    virtual Signal<MessageSignalData>* GetClearPresetSignal() = 0;

protected:
    ~IDeviceStateServiceSignals() = default;
};

// One preset of a preset list, sent in list order.
struct PresetInfo
{
    // Identifies the preset; the recall and clear messages carry this key alone.
    std::string key;
    std::string description;
    // Sent as "True" or "False" in the list reply. An entry whose flag is not set counts as not
    // dirty.
    bool dirty = false;
};

// The sending half. Each request has a Reply counterpart that answers the same kind of message.
// The calls return nothing, so a caller learns of a peer's response only through other means, such
// as the signals.
class IDeviceStateService
{
public:
    virtual void SendGetDeviceState(ConnectionHandle connection) = 0;
    virtual void SendGetDeviceStateReply(ConnectionHandle connection, const std::string& state) = 0;
    virtual void SendMuteReply(ConnectionHandle connection, bool on) = 0;
    virtual void SendMute(ConnectionHandle connection, bool on) = 0;
    // Takes a flag, not a duration; the text sent for on and off is fixed in the implementation.
    virtual void SendLocateReply(ConnectionHandle connection, bool on) = 0;
    virtual void SendLocate(ConnectionHandle connection, bool on) = 0;
    virtual void SendStorePreset(ConnectionHandle connection, const std::string& key, const std::string& description)
        = 0;
    // Repeats key and description to the sender of the request, so the caller has to keep both
    // until it replies.
    virtual void SendStorePresetReply(
        ConnectionHandle connection, const std::string& key, const std::string& description)
        = 0;
    virtual void SendRecallPreset(ConnectionHandle connection, const std::string& key) = 0;
    virtual void SendRecallPresetReply(ConnectionHandle connection, const std::string& key) = 0;
    virtual void SendGetPreset(ConnectionHandle connection) = 0;
    // Describes a single preset with its dirty flag; for several, SendListPresetsReply is the one
    // to use.
    virtual void SendGetPresetReply(
        ConnectionHandle connection, const std::string& key, const std::string& description, bool dirty)
        = 0;
    virtual void SendListPresets(ConnectionHandle connection) = 0;
    // The vector is read during the call only, and its order is the order of the replies. It may
    // be empty.
    virtual void SendListPresetsReply(ConnectionHandle connection, const std::vector<PresetInfo>& presets) = 0;
    virtual void SendClearPreset(ConnectionHandle connection, const std::string& key) = 0;
    virtual void SendClearPresetReply(ConnectionHandle connection, const std::string& key) = 0;

protected:
    ~IDeviceStateService() = default;
};

// Carries state, mute, locate and preset messages. It keeps no state: the
// owner of the device state observes the signals and answers through the
// reply operations.
class DeviceStateService : public ISignalObserver<MessageSignalData>,
                           public IGiveMessageMapToMessageReceiver,
                           public IDeviceStateServiceSignals,
                           public IDeviceStateService,
                           public BuildSendMessage
{
public:
    // The library reference goes to the sending base class, so the library must outlive the
    // service.
    explicit DeviceStateService(IVexlinkLibrary& library);
    virtual ~DeviceStateService() = default;

    // A routed List Presets request ends here: the observers of the signals
    // answer the messages, not the service.
    void OnSignal(MessageSignalData&) override { }
    // Offers the items of m_map to the combiner. ListPresets is not among them, so it does not
    // become routable through this call.
    void GiveMessageMap(ICombineMessageSignalMaps& combiner) override;

    Signal<MessageSignalData>* GetDeviceStateSignal() override { return &m_deviceState; }
    Signal<MessageSignalData>* GetMuteSignal() override { return &m_mute; }
    Signal<MessageSignalData>* GetLocateSignal() override { return &m_locate; }
    Signal<MessageSignalData>* GetStorePresetSignal() override { return &m_storePreset; }
    Signal<MessageSignalData>* GetRecallPresetSignal() override { return &m_recallPreset; }
    Signal<MessageSignalData>* GetGetPresetSignal() override { return &m_getPreset; }
    // Exposes the signal for observers, though no item of m_map raises it.
    Signal<MessageSignalData>* GetListPresetsSignal() override { return &m_listPresets; }
    Signal<MessageSignalData>* GetClearPresetSignal() override { return &m_clearPreset; }

    void SendGetDeviceState(ConnectionHandle connection) override;
    void SendGetDeviceStateReply(ConnectionHandle connection, const std::string& state) override;
    void SendMuteReply(ConnectionHandle connection, bool on) override;
    void SendMute(ConnectionHandle connection, bool on) override;
    void SendLocateReply(ConnectionHandle connection, bool on) override;
    void SendLocate(ConnectionHandle connection, bool on) override;
    void SendStorePreset(ConnectionHandle connection, const std::string& key, const std::string& description) override;
    void SendStorePresetReply(
        ConnectionHandle connection, const std::string& key, const std::string& description) override;
    void SendRecallPreset(ConnectionHandle connection, const std::string& key) override;
    void SendRecallPresetReply(ConnectionHandle connection, const std::string& key) override;
    void SendGetPreset(ConnectionHandle connection) override;
    void SendGetPresetReply(
        ConnectionHandle connection, const std::string& key, const std::string& description, bool dirty) override;
    void SendListPresets(ConnectionHandle connection) override;
    void SendListPresetsReply(ConnectionHandle connection, const std::vector<PresetInfo>& presets) override;
    void SendClearPreset(ConnectionHandle connection, const std::string& key) override;
    void SendClearPresetReply(ConnectionHandle connection, const std::string& key) override;

private:
    using Field = std::pair<const char*, std::string>;
    // Sends one message of class M with the given fields set.
    template <typename M>
    void SendWith(ConnectionHandle connection, bool isRequest, std::initializer_list<Field> fields);
    // Writes one batch line directly to the library, bypassing the Send that SendWith uses.
    void SendFraming(ConnectionHandle connection, const Batch& batch);

    // One signal per message kind. The service raises none of them itself; m_map passes their
    // addresses on, which is why they must stay in place as members.
    Signal<MessageSignalData> m_deviceState;
    Signal<MessageSignalData> m_mute;
    Signal<MessageSignalData> m_locate;
    Signal<MessageSignalData> m_storePreset;
    Signal<MessageSignalData> m_recallPreset;
    Signal<MessageSignalData> m_getPreset;
    Signal<MessageSignalData> m_listPresets;
    Signal<MessageSignalData> m_clearPreset;
    // Filled once in the constructor and only read afterwards. Declared after the signals, it is
    // destroyed before them.
    MessageSignalMap m_map;
};

} // namespace Vexlink3
