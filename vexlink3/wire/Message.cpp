/*
 * Supplies the key lookup, text setters and snapshots that message kinds share, while the derived
 * classes decide where values are held. Setters end in the virtual StoreValue, and GetValues
 * collects its copies through ForEachValue. Key checks go through one linear search over the
 * null-terminated name list, which a message points to but does not own.
 */
#include "wire/Message.h"

#include "wire/Conversions.h"

#include <cstring>

namespace Vexlink3 {

std::string Message::GetValueText(std::string_view key) const
{
    // Null means the key is absent; the returned text cannot tell that apart from a stored empty
    // value.
    const std::string* value = GetValue(key);
    return value != nullptr ? *value : std::string();
}

bool Message::SetValue(std::string_view key, const char* value)
{
    // Null must branch off here, because a string_view cannot be built from a null pointer.
    if (value == nullptr)
        return StoreValue(key, nullptr);
    return StoreText(key, value);
}

bool Message::StoreText(std::string_view key, std::string_view value)
{
    const std::string text(value);
    return StoreValue(key, &text);
}

std::vector<MessageField> Message::GetValues() const
{
    std::vector<MessageField> fields;
    ForEachValue(
        [&fields](std::string_view key, const std::string& value) { fields.emplace_back(std::string(key), value); });
    return fields;
}

std::vector<std::string> Message::GetKeys() const
{
    std::vector<std::string> keys;
    for (const char* const* name = m_fieldNames; name != nullptr && *name != nullptr; ++name)
        keys.emplace_back(*name);
    return keys;
}

bool Message::IsValidKey(std::string_view key) const
{
    return FieldIndex(key) >= 0;
}

std::size_t Message::GetFieldCount() const
{
    std::size_t count = 0;
    while (m_fieldNames != nullptr && m_fieldNames[count] != nullptr)
        ++count;
    return count;
}

int Message::FieldIndex(std::string_view key) const
{
    return FieldPlace(m_fieldNames, key);
}

int Message::FieldPlace(const char* const* fieldNames, std::string_view key)
{
    // The empty check also protects the read of key[0] below.
    if (fieldNames == nullptr || key.empty())
        return -1;
    const char first = LowerAscii(key[0]);
    for (int i = 0; fieldNames[i] != nullptr; ++i) {
        // Field names are short NUL-terminated texts: compare as we go. Most
        // names differ at once, and most keys are written in the name's case.
        const char* name = fieldNames[i];
        if (LowerAscii(name[0]) != first)
            continue;
        std::size_t at = 1;
        while (
            at < key.size() && name[at] != '\0' && (name[at] == key[at] || LowerAscii(name[at]) == LowerAscii(key[at])))
            ++at;
        // Both texts must end together: key "Path" against name "PathX" stops at 4 with a
        // character left, so the search goes on.
        if (at == key.size() && name[at] == '\0')
            return i;
    }
    return -1;
}

} // namespace Vexlink3
