#pragma once

#include "wire/FixedOrderMessage.h"

#include <cstdint>

namespace Vexlink3 {

// A fixed-order message that takes further positional arguments p0, p1, ...
class VarArgsMessage : public FixedOrderMessage
{
public:
    bool StoreValue(std::string_view key, const std::string* value) override;
    const std::string* GetValue(std::string_view key) const override;
    void RemoveValue(std::string_view key) override;
    std::vector<std::string> GetKeys() const override;
    OrderKind GetOrderKind() const override { return VarArgs; }
    bool IsValidKey(std::string_view key) const override;
    void ForEachValue(const FieldVisitor& visit) const override;
    void Decode(std::vector<std::string>& tokens, std::size_t first) override;

    // Stores the value under the next positional name; a null value still
    // uses the name up.
    void AppendArgument(const char* value);
    void AppendArgument(const std::string& value);
    std::uint64_t GetArgumentCount() const { return m_arguments.size(); }

protected:
    explicit VarArgsMessage(const char* const* fieldNames)
        : FixedOrderMessage(fieldNames)
    { }
    // Positional names come first, as in StoreValue.
    bool StoreText(std::string_view key, std::string_view value) override { return Message::StoreText(key, value); }

private:
    // Index of a positional name "p<n>" already made, or -1.
    long long ArgumentIndex(std::string_view key) const;

    std::vector<std::optional<std::string>> m_arguments;
};

} // namespace Vexlink3
