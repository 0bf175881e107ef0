/*
 * Keeps every subscription twice, once under its element and once under its connection, so that
 * both a tree change and a closing connection find their records by key. Each public method that
 * touches the maps takes the mutex first; the private helpers rely on their caller holding it.
 * Additions and removals update both maps within one lock.
 */
#include "services/SubscriptionTable.h"

#include <algorithm>

namespace Vexlink3 {

namespace {

// Drops the key along with its last record, so a key that is present has at least one record.
// RemoveBelow relies on this for its early exit.
template <typename Key, typename Match>
void EraseFrom(std::map<Key, std::vector<SubscriptionRecord>>& table, const Key& key, Match match)
{
    auto it = table.find(key);
    if (it == table.end())
        return;
    auto& records = it->second;
    records.erase(std::remove_if(records.begin(), records.end(), match), records.end());
    if (records.empty())
        table.erase(it);
}

} // namespace

void SubscriptionTable::RemoveOne(ConnectionHandle connection, Attribute* element)
{
    // The cast makes both arguments yield the same Key type, which template deduction requires.
    EraseFrom(m_byElement, static_cast<const Attribute*>(element),
        [connection](const SubscriptionRecord& record) { return record.connection == connection; });
    EraseFrom(
        m_byConnection, connection, [element](const SubscriptionRecord& record) { return record.element == element; });
}

void SubscriptionTable::RemoveBelow(ConnectionHandle connection, const Attribute& element)
{
    // Tested again at each level, so the descent ends early once the connection has no records
    // left.
    if (m_byConnection.count(connection) == 0)
        return;
    for (Attribute* attribute : element.GetAttributes())
        RemoveOne(connection, attribute);
    for (Attribute* child : element.GetChildren()) {
        RemoveOne(connection, child);
        RemoveBelow(connection, *child);
    }
}

void SubscriptionTable::RemoveSubscription(ConnectionHandle connection, Attribute* element)
{
    if (element == nullptr)
        return;
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    RemoveOne(connection, element);
    RemoveBelow(connection, *element);
}

void SubscriptionTable::AddSubscription(ConnectionHandle connection, Attribute* element, const std::string& format)
{
    if (element == nullptr)
        return;
    // One locked step: a change published meanwhile sees the old or the new set.
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    // Locks the mutex a second time on this thread, which is why it is recursive. With records on
    // /a/b and /a/c, subscribing to /a leaves only /a; a record on an ancestor of the new element
    // stays.
    RemoveSubscription(connection, element);
    const SubscriptionRecord record { connection, element, format };
    m_byConnection[connection].push_back(record);
    m_byElement[element].push_back(record);
}

void SubscriptionTable::ForgetConnection(ConnectionHandle connection)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    auto it = m_byConnection.find(connection);
    if (it == m_byConnection.end())
        return;
    // The loop erases from the other map only, so the list being walked stays intact until its own
    // key is erased.
    for (const SubscriptionRecord& record : it->second) {
        EraseFrom(m_byElement, static_cast<const Attribute*>(record.element),
            [connection](const SubscriptionRecord& other) { return other.connection == connection; });
    }
    m_byConnection.erase(it);
}

void SubscriptionTable::ForgetElement(Attribute* element)
{
    if (element == nullptr)
        return;
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    auto it = m_byElement.find(element);
    if (it == m_byElement.end())
        return;
    for (const SubscriptionRecord& record : it->second) {
        EraseFrom(m_byConnection, record.connection,
            [element](const SubscriptionRecord& other) { return other.element == element; });
    }
    m_byElement.erase(it);
}

std::vector<SubscriptionRecord> SubscriptionTable::CollectSubscribers(const Attribute* element)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    std::vector<SubscriptionRecord> records;
    // If /a and /a/b are both watched, a change at /a/b yields the record of /a/b first, then that
    // of /a. The result is a copy, so callers can use it without the lock.
    for (const Attribute* at = element; at != nullptr; at = at->GetParent()) {
        auto it = m_byElement.find(at);
        if (it != m_byElement.end())
            records.insert(records.end(), it->second.begin(), it->second.end());
    }
    return records;
}

std::vector<SubscriptionRecord> SubscriptionTable::ListConnection(ConnectionHandle connection)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    auto it = m_byConnection.find(connection);
    return it == m_byConnection.end() ? std::vector<SubscriptionRecord>() : it->second;
}

} // namespace Vexlink3
