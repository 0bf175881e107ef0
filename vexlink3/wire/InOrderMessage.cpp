#include "wire/InOrderMessage.h"

#include "wire/Conversions.h"

namespace Vexlink3 {

bool InOrderMessage::StoreValue(std::string_view key, const std::string* value)
{
    if (value == nullptr || !IsValidKey(key))
        return false;
    // A second store of a key adds a second pair.
    m_fields.emplace_back(ToLowerClassic(std::string(key)), *value);
    return true;
}

const std::string* InOrderMessage::GetValue(std::string_view key) const
{
    for (const MessageField& field : m_fields) {
        if (EqualsNoCase(field.key.data(), field.key.size(), key.data(), key.size()))
            return &field.value;
    }
    return nullptr;
}

void InOrderMessage::RemoveValue(std::string_view key)
{
    for (auto it = m_fields.begin(); it != m_fields.end(); ++it) {
        if (EqualsNoCase(it->key.data(), it->key.size(), key.data(), key.size())) {
            m_fields.erase(it);
            return;
        }
    }
}

void InOrderMessage::ForEachValue(const FieldVisitor& visit) const
{
    for (const MessageField& field : m_fields)
        visit(field.key, field.value);
}

void InOrderMessage::Decode(std::vector<std::string>& tokens, std::size_t first)
{
    if (IsReply()) {
        // Keys and values alternate; a last key without value is dropped.
        for (std::size_t i = first; i + 1 < tokens.size(); i += 2)
            SetValue(tokens[i], tokens[i + 1]);
    } else {
        // A request lists the wanted keys: each is stored as its own value.
        for (std::size_t i = first; i < tokens.size(); ++i)
            SetValue(tokens[i], tokens[i]);
    }
}

} // namespace Vexlink3
