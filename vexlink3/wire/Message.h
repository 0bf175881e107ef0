#pragma once

#include "wire/MessageField.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Vexlink3 {

// A protocol message: a name and fields. Field names match without regard to
// case; values are texts. The order kind says how the fields travel.
// Visits one present field: its key and value.
using FieldVisitor = std::function<void(std::string_view key, const std::string& value)>;

class Message
{
public:
    enum OrderKind
    {
        InOrder = 1, // keys travel with the values in a reply
        FixedOrder = 2, // values only, in field-list order
        VarArgs = 3 // as FixedOrder, then positional arguments p0, p1, ...
    };

    virtual ~Message() = default;

    virtual const char* GetName() const = 0;
    // Stores a value; a null value removes the key (in-order messages refuse
    // it). False when the key is not one of this message's.
    virtual bool StoreValue(std::string_view key, const std::string* value) = 0;
    bool SetValue(std::string_view key, const std::string& value) { return StoreValue(key, &value); }
    bool SetValue(std::string_view key, const char* value);
    virtual const std::string* GetValue(std::string_view key) const = 0;
    // The key's value, empty when the message holds none.
    std::string GetValueText(std::string_view key) const;
    virtual void RemoveValue(std::string_view key) = 0;
    std::vector<MessageField> GetValues() const;
    virtual std::vector<std::string> GetKeys() const;
    virtual OrderKind GetOrderKind() const = 0;
    virtual bool IsValidKey(std::string_view key) const;

    // Calls the visitor for every present field in wire order.
    virtual void ForEachValue(const FieldVisitor& visit) const = 0;
    // Fills the fields from the tokens of a received line, starting at first;
    // the tokens it stores are moved out.
    virtual void Decode(std::vector<std::string>& tokens, std::size_t first) = 0;

    virtual Message* Clone() const = 0;

    void SetReply() { m_reply = true; }
    bool IsReply() const { return m_reply; }

    // The null-terminated field-name list in wire order.
    const char* const* GetFieldNames() const { return m_fieldNames; }
    std::size_t GetFieldCount() const;
    // The place of a key in a field-name list, names matched in any case;
    // -1 when it has none.
    static int FieldPlace(const char* const* fieldNames, std::string_view key);

protected:
    explicit Message(const char* const* fieldNames)
        : m_fieldNames(fieldNames)
    { }
    Message(const Message&) = default;
    Message& operator=(const Message&) = default;

    // Index of the key in the field-name list, or -1.
    int FieldIndex(std::string_view key) const;
    // Stores a text given by its characters; messages that hold their values
    // in place copy it there without a temporary string.
    virtual bool StoreText(std::string_view key, std::string_view value);

private:
    const char* const* m_fieldNames = nullptr;
    bool m_reply = false;
};

} // namespace Vexlink3
