#pragma once

#include "wire/Message.h"

namespace Vexlink3 {

// Keeps key/value pairs in arrival order; a reply carries each key before its
// value, a request the values only.
class InOrderMessage : public Message
{
public:
    bool StoreValue(std::string_view key, const std::string* value) override;
    const std::string* GetValue(std::string_view key) const override;
    void RemoveValue(std::string_view key) override;
    OrderKind GetOrderKind() const override { return InOrder; }
    void ForEachValue(const FieldVisitor& visit) const override;
    void Decode(std::vector<std::string>& tokens, std::size_t first) override;

protected:
    explicit InOrderMessage(const char* const* fieldNames)
        : Message(fieldNames)
    { }

private:
    std::vector<MessageField> m_fields;
};

} // namespace Vexlink3
