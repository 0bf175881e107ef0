/*
 * Checks how device abstraction elements and typed parameter value elements are read into
 * definitions, and what objects built from those definitions contain. The reading tests wrap
 * element lines with processingObject, parse them with body, and inspect the resulting tree by
 * child position and numeric kind. The instance tests go a step further: build reads a class under
 * an id of its own and instantiates it, and the test then queries the device abstractions of the
 * new object. Expected failures are compared as message text, including the source lines that
 * enclosing elements append.
 */
#include "ClassReaderFixture.h"

#include "definitions/DAParameterValueDefinition.h"
#include "definitions/DAReferenceDefinition.h"
#include "definitions/DeviceAbstractionDefinition.h"
#include "definitions/IfDefinition.h"
#include "definitions/PropertyInstanceDefinition.h"
#include "objects/DAParameter.h"

using ReaderTest::childAt;
using ReaderTest::childKinds;
using ReaderTest::ClassInstanceTest;
using ReaderTest::ClassReaderTest;
using ReaderTest::messageOf;
using ReaderTest::XmlLines;
using namespace TQ2;

namespace {

class DeviceAbstractionReading : public ClassReaderTest
{
};

// One element and what must be read from it. The last two fields are compared only when reference
// is true, because a plain device abstraction has no reference text to ask for.
struct TypeCase
{
    const char* element;
    // Stays 0 when the type is given by name; the name is resolved to a number only when an object
    // is built.
    std::uint32_t typeId;
    // Empty whenever a Type attribute is present, even if TypeName is given as well.
    const char* typeName;
    bool reference;
    // The Reference text or, if that is empty, the ReferenceScript text; referenceIsScript tells
    // which of the two it is.
    const char* referenceText;
    bool referenceIsScript;
};

} // namespace

TEST_F(DeviceAbstractionReading, TheTypeIsANumberOrANameAndAReferenceAdoptsInsteadOfCreating)
{
    // The presence of Type decides, not its value: Type 0 beside a TypeName still gives an empty
    // name. A non-empty Reference wins over ReferenceScript, an empty one gives way to it, and
    // with both empty the element is an ordinary device abstraction again. So Reference "r" with
    // script "s" yields the plain text r, while Reference "" with the same script yields the
    // script s.
    const TypeCase cases[] = {
        { "<DeviceAbstraction Name=\"da\" ID=\"1\" TypeName=\"vqmGainDA\"/>", 0, "vqmGainDA", false, "", false },
        { "<DeviceAbstraction Name=\"da\" ID=\"1\" Type=\"7\" TypeName=\"vqmGainDA\"/>", 7, "", false, "", false },
        { "<DeviceAbstraction Name=\"da\" ID=\"1\" Type=\"0\" TypeName=\"vqmGainDA\"/>", 0, "", false, "", false },
        { "<DeviceAbstraction Name=\"da\" ID=\"1\" TypeName=\"t\" Reference=\"r\" ReferenceScript=\"s\"/>", 0, "t",
            true, "r", false },
        { "<DeviceAbstraction Name=\"da\" ID=\"1\" Type=\"3\" Reference=\"\" ReferenceScript=\"s\"/>", 3, "", true, "s",
            true },
        { "<DeviceAbstraction Name=\"da\" ID=\"1\" TypeName=\"t\" Reference=\"\" ReferenceScript=\"\"/>", 0, "t", false,
            "", false },
    };
    for (const auto& c : cases) {
        const auto structure = body(processingObject({ c.element }));
        // A reference can be viewed as a device abstraction definition too, so name, id and type
        // are checked for both forms before the fields that only a reference has.
        auto& definition = childAt<DeviceAbstractionDefinition>(*structure, { 0 });
        // Kind 5 adopts an existing device abstraction, kind 4 creates one.
        EXPECT_EQ(definition.getKind(), c.reference ? 5u : 4u) << c.element;
        EXPECT_EQ(definition.getDaId(), 1u) << c.element;
        EXPECT_EQ(definition.getName(), "da") << c.element;
        EXPECT_EQ(definition.getTypeId(), c.typeId) << c.element;
        EXPECT_EQ(definition.getTypeName(), c.typeName) << c.element;
        if (c.reference) {
            auto& reference = childAt<DAReferenceDefinition>(*structure, { 0 });
            EXPECT_EQ(reference.getReference(), c.referenceText) << c.element;
            EXPECT_EQ(reference.isReferenceScript(), c.referenceIsScript) << c.element;
        }
    }
}

TEST_F(DeviceAbstractionReading, PropertiesAreValuesOrMembersAndParameterValuesFollowTheDeviceAbstraction)
{
    // The children take different routes: plain properties go into the property map, the scripted
    // one becomes a member, parameter values move out to the parent, and the StateVariable and
    // Binding are skipped without an error.
    const XmlLines document = processingObject({ "<DeviceAbstraction Name=\"da_Delay\" ID=\"120\" "
                                                 "TypeName=\"vqmDelayDA\" Condition=\"NumChans > 0\">",
        "  <UByteProperty Name=\"channels\" Script=\"NumChans\"/>",
        "  <Float32Property Name=\"maxDelayTimeMs\">2</Float32Property>",
        "  <BlockProperty Name=\"block\">1 2</BlockProperty>",
        "  <Float32ParameterValue DeviceAbstraction=\"other\" Parameter=\"p_DelayTime\" IndexX=\"1\" "
        "Condition=\"c\">2.5</Float32ParameterValue>",
        "  <StateVariable ID=\"1\" Name=\"Ignored\" ClassName=\"UBYTE\"/>", "  <Binding Parameter=\"ignored\"/>",
        "  <ParameterValue Parameter=\"p_Bypass\" IndexY=\"4\" Script=\"1 + 1\"/>", "</DeviceAbstraction>",
        "<UByteParameterValue DeviceAbstraction=\"::da_Delay\" Parameter=\"p_Bypass\">1</UByteParameterValue>" });
    const auto structure = body(document);
    // Kind 19 is a parameter value. The two nested ones follow the device abstraction as its
    // siblings, in document order, and the standalone one comes last; the positions 1, 2 and 3
    // used below rely on this.
    ASSERT_EQ(childKinds(*structure), (std::vector<std::uint32_t> { 4, 19, 19, 19 }));

    auto& definition = childAt<DeviceAbstractionDefinition>(*structure, { 0 });
    EXPECT_EQ(definition.getDaId(), 120u);
    EXPECT_EQ(definition.getCondition(), "NumChans > 0");
    // The search text includes ID because da_Delay followed by a quote also occurs in the
    // standalone value on the last line.
    EXPECT_EQ(definition.getSourceLocation(), document.location("da_Delay\" ID"));
    // Three properties are given but two are counted: channels has a script, whose result depends
    // on the object, so it is kept as the single member of kind 20 checked below.
    EXPECT_EQ(definition.getPropertyMap().size(), 2u);
    ReaderTest::expectSameValue(definition.getPropertyMap().at("maxDelayTimeMs"), VexValue(2.0f), "plain");
    EXPECT_EQ(definition.getPropertyMap().count("block"), 1u);
    ASSERT_EQ(childKinds(definition), (std::vector<std::uint32_t> { 20 }));

    // The element name selects the template argument. Casting to a reference throws std::bad_cast
    // if the value was read with another type, so the cast is itself a check.
    auto& fixed = dynamic_cast<DAParameterValueDefinition<float>&>(*structure->getMembers()[1]);
    EXPECT_EQ(fixed.getDaName(), "da_Delay") << "the enclosing name wins";
    EXPECT_EQ(fixed.getParameterName(), "p_DelayTime");
    EXPECT_EQ(fixed.getIndex().x, 1u);
    // IndexY is absent from the element, and a missing index reads as 0.
    EXPECT_EQ(fixed.getIndex().y, 0u);
    EXPECT_EQ(fixed.getValue(), 2.5f);
    EXPECT_FALSE(fixed.hasScript());
    EXPECT_EQ(fixed.getCondition(), "c");
    // A value nested in a device abstraction carries no location of its own.
    EXPECT_TRUE(fixed.getSourceLocation().empty());

    // Without a type prefix the value is held as a string, and the Script attribute takes the
    // place of the element text.
    auto& scripted = dynamic_cast<DAParameterValueDefinition<VexString>&>(*structure->getMembers()[2]);
    EXPECT_EQ(scripted.getDaName(), "da_Delay");
    EXPECT_TRUE(scripted.hasScript());
    EXPECT_EQ(scripted.getScript(), "1 + 1");
    EXPECT_EQ(scripted.getIndex().y, 4u);

    auto& standalone = dynamic_cast<DAParameterValueDefinition<unsigned char>&>(*structure->getMembers()[3]);
    // Outside a device abstraction the attribute supplies the name, and its leading colons are
    // kept as written.
    EXPECT_EQ(standalone.getDaName(), "::da_Delay");
    EXPECT_EQ(standalone.getValue(), 1);
}

TEST_F(DeviceAbstractionReading, EachParameterValueElementHasItsValueType)
{
    // The untyped ParameterValue and StringParameterValue share the type String; the other
    // elements each have a type of their own.
    const std::pair<const char*, VexValueType> cases[] = { { "ParameterValue", VexValueType::String },
        { "ByteParameterValue", VexValueType::Byte }, { "UByteParameterValue", VexValueType::UByte },
        { "WordParameterValue", VexValueType::Word }, { "UWordParameterValue", VexValueType::UWord },
        { "LongParameterValue", VexValueType::Long }, { "ULongParameterValue", VexValueType::ULong },
        { "Long64ParameterValue", VexValueType::Long64 }, { "ULong64ParameterValue", VexValueType::ULong64 },
        { "Float32ParameterValue", VexValueType::Float32 }, { "Float64ParameterValue", VexValueType::Float64 },
        { "StringParameterValue", VexValueType::String }, { "BlockParameterValue", VexValueType::Block } };
    for (const auto& c : cases) {
        const std::string name = c.first;
        // Each element is read twice, standing alone and nested in a device abstraction. The text
        // 1 can be converted to all the listed types, so it serves the whole table.
        const auto structure
            = body(processingObject({ "<" + name + " DeviceAbstraction=\"da\" Parameter=\"p\">1</" + name + ">",
                "<DeviceAbstraction Name=\"da\" ID=\"1\" TypeName=\"t\"><" + name + " Parameter=\"p\">1</" + name
                    + "></DeviceAbstraction>" }));
        ASSERT_EQ(childKinds(*structure), (std::vector<std::uint32_t> { 19, 4, 19 })) << name;
        // Position 1 is the device abstraction itself; 0 is the standalone value and 2 the one
        // moved out of the device abstraction.
        for (std::size_t i : { 0u, 2u })
            EXPECT_EQ(
                dynamic_cast<DAParameterValueDefinitionBase&>(*structure->getMembers()[i]).getValueType(), c.second)
                << name;
    }
}

// A class body that must fail to read, with the two ends of the expected message. Whatever stands
// between them is not spelled out here.
struct DAFailure
{
    // Lines of the class body; the first one also labels the case when a check fails.
    std::vector<std::string> children;
    std::string start; // the message starts with it
    std::string tail; // and ends with it
};

TEST_F(DeviceAbstractionReading, ReadingErrorsNameTheDeviceAbstractionOrTheEnclosingElements)
{
    const std::string classLines = "\n@ LINE : 2\n@ LINE : 2";
    const DAFailure cases[] = {
        { { "<DeviceAbstraction ID=\"1\" TypeName=\"t\"/>" }, "Attribute \"Name\" not found",
            "\n@ LINE : 3" + classLines },
        { { "<DeviceAbstraction Name=\"da\" TypeName=\"t\"/>" }, "Attribute \"ID\" not found",
            "\n@ LINE : 3" + classLines },
        { { "<DeviceAbstraction Name=\"da\" ID=\"1\"/>" }, "Attribute \"TypeName\" not found",
            "\n@ LINE : 3" + classLines },
        { { "<DeviceAbstraction Name=\"da\" ID=\"1\" Type=\"x\"/>" }, "Could not convert \"x\"",
            ")\n@ LINE : 3" + classLines },
        { { "<DeviceAbstraction Name=\"da\" ID=\"1\" TypeName=\"t\">", "  <Float32ParameterValue Parameter=\"p\"/>",
              "</DeviceAbstraction>" },
            "Text of <Float32ParameterValue>", "\n@ LINE : 3" + classLines },
        { { "<DeviceAbstraction Name=\"da\" ID=\"1\" TypeName=\"t\">",
              "  <Float32ParameterValue>1</Float32ParameterValue>", "</DeviceAbstraction>" },
            "Attribute \"Parameter\" not found", "\n@ LINE : 3" + classLines },
        { { "<Float32ParameterValue Parameter=\"p_DelayTime\">2.5</Float32ParameterValue>" },
            "Attribute \"DeviceAbstraction\" not found", classLines },
        { { "<StringParameterValue DeviceAbstraction=\"da\" Parameter=\"p\"></StringParameterValue>" },
            "Text of <StringParameterValue>", classLines },
        { { "<Input Name=\"In\" Type=\"\">",
              "  <LongParameterValue DeviceAbstraction=\"da\" Parameter=\"p\" "
              "IndexX=\"x1\">1</LongParameterValue>",
              "</Input>" },
            "Could not convert \"x1\"", ")\n@ LINE : 3" + classLines },
        { { "<WordParameterValue DeviceAbstraction=\"da\" Parameter=\"p\">many</WordParameterValue>" },
            "Could not convert \"many\"", classLines },
    };
    for (const auto& c : cases) {
        const std::string message = freshFailure(processingObject(c.children));
        ReaderTest::expectMessageBetween(message, c.start, c.tail, c.children[0]);
    }
    // None of the failed classes may leave a structure behind.
    EXPECT_TRUE(processingObjectStructures().empty());

    // With a script the text is not read at all.
    const auto structure = body(processingObject(
        { "<StringParameterValue DeviceAbstraction=\"da\" Parameter=\"p\" Script=\"'x'\"></StringParameterValue>" }));
    EXPECT_EQ(childKinds(*structure), (std::vector<std::uint32_t> { 19 }));

    // A failing parameter value leaves the device abstraction in its parent.
    ticpp::Document document;
    // The nested value has neither text nor script, so it fails, but only after the device
    // abstraction was added to its parent.
    document.Parse("<DeviceAbstraction Name=\"da\" ID=\"1\" TypeName=\"t\"><UByteParameterValue Parameter=\"p\"/>"
                   "</DeviceAbstraction>");
    IfDefinition parent;
    // The compared text stands for a call that did not throw. Differing from it is enough here, as
    // the table above covers the wording.
    EXPECT_NE(
        messageOf([&] { parser.parseDeviceAbstraction(document.FirstChildElement("DeviceAbstraction"), &parent); }),
        "no exception");
    EXPECT_EQ(childKinds(parent), (std::vector<std::uint32_t> { 4 }));
}

namespace {

// Adds to the base fixture a way to get from element lines to an object in one call. GoogleTest
// makes a new fixture for each test, so the id counter starts again at 2000 every time.
class DeviceAbstractionInstances : public ClassInstanceTest
{
protected:
    // Returns the object made from a class with these lines. The settings supply attribute values
    // such as NumChans; without them the attribute defaults apply.
    VexObject& build(const std::vector<std::string>& children, const VexObjectSettings& settings = VexObjectSettings())
    {
        // The number serves as class id and as part of the class name, so repeated calls within
        // one test do not define the same class twice.
        const std::uint16_t classId = nextClassId++;
        read(processingObject(children, std::to_string(classId), "Class" + std::to_string(classId)));
        return instantiate(classId, settings);
    }

    std::uint16_t nextClassId = 2000;
};

// Scripts can use the attribute's name as a variable, which lets a test choose a property value
// through the object's settings.
const char* numChans = "<UByteAttribute ID=\"32768\" Name=\"NumChans\" Min=\"1\" Max=\"8\" Default=\"1\"/>";

} // namespace

TEST_F(DeviceAbstractionInstances, ADeviceAbstractionTakesItsTypeAndItsPropertiesPerObject)
{
    // NumChans is set to 2, so the script gives channels = 2 and p_Gain becomes two elements wide.
    // The second device abstraction has both Type and TypeName, and the number 121 wins over the
    // name.
    VexObject& object = build({ numChans, "<DeviceAbstraction Name=\"da_Gain\" ID=\"1\" TypeName=\"vqmGainDA\">",
                                  "  <UByteProperty Name=\"channels\" Script=\"NumChans\"/>", "</DeviceAbstraction>",
                                  "<DeviceAbstraction Name=\"byNumber\" ID=\"2\" Type=\"121\" TypeName=\"vqmGainDA\">",
                                  "  <UByteProperty Name=\"bands\">3</UByteProperty>", "</DeviceAbstraction>" },
        withAttributes({ { "NumChans", 2 } }));
    DeviceAbstraction* gain = object.getDeviceAbstraction(1);
    EXPECT_EQ(gain->getName(), "da_Gain");
    EXPECT_EQ(gain->getTypeId(), 107u);
    // The script result has the type of its UByteProperty element, so the expected value is an
    // unsigned char and not an int.
    ReaderTest::expectSameValue(
        gain->getProperty("channels", VexValue()), VexValue(static_cast<unsigned char>(2)), "channels");
    EXPECT_EQ(gain->getParameter(gain->getParameterId("p_Gain"))->getWidth(), 2u);

    DeviceAbstraction* peq = object.getDeviceAbstraction(2);
    EXPECT_EQ(peq->getTypeId(), 121u);
    // The bands property of 3 sets the width, while the height is not given by the class.
    EXPECT_EQ(peq->getParameter(peq->getParameterId("p_Frequency"))->getWidth(), 3u);
    EXPECT_EQ(peq->getParameter(peq->getParameterId("p_Frequency"))->getHeight(), 2u) << "the type's default";
}

TEST_F(DeviceAbstractionInstances, AReferenceAdoptsADeviceAbstractionByNameOrByExpression)
{
    // A reference never needs its own type: TypeName "unknown" raises no error here, although an
    // unresolvable name does when a device abstraction has to be created. The expression joins
    // 'sha' and 'red' to shared, so byScript finds the same target as byName.
    VexObject& object = build({ "<DeviceAbstraction Name=\"shared\" ID=\"1\" TypeName=\"KtParamControl\"/>",
        "<DeviceAbstraction Name=\"byName\" ID=\"2\" TypeName=\"unknown\" Reference=\"shared\"/>",
        "<DeviceAbstraction Name=\"byScript\" ID=\"3\" Type=\"0\" ReferenceScript=\"'sha' .. 'red'\"/>",
        "<DeviceAbstraction Name=\"nowhere\" ID=\"4\" TypeName=\"x\" Reference=\"missing\"/>" });
    // Equal pointers show that ids 2 and 3 lead to the very device abstraction of id 1, not to
    // copies of it.
    EXPECT_EQ(object.getDeviceAbstraction(2), object.getDeviceAbstraction(1));
    EXPECT_EQ(object.getDeviceAbstraction(3), object.getDeviceAbstraction(1));
    std::vector<std::uint32_t> ids;
    object.getDeviceAbstractions(ids);
    EXPECT_EQ(ids, (std::vector<std::uint32_t> { 1, 2, 3 })) << "an unfound reference adds nothing";
}

TEST_F(DeviceAbstractionInstances, SetVariableMovesTheIdsOfTheDeviceAbstractionsAfterIt)
{
    // The offset applies from SetVariable onward, so first keeps id 1 and second gets 100 + 1 =
    // 101. In the group DAIDStart is added on top, and the default step of 1 separates the
    // repetitions: 100 + 10 + 0 + 1 = 111 and 100 + 10 + 1 + 1 = 112.
    VexObject& object = build({ "<DeviceAbstraction Name=\"first\" ID=\"1\" TypeName=\"KtParamControl\"/>",
        "<SetVariable Variable=\"DAID\">100</SetVariable>",
        "<DeviceAbstraction Name=\"second\" ID=\"1\" TypeName=\"KtParamControl\"/>",
        "<PerChannel NumberScript=\"2\" DAIDStart=\"10\">",
        "  <DeviceAbstraction Name=\"third\" ID=\"1\" TypeName=\"KtParamControl\"/>", "</PerChannel>" });
    std::vector<std::uint32_t> ids;
    object.getDeviceAbstractions(ids);
    EXPECT_EQ(ids, (std::vector<std::uint32_t> { 1, 101, 111, 112 }));
    EXPECT_EQ(object.getDeviceAbstraction(112)->getName(), "Channel_2_third");
}

TEST_F(DeviceAbstractionInstances, ParameterValuesSetElementsMovedByTheGroupsAndDropWhatTheyCannotSet)
{
    // The grid is 2 wide and 6 high, so IndexX 7 lies outside it and is dropped, as are the
    // unknown parameter and the unknown device abstraction. In the group ParamIndexStepY moves
    // IndexY 3 by one per repetition: channel 1 writes 10 to row 3 and channel 2 writes 20 to row
    // 4.
    VexObject& object = build({ "<DeviceAbstraction Name=\"grid\" ID=\"1\" TypeName=\"KtParamControl\">",
        "  <UByteProperty Name=\"width\">2</UByteProperty>", "  <UByteProperty Name=\"height\">6</UByteProperty>",
        "  <Float32ParameterValue Parameter=\"p_param\" IndexX=\"1\">0.5</Float32ParameterValue>",
        "  <Float32ParameterValue Parameter=\"p_unknown\">9</Float32ParameterValue>",
        "  <Float32ParameterValue Parameter=\"p_param\" IndexX=\"7\">9</Float32ParameterValue>", "</DeviceAbstraction>",
        "<PerChannel NumberScript=\"2\" ParamIndexStepY=\"1\">",
        "  <Float32ParameterValue DeviceAbstraction=\"::grid\" Parameter=\"p_param\" IndexY=\"3\" "
        "Script=\"Channel * 10\"/>",
        "  <Float32ParameterValue DeviceAbstraction=\"nothing\" Parameter=\"p_param\">1</Float32ParameterValue>",
        "</PerChannel>" });
    DeviceAbstraction* grid = object.getDeviceAbstraction(1);
    const auto at
        = [&](std::uint32_t x, std::uint32_t y) { return grid->getParameterDouble("p_param", DAParameterIndex(x, y)); };
    // 0.5, 10 and 20 are exact in single precision, so the comparison as double needs no
    // tolerance.
    EXPECT_EQ(at(1, 0), 0.5);
    EXPECT_EQ(at(0, 3), 10.0);
    EXPECT_EQ(at(0, 4), 20.0);
    // Row 5 would be reached by a third repetition, which must not happen; elements that no value
    // addresses stay 0.
    EXPECT_EQ(at(0, 5), 0.0);
    EXPECT_EQ(at(0, 0), 0.0);
}

TEST_F(DeviceAbstractionInstances, AnUnknownTypeNameFailsWhenAnObjectIsBuilt)
{
    const XmlLines document = processingObject(
        { "<If>", "  <DeviceAbstraction Name=\"da\" ID=\"1\" TypeName=\"NoSuchType\"/>", "</If>" }, "2100", "Unknown");
    // Reading has to succeed with the unknown name, since type names are resolved only during
    // instantiation.
    read(document);
    // The lines run from the inside out: first the device abstraction, then the If around it, and
    // the source of the class at the end.
    EXPECT_EQ(messageOf([&] { instantiate(2100); }),
        "Unknown device abstraction type = NoSuchType\n" + document.location("NoSuchType") + "\n"
            + document.location("<If>") + "\nIN FILE : ");
}
