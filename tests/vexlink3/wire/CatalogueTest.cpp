/*
 * Pins down the message catalogue that maps wire names to message classes. One test compares it
 * row by row with a full table of names, order kinds and fields; the others create a message from
 * each entry and set and read its fields by key, in changed case, and by place. The creators
 * return raw pointers, which the tests take into a unique_ptr.
 */
#include "wire/Conversions.h"
#include "wire/Messages.h"

#include <gtest/gtest.h>

#include <cctype>
#include <set>

using namespace Vexlink3;

TEST(Catalogue, EveryClassHasItsWireNameKindAndFields)
{
    struct Row
    {
        const char* className;
        const char* wireName;
        Message::OrderKind kind;
        std::vector<std::string> fields;
    };
    using K = Message::OrderKind;
    // Rows are matched to the catalogue by index, so a message class added there needs its row at
    // the same position here. The wire name alone cannot identify a row: six classes share "List"
    // and differ only in class name and fields.
    const Row rows[] = {
        { "ErrorReply", "Error", K::FixedOrder, { "OriginalMessage", "ErrorMessage" } },
        { "Unrecognized", "Unrecognized", K::FixedOrder, { "Unrecognized" } },
        { "Batch", "Batch", K::FixedOrder, { "BatchID", "Marker", "Message" } },
        { "Disco", "Disco", K::InOrder,
            { "VexlinkVersion", "FirmwareVersion", "IP", "Port", "Name", "MAC", "Classname", "Node", "SubnetMask",
                "Gateway", "Dhcp", "DeviceState", "Guid" } },
        { "Goodbye", "Goodbye", K::FixedOrder, { "GoodbyeReason" } },
        { "Reboot", "Reboot", K::FixedOrder, { "MAC" } },
        { "SetIP", "SetIP", K::FixedOrder, { "MAC", "Dhcp", "IP", "SubnetMask", "Gateway" } },
        { "NavigateFolder", "cd", K::FixedOrder, { "Path" } },
        { "ListFolder", "ls", K::FixedOrder, { "Path" } },
        { "RecurseFolder", "rls", K::FixedOrder, { "Path" } },
        { "GetValue", "Get", K::FixedOrder, { "Path", "Format", "Value" } },
        { "SetValue", "Set", K::FixedOrder, { "Path", "Value", "Format" } },
        { "MultiGetValue", "MGet", K::FixedOrder, { "Path", "Value", "Format", "Type" } },
        { "RecursiveMultiGet", "RMGet", K::FixedOrder, { "Path", "Value", "Format", "Type" } },
        { "AddAttribute", "Add", K::FixedOrder, { "Type", "Path", "Value", "Format" } },
        { "RemoveAttribute", "Remove", K::FixedOrder, { "Path" } },
        { "TextBlock", "TextBlock", K::FixedOrder, { "Marker", "Size", "Value" } },
        { "BinaryBlock", "BinaryBlock", K::FixedOrder, { "Marker", "Size" } },
        { "RawText", "RawText", K::FixedOrder, { "Value" } },
        { "Subscribe", "Subscribe", K::FixedOrder, { "Path", "Format", "InitialValues" } },
        { "Unsubscribe", "Unsubscribe", K::FixedOrder, { "Path" } },
        { "Publish", "Publish", K::FixedOrder, { "Change", "Path", "Value", "Format" } },
        { "Ack", "Ack", K::FixedOrder, { "Ack" } },
        { "ParameterSync", "ParamSync", K::FixedOrder, { "Path", "State" } },
        { "GetMeters", "Meters", K::VarArgs, {} },
        { "JSONSync", "Sync", K::FixedOrder, { "JSON" } },
        { "FirmwareUpdateMode", "EnterFirmwareUpdateMode", K::FixedOrder, {} },
        { "EventCommand", "Event", K::FixedOrder, { "EventName", "EventData" } },
        { "SubscribeEvent", "SubscribeEvent", K::FixedOrder, { "EventName" } },
        { "UnsubscribeEvent", "UnsubscribeEvent", K::FixedOrder, { "EventName" } },
        { "GetDeviceState", "GetDeviceState", K::FixedOrder, { "DeviceState" } },
        { "SetMute", "Mute", K::FixedOrder, { "MuteParam" } },
        { "SetLocate", "Locate", K::FixedOrder, { "LocateState" } },
        { "StorePreset", "StorePreset", K::FixedOrder, { "PresetKey", "PresetDesc" } },
        { "RecallPreset", "RecallPreset", K::FixedOrder, { "PresetKey" } },
        { "GetPreset", "GetPreset", K::FixedOrder, { "PresetKey", "PresetDesc", "Dirty" } },
        { "ClearPreset", "ClearPreset", K::FixedOrder, { "PresetKey" } },
        { "ListCommand", "List", K::VarArgs, { "ListParam" } },
        { "ListAliases", "List", K::FixedOrder,
            { "ListParam", "Name", "InterfaceName", "InterfaceVersion", "DefaultArgs" } },
        { "ListInterfaces", "List", K::FixedOrder, { "ListParam", "InterfaceName", "InterfaceVersion" } },
        { "ListPresets", "List", K::FixedOrder, { "ListParam", "PresetKey", "PresetDesc", "Dirty" } },
        { "ListPublishers", "List", K::FixedOrder, { "ListParam", "Path", "Format" } },
        { "ListCommandDiscovered", "List", K::FixedOrder, { "ListParam" } },
        { "AddAlias", "AddAlias", K::FixedOrder, { "InterfaceName", "InterfaceVersion", "AliasName", "DefaultArgs" } },
        { "RemoveAlias", "RemoveAlias", K::FixedOrder, { "AliasName", "DefaultArgs" } },
        { "ExecuteAlias", "Call", K::VarArgs, {} },
    };
    const std::vector<CatalogueEntry>& catalogue = MessageCatalogue();
    // Both sizes are fatal checks, because the loop uses the catalogue's index to read the table
    // and would run past its end if the catalogue were longer.
    ASSERT_EQ(catalogue.size(), 46u);
    ASSERT_EQ(std::size(rows), 46u);
    for (std::size_t i = 0; i < catalogue.size(); ++i) {
        const Row& row = rows[i];
        EXPECT_STREQ(catalogue[i].className, row.className);
        EXPECT_STREQ(catalogue[i].wireName, row.wireName) << row.className;
        std::unique_ptr<Message> message(catalogue[i].creator());
        // The name is held twice, in the catalogue entry and in the message itself, and the two
        // must agree.
        EXPECT_STREQ(message->GetName(), row.wireName) << row.className;
        EXPECT_EQ(message->GetOrderKind(), row.kind) << row.className;
        EXPECT_EQ(message->GetKeys(), row.fields) << row.className;
        // A new message already lists its keys, but it holds no values until they are set.
        EXPECT_FALSE(message->IsReply());
        EXPECT_TRUE(message->GetValues().empty());
    }
}

TEST(Catalogue, FieldsFillInWireOrderAndUnknownKeysAreRefused)
{
    // Entries without fields, such as "Meters", pass through the loops untouched and still have to
    // refuse the unknown key.
    for (const CatalogueEntry& entry : MessageCatalogue()) {
        std::unique_ptr<Message> message(entry.creator());
        // A copy of the list, taken before filling, serves as the expected order.
        const std::vector<std::string> keys = message->GetKeys();
        // Fill in reverse to prove the order comes from the field list (an
        // in-order message keeps arrival order instead).
        std::vector<std::string> fillOrder(keys.rbegin(), keys.rend());
        if (message->GetOrderKind() == Message::InOrder)
            fillOrder = keys;
        // For "SetIP" the fill runs from Gateway back to MAC, and the values must still come out
        // from MAC to Gateway.
        for (const std::string& key : fillOrder)
            EXPECT_TRUE(message->SetValue(key, "v" + key)) << entry.className;
        const std::vector<MessageField> values = message->GetValues();
        // Fatal, because the loop below indexes the values by the position of the keys.
        ASSERT_EQ(values.size(), keys.size()) << entry.className;
        for (std::size_t i = 0; i < keys.size(); ++i) {
            // The key may come back in another case than the field list has, so only its letters
            // count here.
            EXPECT_TRUE(EqualsNoCase(values[i].key, keys[i])) << entry.className;
            EXPECT_EQ(values[i].value, "v" + keys[i]) << entry.className;
        }
        // Messages with variable arguments refuse an unknown key as well.
        EXPECT_FALSE(message->SetValue("NoSuchField", "x")) << entry.className;
        std::unique_ptr<Message> copy(message->Clone());
        // The copy carries every value, and the count also shows that the refused key added
        // nothing.
        EXPECT_EQ(copy->GetValues().size(), keys.size());
    }
}

TEST(Catalogue, FieldNamesMatchInAnyCaseButOnlyWhole)
{
    for (const CatalogueEntry& entry : MessageCatalogue()) {
        std::unique_ptr<Message> message(entry.creator());
        // Each field is set under its upper-case name and read back under its lower-case one, so
        // neither call can depend on the listed spelling.
        for (const std::string& key : message->GetKeys()) {
            std::string upper = key;
            // The cast to unsigned char is needed because toupper is undefined for negative char
            // values.
            for (char& c : upper)
                c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            EXPECT_TRUE(message->SetValue(upper, "v" + key)) << entry.className << ' ' << key;
            const std::string* value = message->GetValue(ToLowerClassic(key));
            // Fatal, since the value is dereferenced next.
            ASSERT_NE(value, nullptr) << entry.className << ' ' << key;
            EXPECT_EQ(*value, "v" + key) << entry.className;
        }
    }
    struct Case
    {
        const char* key;
        bool known;
    };
    // Publish has both Path and Format. A shortened name, a name with a letter added, the tail of
    // a name and the empty string must all fail, which rules out matching by prefix or by part.
    const Case cases[] = {
        { "Path", true },
        { "pAtH", true },
        { "Pat", false },
        { "Paths", false },
        { "ath", false },
        { "", false },
        { "Format", true },
        { "Formats", false },
    };
    Publish publish;
    for (const Case& c : cases)
        EXPECT_EQ(static_cast<Message&>(publish).IsValidKey(c.key), c.known) << '"' << c.key << '"';
}

// A place is the index of a field in the message's field list. This test holds access by place and
// access by key to the same storage.
TEST(Catalogue, FixedOrderFieldsReadAndFillByPlace)
{
    for (const CatalogueEntry& entry : MessageCatalogue()) {
        std::unique_ptr<Message> message(entry.creator());
        // Only messages derived from FixedOrderMessage offer access by place; the others are
        // skipped.
        auto* fixed = dynamic_cast<FixedOrderMessage*>(message.get());
        if (fixed == nullptr)
            continue;
        const std::vector<std::string> keys = message->GetKeys();
        // Signed, so that places can be compared with -1 and the loop can share its type with the
        // calls.
        const int count = static_cast<int>(message->GetFieldCount());
        for (int place = 0; place < count; ++place) {
            const std::string& key = keys[static_cast<std::size_t>(place)];
            EXPECT_EQ(Message::FieldPlace(message->GetFieldNames(), ToLowerClassic(key)), place) << entry.className;
            // An unset field reads as null, not as an empty string. The earlier places are filled
            // by now, so this also shows that setting one place does not touch the next.
            EXPECT_EQ(fixed->GetValueAt(place), nullptr) << entry.className;
            EXPECT_TRUE(fixed->SetValueAt(place, "v" + key)) << entry.className;
            ASSERT_NE(message->GetValue(key), nullptr) << entry.className;
            EXPECT_EQ(*message->GetValue(key), "v" + key) << entry.className;
            // Compares pointers, not texts: both ways of reading must return the same stored
            // string.
            EXPECT_EQ(fixed->GetValueAt(place), message->GetValue(key)) << entry.className;
        }
        // The nearest places on either side of the range. For "Batch" with its three fields these
        // are -1 and 3, while 2 is the last one accepted.
        for (int outside : { -1, count }) {
            EXPECT_FALSE(fixed->SetValueAt(outside, "x")) << entry.className;
            EXPECT_EQ(fixed->GetValueAt(outside), nullptr) << entry.className;
        }
        // The result for an unknown name is -1, which SetValueAt and GetValueAt refuse, so it
        // cannot hit a field by accident.
        EXPECT_EQ(Message::FieldPlace(message->GetFieldNames(), "NoSuchField"), -1) << entry.className;
    }
}
