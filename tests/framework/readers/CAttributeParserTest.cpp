/*
 * Feeds small XML texts to CAttributeParser and compares what it builds with tables of expected
 * results. One half reads attribute definitions, which are added to a parent structure member; the
 * other reads attribute values into an object's settings, where several elements may compete for
 * one key. Both halves wrap the tested lines in an enclosing element, parse them with the line end
 * given as test parameter, and catch the error text through messageOf. Failures must end with the
 * location of the element at fault, so line numbers are checked along with values.
 */
#include "ValueChecks.h"
#include "XmlLines.h"

#include "definitions/AttributeDefinition.h"
#include "definitions/EnumDefinition.h"
#include "definitions/IfDefinition.h"
#include "definitions/VexObjectStructure.h"
#include "objects/Attribute.h"
#include "objects/VexObjectSettings.h"
#include "readers/CAttributeParser.h"
#include "readers/ticpp/Document.h"
#include "values/TQ2Exception.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

using ReaderTest::messageOf;
using ReaderTest::XmlLines;
using TQ2::CAttributeParser;
using TQ2::VexString;
using TQ2::VexValue;

namespace {

using Reader = void (*)(const ticpp::Element&, TQ2::StructureMember*);

// Picks the instance of the parseAttribute template that belongs to an element name, since the
// value type is fixed at compile time. The table is built on the first call and kept. A name that
// is not listed makes at() throw, so a misspelt test element cannot pass unnoticed.
Reader definitionReader(const std::string& elementName)
{
    static const std::map<std::string, Reader> readers {
        { "ByteAttribute", &CAttributeParser::parseAttribute<signed char> },
        { "UByteAttribute", &CAttributeParser::parseAttribute<unsigned char> },
        { "WordAttribute", &CAttributeParser::parseAttribute<short> },
        { "UWordAttribute", &CAttributeParser::parseAttribute<unsigned short> },
        { "LongAttribute", &CAttributeParser::parseAttribute<int> },
        { "ULongAttribute", &CAttributeParser::parseAttribute<unsigned int> },
        { "Long64Attribute", &CAttributeParser::parseAttribute<long long> },
        { "ULong64Attribute", &CAttributeParser::parseAttribute<unsigned long long> },
        { "Float32Attribute", &CAttributeParser::parseAttribute<float> },
        { "Float64Attribute", &CAttributeParser::parseAttribute<double> },
        { "StringAttribute", &CAttributeParser::parseAttribute<VexString> },
        { "BlockAttribute", &CAttributeParser::parseAttribute<TQ2::VexBlock> },
        { "BigBlockAttribute", &CAttributeParser::parseAttribute<TQ2::VexBigBlock> },
    };
    return readers.at(elementName);
}

// The definition a case expects. The three values carry their type as well as their number, so
// VexValue(UB(1)) and VexValue(1) are different expectations.
struct Built
{
    std::uint16_t id;
    VexString name;
    VexValue min;
    VexValue max;
    VexValue defaultValue;
    VexString condition;
    std::vector<VexString> labels;
    std::map<VexString, VexValue> properties;
};

// One definition element with its outcome: either the built definition, with an empty message, or
// no definition and the error text.
struct DefinitionCase
{
    const char* what;
    std::vector<std::string> element; // the definition element's lines
    std::optional<Built> built; // none: fails
    std::string message; // the exact message before the location line; "~x": holds x
};

using UB = unsigned char;

} // namespace

// The string parameter is the line end used to join the XML lines, so the whole table runs once
// for each line end and the reported line numbers must not depend on it.
class AttributeDefinitions : public ::testing::TestWithParam<std::string>
{
};
READER_TEST_LINE_ENDS(AttributeDefinitions);

TEST_P(AttributeDefinitions, BuildTheDefinitionOrFailWithTheElementsLine)
{
    const std::string range = "Min=\"1\" Max=\"8\" Default=\"1\"";
    // Limits are cut to the type before they are compared: for a UByte, Max 300 becomes 300 - 256
    // = 44, so Default 44 equals the maximum and is accepted. Long64 and String skip the range
    // checks, which is why Default 10 passes with Max 8. A float limit "abc" reads as 0, while an
    // ID of 70000 or a property text "x" is an error. A failing child element fails the whole
    // definition.
    const DefinitionCase cases[] = {
        { "the documented example", { "<UByteAttribute ID=\"32768\" Name=\"NumChans\" " + range + "/>" },
            Built { 32768, "NumChans", VexValue(UB(1)), VexValue(UB(8)), VexValue(UB(1)), "", {}, {} }, "" },
        { "min = max = default", { "<UByteAttribute ID=\"2\" Name=\"A\" Min=\"3\" Max=\"3\" Default=\"3\"/>" },
            Built { 2, "A", VexValue(UB(3)), VexValue(UB(3)), VexValue(UB(3)), "", {}, {} }, "" },
        { "float range",
            { "<Float32Attribute ID=\"32771\" Name=\"F\" Min=\"16.0\" Max=\"20000.0\" Default=\"20.0\"/>" },
            Built { 32771, "F", VexValue(16.0f), VexValue(20000.0f), VexValue(20.0f), "", {}, {} }, "" },
        { "Min abc reads as 0", { "<Float32Attribute ID=\"1\" Name=\"F\" Min=\"abc\" Max=\"1\" Default=\"0.5\"/>" },
            Built { 1, "F", VexValue(0.0f), VexValue(1.0f), VexValue(0.5f), "", {}, {} }, "" },
        { "limits are cut to the type",
            { "<UByteAttribute ID=\"1\" Name=\"U\" Min=\"0\" Max=\"300\" Default=\"44\"/>" },
            Built { 1, "U", VexValue(UB(0)), VexValue(UB(44)), VexValue(UB(44)), "", {}, {} }, "" },
        { "no range checks for Long64", { "<Long64Attribute ID=\"1\" Name=\"L\" Min=\"0\" Max=\"8\" Default=\"10\"/>" },
            Built { 1, "L", VexValue(0LL), VexValue(8LL), VexValue(10LL), "", {}, {} }, "" },
        { "no range checks for String", { "<StringAttribute ID=\"1\" Name=\"S\" Min=\"0\" Max=\"8\" Default=\"10\"/>" },
            Built { 1, "S", VexValue(VexString("0")), VexValue(VexString("8")), VexValue(VexString("10")), "", {}, {} },
            "" },
        { "condition, labels and properties",
            { "<UByteAttribute ID=\"1\" Name=\"Flatten\" Min=\"0\" Max=\"1\" Default=\"0\" Condition=\"NumChans &gt; "
              "1\">",
                "  <Enum>Restore</Enum>", "  <Other>passed over</Other>", "  <Enum>Flat</Enum>",
                "  <UByteProperty Name=\"p\">3</UByteProperty>", "</UByteAttribute>" },
            Built { 1, "Flatten", VexValue(UB(0)), VexValue(UB(1)), VexValue(UB(0)), "NumChans > 1",
                { "Restore", "Flat" }, { { "p", VexValue(UB(3)) } } },
            "" },
        { "min above max", { "<UByteAttribute ID=\"9\" Name=\"A\" Min=\"5\" Max=\"2\" Default=\"3\"/>" }, std::nullopt,
            "Attribute ID 9, name A minimum value 5 more than maximum 2\n" },
        { "signed bytes print as numbers",
            { "<ByteAttribute ID=\"9\" Name=\"B\" Min=\"-3\" Max=\"-5\" Default=\"0\"/>" }, std::nullopt,
            "Attribute ID 9, name B minimum value -3 more than maximum -5\n" },
        { "default above max", { "<LongAttribute ID=\"9\" Name=\"L\" Min=\"0\" Max=\"8\" Default=\"10\"/>" },
            std::nullopt, "Attribute ID 9, name L default value 10 more than maximum 8\n" },
        { "default below min", { "<Float64Attribute ID=\"9\" Name=\"D\" Min=\"0.25\" Max=\"8\" Default=\"0.125\"/>" },
            std::nullopt, "Attribute ID 9, name D default value 0.125 less than minimum 0.25\n" },
        { "empty name", { "<UByteAttribute ID=\"7\" Name=\"\" " + range + "/>" }, std::nullopt,
            "Attribute ID: 7, not all resources provided" },
        { "missing Max of a String", { "<StringAttribute ID=\"7\" Name=\"S\" Min=\"\" Default=\"\"/>" }, std::nullopt,
            "~\"Max\"" },
        { "ID above 16 bits", { "<UByteAttribute ID=\"70000\" Name=\"A\" " + range + "/>" }, std::nullopt,
            "~Could not convert \"70000\" to target type" },
        { "missing Name", { "<UByteAttribute ID=\"7\" " + range + "/>" }, std::nullopt, "~\"Name\"" },
        { "an empty Enum fails the definition",
            { "<UByteAttribute ID=\"1\" Name=\"A\" " + range + ">", "  <Enum>One</Enum>", "  <Enum/>",
                "</UByteAttribute>" },
            std::nullopt, "~<Enum>" },
        { "a failing property child fails the definition",
            { "<UByteAttribute ID=\"1\" Name=\"A\" " + range + ">", "  <LongProperty Name=\"p\">x</LongProperty>",
                "</UByteAttribute>" },
            std::nullopt, "~Could not convert \"x\" to target type" },
    };
    for (const DefinitionCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Puts another element ahead of the tested one, so the tested line is not the first and a
        // wrong line count shows up.
        const XmlLines xml = XmlLines::around({ "<Class>", "  <Other/>" }, c.element, "</Class>");
        ticpp::Document document;
        document.Parse(xml.text(GetParam()));
        // Cuts the element name out of the first line: from after the "<" up to the first space.
        // In "<UByteAttribute ID=..." the space is at index 15, so 14 characters are taken. A
        // case's first line must therefore start with "<" and have a space after the name.
        const ticpp::Element element = document.FirstChildElement("Class").FirstChildElement(
            c.element.front().substr(1, c.element.front().find(' ') - 1));

        TQ2::IfDefinition parent;
        // The parent already has one member, so a success must append at index 1 and a failure
        // must leave the count at 1.
        parent.addMember(new TQ2::IfDefinition());
        bool plain = true;
        // Gives the text of the exception, or "no exception" if none was thrown, and clears plain
        // when the exception is not a plain TQ2Exception.
        const std::string message = messageOf([&] { definitionReader(element.Value())(element, &parent); }, plain);
        const std::string location = "@ LINE : " + std::to_string(xml.lineOf(c.element.front()));

        if (!c.built) {
            EXPECT_TRUE(plain) << "not a plain TQ2Exception";
            // A definition that fails part way, even in one of its children, must not be left in
            // the parent.
            EXPECT_EQ(parent.getMembers().size(), 1u);
            // A leading "~" asks only for a fragment, followed by the location as the last line;
            // without it the whole message must match.
            if (c.message[0] == '~') {
                EXPECT_NE(message.find(c.message.substr(1)), std::string::npos) << message;
                const std::string tail = "\n" + location;
                // std::min keeps the start position at 0 when the message is shorter than the
                // expected tail. Without it the unsigned subtraction would wrap and substr would
                // throw, hiding the real message.
                EXPECT_EQ(message.substr(message.size() - std::min(message.size(), tail.size())), tail) << message;
                // The first line break must be the one before the location, so the text ahead of
                // it may not be split over lines.
                EXPECT_EQ(message.find('\n'), message.size() - tail.size()) << "one line before the location";
            } else {
                // The range messages end with a line break of their own, so in those cases an
                // empty line stands before the location.
                EXPECT_EQ(message, c.message + "\n" + location);
            }
            // The checks below read c.built, which is empty in this case.
            continue;
        }
        ASSERT_EQ(message, "no exception");
        // Stops the test here if the definition is missing, as the next line reads index 1.
        ASSERT_EQ(parent.getMembers().size(), 2u);
        auto* definition = dynamic_cast<TQ2::AttributeDefinitionBase*>(parent.getMembers()[1].get());
        ASSERT_NE(definition, nullptr);
        const Built& b = *c.built;
        EXPECT_EQ(definition->getKind(), 17u);
        EXPECT_EQ(definition->getAttributeId(), b.id);
        EXPECT_EQ(definition->getName(), b.name);
        EXPECT_EQ(definition->getCondition(), b.condition);
        // The location is that of the definition's opening line, even when the element spans
        // several lines.
        EXPECT_EQ(definition->getSourceLocation(), location);
        EXPECT_EQ(static_cast<int>(definition->getValueType()), static_cast<int>(b.defaultValue.getType()));
        // The limits and the default are read through an attribute made from the definition. A new
        // attribute starts at the default, so getValue shows it.
        std::unique_ptr<TQ2::AttributeBase> attribute(definition->createAttribute(b.id, b.name));
        ReaderTest::expectSameValue(attribute->getMin(), b.min, "min");
        ReaderTest::expectSameValue(attribute->getMax(), b.max, "max");
        ReaderTest::expectSameValue(attribute->getValue(), b.defaultValue, "default");
        // The sizes are compared first, so that an extra property is noticed too; the loop only
        // looks up the expected ones.
        EXPECT_EQ(definition->getPropertyMap().size(), b.properties.size());
        for (const auto& [name, value] : b.properties)
            ReaderTest::expectSameValue(definition->getPropertyMap().at(name), value, name);

        // Only the Enum children become members, in document order: "Restore" and "Flat" stay next
        // to each other although another element stands between them. Properties go to the map
        // instead. The assertion also protects the indexing in the loop.
        ASSERT_EQ(definition->getMembers().size(), b.labels.size());
        for (std::size_t i = 0; i < b.labels.size(); ++i) {
            const auto* label = dynamic_cast<const TQ2::EnumDefinition*>(definition->getMembers()[i].get());
            ASSERT_NE(label, nullptr);
            EXPECT_EQ(label->getText(), b.labels[i]);
            EXPECT_FALSE(label->isExpression());
            // A label carries the location of its own line, not that of the definition around it.
            EXPECT_EQ(label->getSourceLocation(), xml.location("<Enum>" + b.labels[i]));
        }
    }
}

namespace {

// One expected entry of the settings' value map: its key, its typed value and the place it came
// from.
struct Stored
{
    TQ2::IdOrName key;
    VexValue value;
    std::string locationOf; // the fragment of the line the value was read from
};

// The child elements of one instance and the map they must leave behind. When a read fails, stored
// lists what had been taken in before the failure.
struct ValuesCase
{
    const char* what;
    std::vector<std::string> children;
    std::vector<Stored> stored; // the whole attribute-value map afterwards
    std::string failure; // empty: succeeds; else a fragment of the one failing line
};

// Goes through VexString so that the key is a name; byId below makes the numeric kind, and the two
// never compare equal even if the name consists of digits.
TQ2::IdOrName byName(const char* name)
{
    return TQ2::IdOrName(VexString(name));
}

TQ2::IdOrName byId(std::uint32_t id)
{
    return TQ2::IdOrName(id);
}

} // namespace

class AttributeValues : public ::testing::TestWithParam<std::string>
{
};
READER_TEST_LINE_ENDS(AttributeValues);

TEST_P(AttributeValues, ReadIntoTheSettingsWithTheirWinningRulesAndLocations)
{
    // Untyped values beat typed ones. Between types a fixed order decides and not the document:
    // the Float32 value wins though the UByte element comes after it. Within one type the later
    // element wins. Bytes keep their low 8 bits, so 300 becomes 44 as a UByte and 200 becomes 200
    // - 256 = -56 as a Byte, but 70000 does not fit 16 bits and stops the read.
    const ValuesCase cases[] = {
        { "untyped value keeps its text", { "<AttributeValue Name=\"NumChans\">1</AttributeValue>" },
            { { byName("NumChans"), VexValue(VexString("1")), "NumChans" } }, "" },
        { "ID wins over Name", { "<AttributeValue ID=\"32768\" Name=\"\">2</AttributeValue>" },
            { { byId(32768), VexValue(VexString("2")), "32768" } }, "" },
        { "untyped over typed",
            { "<AttributeValue Name=\"N\">4</AttributeValue>",
                "<UByteAttributeValue Name=\"N\">3</UByteAttributeValue>" },
            { { byName("N"), VexValue(VexString("4")), "AttributeValue Name=\"N\">4" } }, "" },
        { "the later type wins",
            { "<Float32AttributeValue Name=\"N\">2.5</Float32AttributeValue>",
                "<UByteAttributeValue Name=\"N\">3</UByteAttributeValue>" },
            { { byName("N"), VexValue(2.5f), "Float32" } }, "" },
        { "the later element of one name wins",
            { "<LongAttributeValue ID=\"5\">1</LongAttributeValue>",
                "<LongAttributeValue ID=\"5\">2</LongAttributeValue>" },
            { { byId(5), VexValue(2), ">2<" } }, "" },
        { "id and name keys stay apart",
            { "<WordAttributeValue ID=\"5\">-1</WordAttributeValue>",
                "<WordAttributeValue Name=\"x\">-2</WordAttributeValue>" },
            { { byId(5), VexValue(short(-1)), "ID=\"5\"" }, { byName("x"), VexValue(short(-2)), "Name=\"x\"" } }, "" },
        { "bytes keep the low 8 bits",
            { "<UByteAttributeValue ID=\"1\">300</UByteAttributeValue>",
                "<ByteAttributeValue ID=\"2\">200</ByteAttributeValue>" },
            { { byId(1), VexValue(UB(44)), "300" }, { byId(2), VexValue(static_cast<signed char>(-56)), "200" } }, "" },
        { "String and BigBlock texts",
            { "<StringAttributeValue Name=\"s\"> a  b </StringAttributeValue>",
                "<BigBlockAttributeValue Name=\"b\">1 (UWord)258</BigBlockAttributeValue>" },
            { { byName("s"), VexValue(VexString(" a  b ")), "StringAttributeValue" },
                { byName("b"),
                    [] {
                        TQ2::VexBigBlock big;
                        // The plain 1 gives one byte, and the UWord 258 = 1 * 256 + 2 gives two,
                        // high byte first.
                        big.bytes = { 1, 1, 2 };
                        return VexValue(big);
                    }(),
                    "BigBlock" } },
            "" },
        { "a UByte above 16 bits stops the read, earlier values stay",
            { "<ByteAttributeValue ID=\"1\">1</ByteAttributeValue>",
                "<UByteAttributeValue ID=\"2\">70000</UByteAttributeValue>",
                "<LongAttributeValue ID=\"3\">3</LongAttributeValue>" },
            { { byId(1), VexValue(static_cast<signed char>(1)), "ByteAttributeValue ID=\"1\"" } }, "70000" },
        { "a String value needs its text", { "<StringAttributeValue Name=\"s\"/>" }, {}, "StringAttributeValue" },
        { "an untyped value needs its text", { "<AttributeValue Name=\"s\"></AttributeValue>" }, {}, "AttributeValue" },
        { "an untyped value needs a key", { "<AttributeValue>5</AttributeValue>" }, {}, "AttributeValue" },
        { "other children are passed over",
            { "<attributevalue Name=\"x\">1</attributevalue>",
                "<StateVariableValue Name=\"y\">2</StateVariableValue>" },
            {}, "" },
    };
    for (const ValuesCase& c : cases) {
        SCOPED_TRACE(c.what);
        const XmlLines xml = XmlLines::around(
            { "<ProcessingObjectInstance ID=\"1\" Name=\"o\">" }, c.children, "</ProcessingObjectInstance>");
        ticpp::Document document;
        document.Parse(xml.text(GetParam()));
        // Fresh settings for each case, so the size of the map below counts only what this case
        // stored.
        TQ2::VexObjectSettings settings;
        bool plain = true;
        // The read runs inside a lambda so that messageOf can catch what it throws; the settings
        // are captured by reference and can still be examined after a failure.
        const std::string message = messageOf(
            [&] {
                CAttributeParser::parseAttributeValues(
                    document.FirstChildElement("ProcessingObjectInstance"), settings);
            },
            plain);
        if (c.failure.empty()) {
            EXPECT_EQ(message, "no exception");
        } else {
            EXPECT_TRUE(plain);
            // The failing line is found by its fragment. Only the end of the message is compared,
            // so the wording before the location is left open.
            const std::string tail = "\n" + xml.location(c.failure);
            // Must be an assertion: with a shorter message the subtraction in the next line would
            // wrap.
            ASSERT_GE(message.size(), tail.size()) << message;
            EXPECT_EQ(message.substr(message.size() - tail.size()), tail) << message;
        }
        const auto& values = settings.getAttributeValues();
        // Checked after failures as well. In the 70000 case the map must hold just the value with
        // ID 1: ID 2 failed and ID 3 was not reached.
        EXPECT_EQ(values.size(), c.stored.size());
        for (const Stored& s : c.stored) {
            const auto found = values.find(s.key);
            // Ends the test when the key is missing, because the iterator is dereferenced below.
            ASSERT_NE(found, values.end()) << (s.key.isById() ? std::to_string(s.key.getId()) : s.key.getName());
            ReaderTest::expectSameValue(found->second, s.value, "value");
            // The location belongs to the element that won. Where two elements share a key, the
            // fragment picks the right one, such as ">2<" for the later of two Long values.
            EXPECT_EQ(found->second.getLocation(), xml.location(s.locationOf));
        }
    }
}

TEST(AttributeValues, AnInstanceWithoutValuesLeavesTheSettingsAsTheyWere)
{
    ticpp::Document document;
    document.Parse(
        "<VirtualDeviceInstance ID=\"0\"><UByteProperty Name=\"p\">1</UByteProperty></VirtualDeviceInstance>");
    TQ2::VexObjectSettings settings;
    // Stored before the read, to show that reading adds to the settings and does not clear them
    // first. The instance holds only a property, which is not an attribute value and must not turn
    // up in the map.
    settings.setAttributeValue(std::uint16_t(7), VexValue(1));
    CAttributeParser::parseAttributeValues(document.FirstChildElement("VirtualDeviceInstance"), settings);
    ASSERT_EQ(settings.getAttributeValues().size(), 1u);
    EXPECT_TRUE(settings.getAttributeValues().begin()->second == VexValue(1));
}
