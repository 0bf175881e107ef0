/*
 * Declares two abstract faces of the subscription protocol: one sends requests over a connection
 * and tunes the pacing, the other hands out the signals that arriving messages raise.
 * SubscriptionService shows both in use.
 */
#pragma once

#include "dispatch/MessageSignalData.h"
#include "signals/Signal.h"

#include <cstdint>
#include <string>

namespace Vexlink3 {

// Subscription requests a node sends to a peer; the settings do real work
// only in the client runner.
class ISubscriptionService
{
public:
    // The strings are pointers so that an absent one differs from an empty one:
    // SubscriptionService sends nothing on a null path and leaves Format out on a null format.
    virtual void SendSubscribe(ConnectionHandle connection, const std::string* path, const std::string* format) = 0;
    virtual void SendUnsubscribe(ConnectionHandle connection, const std::string* path) = 0;
    virtual void SendListPublishers(ConnectionHandle connection) = 0;
    virtual void SendGetMeters(ConnectionHandle connection) = 0;
    virtual void SetPollingPaused(bool paused) = 0;
    virtual void SetCommandQueuePeriod(std::int32_t milliseconds) = 0;
    virtual void SetPollPeriod(std::int32_t milliseconds) = 0;
    virtual void SetKeepAliveInterval(std::int32_t milliseconds) = 0;
    virtual void SetKeepAliveTimeout(std::int32_t milliseconds) = 0;
    virtual void SendSync(ConnectionHandle connection, const std::string& json) = 0;
    virtual void SendEnterFirmwareUpdateMode(ConnectionHandle connection) = 0;

protected:
    // Protected and non-virtual, so nobody can delete a service through this interface; ownership
    // stays with the holder of the concrete class.
    ~ISubscriptionService() = default;
};

// Ask only for signals the implementation has: SubscriptionService throws std::logic_error for
// Meters, Sync and EnterFirmwareUpdateMode.
class ISubscriptionServiceSignals
{
public:
    virtual Signal<MessageSignalData>* GetSubscribeSignal() = 0;
    virtual Signal<MessageSignalData>* GetUnsubscribeSignal() = 0;
    virtual Signal<MessageSignalData>* GetSpareSignal() = 0;
    virtual Signal<MessageSignalData>* GetPublishSignal() = 0;
    virtual Signal<MessageSignalData>* GetAckSignal() = 0;
    virtual Signal<MessageSignalData>* GetParamSyncSignal() = 0;
    virtual Signal<MessageSignalData>* GetMetersSignal() = 0;
    virtual Signal<MessageSignalData>* GetSyncSignal() = 0;
    virtual Signal<MessageSignalData>* GetEnterFirmwareUpdateModeSignal() = 0;

protected:
    ~ISubscriptionServiceSignals() = default;
};

} // namespace Vexlink3
