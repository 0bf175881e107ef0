/*
 * Keeps the entries under lower-cased names, so look-ups ignore case. As an observer it sends a
 * reply to its entry's reply observer, and runs the line inside a batch message through a local
 * producer that uses this same map.
 */
#include "dispatch/MessageSignalMap.h"

#include "dispatch/MessageProducer.h"
#include "wire/BatchParser.h"
#include "wire/Conversions.h"

namespace Vexlink3 {

namespace {

std::string_view WithoutReplyMark(std::string_view name)
{
    if (!name.empty() && name.front() == '@')
        name.remove_prefix(1);
    return name;
}

} // namespace

MessageSignalMapItem::MessageSignalMapItem(const std::string& name, Signal<MessageSignalData>* signal,
    MessageCreator creator, ISignalObserver<MessageSignalData>* replyObserver)
    : name(ToLowerClassic(name))
    , signal(signal)
    , creator(creator)
    , replyObserver(replyObserver)
{ }

// Replaces the whole entry, including a reply observer set earlier through SetReplyObserver.
void MessageSignalMap::Add(const MessageSignalMapItem& item)
{
    m_items[item.name] = item;
}

void MessageSignalMap::Remove(const std::string& name)
{
    m_items.erase(ToLowerClassic(name));
}

// The pointer refers to the stored entry: it stays valid while other names come and go, shows the
// new content after an Add of the same name, and dangles once the name is removed.
const MessageSignalMapItem* MessageSignalMap::FindEntry(std::string_view name) const
{
    name = WithoutReplyMark(name);
    const LowerCaseKey key(name);
    auto it = m_items.find(key.View());
    return it == m_items.end() ? nullptr : &it->second;
}

MessageSignalMapItem MessageSignalMap::Find(const std::string& name) const
{
    const MessageSignalMapItem* item = FindEntry(name);
    return item != nullptr ? *item : MessageSignalMapItem();
}

std::vector<MessageSignalMapItem> MessageSignalMap::GetItems() const
{
    std::vector<MessageSignalMapItem> items;
    items.reserve(m_items.size());
    for (const auto& entry : m_items)
        items.push_back(entry.second);
    return items;
}

// Changes an existing entry only; an unknown name is ignored, so add the entry first.
void MessageSignalMap::SetReplyObserver(const std::string& name, ISignalObserver<MessageSignalData>* observer)
{
    auto it = m_items.find(ToLowerClassic(std::string(WithoutReplyMark(name))));
    if (it != m_items.end())
        it->second.replyObserver = observer;
}

void MessageSignalMap::OnSignal(MessageSignalData& data)
{
    Message* message = data.GetMessage();
    if (message == nullptr)
        return;
    if (message->IsReply()) {
        const MessageSignalMapItem* item = FindEntry(message->GetName());
        if (item != nullptr && item->replyObserver != nullptr)
            item->replyObserver->OnSignal(data);
        return;
    }
    const std::string* marker = message->GetValue("Marker");
    if (!EqualsNoCase(message->GetName(), "Batch") || marker == nullptr || !EqualsNoCase(*marker, "Data"))
        return;
    // Batch^<id>^Data^<inner line>: the inner line is the fourth field, whole.
    const BatchParser parser;
    // With a limit of three splits, "Batch^7^Data^Read^a" gives "Batch", "7", "Data" and "Read^a".
    // Fewer than four fields means there is no inner line, and the message is dropped.
    std::vector<std::string> tokens;
    parser.Parse(data.GetText(), tokens, 3);
    if (tokens.size() != 4)
        return;
    // Passing on the record's responder, including an override, lets the inner message be answered
    // the same way as the batch.
    MessageProducer producer(*this, data.GetResponder());
    LinePacket packet(data.GetConnection(), true, tokens[3], parser);
    producer.Produce(packet);
}

} // namespace Vexlink3
