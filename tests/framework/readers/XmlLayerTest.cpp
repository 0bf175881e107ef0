/*
 * Tests the ticpp layer over XML text: typed reads of attributes and element text, error messages,
 * row numbers, iteration over children, and the limits on size and depth. A table of conversions
 * drives two tests, one of them under a locale with a decimal comma. For a row, the table's word
 * selects a pair of typed readers, and both must agree with the expected value or fail with the
 * conversion message. The remaining tests parse small documents written in place and check what is
 * found, refused or reported.
 */
#include "ValueChecks.h"
#include "XmlLines.h"

#include "CommaDecimalLocale.h"
#include "readers/ticpp/Document.h"
#include "values/VexValue.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <optional>

using ReaderTest::XmlLines;

namespace {

TQ2::VexBlock block(std::initializer_list<unsigned char> bytes)
{
    TQ2::VexBlock b;
    b.bytes.assign(bytes.begin(), bytes.end());
    return b;
}

// Reads into a T and wraps the result, so the value's type code shows which typed read was used.
// The attribute is required, so a missing one throws as well.
template <typename T> TQ2::VexValue attributeAs(const ticpp::Element& e)
{
    T v {};
    e.GetAttribute("v", &v);
    return TQ2::VexValue(v);
}

template <typename T> TQ2::VexValue textAs(const ticpp::Element& e)
{
    T v {};
    e.GetText(&v);
    return TQ2::VexValue(v);
}

// Hides the type T behind two functions with one signature, which lets a table row choose its type
// by a word at run time.
struct Reads
{
    std::function<TQ2::VexValue(const ticpp::Element&)> attribute;
    std::function<TQ2::VexValue(const ticpp::Element&)> text;
};

template <typename T> Reads readsOf()
{
    return { &attributeAs<T>, &textAs<T> };
}

// Built on first use and shared afterwards. Callers use at(), so a misspelt word in a table row
// throws and does not pass unnoticed.
const std::map<std::string, Reads>& readsByWord()
{
    static const std::map<std::string, Reads> reads {
        { "Byte", readsOf<signed char>() },
        { "UByte", readsOf<unsigned char>() },
        { "Word", readsOf<short>() },
        { "UWord", readsOf<unsigned short>() },
        { "Long", readsOf<int>() },
        { "ULong", readsOf<unsigned int>() },
        { "Long64", readsOf<long long>() },
        { "ULong64", readsOf<unsigned long long>() },
        { "Float32", readsOf<float>() },
        { "Float64", readsOf<double>() },
        { "String", readsOf<TQ2::VexString>() },
        { "Block", readsOf<TQ2::VexBlock>() },
        { "BigBlock", readsOf<TQ2::VexBigBlock>() },
        { "Units", readsOf<TQ2::VexUnits>() },
        { "Percent", readsOf<TQ2::VexPercent>() },
    };
    return reads;
}

struct ConversionCase
{
    const char* word;
    std::string text;
    std::optional<TQ2::VexValue> expected; // none: the conversion fails
};

std::vector<ConversionCase> conversionCases()
{
    TQ2::VexBigBlock big;
    big.bytes = block({ 1, 2, 3 }).bytes;
    // Bytes are read as 16-bit numbers and then cut: 300 gives 300 - 256 = 44 and 200 as signed
    // gives -56, while 70000 and 40000 do not fit and fail. The wider types refuse whatever is out
    // of range. Reading stops at the first character that does not belong, so "0x10" is 0 and
    // "1,5" is 1. The smallest 64-bit number is written as a subtraction because its positive
    // digits do not fit a long long.
    return {
        { "UByte", "300", TQ2::VexValue(static_cast<unsigned char>(44)) },
        { "UByte", " 7 apples", TQ2::VexValue(static_cast<unsigned char>(7)) },
        { "UByte", "65", TQ2::VexValue(static_cast<unsigned char>(65)) },
        { "UByte", "70000", std::nullopt },
        { "UByte", "A", std::nullopt },
        { "Byte", "200", TQ2::VexValue(static_cast<signed char>(-56)) },
        { "Byte", "-128", TQ2::VexValue(static_cast<signed char>(-128)) },
        { "Byte", "40000", std::nullopt },
        { "Word", "-32768", TQ2::VexValue(static_cast<short>(-32768)) },
        { "Word", "32768", std::nullopt },
        { "UWord", "65536", std::nullopt },
        { "Long", "0x10", TQ2::VexValue(0) },
        { "Long", "", std::nullopt },
        { "Long", "12ab", TQ2::VexValue(12) },
        { "ULong", "4294967295", TQ2::VexValue(4294967295u) },
        { "Long64", "-9223372036854775808", TQ2::VexValue(static_cast<long long>(-9223372036854775807LL - 1)) },
        { "Long64", "9223372036854775808", std::nullopt },
        { "ULong64", "18446744073709551615", TQ2::VexValue(18446744073709551615ull) },
        { "Float32", "10.0 dB", TQ2::VexValue(10.0f) },
        { "Float32", "ten", std::nullopt },
        { "Float32", "", std::nullopt },
        { "Float32", "1,5", TQ2::VexValue(1.0f) },
        { "Float64", "-2.5e3x", TQ2::VexValue(-2500.0) },
        { "Float64", "1e999", std::nullopt },
        { "Block", "1 2 3", TQ2::VexValue(block({ 1, 2, 3 })) },
        { "Block", "1 2 x 4", TQ2::VexValue(block({ 1, 2 })) },
        { "Block", "", TQ2::VexValue(block({})) },
        { "BigBlock", "1 2 3", TQ2::VexValue(big) },
        { "String", "  two  blanks ", TQ2::VexValue(TQ2::VexString("  two  blanks ")) },
        { "String", "", TQ2::VexValue(TQ2::VexString()) },
        { "Units", "1kHz", TQ2::VexValue(TQ2::VexUnits(1.0)) },
        { "Units", "-3.5 dB", TQ2::VexValue(TQ2::VexUnits(-3.5)) },
        { "Units", "kHz", std::nullopt },
        { "Percent", "12.5%", TQ2::VexValue(TQ2::VexPercent(12.5)) },
    };
}

// Every row through the typed attribute read and, where the text can be an
// element's text, through the typed text read.
void checkConversions()
{
    for (const ConversionCase& c : conversionCases()) {
        SCOPED_TRACE(std::string(c.word) + " \"" + c.text + "\"");
        ticpp::Document document;
        // Without text the element can carry the case in its attribute alone, so the text path is
        // left out for such a row below.
        const std::string withText = c.text.empty() ? "<E v=\"\"/>" : "<E v=\"" + c.text + "\">" + c.text + "</E>";
        document.Parse(withText);
        const ticpp::Element e = document.FirstChildElement("E");
        const Reads& reads = readsByWord().at(c.word);
        std::vector<std::function<TQ2::VexValue(const ticpp::Element&)>> paths { reads.attribute };
        if (!c.text.empty())
            paths.push_back(reads.text);
        for (const auto& read : paths) {
            if (c.expected) {
                ReaderTest::expectSameValue(read(e), *c.expected, "read");
            } else {
                try {
                    read(e);
                    ADD_FAILURE() << "converted";
                } catch (const ticpp::Exception& error) {
                    // Compares the beginning only, since the message may go on to name the
                    // attribute and the line.
                    const std::string prefix = "Could not convert \"" + c.text + "\" to target type";
                    EXPECT_EQ(std::string(error.what()).substr(0, prefix.size()), prefix) << error.what();
                }
            }
        }
    }
}

} // namespace

TEST(XmlLayer, TypedReadsConvertOrFailWithTheConversionMessage)
{
    checkConversions();
}

// Under a decimal comma, a conversion that followed the locale would read "1,5" as 1.5 and stop
// "12.5%" at 12; the same table must hold unchanged.
TEST(XmlLayer, TypedReadsIgnoreACommaDecimalLocale)
{
    QUILLON_USE_COMMA_DECIMAL_LOCALE();
    checkConversions();
}

// The last argument, false, makes a read optional: it then reports failure by its return value and
// leaves the target at 7. Without it the same read throws.
TEST(XmlLayer, AMissingOptionalReadLeavesTheTargetAndAMissingRequiredOneThrows)
{
    ticpp::Document document;
    document.Parse("<E a=\"\"><Empty/></E>");
    const ticpp::Element e = document.FirstChildElement("E");
    int target = 7;
    EXPECT_FALSE(e.GetAttribute("b", &target, false));
    EXPECT_EQ(target, 7);
    // An attribute that is present but empty and one that is missing give the same text in an
    // optional read, so HasAttribute is the way to tell them apart.
    EXPECT_TRUE(e.HasAttribute("a"));
    EXPECT_FALSE(e.HasAttribute("b"));
    EXPECT_EQ(e.GetAttribute("a"), "");
    EXPECT_EQ(e.GetAttribute("b", false), "");
    EXPECT_THROW(e.GetAttribute("b"), ticpp::Exception);
    EXPECT_THROW(e.GetAttribute("b", &target), ticpp::Exception);

    const ticpp::Element empty = e.FirstChildElement("Empty");
    EXPECT_FALSE(empty.GetText(&target, false));
    EXPECT_EQ(target, 7);
    EXPECT_EQ(empty.GetText(false), "");
    EXPECT_THROW(empty.GetText(), ticpp::Exception);
    EXPECT_THROW(empty.GetText(&target), ticpp::Exception);

    EXPECT_FALSE(e.FirstChildElement("Missing", false));
    EXPECT_THROW(e.FirstChildElement("Missing"), ticpp::Exception);
}

TEST(XmlLayer, MessagesNameWhatIsMissingOnOneLine)
{
    const XmlLines xml { "<Root>", "  <Item ID=\"x\"/>", "</Root>" };
    ticpp::Document document;
    document.Parse(xml.text("\n"));
    const ticpp::Element item = document.FirstChildElement("Root").FirstChildElement("Item");
    // Catches ticpp::Exception alone; another kind of exception would escape and fail the test.
    const auto messageOf = [](const std::function<void()>& f) -> std::string {
        try {
            f();
        } catch (const ticpp::Exception& e) {
            return e.what();
        }
        return "no exception";
    };
    // mentions lists fragments that must occur somewhere in the message, which leaves the
    // remaining wording free.
    struct Case
    {
        std::function<void()> read;
        std::vector<std::string> mentions;
    };
    int id = 0;
    const Case cases[] = {
        { [&] { item.GetAttribute("Name"); }, { "\"Name\"", "<Item>", "line 2" } },
        { [&] { item.GetText(); }, { "Text", "<Item>", "line 2" } },
        { [&] { item.FirstChildElement("Sub"); }, { "<Sub>", "<Item>" } },
        { [&] { item.GetAttribute("ID", &id); }, { "Could not convert \"x\" to target type", "\"ID\"", "line 2" } },
        { [&] { document.FirstChildElement("Other"); }, { "<Other>" } },
    };
    for (const Case& c : cases) {
        const std::string message = messageOf(c.read);
        EXPECT_EQ(message.find('\n'), std::string::npos) << message;
        for (const std::string& mention : c.mentions)
            EXPECT_NE(message.find(mention), std::string::npos) << message << " lacks " << mention;
    }
}

// In turn: no content, an element left open, a wrong closing tag, a repeated attribute and text
// without a root element.
TEST(XmlLayer, MalformedTextThrowsWithItsPlace)
{
    const char* const texts[] = { "", "<A>", "<A></B>", "<A x=\"1\" x=\"2\"/>", "text only" };
    for (const char* text : texts) {
        ticpp::Document document;
        EXPECT_THROW(document.Parse(text), ticpp::Exception) << text;
    }
}

TEST(XmlLayer, IteratesChildElementsInDocumentOrderSkippingOtherNodes)
{
    ticpp::Document document;
    // The text and the comment must be skipped, and the nested element with i = 9 must not appear,
    // because iteration covers direct children alone.
    document.Parse("<R><a i=\"1\"/>text<!-- c --><b i=\"2\"/><a i=\"3\"><a i=\"9\"/></a></R>");
    const ticpp::Element root = document.FirstChildElement("R");
    std::string all;
    for (const ticpp::Element child : root.ChildElements())
        all += child.Value() + child.GetAttribute("i");
    EXPECT_EQ(all, "a1b2a3");
    std::string named;
    for (const ticpp::Element child : root.ChildElements("a"))
        named += child.GetAttribute("i");
    EXPECT_EQ(named, "13");
    int none = 0;
    for (const ticpp::Element child : root.ChildElements("z")) {
        (void)child;
        ++none;
    }
    EXPECT_EQ(none, 0);
}

// A fixture of its own, so that the line end parameter applies to the test below and not to the
// other XmlLayer tests.
class XmlLayerLineEnds : public ::testing::TestWithParam<std::string>
{
};
READER_TEST_LINE_ENDS(XmlLayerLineEnds);

TEST_P(XmlLayerLineEnds, RowsAndTextsDoNotDependOnTheLineEnd)
{
    // The comment over two lines stands ahead of the elements whose rows are checked, so a line
    // miscounted inside it would shift them.
    const XmlLines xml {
        "<?xml version=\"1.0\"?>",
        "<Root>",
        "  <!-- a comment",
        "       over two lines -->",
        "  <Script>first -- a comment",
        "second</Script>",
        "  <Blanks>  a  b </Blanks>",
        "</Root>",
    };
    ticpp::Document document;
    document.Parse(xml.text(GetParam()));
    const ticpp::Element root = document.FirstChildElement("Root");
    EXPECT_EQ(root.Row(), xml.lineOf("<Root>"));
    const ticpp::Element script = root.FirstChildElement("Script");
    EXPECT_EQ(script.Row(), xml.lineOf("<Script>"));
    // A line end within text is read as a single \n, whichever one the document used, and the
    // double dash is ordinary text.
    EXPECT_EQ(script.GetText(), "first -- a comment\nsecond");
    EXPECT_EQ(root.FirstChildElement("Blanks").GetText(), "  a  b ");
    EXPECT_EQ(root.FirstChildElement("Blanks").Row(), xml.lineOf("<Blanks>"));
}

TEST(XmlLayer, ALoneCarriageReturnEndsALine)
{
    ticpp::Document document;
    document.Parse("<R>\r<A/>\r\r<B>x\ry</B></R>");
    const ticpp::Element root = document.FirstChildElement("R");
    EXPECT_EQ(root.FirstChildElement("A").Row(), 2);
    EXPECT_EQ(root.FirstChildElement("B").Row(), 4);
    EXPECT_EQ(root.FirstChildElement("B").GetText(), "x\ny");
}

TEST(XmlLayer, LoadFileReadsLikeParseAndReportsAMissingFile)
{
    const std::string path = ::testing::TempDir() + "xml_layer_load.xml";
    {
        // Binary mode keeps \r\n as written on every platform, and the enclosing block closes the
        // stream so that the content is on disk before LoadFile reads it.
        std::ofstream out(path, std::ios::binary);
        out << "<R>\r\n  <A v=\"5\"/>\r\n</R>\r\n";
    }
    ticpp::Document document(path);
    document.LoadFile();
    EXPECT_EQ(document.Value(), path);
    const ticpp::Element a = document.FirstChildElement("R").FirstChildElement("A");
    EXPECT_EQ(a.Row(), 2);
    // Also prepares the second half, which needs a path that no longer exists and expects to find
    // it in the message.
    std::remove(path.c_str());

    ticpp::Document missing;
    try {
        missing.LoadFile(path);
        ADD_FAILURE() << "loaded a missing file";
    } catch (const ticpp::Exception& e) {
        EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
    }
}

TEST(XmlLayer, ATextAboveTheSizeLimitIsRefusedUnparsed)
{
    std::string huge = "<R>";
    // 16 << 20 is 16777216 blanks; with the two tags the text is 7 characters longer. The document
    // is well formed, so its length is the sole reason to refuse it.
    huge.append(16u << 20, ' ');
    huge += "</R>";
    ticpp::Document document;
    try {
        document.Parse(huge);
        ADD_FAILURE() << "parsed";
    } catch (const ticpp::Exception& e) {
        EXPECT_NE(std::string(e.what()).find("limit"), std::string::npos) << e.what();
    }
}

TEST(XmlLayer, NestingBeyondTheDepthLimitIsRefusedBeforeParsing)
{
    // Puts one opening tag on each line, so level n opens on line n and inner stands on line depth
    // + 1. The > inside the attribute value must not be taken for the end of the tag.
    const auto nested = [](int depth, const std::string& inner) {
        std::string text;
        for (int i = 0; i < depth; ++i)
            text += "<a x='>'>\n";
        text += inner;
        for (int i = 0; i < depth; ++i)
            text += "</a>";
        return text;
    };
    struct Case
    {
        int depth;
        std::string inner;
        int refusedAtLine; // 0: parses
    };
    const Case cases[] = {
        { 1000, "<b/><!-- <c><c> --><![CDATA[<d><d>]]><?pi <e>?>", 0 },
        { 999, "<b>x</b>", 0 },
        { 1000, "<b>x</b>", 1001 },
        { 1001, "", 1001 },
        { 200000, "", 1001 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.depth);
        ticpp::Document document;
        try {
            document.Parse(nested(c.depth, c.inner));
            // Reached when parsing succeeds, which is right for the cases marked 0 and a failure
            // for the others.
            EXPECT_EQ(c.refusedAtLine, 0);
        } catch (const ticpp::Exception& e) {
            EXPECT_EQ(std::string(e.what()),
                "XML text nests elements deeper than 1000 levels at line " + std::to_string(c.refusedAtLine));
        }
    }
}
