/*
 * Checks how CSVParser turns state variable and binding elements into definitions, and how objects
 * are built from these. Control laws are registered before each test, because a declaration's
 * class is looked up among them for its value type and limits. The parameterised tests wrap XML
 * lines in a <Class> element through Body, pass a child to the parser, and compare members, flags,
 * limits and locations, or the error text with its trailing location lines. The object tests read
 * declarations into a structure and initialise VexObjects from it under a device's VD.
 */
#include "ValueChecks.h"
#include "XmlLines.h"

#include "definitions/AttributeValueDefinition.h"
#include "definitions/BindingDefinition.h"
#include "definitions/DA_TarvikParamInterface.h"
#include "definitions/DeviceAbstractionDefinition.h"
#include "definitions/EnumDefinition.h"
#include "definitions/IfDefinition.h"
#include "definitions/PropertyInstanceDefinition.h"
#include "definitions/SVDefinition.h"
#include "definitions/VexObjectStructure.h"
#include "laws/BuiltInControlLaws.h"
#include "laws/ControlLawRegistry.h"
#include "laws/vqmControlLaws.h"
#include "objects/BindingCallback.h"
#include "objects/ClassRegistries.h"
#include "objects/Device.h"
#include "objects/DeviceAbstractionFactory.h"
#include "objects/Node.h"
#include "objects/VD.h"
#include "objects/VexObject.h"
#include "objects/VexObjectSettings.h"
#include "readers/CSVParser.h"
#include "readers/ticpp/Document.h"
#include "scripting/ScriptManager.h"
#include "statevariables/SVBase.h"
#include "values/TQ2Exception.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>

using ReaderTest::Limits;
using ReaderTest::messageOf;
using ReaderTest::XmlLines;
using TQ2::CSVParser;
using TQ2::VexString;
using TQ2::VexValue;
using TQ2::VexValueType;

namespace {

using UB = unsigned char;
using SB = signed char;

// The flag word of a declaration without flag attributes. The FlagWords cases show InPreset behind
// 0x10000 and InCurrent behind 0x40000, both on by default. Range-check messages print the same
// word in decimal: 5 * 65536 = 327680.
constexpr std::uint32_t defaultFlags = 0x50000;
// Enabled is 0x1, UseMinOut 0x2 and UseMaxOut 0x4. The three are on unless an attribute turns them
// off, so the default is 1 + 2 + 4 = 7.
constexpr std::uint16_t defaultInstanceFlags = 0x7;

// What a declaration builds.
struct Declared
{
    VexValueType type;
    // Id of the law the declaration ended up with. It is 1514 when the named class has no law,
    // even for a typed declaration whose value type is not percent.
    std::uint16_t classId;
    std::uint32_t flags;
    std::uint16_t instanceFlags;
    // The limits and the default must be given in the definition's own value type, hence the casts
    // such as UB(0) in the table rows.
    VexValue min;
    VexValue max;
    VexValue defaultValue;
    // Texts of the expected Enum children in order. An empty list means that the definition may
    // have no members at all, since its member count is compared with the size of this list.
    std::vector<VexString> labels;
};

// Tries one value type. For a definition of another type the cast gives null and out is left as it
// was, so limitsOf can chain the calls.
template <typename T> bool limitsAs(const TQ2::SVDefinitionBase* definition, Limits& out)
{
    const auto* typed = dynamic_cast<const TQ2::SVDefinition<T>*>(definition);
    if (typed == nullptr)
        return false;
    out = { VexValue(typed->getMin()), VexValue(typed->getMax()), VexValue(typed->getDefault()) };
    return true;
}

// Finds the value type by trial: the || chain stops at the first type that fits, and the limits
// are read through it. If none fits, the test is marked as failed but goes on with
// default-constructed limits, because EXPECT_TRUE doesn't leave the function.
Limits limitsOf(const TQ2::SVDefinitionBase* definition)
{
    using namespace TQ2;
    Limits limits;
    const bool found = limitsAs<signed char>(definition, limits) || limitsAs<unsigned char>(definition, limits)
        || limitsAs<short>(definition, limits) || limitsAs<unsigned short>(definition, limits)
        || limitsAs<int>(definition, limits) || limitsAs<unsigned int>(definition, limits)
        || limitsAs<float>(definition, limits) || limitsAs<double>(definition, limits)
        || limitsAs<VexBlock>(definition, limits) || limitsAs<VexString>(definition, limits)
        || limitsAs<long long>(definition, limits) || limitsAs<unsigned long long>(definition, limits)
        || limitsAs<VexBigBlock>(definition, limits) || limitsAs<VexPercent>(definition, limits);
    EXPECT_TRUE(found) << "no definition of a readable type";
    return limits;
}

// Names, ids and flags are reached through this second interface, whatever the value type. A
// failed cast to a reference throws std::bad_cast, so callers have no null to check for.
const TQ2::ISVDefinitionBase& fieldsOf(const TQ2::SVDefinitionBase* definition)
{
    return dynamic_cast<const TQ2::ISVDefinitionBase&>(*definition);
}

// The built-in and vqm laws for each test; nothing else is registered.
class RegisteredLaws : public ::testing::TestWithParam<std::string>
{
protected:
    // Runs before the test body, so both sets are in place for the first class lookup. The laws
    // are registered through free functions rather than held by the fixture, which is why TearDown
    // has to delete them.
    void SetUp() override
    {
        TQ2::registerBuiltInControlLaws();
        TQ2::registerVqmControlLaws();
    }
    void TearDown() override { TQ2::deleteControlLaws(); }

    // The element whose opening line holds the fragment, read from a class
    // body that holds the given lines.
    struct Body
    {
        explicit Body(const std::vector<std::string>& children, const std::string& lineEnd)
            : xml(XmlLines::around({ "<Class>" }, children, "</Class>"))
        {
            document.Parse(xml.text(lineEnd));
        }
        // The index counts child elements, not text lines: the declaration with seven labels takes
        // nine lines but is one child. An index past the last child throws, so a wrong index shows
        // up here and not later as a parser error.
        ticpp::Element child(std::size_t index) const
        {
            std::size_t i = 0;
            for (const ticpp::Element element : document.FirstChildElement("Class").ChildElements())
                if (i++ == index)
                    return element;
            throw std::out_of_range("no such child");
        }
        // Kept next to the parsed document because expected locations are looked up in the text
        // lines.
        XmlLines xml;
        ticpp::Document document;
    };
};

// A failure: the exact text before the location lines, or "~" and a part of
// it (the XML layer's own wording), followed by that many location lines of
// the declaration.
struct Failure
{
    std::string message;
    int locationLines;
};

void expectFailure(const std::string& actual, const Failure& expected, const std::string& location)
{
    std::string tail;
    for (int i = 0; i < expected.locationLines; ++i)
        tail += "\n" + location;
    // The sizes are unsigned, so for a message shorter than the tail the subtraction below would
    // wrap. The ASSERT leaves this helper but not the calling test, which goes on after it.
    ASSERT_GE(actual.size(), tail.size()) << actual;
    EXPECT_EQ(actual.substr(actual.size() - tail.size()), tail) << actual;
    const std::string head = actual.substr(0, actual.size() - tail.size());
    // An empty expected message is allowed: index 0 of an empty std::string is the terminating
    // null, so it takes the exact branch and demands an empty head.
    if (expected.message[0] == '~') {
        EXPECT_NE(head.find(expected.message.substr(1)), std::string::npos) << actual;
        // The search above would also succeed with surplus location lines in the head, so these
        // are ruled out separately.
        EXPECT_EQ(head.find("@ LINE"), std::string::npos) << "no further location lines: " << actual;
    } else {
        EXPECT_EQ(head, expected.message);
    }
}

// One row of the big table. Rows that succeed fill declared and leave failure as {}; in rows that
// fail, declared has no value and failure is compared.
struct DeclarationCase
{
    const char* what;
    std::vector<std::string> lines; // the declaration
    std::optional<Declared> declared; // none: fails
    // The number of location lines depends on where the error arises. Rows that fail while finding
    // the class or the kind of element have 0, errors inside a typed declaration have 1, and
    // errors inside an untyped one have 2. An untyped declaration under a law of an unsupported
    // value type has 1.
    Failure failure;
};

// The limit expected from the plain float law. It is slightly below the largest float, about
// 3.4028e38, so numeric_limits would not match it.
constexpr float floatMax = 3.4e38f;

// Lets a table row state a block as a single expression, since the bytes are assigned after
// construction.
TQ2::VexBlock blockOf(std::initializer_list<unsigned char> bytes)
{
    TQ2::VexBlock block;
    block.bytes.assign(bytes.begin(), bytes.end());
    return block;
}

} // namespace

// Adds nothing to the base class. A type of its own gives these tests their own suite name and
// parameter list.
class Declarations : public RegisteredLaws
{
};
READER_TEST_LINE_ENDS(Declarations);

TEST_P(Declarations, BuildTheDefinitionOrFailWithTheDeclarationsLines)
{
    const std::string labels[] = { "Off", "Low", "Mid", "High", "Max", "Auto", "Bypass" };
    // Put together outside the table because it takes a line for each label. The seven labels
    // match the range 0 to 6, one for each value.
    std::vector<std::string> sevenLabels
        = { "<StateVariable ID=\"1\" Name=\"Mode\" ClassName=\"UBYTE\" Default=\"0\" Min=\"0\" Max=\"6\">" };
    for (const std::string& label : labels)
        sevenLabels.push_back("  <Enum>" + label + "</Enum>");
    sevenLabels.push_back("</StateVariable>");

    // None of these texts is a number. The rows that use them still succeed, which shows that a
    // declaration falling back to the percent class doesn't read its limits or default.
    const std::string bogusRange = "Min=\"abc\" Max=\"\" Default=\"x\"";
    // The PowerGain law's own minimum is -120. With UseMinOut on, a default equal to Min is
    // replaced by the min-out value, so Min and Default of -100 fail while -120 passes. With
    // UseMinOut off, -100 passes too, and the instance flags are 7 - 2 = 5. Typed declarations
    // under class 1514 keep their type and take limits from it instead of 0 to 100. In the row
    // with every flag attribute, bits 0 to 5 and 17 remain: 0x3f + 0x20000 = 0x2003f.
    const DeclarationCase cases[] = {
        { "seven labels under UBYTE", sevenLabels,
            Declared { VexValueType::UByte, 1501, defaultFlags, defaultInstanceFlags, VexValue(UB(0)), VexValue(UB(6)),
                VexValue(UB(0)), { labels, labels + 7 } },
            {} },
        { "ClassID over ClassName",
            { "<StateVariable ID=\"2\" Name=\"Power\" ClassID=\"1600\" ClassName=\"NoSuchLaw\" Default=\"1\"/>" },
            Declared { VexValueType::Byte, 1600, defaultFlags, defaultInstanceFlags, VexValue(SB(0)), VexValue(SB(1)),
                VexValue(SB(1)), {} },
            {} },
        { "neither ClassID nor ClassName", { "<StateVariable ID=\"2\" Name=\"A\" Default=\"1\"/>" }, std::nullopt,
            { "~Attribute \"ClassName\" not found", 0 } },
        { "ClassID that does not convert", { "<StateVariable ID=\"2\" Name=\"A\" ClassID=\"x\" Default=\"1\"/>" },
            std::nullopt, { "~Could not convert \"x\" to target type", 0 } },
        { "unknown ClassName is a percent; its limits are not read",
            { "<StateVariable ID=\"3\" Name=\"Mix\" ClassName=\"NoSuchLaw\" " + bogusRange + "/>" },
            Declared { VexValueType::Percent, 1514, defaultFlags, defaultInstanceFlags, VexValue(TQ2::VexPercent(0)),
                VexValue(TQ2::VexPercent(100)), VexValue(TQ2::VexPercent(0)), {} },
            {} },
        { "ClassID without a law is a percent",
            { "<StateVariable ID=\"3\" Name=\"Mix\" ClassID=\"999\" " + bogusRange + "/>" },
            Declared { VexValueType::Percent, 1514, defaultFlags, defaultInstanceFlags, VexValue(TQ2::VexPercent(0)),
                VexValue(TQ2::VexPercent(100)), VexValue(TQ2::VexPercent(0)), {} },
            {} },
        { "OnOff limits come from the law",
            { "<StateVariable ID=\"4\" Name=\"On\" ClassName=\"OnOff\" Default=\"1\"/>" },
            Declared { VexValueType::Byte, 1600, defaultFlags, defaultInstanceFlags, VexValue(SB(0)), VexValue(SB(1)),
                VexValue(SB(1)), {} },
            {} },
        { "text forms through the law; Default is then not read",
            { "<StateVariable ID=\"5\" Name=\"Freq\" ClassName=\"vqmPeqFrequency\" DefaultString=\"1kHz\" "
              "MinString=\"20Hz\" MaxString=\"22kHz\" Default=\"junk\"/>" },
            Declared { VexValueType::Float32, 2706, defaultFlags, defaultInstanceFlags, VexValue(20.0f),
                VexValue(22000.0f), VexValue(1000.0f), {} },
            {} },
        { "MinUnits over a junk Min",
            { "<StateVariable ID=\"6\" Name=\"G\" ClassName=\"PowerGain\" MinUnits=\"-60\" Min=\"junk\" Max=\"0\" "
              "Default=\"-10\"/>" },
            Declared { VexValueType::Float32, 1614, defaultFlags, defaultInstanceFlags, VexValue(-60.0f),
                VexValue(0.0f), VexValue(-10.0f), {} },
            {} },
        { "DefaultUnits over DefaultString",
            { "<StateVariable ID=\"6\" Name=\"G\" ClassName=\"PowerGain\" DefaultUnits=\"-6\" DefaultString=\"x\"/>" },
            Declared { VexValueType::Float32, 1614, defaultFlags, defaultInstanceFlags, VexValue(-120.0f),
                VexValue(200.0f), VexValue(-6.0f), {} },
            {} },
        { "missing Default", { "<StateVariable ID=\"7\" Name=\"A\" ClassName=\"UBYTE\" Min=\"0\" Max=\"5\"/>" },
            std::nullopt, { "~Attribute \"Default\" not found", 2 } },
        { "PowerGain default at the min-out end passes",
            { "<StateVariable ID=\"8\" Name=\"G\" ClassName=\"PowerGain\" Min=\"-120.00\" Max=\"0.0\" "
              "Default=\"-120.00\"/>" },
            Declared { VexValueType::Float32, 1614, defaultFlags, defaultInstanceFlags, VexValue(-120.0f),
                VexValue(0.0f), VexValue(-120.0f), {} },
            {} },
        { "PowerGain default at a raised min fails: the min-out value takes its place",
            { "<StateVariable ID=\"8\" Name=\"G\" ClassName=\"PowerGain\" Min=\"-100\" Max=\"0.0\" "
              "Default=\"-100\"/>" },
            std::nullopt,
            { "State variable ID 8, name G failed range check, min: -100, max: 0, default: -100, flags: 327680, "
              "instance flags: 7",
                2 } },
        { "the same passes without UseMinOut",
            { "<StateVariable ID=\"8\" Name=\"G\" ClassName=\"PowerGain\" Min=\"-100\" Max=\"0.0\" Default=\"-100\" "
              "UseMinOut=\"false\"/>" },
            Declared { VexValueType::Float32, 1614, defaultFlags, 0x5, VexValue(-100.0f), VexValue(0.0f),
                VexValue(-100.0f), {} },
            {} },
        { "Default equal to Max passes",
            { "<StateVariable ID=\"9\" Name=\"A\" ClassName=\"UBYTE\" Min=\"0\" Max=\"6\" Default=\"6\"/>" },
            Declared { VexValueType::UByte, 1501, defaultFlags, defaultInstanceFlags, VexValue(UB(0)), VexValue(UB(6)),
                VexValue(UB(6)), {} },
            {} },
        { "Default above Max",
            { "<StateVariable ID=\"9\" Name=\"A\" ClassName=\"UBYTE\" Min=\"0\" Max=\"6\" Default=\"7\"/>" },
            std::nullopt,
            { "State variable ID 9, name A failed range check, min: 0, max: 6, default: 7, flags: 327680, instance "
              "flags: 7",
                2 } },
        { "empty Name", { "<StateVariable ID=\"10\" Name=\"\" ClassName=\"UBYTE\" Default=\"0\"/>" }, std::nullopt,
            { "SV ID: 10, not all resources provided", 2 } },
        { "empty Name under the percent class is accepted",
            { "<StateVariable ID=\"10\" Name=\"\" ClassName=\"PERCENT\" Default=\"0\"/>" },
            Declared { VexValueType::Percent, 1514, defaultFlags, defaultInstanceFlags, VexValue(TQ2::VexPercent(0)),
                VexValue(TQ2::VexPercent(100)), VexValue(TQ2::VexPercent(0)), {} },
            {} },
        { "typed Float32 under UBYTE with plain values",
            { "<Float32StateVariable ID=\"11\" Name=\"F\" ClassName=\"UBYTE\" Min=\"0\" Max=\"1\" Default=\"0\"/>" },
            std::nullopt, { "Control law type mismatch while parsing SV: 11", 1 } },
        { "typed Float32 under UBYTE with a text default",
            { "<Float32StateVariable ID=\"11\" Name=\"F\" ClassName=\"UBYTE\" Min=\"0\" Max=\"1\" "
              "DefaultString=\"0\"/>" },
            std::nullopt, { "VexValue type missmatch", 1 } },
        { "typed Float32 under UBYTE without a Max takes the law's",
            { "<Float32StateVariable ID=\"11\" Name=\"F\" ClassName=\"UBYTE\" Min=\"0\" Default=\"0\"/>" },
            std::nullopt, { "VexValue type missmatch", 1 } },
        { "typed UByte falling back to the percent class: its plain law's limits and 0",
            { "<UByteStateVariable ID=\"12\" Name=\"U\" ClassName=\"NoSuchLaw\" " + bogusRange + "/>" },
            Declared { VexValueType::UByte, 1514, defaultFlags, defaultInstanceFlags, VexValue(UB(0)),
                VexValue(UB(255)), VexValue(UB(0)), {} },
            {} },
        { "typed Float32 falling back to the percent class",
            { "<Float32StateVariable ID=\"12\" Name=\"F\" ClassID=\"999\" " + bogusRange + "/>" },
            Declared { VexValueType::Float32, 1514, defaultFlags, defaultInstanceFlags, VexValue(-floatMax),
                VexValue(floatMax), VexValue(0.0f), {} },
            {} },
        { "typed String falling back to the percent class: empty texts",
            { "<StringStateVariable ID=\"12\" Name=\"S\" ClassName=\"PERCENT\" Default=\"x\"/>" },
            Declared { VexValueType::String, 1514, defaultFlags, defaultInstanceFlags, VexValue(VexString()),
                VexValue(VexString()), VexValue(VexString()), {} },
            {} },
        { "typed Long64 falling back to the percent class",
            { "<Long64StateVariable ID=\"12\" Name=\"L\" ClassName=\"NoSuchLaw\"/>" },
            Declared { VexValueType::Long64, 1514, defaultFlags, defaultInstanceFlags,
                VexValue(std::numeric_limits<long long>::lowest()), VexValue(std::numeric_limits<long long>::max()),
                VexValue(0LL), {} },
            {} },
        { "untyped under a Units law",
            { "<StateVariable ID=\"13\" Name=\"U\" ClassName=\"UNITS\" Min=\"0\" Max=\"1\" Default=\"0\"/>" },
            std::nullopt, { "Unsupported control law value type while parsing SV: 13", 1 } },
        { "untyped under an Error law", { "<StateVariable ID=\"14\" Name=\"E\" ClassID=\"1515\" Default=\"0\"/>" },
            std::nullopt, { "Unsupported control law value type while parsing SV: 14", 1 } },
        { "untyped under a Units law without an ID", { "<StateVariable Name=\"U\" ClassName=\"UNITS\"/>" },
            std::nullopt, { "~Attribute \"ID\" not found", 1 } },
        { "Sensor yes",
            { "<StateVariable ID=\"15\" Name=\"S\" ClassName=\"UBYTE\" Default=\"0\" Sensor=\"yes\" Min=\"junk\"/>" },
            std::nullopt,
            { "Invalid boolean statement for xml attribute: Sensor, value: \"yes\" (should equal \"true\" or "
              "\"false\")\n",
                2 } },
        { "empty Sensor counts as absent",
            { "<StateVariable ID=\"15\" Name=\"S\" ClassName=\"UBYTE\" Default=\"0\" Sensor=\"\"/>" },
            Declared { VexValueType::UByte, 1501, defaultFlags, defaultInstanceFlags, VexValue(UB(0)),
                VexValue(UB(255)), VexValue(UB(0)), {} },
            {} },
        { "typed errors carry one line",
            { "<UByteStateVariable ID=\"16\" Name=\"A\" ClassName=\"UBYTE\" Max=\"6\" Default=\"7\"/>" }, std::nullopt,
            { "State variable ID 16, name A failed range check, min: 0, max: 6, default: 7, flags: 327680, instance "
              "flags: 7",
                1 } },
        { "typed declarations need a class too", { "<UByteStateVariable ID=\"16\" Name=\"A\" Default=\"7\"/>" },
            std::nullopt, { "~Attribute \"ClassName\" not found", 0 } },
        { "not a declaration", { "<Variable ID=\"16\" Name=\"A\" ClassName=\"UBYTE\" Default=\"7\"/>" }, std::nullopt,
            { "Unknown SV Type", 0 } },
        { "ID above 16 bits", { "<StateVariable ID=\"70000\" Name=\"A\" ClassName=\"UBYTE\" Default=\"0\"/>" },
            std::nullopt, { "~Could not convert \"70000\" to target type", 2 } },
        { "missing Name", { "<StateVariable ID=\"1\" ClassName=\"UBYTE\" Default=\"0\"/>" }, std::nullopt,
            { "~Attribute \"Name\" not found", 2 } },
        { "a plain byte value keeps its low 8 bits",
            { "<StateVariable ID=\"17\" Name=\"B\" ClassName=\"BYTE\" Default=\"200\"/>" },
            Declared { VexValueType::Byte, 1500, defaultFlags, defaultInstanceFlags, VexValue(SB(-128)),
                VexValue(SB(127)), VexValue(SB(-56)), {} },
            {} },
        { "a text SV keeps its default whole",
            { "<StateVariable ID=\"18\" Name=\"T\" ClassName=\"STRING\" Default=\" two words \"/>" },
            Declared { VexValueType::String, 1509, defaultFlags, defaultInstanceFlags, VexValue(VexString()),
                VexValue(VexString()), VexValue(VexString(" two words ")), {} },
            {} },
        { "a block SV",
            { "<BlockStateVariable ID=\"19\" Name=\"K\" ClassName=\"BLOCK\" Default=\"1 2 3\" Min=\"\" Max=\"\"/>" },
            Declared { VexValueType::Block, 1508, defaultFlags, defaultInstanceFlags, VexValue(TQ2::VexBlock()),
                VexValue(TQ2::VexBlock()), VexValue(blockOf({ 1, 2, 3 })), {} },
            {} },
        { "every flag attribute",
            { "<StateVariable ID=\"20\" Name=\"F\" ClassName=\"UBYTE\" Default=\"0\" Developer=\"true\" "
              "Sensor=\"true\" Protected=\"true\" Modified=\"true\" Event=\"true\" Readonly=\"true\" "
              "InPreset=\"false\" NoInitialSet=\"true\" InCurrent=\"false\" Enabled=\"false\" UseMinOut=\"false\" "
              "UseMaxOut=\"false\"/>" },
            Declared { VexValueType::UByte, 1501, 0x2003f, 0, VexValue(UB(0)), VexValue(UB(255)), VexValue(UB(0)), {} },
            {} },
    };
    for (const DeclarationCase& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> children = { "<Other/>" };
        children.insert(children.end(), c.lines.begin(), c.lines.end());
        const Body full(children, GetParam());
        const ticpp::Element element = full.child(1);
        // The first text line is the one searched for, so a declaration that spans several lines
        // is expected at its opening tag.
        const std::string location = full.xml.location(c.lines.front());

        TQ2::VexObjectStructure parent;
        // One member is already in place: success must append a second behind it, and failure must
        // leave the count at 1.
        parent.addMember(new TQ2::IfDefinition());
        TQ2::SVDefinitionBase* returned = nullptr;
        bool plain = false;
        // messageOf gives "no exception" when nothing is thrown, so the same call serves both
        // kinds of row. The pointer stays null if the parser throws.
        const std::string message
            = messageOf([&] { returned = CSVParser::parseStateVariable(element, &parent); }, plain);

        if (!c.declared) {
            expectFailure(message, c.failure, location);
            // A failure with location lines must arrive as a plain TQ2Exception even if its cause
            // lay in the XML layer, such as a missing attribute. Rows without location lines are
            // exempt from this check.
            if (c.failure.locationLines > 0) {
                EXPECT_TRUE(plain) << "a guarded failure is a plain TQ2Exception";
            }
            EXPECT_EQ(parent.getMembers().size(), 1u) << "nothing added";
            continue;
        }
        // These three ASSERTs stand ahead of the first use of returned, which is null after an
        // exception, and of index 1 in the members.
        ASSERT_EQ(message, "no exception");
        ASSERT_EQ(parent.getMembers().size(), 2u);
        ASSERT_EQ(returned, parent.getMembers()[1].get());
        const Declared& d = *c.declared;
        const TQ2::ISVDefinitionBase& fields = fieldsOf(returned);
        // Compared as int, so a mismatch is printed as two numbers.
        EXPECT_EQ(static_cast<int>(returned->getValueType()), static_cast<int>(d.type));
        EXPECT_EQ(fields.getClassId(), d.classId);
        EXPECT_EQ(fields.getFlags(), d.flags);
        EXPECT_EQ(fields.getInstanceFlags(), d.instanceFlags);
        EXPECT_EQ(returned->getSourceLocation(), location);
        const Limits limits = limitsOf(returned);
        ReaderTest::expectSameValue(limits.min, d.min, "min");
        ReaderTest::expectSameValue(limits.max, d.max, "max");
        ReaderTest::expectSameValue(limits.defaultValue, d.defaultValue, "default");
        // The loop indexes both lists by the size of the expected one, so the counts must agree
        // first.
        ASSERT_EQ(returned->getMembers().size(), d.labels.size());
        for (std::size_t i = 0; i < d.labels.size(); ++i) {
            const auto* label = dynamic_cast<const TQ2::EnumDefinition*>(returned->getMembers()[i].get());
            ASSERT_NE(label, nullptr);
            EXPECT_EQ(label->getText(), d.labels[i]);
            // Text between the <Enum> tags is a literal label, not a script to be evaluated.
            EXPECT_FALSE(label->isExpression());
            // Labels stand on lines of their own, and a label must carry that line rather than the
            // declaration's.
            EXPECT_EQ(label->getSourceLocation(), full.xml.location("<Enum>" + d.labels[i]));
        }
    }
}

TEST_P(Declarations, KeepPropertiesFirstThenLabelsAndScriptedAttributesAndPutBindingsAfterTheDefinition)
{
    // Labels, properties, bindings and attributes are mixed, so results in plain document order
    // would fail the checks below. &gt; is the XML escape for >, and the parsed condition must
    // hold the plain character.
    const std::vector<std::string> lines = {
        "<StateVariable ID=\"21\" Name=\"Delay\" Alias=\"Dly\" ClassName=\"FLOAT32\" Min=\"0\" Max=\"100\" "
        "Default=\"0\" Condition=\"NumChans &gt; 1\">",
        "  <Enum>First</Enum>",
        "  <AttributeValue Name=\"Max\" Script=\"MaxDelay*100\" Condition=\"MaxDelay\"/>",
        "  <AttributeValue Name=\"Min\">ignored without a script</AttributeValue>",
        "  <Binding DeviceAbstraction=\"::da_Delay\" Parameter=\"p_Delay\" IndexX=\"2\" IndexY=\"3\" "
        "RawCopy=\"true\" OnChange=\"true\" Script=\"sv*2\" Condition=\"x\"/>",
        "  <UByteProperty Name=\"width\">4</UByteProperty>",
        "  <Enum>Second</Enum>",
        "  <StringProperty Name=\"scripted\" Script=\"1+1\"/>",
        "  <Binding Param=\"da_Sensor\" StateVariable=\"not read here\"/>",
        "  <Unknown>passed over</Unknown>",
        "</StateVariable>",
    };
    const Body body(lines, GetParam());
    TQ2::VexObjectStructure parent;
    TQ2::SVDefinitionBase* definition = CSVParser::parseStateVariable(body.child(0), &parent);

    // The definition and its two bindings are siblings in the parent, the definition first,
    // although the XML nests the bindings inside it.
    ASSERT_EQ(parent.getMembers().size(), 3u);
    EXPECT_EQ(parent.getMembers()[0].get(), definition);
    const TQ2::ISVDefinitionBase& fields = fieldsOf(definition);
    EXPECT_EQ(fields.getSVId(), 21);
    EXPECT_EQ(fields.getName(), "Delay");
    EXPECT_EQ(fields.getAlias(), "Dly");
    EXPECT_EQ(definition->getCondition(), "NumChans > 1");
    // width has a plain value and goes into the map. scripted has a Script and becomes a member
    // instead, so it doesn't count here.
    ASSERT_EQ(definition->getPropertyMap().size(), 1u);
    ReaderTest::expectSameValue(definition->getPropertyMap().at("width"), VexValue(UB(4)), "width");

    const auto& members = definition->getMembers();
    // Properties are read ahead of the other children: scripted is the seventh of nine children in
    // the XML and yet member 0. The others keep their order: First, Max, Second. The
    // AttributeValue for Min has no Script and adds nothing, and neither does Unknown.
    ASSERT_EQ(members.size(), 4u);
    const auto* scripted = dynamic_cast<const TQ2::PropertyInstanceDefinition<VexString>*>(members[0].get());
    ASSERT_NE(scripted, nullptr);
    EXPECT_EQ(scripted->getName(), "scripted");
    const auto* first = dynamic_cast<const TQ2::EnumDefinition*>(members[1].get());
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getText(), "First");
    const auto* attributeValue = dynamic_cast<const TQ2::AttributeValueDefinition*>(members[2].get());
    ASSERT_NE(attributeValue, nullptr);
    EXPECT_EQ(attributeValue->getAttributeName(), "Max");
    EXPECT_EQ(attributeValue->getScript(), "MaxDelay*100");
    EXPECT_EQ(attributeValue->getCondition(), "MaxDelay");
    const auto* second = dynamic_cast<const TQ2::EnumDefinition*>(members[3].get());
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->getText(), "Second");
    EXPECT_EQ(second->getSourceLocation(), body.xml.location("<Enum>Second"));

    const auto* full = dynamic_cast<const TQ2::BindingDefinition*>(parent.getMembers()[1].get());
    ASSERT_NE(full, nullptr);
    // The name comes from the declaration around the binding, which has no StateVariable attribute
    // of its own.
    EXPECT_EQ(full->getSvName(), "Delay");
    EXPECT_EQ(full->getDaName(), "::da_Delay");
    EXPECT_EQ(full->getParameterName(), "p_Delay");
    // IndexX comes first and IndexY second.
    EXPECT_EQ(full->getElementIndex(), TQ2::DAParameterIndex(2, 3));
    EXPECT_TRUE(full->isRawCopy());
    EXPECT_TRUE(full->isOnChange());
    EXPECT_EQ(full->getScript(), "sv*2");
    EXPECT_EQ(full->getCondition(), "x");
    // A nested binding records its own line, not that of the declaration.
    EXPECT_EQ(full->getSourceLocation(), body.xml.location("::da_Delay"));
    const auto* sensor = dynamic_cast<const TQ2::BindingDefinition*>(parent.getMembers()[2].get());
    ASSERT_NE(sensor, nullptr);
    // The enclosing name wins over the StateVariable attribute, which is not read here. Param
    // gives the device abstraction, and the parameter name is then p_param.
    EXPECT_EQ(sensor->getSvName(), "Delay");
    EXPECT_EQ(sensor->getDaName(), "da_Sensor");
    EXPECT_EQ(sensor->getParameterName(), "p_param");
}

TEST_P(Declarations, KeepWhatWasAddedBeforeAFailingChild)
{
    struct Case
    {
        const char* what;
        std::vector<std::string> lines;
        std::size_t parentMembers; // after the failure
        std::string failingChild; // fragment of the failing child's line; empty: the declaration's own
        Failure failure; // the declaration's lines follow the child's
    };
    // What was added before the error stays, so a count is the definition plus the bindings
    // finished by then. The property row is different: properties are read before the definition
    // goes into the parent, so a failure there leaves 0 members, even though a good binding stands
    // ahead of it in the XML.
    const Case cases[] = {
        { "a binding without Parameter after a good one, untyped",
            { "<StateVariable ID=\"1\" Name=\"Gain\" ClassName=\"FLOAT32\" Default=\"0\">",
                "  <Binding Param=\"da_A\"/>", "  <Binding DeviceAbstraction=\"da_B\"/>", "</StateVariable>" },
            2, "da_B", { "~Attribute \"Parameter\" not found", 2 } },
        { "the same, typed",
            { "<Float32StateVariable ID=\"1\" Name=\"Gain\" ClassName=\"FLOAT32\" Default=\"0\">",
                "  <Binding Param=\"da_A\"/>", "  <Binding DeviceAbstraction=\"da_B\"/>", "</Float32StateVariable>" },
            2, "da_B", { "~Attribute \"Parameter\" not found", 1 } },
        { "a binding with a bad RawCopy",
            { "<StateVariable ID=\"1\" Name=\"Gain\" ClassName=\"FLOAT32\" Default=\"0\">",
                "  <Binding Param=\"da_A\" RawCopy=\"1\"/>", "</StateVariable>" },
            1, "RawCopy",
            { "Invalid boolean statement for xml attribute: RawCopy, value: \"1\" (should equal \"true\" or "
              "\"false\")\n",
                2 } },
        { "an Enum without text",
            { "<StateVariable ID=\"1\" Name=\"Mode\" ClassName=\"UBYTE\" Default=\"0\">", "  <Enum>One</Enum>",
                "  <Enum></Enum>", "</StateVariable>" },
            1, "", { "~Text of <Enum>", 2 } },
        { "an AttributeValue without Name",
            { "<StateVariable ID=\"1\" Name=\"Mode\" ClassName=\"UBYTE\" Default=\"0\">",
                "  <AttributeValue Script=\"1\"/>", "</StateVariable>" },
            1, "", { "~Attribute \"Name\" not found", 2 } },
        { "a failing property drops the definition",
            { "<StateVariable ID=\"1\" Name=\"Mode\" ClassName=\"UBYTE\" Default=\"0\">", "  <Binding Param=\"da_A\"/>",
                "  <LongProperty Name=\"p\">x</LongProperty>", "</StateVariable>" },
            0, "", { "~Could not convert \"x\" to target type", 2 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Body body(c.lines, GetParam());
        TQ2::VexObjectStructure parent;
        bool plain = false;
        const std::string message = messageOf([&] { CSVParser::parseStateVariable(body.child(0), &parent); }, plain);
        EXPECT_TRUE(plain);
        EXPECT_EQ(parent.getMembers().size(), c.parentMembers);
        const std::string declaration = body.xml.location(c.lines.front());
        // Failing properties, labels and attribute values name the declaration's line alone. A
        // failing binding puts its own line in front of that.
        if (c.failingChild.empty()) {
            expectFailure(message, c.failure, declaration);
            continue;
        }
        const std::string childLine = "\n" + body.xml.location(c.failingChild);
        const std::size_t at = message.find(childLine);
        ASSERT_NE(at, std::string::npos) << message;
        // Before the child's line no other location may stand, hence the count 0. After it nothing
        // but the declaration's lines may follow, hence the empty message in the next call.
        expectFailure(message.substr(0, at), { c.failure.message, 0 }, declaration);
        expectFailure(message.substr(at + childLine.size()), { "", c.failure.locationLines }, declaration);
    }
}

// Shares the registered laws because one of its tests reads a binding inside a declaration, which
// needs a class lookup.
class Bindings : public RegisteredLaws
{
};
READER_TEST_LINE_ENDS(Bindings);

TEST_P(Bindings, StandAloneBindingsNameTheirStateVariable)
{
    // What a BindingDefinition must hold once defaults are filled in: p_param for the parameter, 0
    // for an index that isn't given, and false for both booleans.
    struct Bound
    {
        VexString sv;
        VexString da;
        VexString parameter;
        TQ2::DAParameterIndex index;
        bool rawCopy;
        bool onChange;
        VexString script;
        VexString condition;
    };
    struct Case
    {
        const char* what;
        std::string line;
        std::optional<Bound> bound;
        Failure failure;
    };
    // DeviceAbstraction decides what else is read. If it is present, Parameter is required and
    // Param is ignored; if not, Param is required and the parameter becomes p_param. An empty
    // RawCopy or OnChange counts as false, while "True" with a capital letter is an error.
    const Case cases[] = {
        { "Param only", "<Binding StateVariable=\"Gain\" Param=\"da_Gain\"/>",
            Bound { "Gain", "da_Gain", "p_param", { 0, 0 }, false, false, "", "" }, {} },
        { "every attribute",
            "<Binding StateVariable=\"Type\" DeviceAbstraction=\"da_Peq\" Parameter=\"p_Type\" Param=\"not read\" "
            "IndexX=\"1\" IndexY=\"2\" RawCopy=\"true\" OnChange=\"false\" Script=\"({21,12,15,4,5,7,8})[sv+1]\" "
            "Condition=\"NumBands &gt; 2\"/>",
            Bound { "Type", "da_Peq", "p_Type", { 1, 2 }, true, false, "({21,12,15,4,5,7,8})[sv+1]", "NumBands > 2" },
            {} },
        { "empty booleans are false", "<Binding StateVariable=\"G\" Param=\"da\" RawCopy=\"\" OnChange=\"\"/>",
            Bound { "G", "da", "p_param", { 0, 0 }, false, false, "", "" }, {} },
        { "no StateVariable", "<Binding Param=\"da_Gain\"/>", std::nullopt,
            { "~Attribute \"StateVariable\" not found", 1 } },
        { "DeviceAbstraction without Parameter", "<Binding StateVariable=\"G\" DeviceAbstraction=\"da\"/>",
            std::nullopt, { "~Attribute \"Parameter\" not found", 1 } },
        { "no target", "<Binding StateVariable=\"G\"/>", std::nullopt, { "~Attribute \"Param\" not found", 1 } },
        { "IndexX not a number", "<Binding StateVariable=\"G\" Param=\"da\" IndexX=\"x\"/>", std::nullopt,
            { "~Could not convert \"x\" to target type", 1 } },
        { "OnChange True", "<Binding StateVariable=\"G\" Param=\"da\" OnChange=\"True\"/>", std::nullopt,
            { "Invalid boolean statement for xml attribute: OnChange, value: \"True\" (should equal \"true\" or "
              "\"false\")\n",
                1 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Body body({ "<Other/>", c.line }, GetParam());
        TQ2::IfDefinition parent;
        bool plain = false;
        // No declaration stands around this binding to supply a name, so the StateVariable
        // attribute is required. The next test shows the same attribute in use under an unnamed
        // declaration.
        const std::string message = messageOf([&] { CSVParser::parseBinding(body.child(1), &parent, ""); }, plain);
        if (!c.bound) {
            EXPECT_TRUE(plain);
            expectFailure(message, c.failure, body.xml.location(c.line));
            // A binding that fails on an attribute is not added in part: the parent stays empty.
            EXPECT_TRUE(parent.getMembers().empty());
            continue;
        }
        ASSERT_EQ(message, "no exception");
        ASSERT_EQ(parent.getMembers().size(), 1u);
        const auto* binding = dynamic_cast<const TQ2::BindingDefinition*>(parent.getMembers()[0].get());
        ASSERT_NE(binding, nullptr);
        const Bound& b = *c.bound;
        EXPECT_EQ(binding->getKind(), 7u);
        EXPECT_EQ(binding->getSvName(), b.sv);
        EXPECT_EQ(binding->getDaName(), b.da);
        EXPECT_EQ(binding->getParameterName(), b.parameter);
        EXPECT_EQ(binding->getElementIndex(), b.index);
        EXPECT_EQ(binding->isRawCopy(), b.rawCopy);
        EXPECT_EQ(binding->isOnChange(), b.onChange);
        EXPECT_EQ(binding->getScript(), b.script);
        EXPECT_EQ(binding->getCondition(), b.condition);
        EXPECT_EQ(binding->getSourceLocation(), body.xml.location(c.line));
    }
}

TEST_P(Bindings, AnUnnamedDeclarationsBindingsNameTheirStateVariable)
{
    // The percent class accepts an empty Name and needs no Default, so this declaration is read
    // where UBYTE would fail. As it has no name to hand down, the binding's own StateVariable
    // attribute is used, unlike under a named declaration.
    const Body body({ "<StateVariable ID=\"1\" Name=\"\" ClassName=\"PERCENT\">",
                        "  <Binding StateVariable=\"Mix\" Param=\"da_Mix\"/>", "</StateVariable>" },
        GetParam());
    TQ2::IfDefinition parent;
    CSVParser::parseStateVariable(body.child(0), &parent);
    ASSERT_EQ(parent.getMembers().size(), 2u);
    const auto* binding = dynamic_cast<const TQ2::BindingDefinition*>(parent.getMembers()[1].get());
    ASSERT_NE(binding, nullptr);
    EXPECT_EQ(binding->getSvName(), "Mix");
}

// Covers the two flag words on their own, without a full declaration around them.
class FlagWords : public RegisteredLaws
{
};
READER_TEST_LINE_ENDS(FlagWords);

TEST_P(FlagWords, OneBitPerBooleanAttribute)
{
    struct Case
    {
        std::string attributes;
        // A value of 0 marks the row in which parseSvFlags itself is the call that fails; the rows
        // that succeed have no word of 0.
        std::uint32_t flags;
        std::uint16_t instanceFlags;
        std::string failure; // the attribute named by the invalid-boolean message
    };
    // Attributes that are off by default add their bit: Sensor gives 0x50000 + 0x2 = 0x50002.
    // Those that are on by default remove it: InPreset="false" gives 0x50000 - 0x10000 = 0x40000.
    // An empty value keeps the default, on or off.
    const Case cases[] = {
        { "", 0x50000, 0x7, "" },
        { "Developer=\"true\"", 0x50001, 0x7, "" },
        { "Sensor=\"true\"", 0x50002, 0x7, "" },
        { "Protected=\"true\"", 0x50004, 0x7, "" },
        { "Modified=\"true\"", 0x50008, 0x7, "" },
        { "Event=\"true\"", 0x50010, 0x7, "" },
        { "Readonly=\"true\"", 0x50020, 0x7, "" },
        { "InPreset=\"false\"", 0x40000, 0x7, "" },
        { "NoInitialSet=\"true\"", 0x70000, 0x7, "" },
        { "InCurrent=\"false\"", 0x10000, 0x7, "" },
        { "InPreset=\"\" InCurrent=\"\" Sensor=\"\" Enabled=\"\"", 0x50000, 0x7, "" },
        { "Enabled=\"false\"", 0x50000, 0x6, "" },
        { "UseMinOut=\"false\"", 0x50000, 0x5, "" },
        { "UseMaxOut=\"false\"", 0x50000, 0x3, "" },
        { "Sensor=\"false\" InPreset=\"true\" Enabled=\"true\"", 0x50000, 0x7, "" },
        { "Readonly=\"True\"", 0, 0x7, "Readonly" },
        { "UseMaxOut=\"0\"", 0x50000, 0, "UseMaxOut" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attributes);
        // The element has no ID, Name or class, so both functions must manage with the flag
        // attributes alone.
        const Body body({ "<StateVariable " + c.attributes + "/>" }, GetParam());
        // Both words start with unrelated bits set, so the comparison fails if a function adds to
        // the old word instead of replacing it.
        std::uint32_t flags = 0xdead;
        std::uint16_t instanceFlags = 0xbeef;
        bool plain = false;
        const std::string flagsMessage = messageOf([&] { CSVParser::parseSvFlags(body.child(0), flags); }, plain);
        const std::string instanceMessage
            = messageOf([&] { CSVParser::parseOverrideFlags(body.child(0), instanceFlags); }, plain);
        if (!c.failure.empty()) {
            // Picks the call that was meant to fail: flags of 0 stand for parseSvFlags, anything
            // else for parseOverrideFlags.
            const std::string& message = c.flags == 0 ? flagsMessage : instanceMessage;
            // rfind from position 0 can match at the start only, which makes this a prefix test.
            // The value quoted in the message is left open.
            EXPECT_EQ(message.rfind("Invalid boolean statement for xml attribute: " + c.failure + ", value: ", 0), 0u)
                << message;
            // After an error the two words are not compared, so their content in that case is left
            // open.
            continue;
        }
        EXPECT_EQ(flags, c.flags);
        EXPECT_EQ(instanceFlags, c.instanceFlags);
    }
}

TEST_P(Declarations, APercentLawOfItsOwnReadsAndChecksItsLimitsThenSpansTheWholeRange)
{
    // A percent law with an id and a range of its own, 0 to 50. It must be registered before the
    // declarations are parsed, or the name HalfPercent would fall back to class 1514 like any
    // unknown name and the limits would not be read.
    TQ2::registerControlLaw(
        4000, new TQ2::ControlLaw<TQ2::VexPercent>(TQ2::UnitsFormatter("%"), 0.0, 50.0), "HalfPercent");
    const Body body({ "<StateVariable ID=\"1\" Name=\"Mix\" ClassName=\"HalfPercent\" Min=\"10\" Max=\"40\" "
                      "Default=\"20\"/>",
                        "<StateVariable ID=\"2\" Name=\"Wet\" ClassName=\"HalfPercent\" Max=\"40\" Default=\"45\"/>" },
        GetParam());
    TQ2::IfDefinition parent;
    TQ2::SVDefinitionBase* definition = CSVParser::parseStateVariable(body.child(0), &parent);
    EXPECT_EQ(fieldsOf(definition).getClassId(), 4000);
    const Limits limits = limitsOf(definition);
    // Min 10 and Max 40 are used for the range check and then dropped: the definition spans 0 to
    // 100, wider than the declaration and wider than the law. The default of 20 is kept.
    ReaderTest::expectSameValue(limits.min, VexValue(TQ2::VexPercent(0.0)), "min");
    ReaderTest::expectSameValue(limits.max, VexValue(TQ2::VexPercent(100.0)), "max");
    ReaderTest::expectSameValue(limits.defaultValue, VexValue(TQ2::VexPercent(20.0)), "default");

    bool plain = false;
    // 45 lies within the law's range of 0 to 50 but above the written Max of 40, so the check must
    // use the declaration's limits. Min isn't given and shows up in the message as the law's 0.
    expectFailure(messageOf([&] { CSVParser::parseStateVariable(body.child(1), &parent); }, plain),
        { "State variable ID 2, name Wet failed range check, min: 0, max: 40, default: 45, flags: 327680, instance "
          "flags: 7",
            2 },
        body.xml.location("Wet"));
}

namespace {

// A device whose virtual device receives objects of classes read here; the
// parameter type "KtParamControl" is known and scripts run.
class DeclarationsInObjects : public ::testing::Test
{
protected:
    // The order matters for what follows: laws and scripting are ready before declarations are
    // read and objects built, the interface for KtParamControl is registered before an object asks
    // for that type, and the VD is in the node before it is initialised. The vd pointer is kept
    // for build and is not deleted here.
    void SetUp() override
    {
        TQ2::registerBuiltInControlLaws();
        TQ2::ScriptManager::getInstance().initialise();
        device = std::make_unique<TQ2::Device>(1, 1000, 0, "Speaker");
        device->getDAFactory().registerInterface(new TQ2::DA_TarvikParamInterface());
        vd = TQ2::createVD(0, 4321, "Node");
        device->getNode().addVD(vd);
        vd->initialise(TQ2::VexObjectSettings());
    }
    void TearDown() override
    {
        // The device, with what was built under it, goes before the laws under which its state
        // variables were declared.
        device.reset();
        TQ2::deleteControlLaws();
    }

    // Reads every child of the class element as a declaration or a binding,
    // after a device abstraction "da_Param" the bindings can reach.
    void read(const std::vector<std::string>& children)
    {
        // Added ahead of the declarations with id 7, the id to which the name da_Param must later
        // resolve.
        structure.addMember(new TQ2::DeviceAbstractionDefinition(7, "KtParamControl", "da_Param"));
        const XmlLines xml = XmlLines::around({ "<Class>" }, children, "</Class>");
        ticpp::Document document;
        document.Parse(xml.text("\n"));
        for (const ticpp::Element child : document.FirstChildElement("Class").ChildElements()) {
            // The element name separates bindings from the rest. Anything else goes to
            // parseStateVariable, which throws "Unknown SV Type" for an element that is not a
            // declaration.
            if (child.Value() == "Binding")
                CSVParser::parseBinding(child, &structure, "");
            else
                CSVParser::parseStateVariable(child, &structure);
        }
    }

    // Puts the object under the VD first and initialises it second. Bindings are resolved during
    // this, so a missing device abstraction is thrown out of here. The id 10 is a default for
    // tests with one object; a second object gets its own.
    TQ2::VexObject& build(const TQ2::VexObjectStructure& built, std::uint32_t objectId = 10)
    {
        auto* object = new TQ2::VexObject(objectId, 500, "Mixer " + std::to_string(objectId), &built);
        vd->addChild(object);
        object->initialise(TQ2::VexObjectSettings());
        return *object;
    }

    // Filled by read, which adds to it, so it must outlast the objects' construction from it in
    // the test.
    TQ2::VexObjectStructure structure;
    std::unique_ptr<TQ2::Device> device;
    TQ2::VD* vd = nullptr;
};

// The id must belong to a state variable that the object has built, since the pointer is
// dereferenced straight away.
TQ2::SVBase& sv(TQ2::VexObject& object, std::uint16_t id)
{
    return *object.getSV(id, TQ2::internalRequester);
}

} // namespace

TEST_F(DeclarationsInObjects, BuildStateVariablesWithTheirLimitsLabelsFlagsAndBindings)
{
    // The declarations cover a nested binding with labels, a scripted limit, a false condition,
    // and an unknown class both untyped and typed. The last binding stands alone and refers to
    // Delay by name.
    read({
        "<StateVariable ID=\"1\" Name=\"Mode\" Alias=\"M\" ClassName=\"UBYTE\" Min=\"0\" Max=\"3\" Default=\"2\" "
        "Sensor=\"true\">",
        "  <Enum>A</Enum>",
        "  <Enum>B</Enum>",
        "  <Enum>C</Enum>",
        "  <Enum>D</Enum>",
        "  <Binding Param=\"da_Param\" IndexX=\"0\" RawCopy=\"true\"/>",
        "</StateVariable>",
        "<Float32StateVariable ID=\"2\" Name=\"Delay\" ClassName=\"FLOAT32\" Min=\"0\" Max=\"10\" Default=\"1\" "
        "UseMaxOut=\"false\">",
        "  <AttributeValue Name=\"Max\" Script=\"2*50\"/>",
        "</Float32StateVariable>",
        "<StateVariable ID=\"3\" Name=\"Hidden\" ClassName=\"UBYTE\" Default=\"0\" Condition=\"1 == 2\"/>",
        "<StateVariable ID=\"4\" Name=\"Mix\" ClassName=\"NoSuchLaw\" Default=\"x\"/>",
        "<UWordStateVariable ID=\"5\" Name=\"Count\" ClassName=\"NoSuchLaw\" InPreset=\"false\"/>",
        "<Binding StateVariable=\"Delay\" DeviceAbstraction=\"da_Param\" Parameter=\"p_param\" IndexY=\"0\"/>",
    });
    // Classes are registered as copies made through the stream form: the
    // copy must build the same object.
    const std::unique_ptr<TQ2::VexObjectStructure> copy(structure.clone());
    // Both objects go under the same VD, so the loop raises the id: 10 for the structure as read
    // and 11 for its copy.
    std::uint32_t objectId = 10;
    for (const TQ2::VexObjectStructure* built : { &structure, copy.get() }) {
        SCOPED_TRACE(built == &structure ? "as read" : "copied");
        TQ2::VexObject& object = build(*built, objectId++);

        std::vector<std::uint16_t> ids;
        object.getSVs(ids, TQ2::internalRequester);
        EXPECT_EQ(ids, (std::vector<std::uint16_t> { 1, 2, 4, 5 })) << "a false Condition builds nothing";

        TQ2::SVBase& mode = sv(object, 1);
        EXPECT_EQ(mode.getName(), "Mode");
        EXPECT_EQ(mode.getAlias(), "M");
        EXPECT_EQ(mode.getClassId(), 1501);
        // The default 0x50000 plus the bit 0x2 from Sensor="true".
        EXPECT_EQ(mode.getFlags(), 0x50002u);
        EXPECT_TRUE(mode.isSensor());
        ReaderTest::expectSameValue(mode.getVexValue(TQ2::internalRequester, false), VexValue(UB(2)), "Mode");
        ReaderTest::expectSameValue(mode.getAttributeByName("Max"), VexValue(UB(3)), "Mode max");
        EXPECT_EQ(mode.getEnumLabels(), (std::vector<VexString> { "A", "B", "C", "D" }));

        TQ2::SVBase& delay = sv(object, 2);
        // The script's result replaces the written Max of 10: 2*50 = 100, converted to the
        // variable's float type. The default of 1 is not affected.
        ReaderTest::expectSameValue(delay.getAttributeByName("Max"), VexValue(100.0f), "the script's Max");
        ReaderTest::expectSameValue(delay.getVexValue(TQ2::internalRequester, false), VexValue(1.0f), "Delay");

        TQ2::SVBase& mix = sv(object, 4);
        // NoSuchLaw is unknown, so the variable lands in the percent class. Its Default="x" is
        // then not read, and the value is 0.
        EXPECT_EQ(mix.getClassId(), 1514);
        ReaderTest::expectSameValue(mix.getAttributeByName("Min"), VexValue(TQ2::VexPercent(0.0)), "Mix min");
        ReaderTest::expectSameValue(mix.getAttributeByName("Max"), VexValue(TQ2::VexPercent(100.0)), "Mix max");
        ReaderTest::expectSameValue(
            mix.getVexValue(TQ2::internalRequester, false), VexValue(TQ2::VexPercent(0.0)), "Mix");

        TQ2::SVBase& count = sv(object, 5);
        EXPECT_EQ(count.getClassId(), 1514);
        // InPreset="false" removes 0x10000 from the default 0x50000.
        EXPECT_EQ(count.getFlags(), 0x40000u);
        EXPECT_FALSE(count.isInPreset());
        ReaderTest::expectSameValue(count.getAttributeByName("Min"), VexValue(static_cast<unsigned short>(0)), "min");
        // The typed element keeps its 16-bit type under the percent class, so its range runs to
        // 65535 and not to 100.
        ReaderTest::expectSameValue(
            count.getAttributeByName("Max"), VexValue(static_cast<unsigned short>(65535)), "Count max");
        ReaderTest::expectSameValue(
            count.getVexValue(TQ2::internalRequester, false), VexValue(static_cast<unsigned short>(0)), "Count");

        const std::uint32_t daId = object.getDeviceAbstractionId("da_Param");
        EXPECT_EQ(daId, 7u);
        std::vector<std::pair<std::uint16_t, bool>> bindings;
        // By now the names in the XML have become ids: da_Param is 7, while Mode and Delay are 1
        // and 2.
        for (TQ2::BindingCallback* binding : object.getBindings()) {
            const TQ2::SVBindingInfo& info = binding->getBinding().getInfo();
            EXPECT_EQ(info.getDAId(), daId);
            bindings.emplace_back(info.getSvId(), info.isRawCopy());
        }
        // The binding nested in Mode comes before the one that stands alone, as in the XML.
        // RawCopy was given for the first and defaults to false for the second.
        EXPECT_EQ(bindings, (std::vector<std::pair<std::uint16_t, bool>> { { 1, true }, { 2, false } }));
    }
}

TEST_F(DeclarationsInObjects, AFailingBindingNamesItsLineAtInstantiation)
{
    // Reading doesn't look for da_Missing, so this must succeed. The name is resolved when an
    // object is built, which is where the error is expected.
    read({
        "<StateVariable ID=\"1\" Name=\"Mode\" ClassName=\"UBYTE\" Default=\"0\">",
        "  <Binding Param=\"da_Missing\"/>",
        "</StateVariable>",
    });
    const std::string message = FrameworkTest::messageOf([&] { build(structure); });
    EXPECT_EQ(message.rfind("Missing device abstraction. Id = 0\n@ LINE : 3", 0), 0u) << message;
}

TEST_P(Declarations, EachGenericLawReadsItsOwnTypeUntypedAndTyped)
{
    // Pairs a law's name with the typed element that has the same value type.
    struct Case
    {
        const char* className;
        const char* typedName;
        const char* defaultText;
        VexValue defaultValue;
    };
    TQ2::VexBigBlock bigBlock;
    bigBlock.bytes = { 9, 9 };
    // Several defaults test the edges of their type. 300 wraps to 300 - 256 = 44, 4000000000 is
    // above the largest 32-bit int, 18000000000000000000 is above the largest signed 64-bit value,
    // and "2.5 dB" gives its number without the unit.
    const Case cases[] = {
        { "BYTE", "ByteStateVariable", "-5", VexValue(SB(-5)) },
        { "UBYTE", "UByteStateVariable", "300", VexValue(UB(44)) },
        { "WORD", "WordStateVariable", "-300", VexValue(short(-300)) },
        { "UWORD", "UWordStateVariable", "60000", VexValue(static_cast<unsigned short>(60000)) },
        { "LONG", "LongStateVariable", "-70000", VexValue(-70000) },
        { "ULONG", "ULongStateVariable", "4000000000", VexValue(4000000000u) },
        { "FLOAT32", "Float32StateVariable", "2.5 dB", VexValue(2.5f) },
        { "FLOAT64", "Float64StateVariable", "-1e300", VexValue(-1e300) },
        { "BLOCK", "BlockStateVariable", "1 2 3", VexValue(blockOf({ 1, 2, 3 })) },
        { "STRING", "StringStateVariable", "a b", VexValue(VexString("a b")) },
        { "LONG64", "Long64StateVariable", "-9000000000", VexValue(-9000000000LL) },
        { "ULONG64", "ULong64StateVariable", "18000000000000000000", VexValue(18000000000000000000ULL) },
        { "BIGBLOCK", "BigBlockStateVariable", "9 9", VexValue(bigBlock) },
    };
    for (const Case& c : cases) {
        // The untyped element gets its value type from the law, while the typed one names it
        // itself. For a matching pair both must give the same definition.
        for (const std::string& elementName : { std::string("StateVariable"), std::string(c.typedName) }) {
            SCOPED_TRACE(elementName + " " + c.className);
            const Body body({ "<" + elementName + " ID=\"3\" Name=\"V\" ClassName=\"" + c.className + "\" Default=\""
                                + c.defaultText + "\"/>" },
                GetParam());
            TQ2::IfDefinition parent;
            TQ2::SVDefinitionBase* definition = CSVParser::parseStateVariable(body.child(0), &parent);
            const TQ2::ControlLawBase& law = *TQ2::getControlLawByName(c.className);
            // Type, id and limits are compared with the registered law instead of fixed numbers,
            // so a row has to state only the default.
            EXPECT_EQ(static_cast<int>(definition->getValueType()), law.getType());
            EXPECT_EQ(fieldsOf(definition).getClassId(), TQ2::getControlLawId(c.className));
            const Limits limits = limitsOf(definition);
            // The declaration has neither Min nor Max, so the law's own limits must come through
            // unchanged in the law's type.
            ReaderTest::expectSameValue(limits.min, law.getMinValue(), "min");
            ReaderTest::expectSameValue(limits.max, law.getMaxValue(), "max");
            ReaderTest::expectSameValue(limits.defaultValue, c.defaultValue, "default");
        }
    }
}
