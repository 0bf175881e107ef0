#pragma once

#include "services/AckService.h"

namespace Vexlink3 {

// Delivers "Publish" messages: at once, or paced per element path with the
// value read anew just before sending (latest-only unless the element is a
// logic parameter).
class PublishService : public AckService<Publish>
{
public:
    using AckService<Publish>::AckService;

    // The Path lower-cased; empty without one.
    std::string GetKey(const Publish& message) override;
    std::string_view GetKeyText(const Publish& message) override;
    void OnLatestOnly(ConnectionHandle connection, Publish& message) override;
    bool PrepareSend(ConnectionHandle connection, PendingAck<Publish>& pending) override;

    void Deliver(ConnectionHandle connection, const PendingAck<Publish>& pending, const Attribute& element);
    // As above for a publication shared by many subscribers, its key and line
    // made once (see SubmitWritten). The key's receivers are found at the
    // first subscriber that acknowledges and kept in receivers while the
    // lock is held (null before).
    void DeliverWritten(ConnectionHandle connection, const PendingAck<Publish>& pending, const Attribute& element,
        const std::string& key, Receivers*& receivers, const WrittenLine& line,
        const std::unique_lock<std::recursive_mutex>& held);
};

// Frames multi-message answers: a "Batch" Begin line, the items in reply
// form, a "Batch" End line with the same BatchID. The framing lines are
// requests that nobody answers, so they leave at once, in order with the
// items, instead of waiting in the command queue.
class BatchService : public AckService<Batch>
{
public:
    using AckService<Batch>::AckService;

    bool IsAckActive(ConnectionHandle) override { return false; }
    std::string GetKey(const Batch& message) override;
    std::string_view GetKeyText(const Batch& message) override;
    void OnLatestOnly(ConnectionHandle, Batch&) override { }
    bool PrepareSend(ConnectionHandle connection, PendingAck<Batch>& pending) override;

    // A Begin batch with the next process-wide BatchID (the first is 1).
    static Batch NewBatch();
    Batch BeginBatch(ConnectionHandle connection);
    void AddToBatch(ConnectionHandle connection, const Message& message, Batch& batch);
    void EndBatch(ConnectionHandle connection, Batch& batch);
};

} // namespace Vexlink3
