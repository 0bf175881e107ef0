#pragma once

#include "wire/Message.h"

#include <array>
#include <optional>

namespace Vexlink3 {

// Fields travel as values only, in field-list order; a field without a value
// is left out, so later values move one place forward.
class FixedOrderMessage : public Message
{
public:
    bool StoreValue(std::string_view key, const std::string* value) override;
    const std::string* GetValue(std::string_view key) const override;
    void RemoveValue(std::string_view key) override;
    OrderKind GetOrderKind() const override { return FixedOrder; }
    void ForEachValue(const FieldVisitor& visit) const override;
    void Decode(std::vector<std::string>& tokens, std::size_t first) override;

    // By place in the field list, found once with FieldPlace: for the paths
    // that read or fill one message per line. A place out of the list reads
    // as unset and is refused.
    const std::string* GetValueAt(int place) const
    {
        const auto at = static_cast<std::size_t>(place);
        return place >= 0 && at < m_fieldCount && m_values[at] ? &*m_values[at] : nullptr;
    }
    bool SetValueAt(int place, std::string_view value);

protected:
    explicit FixedOrderMessage(const char* const* fieldNames);
    bool StoreText(std::string_view key, std::string_view value) override;

    // Held inline: a message is made for every received line.
    static constexpr std::size_t MaxFields = 6;

    // One slot per field of the list, in list order.
    std::array<std::optional<std::string>, MaxFields> m_values;
    std::size_t m_fieldCount;
};

} // namespace Vexlink3
