/*
 * Adds numbered arguments p0, p1 and so on behind the named fields of a fixed-order message. Each
 * keyed method first tries ArgumentIndex and falls back to the base class on -1. Only Decode and
 * AppendArgument create arguments; storing by key just changes an existing one.
 */
#include "wire/VarArgsMessage.h"

namespace Vexlink3 {

long long VarArgsMessage::ArgumentIndex(std::string_view key) const
{
    if (key.size() < 2 || (key[0] != 'p' && key[0] != 'P'))
        return -1;
    if (key[1] == '0' && key.size() > 2)
        return -1; // names are written without leading zeros
    unsigned long long index = 0;
    for (std::size_t i = 1; i < key.size(); ++i) {
        // The limit is tested before multiplying: 2^60 times 10 plus 9 still fits in 64 bits, so a
        // long run of digits cannot wrap round to a valid index.
        if (key[i] < '0' || key[i] > '9' || index > (1ull << 60))
            return -1;
        index = index * 10 + static_cast<unsigned>(key[i] - '0');
    }
    // With three arguments "p2" gives 2, while "p3" gives -1 and is then looked up as a field
    // name.
    return index < m_arguments.size() ? static_cast<long long>(index) : -1;
}

bool VarArgsMessage::StoreValue(std::string_view key, const std::string* value)
{
    const long long index = ArgumentIndex(key);
    if (index < 0)
        return FixedOrderMessage::StoreValue(key, value);
    if (value != nullptr)
        m_arguments[static_cast<std::size_t>(index)] = *value;
    else
        m_arguments[static_cast<std::size_t>(index)].reset();
    return true;
}

const std::string* VarArgsMessage::GetValue(std::string_view key) const
{
    const long long index = ArgumentIndex(key);
    if (index < 0)
        return FixedOrderMessage::GetValue(key);
    const auto& argument = m_arguments[static_cast<std::size_t>(index)];
    // Points into the vector, so appending an argument may invalidate it.
    return argument ? &*argument : nullptr;
}

void VarArgsMessage::RemoveValue(std::string_view key)
{
    const long long index = ArgumentIndex(key);
    if (index < 0)
        FixedOrderMessage::RemoveValue(key);
    else
        m_arguments[static_cast<std::size_t>(index)].reset();
}

std::vector<std::string> VarArgsMessage::GetKeys() const
{
    std::vector<std::string> keys = FixedOrderMessage::GetKeys();
    // Emptied slots are listed too, unlike in ForEachValue.
    for (std::size_t i = 0; i < m_arguments.size(); ++i)
        keys.push_back("p" + std::to_string(i));
    return keys;
}

bool VarArgsMessage::IsValidKey(std::string_view key) const
{
    return ArgumentIndex(key) >= 0 || FixedOrderMessage::IsValidKey(key);
}

void VarArgsMessage::ForEachValue(const FieldVisitor& visit) const
{
    FixedOrderMessage::ForEachValue(visit);
    for (std::size_t i = 0; i < m_arguments.size(); ++i) {
        // The key is a temporary text; a visitor must copy it to keep it.
        if (m_arguments[i])
            visit("p" + std::to_string(i), *m_arguments[i]);
    }
}

void VarArgsMessage::Decode(std::vector<std::string>& tokens, std::size_t first)
{
    FixedOrderMessage::Decode(tokens, first);
    // Without this test the unsigned subtraction could wrap and ask for a huge reserve.
    if (tokens.size() > first + m_fieldCount)
        m_arguments.reserve(m_arguments.size() + tokens.size() - first - m_fieldCount);
    // With first 1, one named field and four tokens, tokens 2 and 3 become p0 and p1 if no
    // arguments were there before.
    for (std::size_t i = first + m_fieldCount; i < tokens.size(); ++i)
        m_arguments.emplace_back(std::move(tokens[i]));
}

void VarArgsMessage::AppendArgument(const char* value)
{
    if (value == nullptr)
        m_arguments.emplace_back();
    else
        m_arguments.emplace_back(std::string(value));
}

void VarArgsMessage::AppendArgument(const std::string& value)
{
    m_arguments.emplace_back(value);
}

} // namespace Vexlink3
