/*
 * Tests how device-abstraction XML becomes an interface with parameter definitions, ports and
 * property defaults, and how bad input is reported. Documents are put together from lines, a parse
 * is caught in an Outcome that holds either the interface or the error text, and definitions are
 * looked up by full id, which is type times 65536 plus the ID in the file. The parameterised tests
 * repeat their documents with the given line ends. Two tests also use the parser's inner step and
 * its file entry, where exceptions keep their own type.
 */
#include "XmlLines.h"

#include "definitions/DAParameterDefinition.h"
#include "definitions/DeviceAbstractionInterface.h"
#include "readers/DAParser.h"
#include "values/Exceptions.h"
#include "values/TQ2Exception.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <typeinfo>

using ReaderTest::XmlLines;
using TQ2::DAParameterDefinition;
using TQ2::DAParameterDefinitionBase;
using TQ2::DeviceAbstractionInterface;
using TQ2::VexString;

namespace {

// A device-abstraction document of type 1 around the given child lines.
XmlLines abstraction(const std::vector<std::string>& children,
    const std::string& rootStart = "<DeviceAbstraction Version=\"1\" Type=\"1\" Name=\"T\">")
{
    // The root start tag can be replaced, for another type or more attributes; the end tag is
    // fixed, so the root must stay a DeviceAbstraction.
    return XmlLines::around({ rootStart }, children, "</DeviceAbstraction>");
}

struct Outcome
{
    // Owned by the outcome; null when the parse threw.
    std::unique_ptr<DeviceAbstractionInterface> interface;
    std::string error; // empty on success
    bool plainType = true; // the error was exactly a TQ2Exception
};

// Turns every standard exception into data, so a test can check its text and its exact type
// without a try block of its own.
Outcome parseText(const std::string& text)
{
    Outcome outcome;
    try {
        // parseText() hands over a raw pointer, and the unique_ptr takes ownership of it.
        outcome.interface.reset(TQ2::DAParser().parseText(text));
    } catch (const TQ2::TQ2Exception& e) {
        outcome.error = e.what();
        // typeid on the reference gives the type that was really thrown, so an exception of a
        // derived class makes this false.
        outcome.plainType = typeid(e) == typeid(TQ2::TQ2Exception);
    } catch (const std::exception& e) {
        // The prefix keeps the error from being empty, so a foreign exception cannot pass for
        // success even when its message is blank.
        outcome.error = std::string("not a TQ2Exception: ") + e.what();
        outcome.plainType = false;
    }
    return outcome;
}

const DAParameterDefinitionBase* definitionOf(const DeviceAbstractionInterface& interface, std::uint32_t id)
{
    const auto& definitions = interface.getParameterDefinitions();
    const auto found = definitions.find(id);
    // Gives null for an id that is absent. The pointer belongs to the interface, so the outcome
    // must stay alive while it is used.
    return found == definitions.end() ? nullptr : found->second.get();
}

} // namespace

class DAParserLineEnds : public ::testing::TestWithParam<std::string>
{
protected:
    // The test parameter is the line end that joins the document's lines.
    Outcome parse(const XmlLines& xml) { return parseText(xml.text(GetParam())); }
};
READER_TEST_LINE_ENDS(DAParserLineEnds);

TEST_P(DAParserLineEnds, ReadsTypeParametersPortsAndPropertyDefaults)
{
    // One document covers the value types, the two port kinds, misspelt elements and properties
    // together. Root version 7 and the extra namespace attribute must not disturb the result.
    const Outcome outcome = parse(abstraction(
        {
            "<Float32Parameter ID=\"2\" Name=\"p_f\" Min=\"-1.5\" Max=\"2.5 dB\" Default=\"0.5\" Width=\"3\" "
            "Height=\"0\"/>",
            "<UByteParameter ID=\"1\" Name=\"p_u\" Min=\"0\" Max=\"300\" Default=\"0.0\" IsSensor=\"true\" "
            "WidthProperty=\"channels\" HeightProperty=\"bands\"/>",
            "<ByteParameter ID=\"5\" Name=\"p_b\" Min=\"100\" Max=\"1\" Default=\"-1\" IsSensor=\"\"/>",
            "<StringParameter ID=\"6\" Name=\"p_s\" Min=\"\" Max=\"zz\" Default=\" text \"/>",
            "<Long64Parameter ID=\"7\" Name=\"p_l\" Min=\"-9\" Max=\"9000000000\" Default=\"3\" IsSensor=\"false\"/>",
            "<InPort ID=\"100\" Name=\"i_In\" Width=\"2\"/>",
            "<OutPort ID=\"101\" Name=\"o_Out\" Min=\"a\" Max=\"b\" Default=\"c\" HeightProperty=\"channels\"/>",
            "<FloatParameter ID=\"8\" Name=\"misspelt\" Min=\"0\" Max=\"1\" Default=\"0\"/>",
            "<Inport ID=\"9\" Name=\"misspelt\"/>",
            "<UByteProperty Name=\"channels\">2</UByteProperty>",
            "<Float32Property Name=\"channels\">2.5</Float32Property>",
            "<StringProperty Name=\"label\">x</StringProperty>",
            "<Float32Property Name=\"scripted\" Script=\"1+1\"/>",
        },
        "<DeviceAbstraction Version=\"7\" Type=\"120\" Name=\"Typed\" "
        "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">"));
    ASSERT_EQ(outcome.error, "");
    const DeviceAbstractionInterface& da = *outcome.interface;
    EXPECT_EQ(da.getTypeId(), 120u);
    EXPECT_EQ(da.getName(), "Typed");
    // Five parameters and two ports. The misspelt FloatParameter and Inport elements are skipped
    // without an error.
    EXPECT_EQ(da.getParameterDefinitions().size(), 7u);

    // 120 * 65536 is 7864320, so ID 2 has the full id 7864322.
    const std::uint32_t base = 120u * 65536u;
    const auto* f = dynamic_cast<const DAParameterDefinition<float>*>(definitionOf(da, base + 2));
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(base + 2, 7864322u);
    EXPECT_EQ(f->getName(), "p_f");
    EXPECT_EQ(f->getMin(), -1.5f);
    // The file says "2.5 dB": the text after the number is ignored, while text that does not start
    // with a number is refused, as the failure cases show.
    EXPECT_EQ(f->getMax(), 2.5f);
    EXPECT_EQ(f->getDefault(), 0.5f);
    EXPECT_EQ(f->getFlags(), 0u);
    EXPECT_EQ(f->getWidth(), 3u);
    // A height of 0 is kept as written; only a missing size becomes 1, as the next parameter
    // shows.
    EXPECT_EQ(f->getHeight(), 0u);
    EXPECT_EQ(f->getChannel(), 0u);

    const auto* u = dynamic_cast<const DAParameterDefinition<unsigned char>*>(definitionOf(da, base + 1));
    ASSERT_NE(u, nullptr);
    // 300 is reduced to eight bits: 300 - 256 = 44. A number that does not fit 16 bits, such as
    // 70000, is an error instead.
    EXPECT_EQ(u->getMax(), 44);
    EXPECT_EQ(u->getDefault(), 0);
    EXPECT_EQ(u->getFlags(), 1u);
    EXPECT_EQ(u->getWidth(), 1u);
    EXPECT_EQ(u->getHeight(), 1u);
    EXPECT_EQ(u->getWidthProperty(), "channels");
    EXPECT_EQ(u->getHeightProperty(), "bands");

    const auto* b = dynamic_cast<const DAParameterDefinition<signed char>*>(definitionOf(da, base + 5));
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->getMin(), 100); // above Max, kept as written
    EXPECT_EQ(b->getMax(), 1);
    // An empty IsSensor counts as false, unlike other words such as "yes", which are refused.
    EXPECT_EQ(b->getFlags(), 0u);

    const auto* s = dynamic_cast<const DAParameterDefinition<VexString>*>(definitionOf(da, base + 6));
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->getMin(), "");
    // Blanks at both ends of a string default are kept.
    EXPECT_EQ(s->getDefault(), " text ");

    const auto* l = dynamic_cast<const DAParameterDefinition<long long>*>(definitionOf(da, base + 7));
    ASSERT_NE(l, nullptr);
    // 9000000000 needs more than 32 bits, so a narrower step on the way would change it.
    EXPECT_EQ(l->getMax(), 9000000000LL);

    // Ports become string definitions on channel 1, with flag 0x10 for in and 0x20 for out. Min,
    // Max and Default may be missing and are then empty, whereas a parameter without Min is an
    // error.
    const auto* in = dynamic_cast<const DAParameterDefinition<VexString>*>(definitionOf(da, base + 100));
    ASSERT_NE(in, nullptr);
    EXPECT_EQ(in->getName(), "i_In");
    EXPECT_EQ(in->getFlags(), 0x10u);
    EXPECT_EQ(in->getChannel(), 1u);
    EXPECT_EQ(in->getMin(), "");
    EXPECT_EQ(in->getMax(), "");
    EXPECT_EQ(in->getDefault(), "");
    EXPECT_EQ(in->getWidth(), 2u);
    const auto* out = dynamic_cast<const DAParameterDefinition<VexString>*>(definitionOf(da, base + 101));
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(out->getFlags(), 0x20u);
    EXPECT_EQ(out->getChannel(), 1u);
    EXPECT_EQ(out->getDefault(), "c");
    EXPECT_EQ(out->getHeightProperty(), "channels");

    std::map<VexString, TQ2::VexValue> properties;
    da.getProperties(properties);
    // Four property elements leave two entries: for channels the Float32 value 2.5 stands in place
    // of the UByte 2, and the property with a Script and no text is absent.
    ASSERT_EQ(properties.size(), 2u);
    EXPECT_TRUE(properties.at("channels") == TQ2::VexValue(2.5f));
    EXPECT_TRUE(properties.at("label") == TQ2::VexValue(VexString("x")));
}

TEST_P(DAParserLineEnds, FailuresAreTQ2ExceptionsWithTheirFirstCause)
{
    struct Case
    {
        const char* what;
        XmlLines xml;
        std::vector<std::string> mentions; // "=" + text: the exact message
    };
    const std::string ok = "Min=\"0\" Max=\"1\" Default=\"0\"";
    // Messages about duplicates give the full id: with type 1, ID 1 is 65537, ID 3 is 65539 and ID
    // 4 is 65540. Those about a negative size give the ID as written in the file. Where Min and
    // Max are both bad, only the text of Min is expected, since the first failure ends the parse.
    const Case cases[] = {
        { "lower-case root", XmlLines { "<deviceabstraction Version=\"1\" Type=\"1\" Name=\"T\"/>" },
            { "<DeviceAbstraction>" } },
        { "missing Version", XmlLines { "<DeviceAbstraction Type=\"1\" Name=\"T\"/>" }, { "\"Version\"" } },
        { "missing Type", XmlLines { "<DeviceAbstraction Version=\"1\" Name=\"T\"/>" }, { "\"Type\"" } },
        { "bad Type", XmlLines { "<DeviceAbstraction Version=\"1\" Type=\"x\" Name=\"T\"/>" },
            { "Could not convert \"x\" to target type", "\"Type\"" } },
        { "malformed", XmlLines { "<DeviceAbstraction Version=\"1\" Type=\"1\" Name=\"T\">" }, { "XML error" } },
        { "missing Min", abstraction({ "<UByteParameter ID=\"1\" Name=\"p\" Max=\"1\" Default=\"0\"/>" }),
            { "\"Min\"", "<UByteParameter>" } },
        { "missing ID of a port", abstraction({ "<OutPort Name=\"o\"/>" }), { "\"ID\"", "<OutPort>" } },
        { "first bad attribute decides",
            abstraction({ "<Float32Parameter ID=\"1\" Name=\"p\" Min=\"a\" Max=\"b\" Default=\"0\"/>" }),
            { "Could not convert \"a\" to target type" } },
        { "UByte above 16 bits",
            abstraction({ "<UByteParameter ID=\"1\" Name=\"p\" Min=\"0\" Max=\"70000\" Default=\"0\"/>" }),
            { "Could not convert \"70000\" to target type", "\"Max\"" } },
        { "IsSensor yes", abstraction({ "<UByteParameter ID=\"1\" Name=\"p\" " + ok + " IsSensor=\"yes\"/>" }),
            { "=Invalid boolean statement for xml attribute: IsSensor, value: \"yes\" (should equal \"true\" or "
              "\"false\")\n" } },
        { "Float32 before UByte, same ID",
            abstraction({ "<Float32Parameter ID=\"1\" Name=\"f\" " + ok + "/>",
                "<UByteParameter ID=\"1\" Name=\"u\" " + ok + "/>" }),
            { "=Duplicate control found. Control ID = 65537" } },
        { "in-port and out-port", abstraction({ "<OutPort ID=\"4\" Name=\"o\"/>", "<InPort ID=\"4\" Name=\"i\"/>" }),
            { "=Duplicate control found. Control ID = 65540" } },
        { "port and parameter",
            abstraction({ "<InPort ID=\"3\" Name=\"i\"/>", "<WordParameter ID=\"3\" Name=\"w\" " + ok + "/>" }),
            { "=Duplicate control found. Control ID = 65539" } },
        { "ID 65536 of type 1 is ID 0 of type 2",
            abstraction({ "<UByteParameter ID=\"65536\" Name=\"a\" " + ok + "/>",
                            "<UByteParameter ID=\"0\" Name=\"b\" " + ok + "/>" },
                "<DeviceAbstraction Version=\"1\" Type=\"1\" Name=\"T\">"),
            { "no duplicate here" } },
        { "negative Width", abstraction({ "<UByteParameter ID=\"3\" Name=\"p\" " + ok + " Width=\"-1\"/>" }),
            { "=Negative Width or Height for DA parameter ID 3" } },
        { "negative Height of a port", abstraction({ "<InPort ID=\"9\" Name=\"i\" Height=\"-2\"/>" }),
            { "=Negative Width or Height for DA parameter ID 9" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Outcome outcome = parse(c.xml);
        // This text marks the one case that must succeed. With type 1, ID 65536 becomes 131072 and
        // ID 0 becomes 65536, so the two do not meet, and the failure checks are skipped.
        if (c.mentions.front() == "no duplicate here") {
            EXPECT_EQ(outcome.error, "");
            continue;
        }
        EXPECT_EQ(outcome.interface, nullptr);
        // Duplicates and XML errors must arrive here as a plain TQ2Exception too, although inside
        // the parser they have types of their own.
        EXPECT_TRUE(outcome.plainType) << outcome.error;
        for (const std::string& mention : c.mentions) {
            // Without the leading sign, the text only has to occur somewhere in the message.
            if (mention[0] == '=')
                EXPECT_EQ(outcome.error, mention.substr(1));
            else
                EXPECT_NE(outcome.error.find(mention), std::string::npos) << outcome.error << " lacks " << mention;
        }
    }
}

TEST(DAParser, TypeOneId65536AndTypeTwoIdZeroShareTheFullId)
{
    const std::string ok = "Min=\"0\" Max=\"1\" Default=\"0\"";
    const Outcome one = parseText(abstraction({ "<UByteParameter ID=\"65536\" Name=\"a\" " + ok + "/>" }).text("\n"));
    const Outcome two = parseText(abstraction({ "<UByteParameter ID=\"0\" Name=\"b\" " + ok + "/>" },
        "<DeviceAbstraction Version=\"1\" Type=\"2\" Name=\"T\">")
                                      .text("\n"));
    ASSERT_EQ(one.error, "");
    ASSERT_EQ(two.error, "");
    // 1 * 65536 + 65536 and 2 * 65536 + 0 are both 131072. The ID is added without a range check,
    // so it can run into the next type's numbers; the two definitions do not clash because each
    // has its own interface.
    EXPECT_NE(definitionOf(*one.interface, 131072u), nullptr);
    EXPECT_NE(definitionOf(*two.interface, 131072u), nullptr);
}

TEST(DAParser, TheFixedTypeOrderDecidesWhichDuplicateStays)
{
    // Calls the parser's inner step directly, so the interface is still there to look at after the
    // exception.
    ticpp::Document doc;
    doc.Parse(abstraction({ "<Float32Parameter ID=\"1\" Name=\"f\" Min=\"0\" Max=\"1\" Default=\"0\"/>",
                              "<UByteParameter ID=\"1\" Name=\"u\" Min=\"0\" Max=\"1\" Default=\"0\"/>" })
                  .text("\n"));
    const ticpp::Element root = doc.FirstChildElement("DeviceAbstraction");
    DeviceAbstractionInterface interface(1, "T");
    TQ2::DAParser parser;
    // UByte is read first although Float32 stands first in the document: the order of these calls
    // decides, not the order of the elements.
    parser.parseParameterDefinitions<unsigned char>(root, "UByteParameter", &interface);
    EXPECT_THROW(parser.parseParameterDefinitions<float>(root, "Float32Parameter", &interface),
        TQ2::DuplicateDAParameterException);
    // The rejected Float32 definition neither replaced nor removed the one stored before it.
    ASSERT_EQ(interface.getParameterDefinitions().size(), 1u);
    const auto* kept = definitionOf(interface, 65537u);
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->getName(), "u");
}

TEST(DAParser, ParseFileLetsErrorsPassUnchanged)
{
    const std::string path = ::testing::TempDir() + "da_parser_file.xml";
    // The stream closes when the lambda returns, so the parser sees a complete file. Each call
    // replaces the old content, and binary mode keeps the requested line ends on any platform.
    const auto write = [&](const std::string& text) {
        std::ofstream out(path, std::ios::binary);
        out << text;
    };
    TQ2::DAParser parser;

    write(abstraction({ "<UByteParameter ID=\"1\" Name=\"u\" Min=\"0\" Max=\"1\" Default=\"0\"/>" }).text("\r\n"));
    // The caller owns what parseFile() returns, as with parseText().
    std::unique_ptr<DeviceAbstractionInterface> read(parser.parseFile(path));
    ASSERT_NE(read, nullptr);
    EXPECT_NE(definitionOf(*read, 65537u), nullptr);

    write(abstraction(
        { "<UByteParameter ID=\"1\" Name=\"u\" Min=\"0\" Max=\"1\" Default=\"0\"/>", "<InPort ID=\"1\" Name=\"i\"/>" })
              .text("\n"));
    // From a file the exception keeps its own type, while parseText() reports the same mistake as
    // a plain TQ2Exception; the same goes for the malformed XML below.
    EXPECT_THROW(parser.parseFile(path), TQ2::DuplicateDAParameterException);
    write("<DeviceAbstraction");
    EXPECT_THROW(parser.parseFile(path), ticpp::Exception);
    // Tidies up and also sets the stage for the last check: a file that does not exist fails with
    // the XML library's exception.
    std::remove(path.c_str());
    EXPECT_THROW(parser.parseFile(path), ticpp::Exception);
}
