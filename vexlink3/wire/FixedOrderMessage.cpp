/*
 * Stores message values in a fixed array of optional slots, one per entry of the field list.
 * Access by key first finds the slot index through FieldIndex, while SetValueAt takes the index
 * directly. An empty slot means unset, which differs from a set but empty text.
 */
#include "wire/FixedOrderMessage.h"

#include <stdexcept>

namespace Vexlink3 {

FixedOrderMessage::FixedOrderMessage(const char* const* fieldNames)
    : Message(fieldNames)
    , m_fieldCount(GetFieldCount())
{
    // The slots are a fixed array of six, so a longer field list must fail here before an index
    // can run past it.
    if (m_fieldCount > MaxFields)
        throw std::logic_error("FixedOrderMessage: too many fields.");
}

bool FixedOrderMessage::StoreValue(std::string_view key, const std::string* value)
{
    const int index = FieldIndex(key);
    if (index < 0)
        return false;
    // A null value clears the field and still counts as success, since the key is known.
    if (value != nullptr)
        m_values[static_cast<std::size_t>(index)] = *value;
    else
        m_values[static_cast<std::size_t>(index)].reset();
    return true;
}

bool FixedOrderMessage::StoreText(std::string_view key, std::string_view value)
{
    const int index = FieldIndex(key);
    if (index < 0)
        return Message::StoreText(key, value); // what a derived message adds
    return SetValueAt(index, value);
}

bool FixedOrderMessage::SetValueAt(int place, std::string_view value)
{
    const auto at = static_cast<std::size_t>(place);
    if (place < 0 || at >= m_fieldCount)
        return false;
    std::optional<std::string>& slot = m_values[at];
    // Assigning to a filled slot can reuse the string's storage.
    if (slot)
        slot->assign(value.data(), value.size());
    else
        slot.emplace(value);
    return true;
}

const std::string* FixedOrderMessage::GetValue(std::string_view key) const
{
    const int index = FieldIndex(key);
    if (index < 0 || !m_values[static_cast<std::size_t>(index)])
        return nullptr;
    return &*m_values[static_cast<std::size_t>(index)];
}

void FixedOrderMessage::RemoveValue(std::string_view key)
{
    const int index = FieldIndex(key);
    if (index >= 0)
        m_values[static_cast<std::size_t>(index)].reset();
}

void FixedOrderMessage::ForEachValue(const FieldVisitor& visit) const
{
    const char* const* names = GetFieldNames();
    for (std::size_t i = 0; i < m_fieldCount; ++i) {
        if (m_values[i])
            visit(names[i], *m_values[i]);
    }
}

// Moves the texts out of tokens, so the caller must not rely on them afterwards. With first 1 and
// three tokens, slots 0 and 1 are filled; later slots keep what they held.
void FixedOrderMessage::Decode(std::vector<std::string>& tokens, std::size_t first)
{
    // Surplus tokens are ignored.
    for (std::size_t i = 0; i < m_fieldCount && first + i < tokens.size(); ++i)
        m_values[i] = std::move(tokens[first + i]);
}

} // namespace Vexlink3
