/*
 * Holds nine signals in one array and gives each getter a fixed slot, so the caller of a getter
 * and the message map reach the same object. AddSubscriptionMessages ties a message name to a slot
 * and to the factory that creates the message. An application connects its observers through the
 * getters and adds the entries to its map, in either order.
 */
#pragma once

#include "dispatch/MessageSignalMap.h"
#include "services/ISubscriptionService.h"
#include "wire/Messages.h"

namespace Vexlink3 {

// The nine subscription signals, owned. A program that registers none of
// them keeps a set that never fires.
class SubscriptionSignalSet : public ISubscriptionServiceSignals
{
public:
    SubscriptionSignalSet() = default;
    // A copy would have signals at other addresses, while map entries and observers stay tied to
    // the first set.
    SubscriptionSignalSet(const SubscriptionSignalSet&) = delete;
    SubscriptionSignalSet& operator=(const SubscriptionSignalSet&) = delete;
    virtual ~SubscriptionSignalSet() = default;

    Signal<MessageSignalData>* GetSubscribeSignal() override { return &m_signals[0]; }
    Signal<MessageSignalData>* GetUnsubscribeSignal() override { return &m_signals[1]; }
    Signal<MessageSignalData>* GetSpareSignal() override { return &m_signals[2]; }
    Signal<MessageSignalData>* GetPublishSignal() override { return &m_signals[3]; }
    Signal<MessageSignalData>* GetAckSignal() override { return &m_signals[4]; }
    Signal<MessageSignalData>* GetParamSyncSignal() override { return &m_signals[5]; }
    Signal<MessageSignalData>* GetMetersSignal() override { return &m_signals[6]; }
    Signal<MessageSignalData>* GetSyncSignal() override { return &m_signals[7]; }
    Signal<MessageSignalData>* GetEnterFirmwareUpdateModeSignal() override { return &m_signals[8]; }

    // The eight messages an application adds to the library's map, each on
    // its signal of this set (the third signal has none).
    void AddSubscriptionMessages(MessageSignalMap& map)
    {
        // The map receives addresses inside this object, so the set must outlive any use of those
        // entries. The name and the created type can differ: "Meters" creates a GetMeters and
        // "Sync" a JSONSync.
        map.Add(MessageSignalMapItem("Subscribe", GetSubscribeSignal(), &CreateMessage<Subscribe>));
        map.Add(MessageSignalMapItem("Unsubscribe", GetUnsubscribeSignal(), &CreateMessage<Unsubscribe>));
        map.Add(MessageSignalMapItem("Publish", GetPublishSignal(), &CreateMessage<Publish>));
        map.Add(MessageSignalMapItem("Ack", GetAckSignal(), &CreateMessage<Ack>));
        map.Add(MessageSignalMapItem("ParamSync", GetParamSyncSignal(), &CreateMessage<ParameterSync>));
        map.Add(MessageSignalMapItem("Meters", GetMetersSignal(), &CreateMessage<GetMeters>));
        map.Add(MessageSignalMapItem("Sync", GetSyncSignal(), &CreateMessage<JSONSync>));
        map.Add(MessageSignalMapItem(
            "EnterFirmwareUpdateMode", GetEnterFirmwareUpdateModeSignal(), &CreateMessage<FirmwareUpdateMode>));
    }

private:
    // The getters use indexes 0 to 8, so the size and their numbers must change together.
    Signal<MessageSignalData> m_signals[9];
};

} // namespace Vexlink3
