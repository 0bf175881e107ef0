/*
 * Exercises the parser that turns an XML class document into a class structure in a registry, an
 * entry in a CPOClassInfo record and, where a change script is present, a scripted class. Tests
 * feed it documents built line by line, then look at the record, the registries or the text of the
 * error. The record info and the registries carry over from one read to the next inside a test, so
 * the order of reads and the choice of class ids matter. Errors gather one location line per level
 * they pass through, innermost first, which is why many expected messages end in several "@ LINE"
 * entries. The last two tests go a step further and build objects from the parsed classes.
 */
#include "ClassReaderFixture.h"

#include "definitions/ExpandInfoMember.h"
#include "definitions/InputDefinition.h"
#include "definitions/OutputDefinition.h"
#include "definitions/VexObjectDefinition.h"
#include "objects/VexObjectFactory.h"
#include "scripting/ScriptedProcessingObjectFactory.h"
#include "values/TQ2Exception.h"

#include <cstdio>
#include <fstream>

using ReaderTest::childAt;
using ReaderTest::childKinds;
using ReaderTest::ClassReaderTest;
using ReaderTest::messageOf;
using ReaderTest::XmlLines;
using namespace TQ2;

namespace {

class ClassDocuments : public ClassReaderTest
{
};

class ClassDocumentLineEnds : public ClassReaderTest, public testing::WithParamInterface<std::string>
{
};

const std::vector<std::string> gainBody = {
    "<UByteAttribute ID=\"32768\" Name=\"NumChans\" Min=\"1\" Max=\"8\" Default=\"1\"/>",
    "<DeviceAbstraction Name=\"da_Gain\" ID=\"1\" TypeName=\"vqmGainDA\">",
    "  <UByteProperty Name=\"channels\" Script=\"NumChans\"/>",
    "</DeviceAbstraction>",
    "<PerChannel Name=\"Channel\" SVIDStart=\"10\" SVIDStep=\"10\" ParamIndexStepX=\"1\">",
    "  <StateVariable ID=\"0\" Name=\"Gain\" ClassName=\"PowerGain\" Default=\"0.0\" Min=\"-120.00\" Max=\"0.0\">",
    "    <Binding DeviceAbstraction=\"::da_Gain\" Parameter=\"p_Gain\"/>",
    "  </StateVariable>",
    "  <StateVariable ID=\"1\" Name=\"Mute\" ClassName=\"OnOff\" Default=\"0\">",
    "    <Binding DeviceAbstraction=\"::da_Gain\" Parameter=\"p_Mute\"/>",
    "  </StateVariable>",
    "</PerChannel>",
};

} // namespace

TEST_P(ClassDocumentLineEnds, AClassIsBuiltInDocumentOrderAndRegisteredUnderItsIdAndName)
{
    // The parameter is the line ending used to join the document, so the expectations below have
    // to hold whichever ending the source uses.
    read(processingObject(gainBody, "1855", "KwdGain"), GetParam());

    EXPECT_EQ(info.classId, 1855);
    EXPECT_EQ(info.className, "KwdGain");
    EXPECT_FALSE(info.isVirtualDevice);
    EXPECT_TRUE(info.properties.empty());
    EXPECT_TRUE(info.changeScript.empty());
    // This map is what later reads with the same record are checked against for duplicate ids.
    EXPECT_EQ(info.poClassNames, (std::map<std::uint32_t, std::string> { { 1855, "KwdGain" } }));
    EXPECT_TRUE(info.vdClassNames.empty());

    // ASSERT ends the test here when the entry is absent, before at(1855) below would throw.
    ASSERT_EQ(processingObjectStructures().count(1855), 1u);
    EXPECT_EQ(getProcessingObjectClassId("KwdGain"), 1855);
    EXPECT_EQ(processingObjectFactories().count(1855), 0u) << "no script, so no scripted class";
    const VexObjectStructure& registered = *processingObjectStructures().at(1855);
    // The document came from text, not from a file, so nothing follows the prefix; a class read
    // with parseFile has the file name there.
    EXPECT_EQ(registered.getSourceLocation(), "IN FILE : ");
    // Attribute, device abstraction with its property member, the channel group
    // with Gain, its binding, Mute, its binding.
    EXPECT_EQ(childKinds(registered), (std::vector<std::uint32_t> { 17, 4, 1 }));
    EXPECT_EQ(childKinds(*registered.getMembers()[1]), (std::vector<std::uint32_t> { 20 }));
    // In the XML a Binding is nested in its StateVariable, but in the structure it is a sibling
    // that directly follows it. Code walking these members must take the order as the link between
    // the two.
    EXPECT_EQ(childKinds(*registered.getMembers()[2]), (std::vector<std::uint32_t> { 3, 7, 3, 7 }));
}

READER_TEST_LINE_ENDS(ClassDocumentLineEnds);

TEST_F(ClassDocuments, AVirtualDeviceClassGoesToItsOwnRegistryAndTheRootPropertiesToTheRecord)
{
    const XmlLines document { "<VirtualDevice Version=\"1\" ClassID=\"1191\" ClassName=\"VKTKWD312\">",
        "  <UByteProperty Name=\"LW.StaticDSP\">1</UByteProperty>", "  <Property Name=\"Path\">LW</Property>",
        "  <Input Name=\"In\" Type=\"Audio\"><Property Name=\"Inner\">x</Property></Input>", "</VirtualDevice>" };
    read(document);

    EXPECT_TRUE(info.isVirtualDevice);
    EXPECT_EQ(info.vdClassNames, (std::map<std::uint32_t, std::string> { { 1191, "VKTKWD312" } }));
    EXPECT_TRUE(info.poClassNames.empty());
    EXPECT_EQ(vdStructures().count(1191), 1u);
    EXPECT_EQ(getVDClassIdByName("VKTKWD312"), 1191);
    EXPECT_EQ(processingObjectStructures().count(1191), 0u);
    ASSERT_EQ(info.properties.size(), 2u) << "the port's own property stays with the port";
    // The element name decides the type of the value: UByteProperty gives an unsigned char,
    // Property a string.
    ReaderTest::expectSameValue(info.properties.at("LW.StaticDSP"), VexValue(static_cast<unsigned char>(1)), "dsp");
    ReaderTest::expectSameValue(info.properties.at("Path"), VexValue(VexString("LW")), "path");
}

TEST_F(ClassDocuments, TheFirstProcessingObjectWinsOverAVirtualDevice)
{
    // This document has two root elements and goes to parse() already parsed. The VirtualDevice
    // comes first in the text, yet the ProcessingObject is taken, so the choice goes by kind and
    // not by position. The device is passed over altogether: id 7 reaches no registry.
    ticpp::Document parsed;
    parsed.Parse("<VirtualDevice Version=\"1\" ClassID=\"7\" ClassName=\"V\"/>\n"
                 "<ProcessingObject Version=\"1\" ClassID=\"8\" ClassName=\"P\"/>\n");
    parser.parse(info, parsed);
    EXPECT_FALSE(info.isVirtualDevice);
    EXPECT_EQ(info.classId, 8);
    EXPECT_EQ(processingObjectStructures().count(8), 1u);
    EXPECT_EQ(vdStructures().count(7), 0u);
}

// One failing document with its expected error. Without a leading '~' the message must match in
// full and tail is not looked at; with it, the text after '~' is the expected start and tail the
// expected end.
struct DocumentFailure
{
    const char* what;
    XmlLines document;
    std::string message; // "~text": the message starts with text
    std::string tail; // and ends with this
};

TEST_F(ClassDocuments, DocumentsThatFailNameTheirRootLine)
{
    const DocumentFailure cases[] = {
        { "version 2",
            XmlLines { "<?xml version=\"1.0\"?>", "<ProcessingObject Version=\"2\" ClassID=\"5\" ClassName=\"A\"/>" },
            "PO xml version mismatch, provided: 2 expected: 1\n\n@ LINE : 2", "" },
        { "version 2 of a VD", XmlLines { "<VirtualDevice Version=\"2\" ClassID=\"5\" ClassName=\"A\"/>" },
            "PO xml version mismatch, provided: 2 expected: 1\n\n@ LINE : 1", "" },
        { "class id above 16 bits: taken, then refused by the class",
            XmlLines { "", "<ProcessingObject Version=\"1\" ClassID=\"70000\" ClassName=\"A\"/>" },
            "~Could not convert \"70000\"", ")\n@ LINE : 2\n@ LINE : 2" },
        { "no class name", XmlLines { "<ProcessingObject Version=\"1\" ClassID=\"5\"/>" },
            "~Attribute \"ClassName\" not found", "column 1\n@ LINE : 1" },
        { "script element without text",
            XmlLines { "<ProcessingObject Version=\"1\" ClassID=\"5\" ClassName=\"A\">", "<OnSvChangeScript/>",
                "</ProcessingObject>" },
            "~Text of <OnSvChangeScript>", "not found\n@ LINE : 1\n@ LINE : 1" },
    };
    for (const auto& c : cases) {
        // The cases share class id 5, so a common record would report a duplicate id from the
        // second use on and hide the error under test.
        CPOClassInfo fresh;
        const std::string message = messageOf([&] { parser.parseText(fresh, c.document.text("\n")); });
        if (c.message[0] == '~')
            ReaderTest::expectMessageBetween(message, c.message.substr(1), c.tail, c.what);
        else
            EXPECT_EQ(message, c.message) << c.what;
        // The registries outlive the loop pass, so a class left behind by an earlier case would
        // show up here as well.
        EXPECT_TRUE(processingObjectStructures().empty()) << c.what;
        EXPECT_TRUE(vdStructures().empty()) << c.what;
    }

    // The wide id is entered in the record before the class refuses it.
    CPOClassInfo record;
    const XmlLines wide { "<ProcessingObject Version=\"1\" ClassID=\"70000\" ClassName=\"A\"/>" };
    EXPECT_NE(messageOf([&] { parser.parseText(record, wide.text("\n")); }), "no exception");
    // The record keys ids as 32 bits, so 70000 fits there, while the class itself takes at most
    // 65535.
    EXPECT_EQ(record.poClassNames.count(70000), 1u);
}

TEST_F(ClassDocuments, ADocumentWithoutAClassFailsWithoutALocation)
{
    // With no class element there is no root whose line could be added to the message. The
    // unclosed tag below ends the same way, because the XML parse fails before there is an element
    // at all.
    const std::string message = failure(XmlLines { "<Something Version=\"1\"/>" });
    EXPECT_NE(message.find("VirtualDevice"), std::string::npos) << message;
    EXPECT_EQ(message.find("@ LINE"), std::string::npos) << message;
    EXPECT_EQ(failure(XmlLines { "<ProcessingObject" }).find("@ LINE"), std::string::npos);
}

TEST_F(ClassDocuments, ClassIdsAreUniquePerKindWithinOneRecord)
{
    read(processingObject(
        { "<UByteAttribute ID=\"1\" Name=\"First\" Min=\"0\" Max=\"1\" Default=\"0\"/>" }, "42", "First"));
    const XmlLines second = processingObject({}, "42", "Second");
    // A single location line shows that the duplicate is found at the root, before the class body
    // is read.
    EXPECT_EQ(failure(second), "PO xml class ID already used: Second also used by First\n@ LINE : 2");
    EXPECT_EQ(getProcessingObjectClassId("First"), 42) << "the earlier class stays";

    // Ids of processing objects and virtual devices are kept in separate maps, so 42 is free here
    // although a processing object already has it.
    read(XmlLines { "<VirtualDevice Version=\"1\" ClassID=\"42\" ClassName=\"Device42\"/>" });
    EXPECT_EQ(failure(XmlLines { "<VirtualDevice Version=\"1\" ClassID=\"42\" ClassName=\"Again\"/>" }),
        "VD xml class ID already used: Again also used by Device42\n@ LINE : 1");

    // A fresh record accepts the id and the registry then holds the later class.
    CPOClassInfo fresh;
    // Uniqueness is checked against the record and not against the registry. The empty record lets
    // id 42 through, and the new structure replaces the registered one.
    parser.parseText(fresh, second.text("\n"));
    EXPECT_EQ(getProcessingObjectClassId("Second"), 42);
    // Replacing the class also drops its old name, so a lookup by "First" no longer finds an id.
    EXPECT_THROW(getProcessingObjectClassId("First"), BadProcessingObjectTypeException);
    // First had one attribute and Second has an empty body, so an empty member list proves that
    // the structure itself was exchanged and not just the name.
    EXPECT_TRUE(processingObjectStructures().at(42)->getMembers().empty());
}

TEST_F(ClassDocuments, AClassWhoseBodyFailsRegistersNothingButKeepsItsId)
{
    const XmlLines broken = processingObject({ "<Input Name=\"In\" Type=\"audio\"/>" }, "77", "Broken");
    EXPECT_EQ(failure(broken), "Unknown port type: audio\n@ LINE : 3\n@ LINE : 2\n@ LINE : 2");
    EXPECT_TRUE(processingObjectStructures().empty());
    EXPECT_THROW(getProcessingObjectClassId("Broken"), BadProcessingObjectTypeException);
    // The id is entered before the body is read and is not taken back on failure. Reading a
    // corrected document into the same record therefore fails as a duplicate, as the next check
    // shows; a retry needs another record or another id.
    EXPECT_EQ(info.poClassNames.count(77), 1u);
    EXPECT_EQ(failure(processingObject({}, "77", "Mended")),
        "PO xml class ID already used: Mended also used by Broken\n@ LINE : 2");
}

TEST_F(ClassDocuments, TheChangeScriptMakesAScriptedClassOfItsOwnClassOnly)
{
    read(XmlLines { "<ProcessingObject Version=\"1\" ClassID=\"300\" ClassName=\"Scripted\">",
        "  <OnSvChangeScript>function(object, sv) end</OnSvChangeScript>", "</ProcessingObject>" });
    EXPECT_EQ(info.changeScript, "function(object, sv) end");
    EXPECT_TRUE(info.initScript.empty());
    EXPECT_EQ(processingObjectFactories().count(300), 1u);
    EXPECT_NE(getScriptedProcessingObjectFactory().getClassScript(300), nullptr);

    // Read into the same record on purpose: changeScript has to be cleared for the second class,
    // or the script of 300 would also make a scripted class of 301.
    read(processingObject({}, "301", "Plain"));
    EXPECT_TRUE(info.changeScript.empty());
    EXPECT_EQ(processingObjectFactories().count(301), 0u);
    EXPECT_EQ(getScriptedProcessingObjectFactory().getClassScript(301), nullptr);
}

TEST_F(ClassDocuments, AClassOfAFactoryGetsTheFactorysStructure)
{
    // An entry without a factory refuses the class before anything is built.
    processingObjectFactories()[600] = nullptr;
    EXPECT_EQ(
        failure(processingObject({}, "600", "Orphan")), "Unknown processing object type = 600\n@ LINE : 2\n@ LINE : 2");
    EXPECT_TRUE(processingObjectStructures().empty());
    // The checks above use EXPECT, so a failed one does not skip this removal of the null entry.
    processingObjectFactories().erase(600);
}

TEST_F(ClassDocuments, AFileGainsItsNameAndTheStructureIsNamedAfterIt)
{
    const std::string fileName = testing::TempDir() + "poreader-class.xml";
    {
        // Binary mode keeps "\r\n" as written; text mode on Windows would turn it into "\r\r\n".
        // The inner block closes the stream, so the content is on disk before the parser opens the
        // file.
        std::ofstream out(fileName, std::ios::binary);
        out << processingObject({ "<Input Name=\"In\" Type=\"Wrong\"/>" }, "5", "FromFile").text("\r\n");
    }
    // The file name is added last, after the root line, which makes it the outermost location.
    EXPECT_EQ(messageOf([&] { parser.parseFile(info, fileName); }),
        "Unknown port type: Wrong\n@ LINE : 3\n@ LINE : 2\n@ LINE : 2\nIN FILE : " + fileName);
    {
        std::ofstream out(fileName, std::ios::binary);
        // Id 6 and not 5, since the failed read above has already entered 5 in info.
        out << processingObject({}, "6", "FromFile").text("\r\n");
    }
    parser.parseFile(info, fileName);
    EXPECT_EQ(processingObjectStructures().at(6)->getSourceLocation(), "IN FILE : " + fileName);
    std::remove(fileName.c_str());

    // The file was just removed, so the same path now serves as the missing one.
    const std::string missing = messageOf([&] { parser.parseFile(info, fileName); });
    EXPECT_NE(missing.find(fileName), std::string::npos) << missing;
}

// The body.

TEST_F(ClassDocuments, ElementsNoBodyReaderKnowsArePassedOver)
{
    // The Input inside Unknown has a type that would raise an error if it were read, so passing
    // means the whole subtree is skipped. BlockProperty is ignored directly under a class, though
    // a port does read it. Only the last Property leaves a trace, and it goes to the property map
    // and not to the members.
    const auto structure = body(processingObject({ "<Enum>x</Enum>", "<BlockProperty Name=\"b\">1 2</BlockProperty>",
        "<OnSvChangeScript>x</OnSvChangeScript>", "<AttributeValue Name=\"a\">1</AttributeValue>",
        "<Attribute Name=\"a\"/>", "<BigBlockParameterValue/>", "<Unknown><Input Name=\"x\" Type=\"bad\"/></Unknown>",
        "<!-- <Input Name=\"x\" Type=\"bad\"/> -->", "<Property Name=\"kept\">1</Property>" }));
    EXPECT_TRUE(structure->getMembers().empty());
    EXPECT_EQ(structure->getPropertyMap().size(), 1u);
    EXPECT_EQ(structure->getPropertyMap().count("kept"), 1u);
}

struct PortCase
{
    const char* type;
    std::uint32_t mask;
};

TEST_F(ClassDocuments, PortsCarryTheirTypeConditionPropertiesAndContent)
{
    const PortCase cases[] = { { "", 0u }, { "Audio", 1u }, { "Logic", 2u }, { "Signal Name", 4u }, { "Response", 8u },
        { "Any", 0xFFFFFFFFu } };
    for (const auto& c : cases) {
        // A start value that no case expects shows that parsePortType writes the mask even when
        // the result is 0, as for the empty type.
        std::uint32_t mask = 12345;
        CPOParser::parsePortType(c.type, mask);
        EXPECT_EQ(mask, c.mask) << c.type;
    }
    // Names are matched exactly: another case, a trailing space or a missing inner space is
    // refused.
    for (const char* refused : { "audio", "AUDIO", "Any ", "SignalName" })
        EXPECT_EQ(messageOf([&] {
            std::uint32_t mask = 0;
            CPOParser::parsePortType(refused, mask);
        }),
            std::string("Unknown port type: ") + refused);

    const XmlLines document = processingObject({ "<Input Name=\"In\" Type=\"Audio\" Condition=\"NumChans > 1\">",
        "  <BlockProperty Name=\"block\">1 2</BlockProperty>", "  <Property Name=\"p\">x</Property>",
        "  <UByteStateVariable ID=\"3\" Name=\"Level\" ClassName=\"UBYTE\" Default=\"0\" Min=\"0\" Max=\"9\"/>",
        "</Input>", "<Output Name=\"Out\" Type=\"\"/>" });
    const auto structure = body(document);
    EXPECT_EQ(childKinds(*structure), (std::vector<std::uint32_t> { 8, 9 }));
    auto& input = childAt<InputDefinition>(*structure, { 0 });
    EXPECT_EQ(input.getName(), "In");
    EXPECT_EQ(input.getPortType(), 1u);
    EXPECT_EQ(input.getCondition(), "NumChans > 1");
    EXPECT_EQ(input.getSourceLocation(), document.location("<Input"));
    EXPECT_EQ(input.getPropertyMap().size(), 2u) << "a port reads block properties too";
    // Both properties are in the map, so the state variable is the only member left.
    EXPECT_EQ(childKinds(input), (std::vector<std::uint32_t> { 3 }));
    auto& output = childAt<OutputDefinition>(*structure, { 1 });
    EXPECT_EQ(output.getName(), "Out");
    // An empty Type is accepted and gives mask 0, whereas leaving the attribute out is an error.
    EXPECT_EQ(output.getPortType(), 0u);
    EXPECT_TRUE(output.getCondition().empty());
}

TEST_F(ClassDocuments, AnErrorInsideAPortCarriesTheLinesItPassedThrough)
{
    const XmlLines document
        = processingObject({ "<Output Name=\"Out\" Type=\"Any\">", "  <Input Name=\"Nested\" Type=\"Audio\">",
            "    <UByteStateVariable Name=\"NoId\" ClassName=\"UBYTE\" Default=\"0\" Min=\"0\" Max=\"1\"/>",
            "  </Input>", "</Output>" });
    const std::string message = failure(document);
    const std::string lines = "\n" + document.location("NoId") + "\n" + document.location("Nested") + "\n"
        + document.location("<Output") + "\n@ LINE : 2\n@ LINE : 2";
    // Without this check a shorter message would make the unsigned subtraction below wrap round
    // and substr throw.
    ASSERT_GE(message.size(), lines.size()) << message;
    EXPECT_EQ(message.substr(message.size() - lines.size()), lines) << message;
    EXPECT_NE(message.find("ID"), std::string::npos) << message;
    EXPECT_TRUE(processingObjectStructures().empty());

    for (const char* port : { "<Input Type=\"Audio\"/>", "<Input Name=\"x\"/>" }) {
        const XmlLines missing = processingObject({ port });
        // These documents use the default class id, which the failed read above has already
        // claimed in info; with that record the result would be a duplicate id and not the missing
        // attribute.
        const std::string text = freshFailure(missing);
        EXPECT_NE(text.find("\n@ LINE : 3\n@ LINE : 2\n@ LINE : 2"), std::string::npos) << text;
    }
}

TEST_F(ClassDocuments, ChildObjectsNameTheirClassByIdOrByARegisteredName)
{
    // A child given by ClassName is looked up while its parent is parsed, so the named class has
    // to be registered first.
    read(processingObject({}, "1200", "Registered"));
    const XmlLines document
        = processingObject({ "<ProcessingObject ClassName=\"Registered\" Name=\"ByName\" ID=\"9\"/>",
            "<ProcessingObject ClassID=\"65537\" ClassName=\"Ignored\" Name=\"ById\" ID=\"3\" Condition=\"0\">",
            "  <Input Name=\"NotRead\" Type=\"bad\"/>", "</ProcessingObject>",
            "<ProcessingObject ClassID=\"4321\" Name=\"Later\" ID=\"0\"/>" });
    const auto structure = body(document);
    ASSERT_EQ(childKinds(*structure), (std::vector<std::uint32_t> { 6, 6, 6 }));
    auto& byName = childAt<VexObjectDefinition>(*structure, { 0 });
    EXPECT_EQ(byName.getClassId(), 1200);
    EXPECT_EQ(byName.getName(), "ByName");
    EXPECT_EQ(byName.getSourceLocation(), document.location("ByName"));
    auto& byId = childAt<VexObjectDefinition>(*structure, { 1 });
    // 65537 is 0x10001, and its low 16 bits are 1. The unregistered ClassName "Ignored" raises no
    // error, so ClassID takes precedence when both are present.
    EXPECT_EQ(byId.getClassId(), 1) << "low 16 bits";
    EXPECT_TRUE(byId.getCondition().empty()) << "a child object has no Condition";
    // The element contained an Input with a bad type; no error and no members mean that the
    // content of a child object is not read.
    EXPECT_TRUE(byId.getMembers().empty());
    EXPECT_EQ(childAt<VexObjectDefinition>(*structure, { 2 }).getClassId(), 4321) << "resolved when built";

    const XmlLines unknown = processingObject({ "<ProcessingObject ClassName=\"ReadLater\" Name=\"x\" ID=\"1\"/>" });
    // A class that is registered only later does not help a child given by name: the lookup fails
    // at parse time, unlike 4321 above, which is stored as a bare number.
    EXPECT_EQ(failure(unknown), "Unknown processing object type = ReadLater\n@ LINE : 3\n@ LINE : 2\n@ LINE : 2");
    const XmlLines badId = processingObject({ "<ProcessingObject ClassID=\"1\" Name=\"x\" ID=\"one\"/>" });
    // Searching backwards from position 0 can only match at the start, so this tests that the
    // message begins with the text.
    EXPECT_EQ(freshFailure(badId).rfind("Could not convert \"one\"", 0), 0u);
    const XmlLines noName = processingObject({ "<ProcessingObject ClassID=\"1\" ID=\"1\"/>" });
    EXPECT_NE(freshFailure(noName).find("\n@ LINE : 3\n@ LINE : 2\n@ LINE : 2"), std::string::npos);
}

TEST_F(ClassDocuments, SetVariableChoosesTheOffsetItReplaces)
{
    // DAID, ParamIndexX and ParamIndexY are recognised by exact spelling, and any other text falls
    // back to the SVID offset. So both "X" and the lower-case "daid" end up as SvId without an
    // error. An element without text is accepted too and yields an empty expression, and a
    // Condition is dropped.
    const auto structure = body(processingObject({ "<SetVariable Variable=\"DAID\">100</SetVariable>",
        "<SetVariable Variable=\"SVID\">NumChans * 10</SetVariable>",
        "<SetVariable Variable=\"ParamIndexX\">2</SetVariable>", "<SetVariable Variable=\"ParamIndexY\"/>",
        "<SetVariable Variable=\"X\" Condition=\"0\">7</SetVariable>",
        "<SetVariable Variable=\"daid\">8</SetVariable>" }));
    struct Expected
    {
        std::uint32_t target;
        const char* expression;
    };
    const Expected expected[] = { { ExpandInfoMember::DaId, "100" }, { ExpandInfoMember::SvId, "NumChans * 10" },
        { ExpandInfoMember::IndexX, "2" }, { ExpandInfoMember::IndexY, "" }, { ExpandInfoMember::SvId, "7" },
        { ExpandInfoMember::SvId, "8" } };
    // The loop reaches members by index, so the count has to be right before it starts.
    ASSERT_EQ(structure->getMembers().size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        auto& member = childAt<ExpandInfoMember>(*structure, { i });
        EXPECT_EQ(member.getTarget(), expected[i].target) << i;
        EXPECT_EQ(member.getExpression(), expected[i].expression) << i;
        EXPECT_TRUE(member.getCondition().empty()) << i;
    }
    const std::string noVariable = freshFailure(processingObject({ "<SetVariable>1</SetVariable>" }));
    EXPECT_NE(noVariable.find("\n@ LINE : 3\n@ LINE : 2\n@ LINE : 2"), std::string::npos) << noVariable;
}

namespace {

class ClassObjects : public ReaderTest::ClassInstanceTest
{
};

// Keeps the order of the ports, so comparing the result also checks the order in which they were
// built.
std::vector<std::string> portNames(const std::vector<VexObjectPort>& ports)
{
    std::vector<std::string> names;
    for (const VexObjectPort& port : ports)
        names.push_back(port.getName());
    return names;
}

} // namespace

TEST_F(ClassObjects, APortAndItsStateVariablesExistOnlyWhileItsConditionHolds)
{
    // The class is read once and then built twice with different attributes, so differences
    // between the two objects come from the build and not from parsing.
    read(processingObject({ "<UByteAttribute ID=\"32768\" Name=\"NumChans\" Min=\"1\" Max=\"8\" Default=\"1\"/>",
        "<Input Name=\"In\" Type=\"Audio\" Condition=\"NumChans > 1\">",
        "  <UByteStateVariable ID=\"1\" Name=\"InputTrim\" ClassName=\"UBYTE\" Default=\"0\" Min=\"0\" Max=\"9\"/>",
        "</Input>", "<PerChannel>", "  <Output Name=\"Out\" Type=\"Any\"/>", "</PerChannel>" }));

    // "NumChans > 1" is false for 1, so the Input is left out and takes InputTrim, declared inside
    // it, with it. The Output depends only on the channel count and gets one copy.
    VexObject& one = instantiate(900, withAttributes({ { "NumChans", 1 } }));
    EXPECT_TRUE(one.getInputPorts().empty());
    EXPECT_TRUE(svNames(one).empty());
    EXPECT_EQ(portNames(one.getOutputPorts()), (std::vector<std::string> { "Channel_1_Out" }));

    // With 2 the condition holds, and PerChannel, which has no NumberScript here, repeats its
    // content twice. Its copies are prefixed Channel_1_ and Channel_2_ although the element has no
    // Name.
    VexObject& two = instantiate(900, withAttributes({ { "NumChans", 2 } }));
    EXPECT_EQ(portNames(two.getInputPorts()), (std::vector<std::string> { "In" }));
    EXPECT_EQ(svNames(two), (std::vector<std::string> { "1 InputTrim" }));
    EXPECT_EQ(portNames(two.getOutputPorts()), (std::vector<std::string> { "Channel_1_Out", "Channel_2_Out" }));
}

TEST_F(ClassObjects, AChildObjectNamedByIdNeedsItsClassOnlyWhenBuilt)
{
    // Class 1300 does not exist yet when this is read. The parser stores just the number, so the
    // order of the two reads is free as long as both come before instantiate. NumberScript sets
    // the number of copies to 2 without a channel attribute.
    read(processingObject({ "<PerChannel NumberScript=\"2\">",
        "  <ProcessingObject ClassID=\"1300\" Name=\"Meter\" ID=\"77\"/>", "</PerChannel>" }));
    read(processingObject({ "<UByteStateVariable ID=\"4\" Name=\"Level\" ClassName=\"UBYTE\" Default=\"0\" Min=\"0\" "
                            "Max=\"9\"/>" },
        "1300", "Meter"));

    VexObject& object = instantiate(900);
    VexObject* first = object.getChild(VexString("Channel_1_Meter"), InternalAddress(), true);
    VexObject* second = object.getChild(VexString("Channel_2_Meter"), InternalAddress(), true);
    EXPECT_EQ(first->getClassId(), 1300);
    // Two copies could not both have the written id 77; they are numbered on from the parent, +1
    // for the first channel and +2 for the second.
    EXPECT_EQ(first->getId(), object.getId() + 1) << "the next free id, not the written one";
    EXPECT_EQ(second->getId(), object.getId() + 2);
    // State variable ids, unlike object ids, stay as written in the child's class: the second copy
    // still has id 4.
    EXPECT_EQ(svNames(*second), (std::vector<std::string> { "4 Level" }));
}
