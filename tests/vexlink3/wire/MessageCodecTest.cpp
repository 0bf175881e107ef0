/*
 * Checks the conversion between message objects and single text lines in both directions. The
 * encoding tests fill a message through its keys and compare the written request, reply or error
 * line. The decoding tests wrap a line in a packet and let a producer build the message, which
 * reaches the helper class through a signal. Later tests join the two directions, so that what one
 * side writes must be read back by the other, and check how missing arguments and line breaks are
 * treated.
 */
#include "dispatch/MessageProducer.h"
#include "wire/CommandLineParser.h"
#include "wire/MessageWriter.h"
#include "wire/Messages.h"

#include <gtest/gtest.h>

using namespace Vexlink3;

namespace {

// Decodes lines through a map of the whole vocabulary, as a receiver would.
class Decoder : public ISignalObserver<MessageSignalData>
{
public:
    // The mapped wire names share one signal, so whichever message type a line produces ends in
    // the same OnSignal.
    Decoder()
    {
        for (const CatalogueEntry& entry : MessageCatalogue()) {
            // Drops a "List" entry whose class is not ListCommand, so that this name leads to one
            // creator in the map.
            if (std::string(entry.wireName) != "List" || std::string(entry.className) == "ListCommand")
                m_map.Add(MessageSignalMapItem(entry.wireName, &m_signal, entry.creator));
        }
        m_signal.Connect(this);
    }

    // Relies on delivery being synchronous: OnSignal must have filled m_last by the time Produce
    // returns. Moving m_last out leaves it null, so a line that yields no message gives null and
    // not the message of an earlier call.
    std::unique_ptr<Message> Decode(const std::string& line)
    {
        const CommandLineParser parser;
        LinePacket packet(ConnectionHandle::Next(), true, line, parser);
        MessageProducer(m_map, nullptr).Produce(packet);
        return std::move(m_last);
    }

    // The clone belongs to m_last, so the result does not depend on how long the signal data
    // lives.
    void OnSignal(MessageSignalData& data) override { m_last.reset(data.GetMessage()->Clone()); }

private:
    // The map items are given the address of m_signal, so a Decoder has to stay where it was
    // constructed.
    MessageSignalMap m_map;
    Signal<MessageSignalData> m_signal;
    std::unique_ptr<Message> m_last;
};

// The marker keeps a missing key apart from a key that is set to an empty value.
std::string Value(const Message& message, const char* key)
{
    const std::string* value = message.GetValue(key);
    return value ? *value : "<none>";
}

} // namespace

TEST(MessageCodec, EncodeTable)
{
    Vexlink3::SetValue setMessage;
    Message& set = setMessage; // the class name hides the member of the same name
    set.SetValue("Path", "/a/b");
    // The key is matched without regard to case, so "value" fills the same field as "Value".
    set.SetValue("value", "5");
    EXPECT_EQ(WriteRequest(set), "Set^/a/b^5");
    EXPECT_EQ(WriteReply(set), "@Set^/a/b^5");

    Vexlink3::GetValue get;
    // Get writes by position in the order Path, Format, Value. An unset Format is left out, which
    // gives Get^/x^1, while an empty one keeps its place and gives Get^/x^^1. Setting Value to
    // null clears it and leaves the empty Format as the last field. A refused key such as "Type"
    // changes nothing.
    get.SetValue("Path", "/x");
    get.SetValue("Value", "1");
    EXPECT_EQ(WriteRequest(get), "Get^/x^1");
    EXPECT_FALSE(get.SetValue("Type", "Parameter"));
    EXPECT_EQ(WriteRequest(get), "Get^/x^1");
    get.SetValue("Format", "");
    EXPECT_EQ(WriteRequest(get), "Get^/x^^1");
    get.SetValue("Value", nullptr);
    EXPECT_EQ(WriteRequest(get), "Get^/x^");

    Disco reply;
    // A Disco reply is written as pairs of lower-case key and value, while the request further
    // down carries the values alone.
    reply.SetValue("Name", "Desk");
    reply.SetValue("Node", "7");
    EXPECT_EQ(WriteReply(reply), "@Disco^name^Desk^node^7");
    Disco twice;
    twice.SetValue("IP", "1.2.3.4");
    // Setting a key again, even in another case, adds a second pair instead of replacing the
    // first. Lookup returns the first one and the writer puts out both in order.
    twice.SetValue("ip", "5.6.7.8");
    EXPECT_EQ(Value(twice, "Ip"), "1.2.3.4");
    EXPECT_EQ(WriteReply(twice), "@Disco^ip^1.2.3.4^ip^5.6.7.8");
    EXPECT_FALSE(twice.SetValue("IP", nullptr));
    Disco request;
    request.SetValue("Classname", "Classname");
    request.SetValue("IP", "IP");
    EXPECT_EQ(WriteRequest(request), "Disco^Classname^IP");

    ExecuteAlias call;
    call.AppendArgument("1");
    call.AppendArgument("2");
    EXPECT_EQ(WriteRequest(call), "Call^1^2");
    // Without an alias name the line starts with "Call". A null name is ignored, so "Quiet" stays
    // in force.
    call.SetAliasName("Quiet");
    call.SetAliasName(nullptr);
    EXPECT_EQ(WriteRequest(call), "Quiet^1^2");

    ErrorReply error;
    error.SetValue("OriginalMessage", "RemoveAlias");
    // The text brings its own quotes. WriteErrorReply passes them through as they are, whereas
    // WriteReply treats them as data, escapes them and puts another pair around the field.
    error.SetValue("ErrorMessage", "\"AliasName required.\"");
    EXPECT_EQ(WriteErrorReply(error), "@Error^RemoveAlias^\"AliasName required.\"");
    EXPECT_EQ(WriteReply(error), "@Error^RemoveAlias^\"\\\"AliasName required.\\\"\"");
}

TEST(MessageCodec, DecodeTable)
{
    Decoder decoder;
    auto set = decoder.Decode("set^/a/b^5^7^9");
    ASSERT_TRUE(set);
    EXPECT_STREQ(set->GetName(), "Set");
    EXPECT_FALSE(set->IsReply());
    EXPECT_EQ(Value(*set, "Path"), "/a/b");
    EXPECT_EQ(Value(*set, "Value"), "5");
    EXPECT_EQ(Value(*set, "Format"), "7");

    // The same text that a Get with a value but no format is written as. Reading goes by position,
    // so the 1 lands in Format and Value stays missing.
    auto get = decoder.Decode("Get^/x^1");
    EXPECT_EQ(Value(*get, "Format"), "1");
    EXPECT_EQ(Value(*get, "Value"), "<none>");

    // The first field fills the named parameter, and the rest are numbered from p0. Lookup accepts
    // "P1", but GetKeys reports the lower-case form.
    auto list = decoder.Decode("List^Presets^x^y");
    EXPECT_EQ(list->GetOrderKind(), Message::VarArgs);
    EXPECT_EQ(Value(*list, "ListParam"), "Presets");
    EXPECT_EQ(Value(*list, "p0"), "x");
    EXPECT_EQ(Value(*list, "P1"), "y");
    EXPECT_EQ(list->GetKeys(), (std::vector<std::string> { "ListParam", "p0", "p1" }));
    EXPECT_EQ(WriteRequest(*list), "List^Presets^x^y");

    // Reply fields are read two at a time, so the last key, which has no value behind it, is
    // dropped and one pair remains.
    auto discoReply = decoder.Decode("@Disco^Name^Desk^Node");
    EXPECT_TRUE(discoReply->IsReply());
    EXPECT_EQ(discoReply->GetValues().size(), 1u);
    EXPECT_EQ(Value(*discoReply, "name"), "Desk");

    // In a request the same tokens are names and not pairs: each becomes a value stored under its
    // own lower-case key.
    auto discoRequest = decoder.Decode("Disco^Name^Node");
    const std::vector<MessageField> pairs = discoRequest->GetValues();
    ASSERT_EQ(pairs.size(), 2u);
    EXPECT_EQ(pairs[0].key, "name");
    EXPECT_EQ(pairs[0].value, "Name");
    EXPECT_EQ(pairs[1].key, "node");
    EXPECT_EQ(pairs[1].value, "Node");

    auto addresses = decoder.Decode("@Disco^IP^10.0.0.5^Port^3804^IP^10.0.0.6");
    EXPECT_EQ(Value(*addresses, "ip"), "10.0.0.5");
    EXPECT_EQ(WriteReply(*addresses), "@Disco^ip^10.0.0.5^port^3804^ip^10.0.0.6");

    auto alias = decoder.Decode("Call^a^b");
    EXPECT_EQ(Value(*alias, "p1"), "b");
    EXPECT_STREQ(alias->GetName(), "Call");
}

TEST(MessageCodec, QuotedValuesArriveAsTheyWereSet)
{
    // A Sync document is full of double quotes, a value may hold the
    // separator or a backslash: each is written quoted and read back whole.
    const std::string values[]
        = { R"({"Node":{"Output Gain":{"Channel_1_Gain":"-6.0"}}})", "a^b", "C:\\dir\\", "plain" };
    Decoder decoder;
    for (const std::string& value : values) {
        JSONSync sync;
        static_cast<Message&>(sync).SetValue("JSON", value);
        sync.SetReply();
        const std::unique_ptr<Message> received = decoder.Decode(WriteReply(sync));
        ASSERT_TRUE(received) << value;
        EXPECT_EQ(Value(*received, "JSON"), value);

        SetValue set;
        static_cast<Message&>(set).SetValue("Path", "/Node/Name");
        static_cast<Message&>(set).SetValue("Value", value);
        const std::unique_ptr<Message> request = decoder.Decode(WriteRequest(set));
        ASSERT_TRUE(request) << value;
        EXPECT_EQ(Value(*request, "Value"), value);
        EXPECT_EQ(Value(*request, "Path"), "/Node/Name");
    }
}

TEST(MessageCodec, VarArgsNamesAndNullArguments)
{
    GetMeters meters;
    // SetValue can replace an argument but not create one, so p0 is refused until an argument has
    // been appended.
    EXPECT_FALSE(meters.SetValue("p0", "1"));
    // The null argument takes slot p0, which makes -20 p1, but it is left out of the written line.
    // Once p0 is set it appears ahead of -20.
    meters.AppendArgument(static_cast<const char*>(nullptr));
    meters.AppendArgument("-20");
    EXPECT_TRUE(meters.IsValidKey("p0"));
    // An index must be spelled exactly, so "p00" does not stand for p0. With two arguments p2 is
    // out of range.
    EXPECT_FALSE(meters.IsValidKey("p00"));
    EXPECT_FALSE(meters.IsValidKey("p2"));
    EXPECT_EQ(WriteReply(meters), "@Meters^-20");
    EXPECT_TRUE(meters.SetValue("p0", "-3"));
    EXPECT_EQ(WriteReply(meters), "@Meters^-3^-20");
    meters.RemoveValue("P1");
    EXPECT_EQ(WriteReply(meters), "@Meters^-3");
}

TEST(MessageCodec, LineBreaksCannotTravel)
{
    struct Case
    {
        std::string value;
        std::string error;
    };
    // The explicit length of 8 keeps the characters behind the NUL; without it the string would
    // end at "cut". A carriage return is accepted, unlike a line feed.
    const Case cases[] = {
        { "plain", "" },
        { "two\nlines", "\"Value holds a line break.\"" },
        { std::string("cut\0here", 8), "\"Value holds a NUL character.\"" },
        { "carriage\rreturn", "" },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CanTravelInLine(c.value), c.error.empty());
        EXPECT_EQ(LineBreakError(c.value), c.error);
        Vexlink3::SetValue setMessage;
        Message& set = setMessage;
        static_cast<Message&>(set).SetValue("Path", "/a");
        static_cast<Message&>(set).SetValue("Value", c.value);
        EXPECT_EQ(FindLineBreak(set), c.error);
    }
}
