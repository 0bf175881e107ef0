/*
 * Checks how CSVParser::parseSvValues turns the children of an Instance element into stored state
 * variable values. The tests wrap child lines in an Instance, parse the text with the line end
 * given as the test parameter, and inspect the VexObjectSettings that was filled. Expected
 * locations are taken from the same XmlLines object that supplied the text, so they follow the
 * input. Two tables cover accepted values and failing elements; the last two tests cover state
 * variables that an instance declares itself.
 */
#include "ValueChecks.h"
#include "XmlLines.h"

#include "definitions/VexObjectStructure.h"
#include "laws/BuiltInControlLaws.h"
#include "objects/VexObjectSettings.h"
#include "readers/CSVParser.h"
#include "readers/ticpp/Document.h"
#include "values/VexBlock.h"
#include "values/VexPercent.h"
#include "values/VexUnits.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using ReaderTest::XmlLines;
using TQ2::IdOrName;
using TQ2::VexString;
using TQ2::VexValue;

namespace {

// One value expected in the settings. The key is either an id or a name, and the two kinds do not
// meet: id 4 and a name are separate entries even within one instance.
struct Entry
{
    IdOrName key;
    VexValue value;
    // The line of the element that gave it, or none.
    std::optional<std::string> lineOf;
};

// One input with the full set of entries it must leave, since the number of stored values is
// compared too. what is printed with a failure.
struct ValueRow
{
    const char* what;
    std::vector<std::string> children;
    std::vector<Entry> entries;
};

// The constructor takes a pointer and a 16-bit count, so the list goes through a vector and may
// hold at most 65535 bytes.
TQ2::VexBlock block(std::initializer_list<unsigned char> bytes)
{
    std::vector<unsigned char> data(bytes);
    return TQ2::VexBlock(data.data(), static_cast<unsigned short>(data.size()));
}

TQ2::VexBigBlock bigBlock(std::initializer_list<unsigned char> bytes)
{
    std::vector<unsigned char> data(bytes);
    return TQ2::VexBigBlock(data.data(), static_cast<unsigned>(data.size()));
}

// The parameter is the line end put between the lines, so each test is repeated for the different
// line ends and must give the same values and locations.
class SvValueReaderTest : public ::testing::TestWithParam<std::string>
{
protected:
    // Runs before the tests of the suite because the declarations below name a class, UBYTE, that
    // has to be known when they are read.
    static void SetUpTestSuite() { TQ2::registerBuiltInControlLaws(); }

    XmlLines instance(const std::vector<std::string>& children) const
    {
        return XmlLines::around({ "<Instance ID='1' Name='x'>" }, children, "</Instance>");
    }

    // The settings belong to the caller, so what was stored before an exception can still be
    // examined after it.
    void read(const XmlLines& lines, TQ2::VexObjectSettings& settings) const
    {
        ticpp::Document document;
        document.Parse(lines.text(GetParam()));
        TQ2::CSVParser::parseSvValues(document.FirstChildElement("Instance"), settings);
    }
};

TEST_P(SvValueReaderTest, StoresEachValueUnderItsKey)
{
    // Some results need arithmetic. A signed byte of 200 becomes 200 - 256 = -56, and an unsigned
    // 300 becomes 300 - 256 = 44. The ID "0x10" is read up to the x and gives 0. In the block "1
    // 2[2] x 9" the 2[2] stands for two bytes of value 2, and reading stops at the x, leaving 1 2
    // 2. Element names are case sensitive, so svvalue and SVValue are passed over without an
    // error.
    const std::vector<ValueRow> rows {
        { "no children", {}, {} },
        { "ID wins over an unusable Name", { "<SvValue ID='3' Name=''>5</SvValue>" },
            { { 3u, VexValue(VexString("5")), "SvValue ID='3'" } } },
        { "Value attribute over text", { "<SvValue Name='Gain' Value='1kHz'>ignored</SvValue>" },
            { { VexString("Gain"), VexValue(VexString("1kHz")), "Gain" } } },
        { "empty Value attribute", { "<StateVariableValue Name='E' Value=''>text</StateVariableValue>" },
            { { VexString("E"), VexValue(VexString("")), "'E'" } } },
        { "neither Value nor text", { "<SvValue Name='N'/>" }, { { VexString("N"), VexValue(VexString("")), "'N'" } } },
        { "later value for a key wins, id and name keys apart",
            { "<SvValue ID='4'>a</SvValue>", "<SvValue Name='Mute'>b</SvValue>", "<SvValue ID='4'>c</SvValue>" },
            { { VexString("Mute"), VexValue(VexString("b")), ">b<" }, { 4u, VexValue(VexString("c")), ">c<" } } },
        { "only the decimal beginning of an ID", { "<SvValue ID='0x10'>z</SvValue>" },
            { { 0u, VexValue(VexString("z")), "0x10" } } },
        { "byte values keep their low 8 bits",
            { "<ByteSVV ID='1'>200</ByteSVV>", "<UByteStateVariableValue ID='2'>300</UByteStateVariableValue>" },
            { { 1u, VexValue(static_cast<signed char>(-56)), "ByteSVV" },
                { 2u, VexValue(static_cast<unsigned char>(44)), "UByteState" } } },
        { "16 and 32 bits",
            { "<WordSVV ID='1'>-300</WordSVV>", "<UWordSVV ID='2'>65535</UWordSVV>", "<LongSVV ID='3'>-70000</LongSVV>",
                "<ULongStateVariableValue ID='4'>4000000000</ULongStateVariableValue>" },
            { { 1u, VexValue(static_cast<short>(-300)), "WordSVV ID='1'" },
                { 2u, VexValue(static_cast<unsigned short>(65535)), "UWordSVV" },
                { 3u, VexValue(-70000), "LongSVV ID='3'" }, { 4u, VexValue(4000000000u), "ULongState" } } },
        { "64 bits",
            { "<Long64SVV Name='a'>-9000000000</Long64SVV>", "<ULong64SVV Name='b'>18000000000000000000</ULong64SVV>" },
            { { VexString("a"), VexValue(-9000000000LL), "Long64SVV" },
                { VexString("b"), VexValue(18000000000000000000ULL), "ULong64SVV" } } },
        { "floats ignore text after the number",
            { "<Float32SVV ID='1'>3.5 dB</Float32SVV>",
                "<Float64StateVariableValue ID='2'>-1e3</Float64StateVariableValue>" },
            { { 1u, VexValue(3.5f), "Float32SVV" }, { 2u, VexValue(-1000.0), "Float64State" } } },
        { "units and percent ignore a unit",
            { "<UnitsSVV ID='1'>1kHz</UnitsSVV>",
                "<PercentStateVariableValue ID='2'>25 %</PercentStateVariableValue>" },
            { { 1u, VexValue(TQ2::VexUnits { 1.0 }), "UnitsSVV" },
                { 2u, VexValue(TQ2::VexPercent { 25.0 }), "PercentState" } } },
        { "strings whole, blocks in block notation",
            { "<StringSVV ID='1'> a b </StringSVV>", "<BlockSVV ID='2'>1 2[2] x 9</BlockSVV>",
                "<BigBlockStateVariableValue ID='3'>7 8</BigBlockStateVariableValue>" },
            { { 1u, VexValue(VexString(" a b ")), "StringSVV" }, { 2u, VexValue(block({ 1, 2, 2 })), "BlockSVV" },
                { 3u, VexValue(bigBlock({ 7, 8 })), "BigBlockState" } } },
        { "other names passed over",
            { "<svvalue ID='1'>x</svvalue>", "<SVValue ID='2'>x</SVValue>", "<AttributeValue ID='3'>x</AttributeValue>",
                "<SvValues ID='4'>x</SvValues>" },
            {} },
    };
    for (const ValueRow& row : rows) {
        const XmlLines lines = instance(row.children);
        TQ2::VexObjectSettings settings;
        read(lines, settings);
        // A structure appears when the instance declares state variables, and none of these rows
        // does.
        EXPECT_FALSE(settings.hasStructure()) << row.what;
        ASSERT_EQ(settings.getSvValues().size(), row.entries.size()) << row.what;
        for (const Entry& entry : row.entries) {
            // Looking entries up by key leaves the storage order open; with the size check above,
            // an unexpected key is still caught.
            const auto found = settings.getSvValues().find(entry.key);
            ASSERT_NE(found, settings.getSvValues().end()) << row.what;
            ReaderTest::expectSameValue(found->second, entry.value, row.what);
            // For a key given twice the location must be that of the later element, matching the
            // value that won.
            EXPECT_EQ(found->second.getLocation(), entry.lineOf ? lines.location(*entry.lineOf) : "") << row.what;
        }
        EXPECT_TRUE(settings.getAttributeValues().empty()) << row.what;
    }
}

// A failing element must end the reading with its own location in the message, while the values
// stored before it remain.
TEST_P(SvValueReaderTest, FailureNamesTheElementAndKeepsEarlierValues)
{
    struct FailureRow
    {
        const char* failing;
        // The library's own wording starts the message.
        const char* startsWith;
    };
    // 70000 is refused as an ID and as an unsigned byte because it exceeds 65535. The 300 in the
    // table above still fits 16 bits and is cut to a byte instead.
    const std::vector<FailureRow> rows {
        { "<SvValue>x</SvValue>", "" },
        { "<SvValue ID='abc'>x</SvValue>", "Could not convert" },
        { "<SvValue ID='70000'>x</SvValue>", "Could not convert" },
        { "<StringSVV Name='s'/>", "" },
        { "<Float32SVV ID='1'>loud</Float32SVV>", "Could not convert" },
        { "<UByteSVV ID='1'>70000</UByteSVV>", "Could not convert" },
        { "<UnitsSVV Name='u'>dB</UnitsSVV>", "Could not convert" },
        { "<BlockSVV ID='1'/>", "" },
        { "<WordSVV>5</WordSVV>", "" },
    };
    for (const FailureRow& row : rows) {
        // The failing element stands between two good ones: id 9 must survive and id 10 must not
        // be reached.
        const XmlLines lines
            = instance({ "<SvValue ID='9'>kept</SvValue>", row.failing, "<SvValue ID='10'>not reached</SvValue>" });
        TQ2::VexObjectSettings settings;
        const std::string message = ReaderTest::messageOf([&] { read(lines, settings); });
        const std::string ending = "\n" + lines.location(row.failing);
        // Has to hold before the substr below, whose start would otherwise wrap around. It also
        // demands some wording ahead of the location.
        ASSERT_GT(message.size(), ending.size()) << row.failing;
        EXPECT_EQ(message.substr(message.size() - ending.size()), ending) << row.failing;
        // The first line break is the one before the location, so the reason itself stays on one
        // line.
        EXPECT_EQ(message.find('\n'), message.size() - ending.size()) << row.failing << ": one line added";
        EXPECT_EQ(message.rfind(row.startsWith, 0), 0u) << message;
        ASSERT_EQ(settings.getSvValues().size(), 1u) << row.failing;
        EXPECT_EQ(settings.getSvValues().begin()->first.getId(), 9u);
    }
}

// Declarations inside an instance go into the settings' structure, and text within a declaration
// counts as a value stored under the declared name.
TEST_P(SvValueReaderTest, InstanceDeclaresItsOwnStateVariables)
{
    const XmlLines lines = instance({
        "<StateVariable ID='1' Name='Local' ClassName='UBYTE' Default='0' Min='0' Max='10'>5</StateVariable>",
        "<UByteStateVariable ID='2' Name='Quiet' ClassName='UBYTE' Default='0' Min='0' Max='1'/>",
        "<SvValue Name='Local'>7</SvValue>",
    });
    TQ2::VexObjectSettings settings;
    read(lines, settings);
    ASSERT_TRUE(settings.hasStructure());
    // Receives the id that findSVByName reports; the checks use the return value alone.
    std::uint32_t svId = 0;
    EXPECT_TRUE(settings.getStructure().findSVByName("Local", svId));
    EXPECT_TRUE(settings.getStructure().findSVByName("Quiet", svId));
    // The untyped value after the declaration replaces the declaration's
    // text; the declaration without text stores nothing.
    ASSERT_EQ(settings.getSvValues().size(), 1u);
    ReaderTest::expectSameValue(settings.getSvValues().at(VexString("Local")), VexValue(VexString("7")), "Local");

    // Reads the declaration without the later SvValue, so that its own text, 5, can be seen before
    // anything replaces it. Such a value has no location, unlike one from an SvValue element.
    TQ2::VexObjectSettings declaredOnly;
    read(instance(
             { "<StateVariable ID='1' Name='Local' ClassName='UBYTE' Default='0' Min='0' Max='10'>5</StateVariable>" }),
        declaredOnly);
    const VexValue& fromText = declaredOnly.getSvValues().at(VexString("Local"));
    ReaderTest::expectSameValue(fromText, VexValue(VexString("5")), "declaration text");
    EXPECT_EQ(fromText.getLocation(), "");
}

// Compares two ways of reading the same faulty declaration, which lacks a Name. Equal messages
// show that parseSvValues adds no location line here, as it does for values.
TEST_P(SvValueReaderTest, DeclarationErrorsPassAsTheStateVariableReaderGivesThem)
{
    const XmlLines lines = instance({ "<StateVariable ID='1' ClassName='UBYTE' Default='0' Min='0' Max='10'/>" });
    ticpp::Document document;
    document.Parse(lines.text(GetParam()));
    const ticpp::Element declaration = document.FirstChildElement("Instance").FirstChildElement("StateVariable");
    TQ2::VexObjectStructure structure;
    const std::string direct
        = ReaderTest::messageOf([&] { TQ2::CSVParser::parseStateVariable(declaration, &structure); });
    TQ2::VexObjectSettings settings;
    EXPECT_EQ(ReaderTest::messageOf([&] { read(lines, settings); }), direct);
    // Guards the comparison above, which would also hold if neither call had thrown.
    EXPECT_NE(direct, "no exception");
}

// Supplies the line ends that GetParam() returns in the tests above.
READER_TEST_LINE_ENDS(SvValueReaderTest);

} // namespace
