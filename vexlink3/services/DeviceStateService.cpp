/*
 * Turns each send operation into one message with its fields filled in and passes it to the
 * sending base class. The request and the reply of a pair share message class and field names and
 * differ in the isRequest flag and, for some, in the fields. Incoming messages are not handled
 * here: the constructor ties message names to signals, and whoever observes those signals answers
 * through the Reply methods. The preset list is the one reply made of several messages, enclosed
 * by two framing lines that bypass the usual sending path.
 */
#include "services/DeviceStateService.h"

#include "services/PublishService.h"
#include "wire/MessageWriter.h"

namespace Vexlink3 {

namespace {

const char* OnOff(bool on)
{
    return on ? "On" : "Off";
}
// The locate indication's fixed duration for on; its meaning lies with the device.
const char* LocateValue(bool on)
{
    return on ? "600000" : "0";
}

const char* TrueFalse(bool value)
{
    return value ? "True" : "False";
}

} // namespace

// Builds a fresh M for each call, so no field survives from an earlier message. An empty list
// sends the bare message, as the plain Get requests do. The template is defined in this file,
// ahead of its uses, because all its callers are here; a call from another source file would not
// link.
template <typename M>
void DeviceStateService::SendWith(ConnectionHandle connection, bool isRequest, std::initializer_list<Field> fields)
{
    M message;
    for (const Field& field : fields)
        message.SetValue(field.first, field.second);
    Send(connection, message, isRequest);
}

DeviceStateService::DeviceStateService(IVexlinkLibrary& library)
    : BuildSendMessage(library)
{
    // The first argument is the message name on the wire side and need not match the class: "Mute"
    // creates a SetMute and "Locate" a SetLocate. ListPresets has no item here, although
    // m_listPresets exists for observers. The items keep addresses of member signals, so the
    // service must outlive their use.
    m_map.Add(MessageSignalMapItem("GetDeviceState", &m_deviceState, &CreateMessage<GetDeviceState>));
    m_map.Add(MessageSignalMapItem("Mute", &m_mute, &CreateMessage<SetMute>));
    m_map.Add(MessageSignalMapItem("Locate", &m_locate, &CreateMessage<SetLocate>));
    m_map.Add(MessageSignalMapItem("StorePreset", &m_storePreset, &CreateMessage<StorePreset>));
    m_map.Add(MessageSignalMapItem("RecallPreset", &m_recallPreset, &CreateMessage<RecallPreset>));
    m_map.Add(MessageSignalMapItem("GetPreset", &m_getPreset, &CreateMessage<GetPreset>));
    m_map.Add(MessageSignalMapItem("ClearPreset", &m_clearPreset, &CreateMessage<ClearPreset>));
}

void DeviceStateService::GiveMessageMap(ICombineMessageSignalMaps& combiner)
{
    for (const MessageSignalMapItem& item : m_map.GetItems())
        combiner.AddItem(item);
}

void DeviceStateService::SendGetDeviceState(ConnectionHandle connection)
{
    SendWith<GetDeviceState>(connection, true, {});
}

// The state text is passed on as given; no set of permitted values is checked here.
void DeviceStateService::SendGetDeviceStateReply(ConnectionHandle connection, const std::string& state)
{
    SendWith<GetDeviceState>(connection, false, { { "DeviceState", state } });
}

void DeviceStateService::SendMuteReply(ConnectionHandle connection, bool on)
{
    // The flag travels as a word: true gives MuteParam "On", false gives "Off".
    SendWith<SetMute>(connection, false, { { "MuteParam", OnOff(on) } });
}

void DeviceStateService::SendMute(ConnectionHandle connection, bool on)
{
    SendWith<SetMute>(connection, true, { { "MuteParam", OnOff(on) } });
}

void DeviceStateService::SendLocateReply(ConnectionHandle connection, bool on)
{
    SendWith<SetLocate>(connection, false, { { "LocateState", LocateValue(on) } });
}

void DeviceStateService::SendLocate(ConnectionHandle connection, bool on)
{
    // Request and reply use the same LocateState text, so a reply that confirms true carries the
    // same number as the request.
    SendWith<SetLocate>(connection, true, { { "LocateState", LocateValue(on) } });
}

void DeviceStateService::SendStorePreset(
    ConnectionHandle connection, const std::string& key, const std::string& description)
{
    // An empty description is still sent as a field, not left out.
    SendWith<StorePreset>(connection, true, { { "PresetKey", key }, { "PresetDesc", description } });
}

void DeviceStateService::SendStorePresetReply(
    ConnectionHandle connection, const std::string& key, const std::string& description)
{
    SendWith<StorePreset>(connection, false, { { "PresetKey", key }, { "PresetDesc", description } });
}

void DeviceStateService::SendRecallPreset(ConnectionHandle connection, const std::string& key)
{
    SendWith<RecallPreset>(connection, true, { { "PresetKey", key } });
}

void DeviceStateService::SendRecallPresetReply(ConnectionHandle connection, const std::string& key)
{
    SendWith<RecallPreset>(connection, false, { { "PresetKey", key } });
}

void DeviceStateService::SendGetPreset(ConnectionHandle connection)
{
    SendWith<GetPreset>(connection, true, {});
}

void DeviceStateService::SendGetPresetReply(
    ConnectionHandle connection, const std::string& key, const std::string& description, bool dirty)
{
    // The only single-preset reply with the Dirty flag, written as "True" or "False" rather than
    // as On and Off.
    SendWith<GetPreset>(
        connection, false, { { "PresetKey", key }, { "PresetDesc", description }, { "Dirty", TrueFalse(dirty) } });
}

void DeviceStateService::SendListPresets(ConnectionHandle connection)
{
    SendWith<ListPresets>(connection, true, { { "ListParam", "Presets" } });
}

// Sends an opening line, one reply per preset in the order of the vector, and a closing line. Two
// presets make four sends; an empty vector still gives the opening and closing lines, so the
// receiver can tell that the list is complete.
void DeviceStateService::SendListPresetsReply(ConnectionHandle connection, const std::vector<PresetInfo>& presets)
{
    // The framing lines are requests nobody answers: like the batch service's
    // they go out at once, so the End line never waits in the command queue.
    Batch batch = BatchService::NewBatch();
    SendFraming(connection, batch);
    for (const PresetInfo& preset : presets) {
        // ListParam is repeated in each row, because every row is a message of its own.
        SendWith<ListPresets>(connection, false,
            { { "ListParam", "Presets" }, { "PresetKey", preset.key }, { "PresetDesc", preset.description },
                { "Dirty", TrueFalse(preset.dirty) } });
    }
    // The same Batch object is changed and sent again, so the closing line keeps the other values
    // NewBatch gave it. The first SendFraming must therefore come before this change.
    batch.SetValue("Marker", "End");
    SendFraming(connection, batch);
}

void DeviceStateService::SendFraming(ConnectionHandle connection, const Batch& batch)
{
    // The line break is added here because this path hands finished bytes directly to the library
    // instead of going through Send.
    const std::string line = WriteRequest(batch) + "\n";
    GetLibrary().Send(connection, TextBytes(line));
}

void DeviceStateService::SendClearPreset(ConnectionHandle connection, const std::string& key)
{
    SendWith<ClearPreset>(connection, true, { { "PresetKey", key } });
}

void DeviceStateService::SendClearPresetReply(ConnectionHandle connection, const std::string& key)
{
    SendWith<ClearPreset>(connection, false, { { "PresetKey", key } });
}

} // namespace Vexlink3
