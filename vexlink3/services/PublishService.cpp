/*
 * Supplies what the acknowledgement queue needs for two message kinds: the key that identifies a
 * message, and a last step before sending. Publications are keyed by path and go either straight
 * to the sender or into the queue, depending on whether the connection acknowledges. Batches are
 * keyed by BatchID, and their framing lines bypass the queue. A batch runs in the order
 * BeginBatch, AddToBatch for each item, EndBatch.
 */
#include "services/PublishService.h"

#include "wire/Conversions.h"

namespace Vexlink3 {

namespace {

const std::string* Field(const Message& message, const char* name)
{
    return message.GetValue(name);
}

// The view points into the message's own string, so it must not outlive the field or a change to
// it.
std::string_view FieldText(const Message& message, const char* name)
{
    const std::string* value = message.GetValue(name);
    return value != nullptr ? std::string_view(*value) : std::string_view();
}

} // namespace

std::string PublishService::GetKey(const Publish& message)
{
    const std::string* path = Field(message, "Path");
    return path != nullptr ? ToLowerClassic(*path) : std::string();
}

// Gives the Path as spelled, without the lower-casing of GetKey: "/Dev/Gain" stays so here, while
// GetKey yields "/dev/gain". A comparison of the two must ignore case.
std::string_view PublishService::GetKeyText(const Publish& message)
{
    // Read for every acknowledgement: by place, found once.
    static const int path = Message::FieldPlace(Publish::FieldNames, "Path");
    const std::string* value = message.GetValueAt(path);
    return value != nullptr ? std::string_view(*value) : std::string_view();
}

void PublishService::OnLatestOnly(ConnectionHandle, Publish& message)
{
    // Without its Value the message is only a note that the path changed; PrepareSend fills in the
    // value current at sending time.
    static_cast<Message&>(message).RemoveValue("Value");
}

bool PublishService::PrepareSend(ConnectionHandle connection, PendingAck<Publish>& pending)
{
    Message& message = pending.message;
    // A value still in place was not dropped by OnLatestOnly and goes out as it was when the
    // change happened.
    if (message.GetValue("Value") != nullptr)
        return true;
    if (GetModel() == nullptr)
        return false;
    const std::string key = GetKey(pending.message);
    std::string resolved;
    Parameter* parameter = nullptr;
    Attribute* attribute = nullptr;
    Folder* folder = nullptr;
    const LookupResult result
        = GetModel()->LookupObjects(&key, GetProvider(), connection, resolved, parameter, attribute, folder);
    const char* format = pending.format.empty() ? nullptr : pending.format.c_str();
    // The lookup result says which of the three out parameters to read; other results leave
    // element null.
    const Attribute* element = result == ParameterFound ? static_cast<Attribute*>(parameter)
        : result == AttributeFound                      ? attribute
        : result == FolderFound                         ? folder
                                                        : nullptr;
    if (element == nullptr)
        return false; // the element is gone
    message.SetValue("Value", element->GetValueText(format));
    return true;
}

void PublishService::Deliver(ConnectionHandle connection, const PendingAck<Publish>& pending, const Attribute& element)
{
    if (IsAckActive(connection)) {
        // Latest-only holds for all but logic elements, whose separate values must each be kept.
        Submit(connection, pending, !element.IsLogic());
        return;
    }
    GetSender().Send(connection, pending.message, true, MachineParser(), nullptr);
}

void PublishService::DeliverWritten(ConnectionHandle connection, const PendingAck<Publish>& pending,
    const Attribute& element, const std::string& key, Receivers*& receivers, const WrittenLine& line,
    const std::unique_lock<std::recursive_mutex>& held)
{
    if (!IsAckActive(connection)) {
        GetSender().SendWritten(connection, line, true);
        return;
    }
    // Looked up once per key and reused for later subscribers. The pointer is good only while the
    // lock in held is kept, so the caller must null it on unlocking.
    if (receivers == nullptr)
        receivers = FindReceivers(key, held);
    if (receivers != nullptr)
        SubmitWritten(connection, pending, !element.IsLogic(), *receivers, line);
}

std::string BatchService::GetKey(const Batch& message)
{
    const std::string* id = Field(message, "BatchID");
    return id != nullptr ? *id : std::string();
}

std::string_view BatchService::GetKeyText(const Batch& message)
{
    return FieldText(message, "BatchID");
}

bool BatchService::PrepareSend(ConnectionHandle, PendingAck<Batch>& pending)
{
    // Only a batch with a Message field has content worth sending from the queue.
    return Field(pending.message, "Message") != nullptr;
}

Batch BatchService::NewBatch()
{
    // The counter is shared by every connection in the process, and the lock keeps two threads
    // from drawing the same id.
    static std::mutex mutex;
    static std::int64_t counter = 0;
    std::int64_t id = 0;
    {
        std::lock_guard<std::mutex> lock(mutex);
        id = ++counter;
    }
    Batch batch;
    Message& message = batch;
    message.SetValue("BatchID", ToString(id));
    message.SetValue("Marker", "Begin");
    return batch;
}

Batch BatchService::BeginBatch(ConnectionHandle connection)
{
    Batch batch = NewBatch();
    GetSender().SendUnqueued(connection, batch, true, MachineParser());
    // Changed after the Begin line has gone out; the caller gets the same BatchID back, now marked
    // Data.
    static_cast<Message&>(batch).SetValue("Marker", "Data");
    return batch;
}

void BatchService::AddToBatch(ConnectionHandle connection, const Message& message, Batch&)
{
    // Items are sent as they are, in reply form, without the BatchID; their place between the
    // Begin and End lines is what ties them to the batch.
    GetSender().Send(connection, message, false, MachineParser(), nullptr);
}

void BatchService::EndBatch(ConnectionHandle connection, Batch& batch)
{
    Message& message = batch;
    message.SetValue("Marker", "End");
    message.RemoveValue("Message");
    GetSender().SendUnqueued(connection, batch, true, MachineParser());
}

} // namespace Vexlink3
