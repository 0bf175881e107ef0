/*
 * Feeds small XML snippets and plain strings to the CParser helpers and getXmlLocation, then
 * compares stored properties, converted values and error texts. The property tests parse a
 * <Holder> element, pass it with an IfDefinition to parseProperties, and look at the two places
 * where results can land: the property map for plain values, the member list for scripted ones.
 * Tests that depend on line layout take their line end from GetParam(); the boolean, token and
 * keyword tests do without it. Where a call throws, several tests also check what had been stored
 * before the error.
 */
#include "ValueChecks.h"
#include "XmlLines.h"

#include "definitions/IfDefinition.h"
#include "definitions/PropertyInstanceDefinition.h"
#include "readers/CParser.h"
#include "readers/ticpp/Document.h"
#include "values/TQ2Exception.h"
#include "values/VexValue.h"

#include <gtest/gtest.h>

#include <functional>

using ReaderTest::XmlLines;
using TQ2::CParser;
using TQ2::VexString;
using TQ2::VexValue;

using ReaderTest::messageOf;

// Supplies a document and a receiving definition to the property tests. gtest builds a new fixture
// for each test and parameter, so member starts empty.
class PropertyElements : public ::testing::TestWithParam<std::string>
{
protected:
    // The document is a member rather than a local, so it is still alive while the caller uses the
    // returned element. The root must be named Holder.
    ticpp::Element parse(const XmlLines& xml)
    {
        document.Parse(xml.text(GetParam()));
        return document.FirstChildElement("Holder");
    }

    ticpp::Document document;
    TQ2::IfDefinition member;
};
READER_TEST_LINE_ENDS(PropertyElements);

TEST_P(PropertyElements, EachNameStoresItsTypeAndTheLaterElementWins)
{
    // The element name picks the stored type, and its case matters: floatproperty leaves no entry,
    // like BigBlockProperty, PercentProperty and Other. The names twice and gain appear two times
    // with different types, so the map must take both type and value from the later element.
    const XmlLines xml {
        "<Holder>",
        "  <Property Name=\"plain\">a b</Property>",
        "  <ByteProperty Name=\"b\">200</ByteProperty>",
        "  <UByteProperty Name=\"ub\">300</UByteProperty>",
        "  <WordProperty Name=\"w\">-2</WordProperty>",
        "  <UWordProperty Name=\"uw\">65535</UWordProperty>",
        "  <LongProperty Name=\"l\">-70000</LongProperty>",
        "  <ULongProperty Name=\"ul\">70000</ULongProperty>",
        "  <Long64Property Name=\"l64\">-5000000000</Long64Property>",
        "  <ULong64Property Name=\"ul64\">5000000000</ULong64Property>",
        "  <Float32Property Name=\"f\">10.0 dB</Float32Property>",
        "  <Float64Property Name=\"d\">0.25</Float64Property>",
        "  <StringProperty Name=\"s\"> kept </StringProperty>",
        "  <BlockProperty Name=\"blk\">1 2 3</BlockProperty>",
        "  <Property Name=\"twice\">first</Property>",
        "  <StringProperty Name=\"twice\">second</StringProperty>",
        "  <Float32Property Name=\"gain\">1.5</Float32Property>",
        "  <UByteProperty Name=\"gain\">4</UByteProperty>",
        "  <BigBlockProperty Name=\"x1\">1</BigBlockProperty>",
        "  <PercentProperty Name=\"x2\">1</PercentProperty>",
        "  <floatproperty Name=\"x3\">1</floatproperty>",
        "  <Other Name=\"x4\"/>",
        "</Holder>",
    };
    CParser::parseProperties(parse(xml), &member);

    TQ2::VexBlock block;
    block.bytes = { 1, 2, 3 };
    // Narrow types wrap here: 200 as a signed byte is 200 - 256 = -56, and 300 as an unsigned byte
    // is 300 - 256 = 44. The float takes the number in front of " dB", and " kept " retains its
    // outer spaces.
    const std::map<VexString, VexValue> expected {
        { "plain", VexValue(VexString("a b")) },
        { "b", VexValue(static_cast<signed char>(-56)) },
        { "ub", VexValue(static_cast<unsigned char>(44)) },
        { "w", VexValue(static_cast<short>(-2)) },
        { "uw", VexValue(static_cast<unsigned short>(65535)) },
        { "l", VexValue(-70000) },
        { "ul", VexValue(70000u) },
        { "l64", VexValue(-5000000000LL) },
        { "ul64", VexValue(5000000000ULL) },
        { "f", VexValue(10.0f) },
        { "d", VexValue(0.25) },
        { "s", VexValue(VexString(" kept ")) },
        { "blk", VexValue(block) },
        { "twice", VexValue(VexString("second")) },
        { "gain", VexValue(static_cast<unsigned char>(4)) },
    };
    const auto& properties = member.getPropertyMap();
    // The loop below looks up expected names and would miss extra ones; the size shows that x1 to
    // x4 stored nothing.
    EXPECT_EQ(properties.size(), expected.size());
    for (const auto& [name, value] : expected) {
        SCOPED_TRACE(name);
        const auto found = properties.find(name);
        ASSERT_NE(found, properties.end());
        ReaderTest::expectSameValue(found->second, value, name);
    }
    EXPECT_TRUE(member.getMembers().empty());
}

TEST_P(PropertyElements, AScriptMakesAComputedChildAndNoMapEntry)
{
    // The presence of Script decides, not its content: label has an empty script and still becomes
    // a child. A scripted element may lack text, whereas an unscripted StringProperty without text
    // is an error.
    const XmlLines xml {
        "<Holder>",
        "  <UByteProperty Name=\"channels\" Script=\"NumChans\"/>",
        "  <StringProperty Name=\"label\" Script=\"\">ignored text</StringProperty>",
        "  <Float32Property Name=\"gain\" Script=\"g * 2\">7</Float32Property>",
        "</Holder>",
    };
    CParser::parseProperties(parse(xml), &member);

    EXPECT_TRUE(member.getPropertyMap().empty());
    ASSERT_EQ(member.getMembers().size(), 3u);
    struct Expected
    {
        const char* name;
        const char* script;
        TQ2::VexValueType type;
    };
    const Expected expected[] = {
        { "channels", "NumChans", TQ2::VexValueType::UByte },
        { "label", "", TQ2::VexValueType::String },
        { "gain", "g * 2", TQ2::VexValueType::Float32 },
    };
    // Children keep document order, so index i fits expected[i]. The untyped base class is enough
    // to reach name, script and value type.
    for (std::size_t i = 0; i < 3; ++i) {
        const auto* property = dynamic_cast<const TQ2::PropertyInstanceDefinitionBase*>(member.getMembers()[i].get());
        ASSERT_NE(property, nullptr);
        EXPECT_EQ(property->getKind(), 20u);
        EXPECT_EQ(property->getName(), expected[i].name);
        EXPECT_EQ(property->getScript(), expected[i].script);
        EXPECT_EQ(property->getValueType(), expected[i].type);
        EXPECT_EQ(property->getParent(), &member);
    }
    // The value needs the typed class. The element has no text, so the value is the zero of its
    // type.
    const auto* channels
        = dynamic_cast<const TQ2::PropertyInstanceDefinition<unsigned char>*>(member.getMembers()[0].get());
    ASSERT_NE(channels, nullptr);
    EXPECT_EQ(channels->getValue(), 0);
}

TEST_P(PropertyElements, AFailingElementAddsNothingAndEarlierPropertiesStay)
{
    struct Case
    {
        std::string failing;
        std::string mention;
    };
    // 300 wrapped into an unsigned byte in the test above, but 70000, which is beyond 16 bits, is
    // refused. Name is required even where a Script is given.
    const Case cases[] = {
        { "<StringProperty Name=\"late\"></StringProperty>", "Text" },
        { "<StringProperty Name=\"late\"/>", "Text" },
        { "<UByteProperty Name=\"late\">70000</UByteProperty>", "Could not convert \"70000\" to target type" },
        { "<Float32Property Name=\"late\">ten</Float32Property>", "Could not convert \"ten\" to target type" },
        { "<Property>no name</Property>", "\"Name\"" },
        { "<Property Script=\"1\"/>", "\"Name\"" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.failing);
        // A new document and holder for each case, so what one failure leaves behind can't count
        // in the next.
        ticpp::Document doc;
        doc.Parse(XmlLines { "<Holder>", "  <LongProperty Name=\"early\">5</LongProperty>", "  " + c.failing,
            "  <LongProperty Name=\"after\">6</LongProperty>", "</Holder>" }
                      .text(GetParam()));
        TQ2::IfDefinition holder;
        try {
            CParser::parseProperties(doc.FirstChildElement("Holder"), &holder);
            ADD_FAILURE() << "no error";
        } catch (const ticpp::Exception& e) {
            EXPECT_NE(std::string(e.what()).find(c.mention), std::string::npos) << e.what();
        }
        // The throw ends the walk over the children: early came before it and stays, while after,
        // which follows the failing element, is not reached. Size 1 together with early rules out
        // both late and after.
        EXPECT_EQ(holder.getPropertyMap().size(), 1u);
        EXPECT_EQ(holder.getPropertyMap().count("early"), 1u);
        EXPECT_TRUE(holder.getMembers().empty());
    }
}

TEST(CParser, BooleanAttributes)
{
    ticpp::Document document;
    document.Parse("<E t=\"true\" f=\"false\" empty=\"\" upper=\"True\" one=\"1\" yes=\"yes\"/>");
    const ticpp::Element e = document.FirstChildElement("E");

    struct Case
    {
        const char* name;
        bool required;
        bool falseWhenAbsent;
        bool before;
        bool after;
    };
    // Wherever the call must write, before is the opposite of after, so a call that did nothing
    // would fail. Without falseWhenAbsent, a missing or empty attribute leaves the old true in
    // place.
    const Case stored[] = {
        { "t", true, false, false, true },
        { "f", false, false, true, false },
        { "missing", false, true, true, false },
        { "missing", false, false, true, true },
        { "empty", false, true, true, false },
        { "empty", false, false, true, true },
    };
    for (const Case& c : stored) {
        SCOPED_TRACE(std::string(c.name) + (c.falseWhenAbsent ? " falseWhenAbsent" : ""));
        bool out = c.before;
        CParser::getBoolAttribute(e, c.name, out, c.required, c.falseWhenAbsent);
        EXPECT_EQ(out, c.after);
    }

    // The closing newline belongs to the message, as the whole text is compared.
    const auto invalid = [](const std::string& name, const std::string& text) {
        return "Invalid boolean statement for xml attribute: " + name + ", value: \"" + text
            + "\" (should equal \"true\" or \"false\")\n";
    };
    bool out = false;
    EXPECT_EQ(messageOf([&] { CParser::getBoolAttribute(e, "upper", out, false, true); }), invalid("upper", "True"));
    EXPECT_EQ(messageOf([&] { CParser::getBoolAttribute(e, "one", out, false, true); }), invalid("one", "1"));
    // With required set, an empty value no longer counts as absent but as invalid. A missing
    // attribute gives a ticpp::Exception instead.
    EXPECT_EQ(messageOf([&] { CParser::getBoolAttribute(e, "empty", out, true, true); }), invalid("empty", ""));
    EXPECT_THROW(CParser::getBoolAttribute(e, "missing", out, true, true), ticpp::Exception);

    // This form returns the value and takes a default for a missing or empty attribute. The
    // defaults for t and f contradict their texts, so a wrongly returned default would show.
    EXPECT_TRUE(CParser::getBoolAttribute(e, "t", false));
    EXPECT_FALSE(CParser::getBoolAttribute(e, "f", true));
    EXPECT_TRUE(CParser::getBoolAttribute(e, "missing", true));
    EXPECT_TRUE(CParser::getBoolAttribute(e, "empty", true));
    EXPECT_EQ(messageOf([&] { CParser::getBoolAttribute(e, "yes", true); }), invalid("yes", "yes"));
    bool viaOut = true;
    CParser::getBoolAttribute(e, "f", viaOut, true);
    EXPECT_FALSE(viaOut);
    // The fourth argument is a default here, not the required flag: nothing is thrown, and the
    // false left by the call before turns into true.
    CParser::getBoolAttribute(e, "missing", viaOut, true);
    EXPECT_TRUE(viaOut);
}

TEST(CParser, IntegerTokens)
{
    struct Case
    {
        std::string text;
        // A set of characters, not one delimiter string: ", " splits at a comma as well as at a
        // space.
        std::string separators;
        std::vector<int> appended;
        std::string badToken; // empty: no error
    };
    // Leading digits are taken and the rest is dropped, so 12ab gives 12. A result of 0 is an
    // error unless the token is exactly 0, which refuses 00, -0, x and 0x1F alike. Runs of
    // separators give no tokens.
    const Case cases[] = {
        { "1, 2,,3", ", ", { 1, 2, 3 }, "" },
        { "1,0,2", ",", { 1, 0, 2 }, "" },
        { "1,00", ",", { 1 }, "00" },
        { ",,-7,+8,12ab,,", ",", { -7, 8, 12 }, "" },
        { "4 -0", " ", { 4 }, "-0" },
        { "x", " ", {}, "x" },
        { "0x1F", " ", {}, "0x1F" },
        { "", ",", {}, "" },
        { ",,,", ",", {}, "" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The 99 shows that tokens are appended. On error the earlier ones stay: "4 -0" leaves 99
        // and 4.
        std::vector<int> out { 99 };
        const std::string message = messageOf([&] { CParser::vTokenizeString("Ctx", c.text, out, c.separators); });
        std::vector<int> expected { 99 };
        expected.insert(expected.end(), c.appended.begin(), c.appended.end());
        EXPECT_EQ(out, expected);
        if (c.badToken.empty())
            EXPECT_EQ(message, "no exception");
        else
            EXPECT_EQ(message,
                "XML parser error in Ctx: CParser::vTokenizeString() can't parse \"" + c.badToken + "\" to integer");
    }
}

TEST(CParser, TextTokens)
{
    struct Case
    {
        std::string text;
        std::vector<VexString> tokens;
    };
    // Empty tokens are dropped at the ends as well as between two bars. A space doesn't separate
    // here, so "a b" stays whole.
    const Case cases[] = {
        { "a|b||c", { "a", "b", "c" } },
        { "||a b||", { "a b" } },
        { "", {} },
        { "|||", {} },
        { "single", { "single" } },
    };
    for (const Case& c : cases) {
        std::vector<VexString> out;
        CParser::tokenizeToStrings("unused", c.text, out, "|");
        EXPECT_EQ(out, c.tokens) << c.text;
    }
}

TEST(CParser, HexCharacterValues)
{
    // The zero rows include the ASCII neighbours of the valid ranges: / and : around the digits, @
    // and G around A to F, ` and g around a to f. A result of 0 thus doesn't tell '0' from a bad
    // character.
    const std::pair<char, int> cases[] = { { '0', 0 }, { '9', 9 }, { 'a', 10 }, { 'f', 15 }, { 'A', 10 }, { 'F', 15 },
        { 'g', 0 }, { 'G', 0 }, { ' ', 0 }, { '/', 0 }, { ':', 0 }, { '@', 0 }, { '`', 0 }, { '\0', 0 } };
    for (const auto& [c, value] : cases)
        EXPECT_EQ(CParser::hexCharValue(c), value) << static_cast<int>(c);
}

TEST(CParser, KeywordCheck)
{
    const auto whiteSpace = [](const std::string& k) {
        return "Keyword \"" + k + "\" is not ANSI C keyword compatible (contains whitespace)\n";
    };
    const auto digit = [](const std::string& k) {
        return "Keyword \"" + k + "\" is not ANSI C keyword compatible (leads with a numerical character)\n";
    };
    // Whitespace is reported ahead of a leading digit, as "1 gain" shows. An empty keyword, dots,
    // dashes and non-ASCII bytes pass.
    const std::pair<std::string, std::string> cases[] = {
        { "gain_1", "no exception" },
        { "", "no exception" },
        { "a.b-c", "no exception" },
        { "\xc3\xa4rger", "no exception" },
        { "1gain", digit("1gain") },
        { "9", digit("9") },
        { "my gain", whiteSpace("my gain") },
        { "1 gain", whiteSpace("1 gain") },
        { "tab\there", whiteSpace("tab\there") },
        { "cr\r", whiteSpace("cr\r") },
        { "lf\n", whiteSpace("lf\n") },
    };
    for (const auto& c : cases)
        EXPECT_EQ(messageOf([&] { CParser::checkKeyword(c.first); }), c.second) << c.first;
}

class XmlLocation : public ::testing::TestWithParam<std::string>
{
};
READER_TEST_LINE_ENDS(XmlLocation);

TEST_P(XmlLocation, NamesTheLineAnElementStartsOn)
{
    const XmlLines xml { "<Root>", "", "  <A/>", "  <B", "     x=\"1\"/>", "</Root>" };
    ticpp::Document document;
    document.Parse(xml.text(GetParam()));
    const ticpp::Element root = document.FirstChildElement("Root");
    // The old content shows that the call replaces the string instead of adding to it.
    std::string location = "stale";
    TQ2::getXmlLocation(root, location);
    EXPECT_EQ(location, "@ LINE : 1");
    TQ2::getXmlLocation(root.FirstChildElement("A"), location);
    EXPECT_EQ(location, xml.location("<A/>"));
    TQ2::getXmlLocation(root.FirstChildElement("B"), location);
    EXPECT_EQ(location, xml.location("<B"));
}
