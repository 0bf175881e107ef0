#pragma once

#include "dispatch/MessageSignalMapItem.h"

#include <map>
#include <vector>

namespace Vexlink3 {

// Name to signal and creator; names match without regard to case and a
// leading "@" (a reply) is ignored on look-up.
class MessageSignalMap : public ISignalObserver<MessageSignalData>
{
public:
    // Hands replies to their reply observer and unpacks batch "Data" lines
    // through this map, when a map is connected as an observer.
    void OnSignal(MessageSignalData& data) override;
    virtual ~MessageSignalMap() = default;

    // A later entry of the same name replaces the earlier one.
    void Add(const MessageSignalMapItem& item);
    void Remove(const std::string& name);
    // The entry, or an empty one for an unknown name.
    MessageSignalMapItem Find(const std::string& name) const;
    const MessageSignalMapItem* FindEntry(std::string_view name) const;
    // Entries in ascending order of their lower-cased names.
    std::vector<MessageSignalMapItem> GetItems() const;
    void SetReplyObserver(const std::string& name, ISignalObserver<MessageSignalData>* observer);
    bool Contains(const std::string& name) const { return FindEntry(name) != nullptr; }

private:
    std::map<std::string, MessageSignalMapItem, std::less<>> m_items;
};

} // namespace Vexlink3
