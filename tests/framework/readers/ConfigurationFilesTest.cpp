/*
 * Loads the description files from the configured directory, builds devices from their
 * configurations and checks the resulting objects, ids and values, then repeats the work with
 * damaged and hand-written text. The fixture prepares description reading and fills factory,
 * parser and design; a test then gives a new device the factory and lets a configuration
 * instantiate its node. Golden tables hold the complete expected content of each model as text.
 * The script test stands outside the fixture because it sets its own limits between preparation
 * and loading.
 */
#include "DescriptionFiles.h"
#include "ExpectFailure.h"

#include "objects/Attribute.h"
#include "objects/BindingCallback.h"
#include "objects/DAParameter.h"
#include "objects/Device.h"
#include "objects/DeviceAbstraction.h"
#include "objects/Node.h"
#include "objects/VD.h"
#include "readers/CDesignParser.h"
#include "scripting/ScriptOutput.h"
#include "statevariables/SVBase.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <memory>
#include <set>

using TQ2::internalRequester;
using TQ2::VexString;

namespace {

const std::string descriptions = QUILLON_DEVICE_XML_DIR;

// Everything the application loads at start-up, with the real laws and
// script host.
class ConfigurationFilesTest : public ::testing::Test
{
protected:
    ConfigurationFilesTest()
    {
        // Preparation has to come before loading; runEveryShippedScript keeps the same order. The
        // load fills all three members at once.
        ReaderTest::prepareDescriptionReading();
        ReaderTest::loadDescriptions(ReaderTest::DescriptionTexts(descriptions), factory, parser, design);
    }
    ~ConfigurationFilesTest() override { ReaderTest::releaseDescriptionReading(); }

    TQ2::DeviceConfig& configuration(const std::string& name)
    {
        // The name must match exactly. The result refers into design, and an unknown name throws,
        // so a misspelt model fails the test instead of yielding a null.
        for (TQ2::DeviceConfig& config : design)
            if (config.getName() == name)
                return config;
        throw std::runtime_error("no configuration " + name);
    }

    // A new device, as the application makes one for a discovered speaker.
    std::unique_ptr<TQ2::Device> instantiate(const std::string& name)
    {
        auto device = std::make_unique<TQ2::Device>(1, 1000, 0, "Speaker");
        // The device gets the address of the fixture's factory, before its node is built. Tests
        // hold devices in locals, which are gone before the fixture and its factory are.
        device->setDAFactory(&factory);
        configuration(name).instantiate(device->getNode());
        return device;
    }

    static TQ2::VexObject& object(TQ2::Device& device, const char* name)
    {
        // Finds only direct children of the VD called Node, which is the name the tested models
        // give their first VD.
        return *device.getNode()
                    .getVDByName("Node", internalRequester, true)
                    ->getChild(VexString(name), internalRequester, true);
    }
    static TQ2::SVBase& sv(TQ2::Device& device, const char* objectName, const char* svName)
    {
        // Goes from name to id and from id to SV. The reference belongs to the device, so the
        // device has to outlive its use.
        TQ2::VexObject& found = object(device, objectName);
        return *found.getSV(found.getSVId(svName, internalRequester, true), internalRequester);
    }

    TQ2::DeviceAbstractionFactory factory;
    TQ2::CPOParser parser;
    TQ2::DeviceDesign design;
};

// Each object once, its SVs to both ends and the middle, then its children.
void moveEverySV(TQ2::VexObject& object, std::set<TQ2::VexObject*>& moved)
{
    // An object already in the set is left alone. This is what ends the recursion, since a virtual
    // device is listed among its own children.
    if (!moved.insert(&object).second)
        return;
    std::vector<std::uint16_t> svs;
    object.getSVs(svs, internalRequester);
    // Positions run from 0 to 1, and 1.0 is the last one set on each SV. With three positions per
    // SV, a script that depends on it meets both extremes and a value between them.
    for (const std::uint16_t id : svs)
        for (const double position : { 0.0, 0.5, 1.0 })
            object.getSV(id, internalRequester)->setPosition(position, internalRequester, true);
    std::vector<std::uint32_t> children;
    object.getChildren(children, internalRequester);
    for (const std::uint32_t id : children)
        moveEverySV(*object.getChild(id, internalRequester), moved);
}

// Loads the descriptions within the given limits, builds every model and
// moves each of its SVs to both ends and the middle, so that every script the
// shipped descriptions hold runs. Answers what the script host wrote.
std::string runEveryShippedScript(const TQ2::ScriptLimits& limits)
{
    std::string output;
    // Installed before anything else, so that messages written while the script host is prepared
    // or the descriptions load are collected too.
    TQ2::setScriptOutputReceiver([&output](const std::string& text) { output += text; });
    ReaderTest::prepareDescriptionReading();
    // Set after the preparation and before the load, so scripts that run during loading are
    // already held to these limits.
    TQ2::ScriptManager::getInstance().setLimits(limits);
    {
        // This inner scope destroys the devices, design, parser and factory before description
        // reading is released below.
        TQ2::DeviceAbstractionFactory factory;
        TQ2::CPOParser parser;
        TQ2::DeviceDesign design;
        ReaderTest::loadDescriptions(ReaderTest::DescriptionTexts(descriptions), factory, parser, design);
        for (TQ2::DeviceConfig& config : design) {
            auto device = std::make_unique<TQ2::Device>(1, 1000, 0, "Speaker");
            device->setDAFactory(&factory);
            config.instantiate(device->getNode());
            // A new set for each device: a later device may get memory that an earlier one has
            // freed, and a stale pointer in a shared set would make its objects look already
            // moved.
            std::set<TQ2::VexObject*> moved;
            moveEverySV(*device->getNode().getVD(0, internalRequester), moved);
        }
    }
    ReaderTest::releaseDescriptionReading();
    // The receiver refers to the local variable output, so it is taken out before the function
    // returns.
    TQ2::setScriptOutputReceiver(nullptr);
    return output;
}

// The order counts: the first test compares it with the order of the configurations in the design.
const char* const models[]
    = { "My VKT KWD312", "My VKT KWD315", "My VKT KWD315SBW", "My VKT KWD318SBW", "My VKT KWD325", "My VKT KWD335" };

std::string values(const std::map<VexString, TQ2::VexValue>& properties)
{
    std::string out;
    // Each entry starts with a blank, so the result can be appended to a line directly and an
    // empty map adds nothing. The map sorts by name, which keeps the text the same from run to
    // run.
    for (const auto& [name, value] : properties)
        out += " " + name + "=" + value.toString();
    return out;
}

std::map<VexString, TQ2::VexValue> properties(TQ2::VexObject& object)
{
    std::map<VexString, TQ2::VexValue> out;
    object.getProperties(out);
    return out;
}

// Every object, SV and DA of the node as lines of text, objects by path.
void dump(TQ2::VexObject& object, const std::string& path, std::ostream& out)
{
    // The path starts each line, so a line can be read alone, for example \\Node\Peq\SV\B_1_Freq.
    // The order of own line, attributes, SVs, DAs, bindings and children is part of the golden
    // files; changing it, or a word in a line, makes all of them differ.
    out << path << " class " << object.getClassId() << " id " << object.getId() << values(properties(object)) << '\n';
    std::vector<std::uint16_t> attributeIds;
    object.getAttributes(attributeIds, internalRequester);
    for (std::uint16_t id : attributeIds) {
        TQ2::AttributeBase& attribute = *object.getAttribute(id);
        out << path << "\\Attribute\\" << attribute.getName() << " id " << id << " value "
            << attribute.getValueAsString() << '\n';
    }
    std::vector<std::uint16_t> svIds;
    object.getSVs(svIds, internalRequester);
    for (std::uint16_t id : svIds) {
        TQ2::SVBase& sv = *object.getSV(id, internalRequester);
        // Flags are in hex; the switch back to decimal keeps the ids on later lines readable and
        // equal to the golden text.
        out << path << "\\SV\\" << sv.getName() << " id " << id << " type " << sv.getType() << " class "
            << sv.getClassId() << " min " << sv.getAttributeByName("Min").toString() << " max "
            << sv.getAttributeByName("Max").toString() << " default " << sv.getAttributeByName("Default").toString()
            << " value " << sv.getVexValue(internalRequester, false).toString() << " flags " << std::hex
            << sv.getFlags() << std::dec << " labels";
        for (const VexString& label : sv.getEnumLabels())
            out << " '" << label << "'";
        out << '\n';
    }
    std::vector<std::uint32_t> daIds;
    object.getDeviceAbstractions(daIds);
    for (std::uint32_t id : daIds) {
        TQ2::DeviceAbstraction& da = *object.getDeviceAbstraction(id);
        TQ2::DeviceAbstraction::PropertyMap properties;
        da.getAllProperties(properties);
        out << path << "\\DA\\" << da.getName() << " id " << id << " type " << da.getTypeId() << values(properties)
            << '\n';
        // The size is printed as width by height, so a parameter with one element for each of 12
        // bands reads 12x1.
        for (const auto& [parameterId, parameter] : da.getParameters())
            out << path << "\\DA\\" << da.getName() << "\\" << parameter->getName() << " " << parameter->getWidth()
                << "x" << parameter->getHeight() << '\n';
    }
    // A binding holds only numbers. Its SV, DA and parameter are looked up in the same object to
    // print names, so both ends must belong to the object that lists the binding.
    for (TQ2::BindingCallback* callback : object.getBindings()) {
        const TQ2::SVBindingInfo& binding = callback->getBinding().getInfo();
        TQ2::DeviceAbstraction& da = *object.getDeviceAbstraction(binding.getDAId());
        out << path << "\\Binding\\" << object.getSV(binding.getSvId(), internalRequester)->getName() << " "
            << da.getName() << "." << da.getParameter(binding.getParameterId())->getName() << "["
            << binding.getElement().x << "," << binding.getElement().y << "]\n";
    }
    std::vector<std::uint32_t> children;
    object.getChildren(children, internalRequester);
    for (std::uint32_t id : children) {
        // A virtual device lists itself among its children.
        TQ2::VexObject& child = *object.getChild(id, internalRequester);
        if (&child != &object)
            dump(child, path + "\\" + child.getName(), out);
    }
}

TEST_F(ConfigurationFilesTest, SixConfigurationsLoadInOneDesign)
{
    std::vector<std::string> names;
    for (const TQ2::DeviceConfig& config : design)
        names.push_back(config.getName());
    EXPECT_EQ(names, std::vector<std::string>(std::begin(models), std::end(models)));
    for (const TQ2::DeviceConfig& config : design) {
        EXPECT_EQ(config.getNodeAddress(), 0);
        // An ASSERT, because front() below must not be called on an empty list.
        ASSERT_EQ(config.getVDInstances().size(), 1u);
        EXPECT_EQ(config.getVDInstances().front().getVDId(), 0);
    }
}

TEST_F(ConfigurationFilesTest, EveryModelMatchesItsGoldenTable)
{
    for (const char* model : models) {
        std::unique_ptr<TQ2::Device> device = instantiate(model);
        std::ostringstream text;
        TQ2::VD& vd = *device->getNode().getVD(0, internalRequester);
        dump(vd, "\\\\Node", text);
        // The first seven characters, "My VKT ", are dropped: "My VKT KWD312" is compared with
        // KWD312.txt.
        const std::string golden = std::string(QUILLON_GOLDEN_DIR) + "/" + std::string(model).substr(7) + ".txt";
        // When the variable is set, the golden file is overwritten and then read back, so the
        // comparison below passes whatever the model looks like; a real check needs it unset. The
        // temporary stream closes at the end of the statement, before the file is read, and binary
        // mode keeps the line ends as they are.
        if (std::getenv("QUILLON_WRITE_GOLDEN") != nullptr)
            std::ofstream(golden, std::ios::binary) << text.str();
        EXPECT_EQ(text.str(), ReaderTest::readText(golden)) << model;
    }
}

} // namespace

namespace {

TQ2::DAParameterBase& parameter(TQ2::DeviceAbstraction& da, const char* name)
{
    // The map is keyed by id, so a name needs a search through the entries; an unknown one throws.
    for (const auto& entry : da.getParameters())
        if (entry.second->getName() == name)
            return *entry.second;
    throw std::runtime_error(std::string("no parameter ") + name);
}

TEST_F(ConfigurationFilesTest, NamesTheApplicationAddresses)
{
    std::unique_ptr<TQ2::Device> fullRange = instantiate("My VKT KWD312");
    EXPECT_EQ(sv(*fullRange, "Output Gain", "Channel_1_Gain").getId(), 10);
    EXPECT_EQ(sv(*fullRange, "Output Gain", "Channel_1_Mute").getId(), 11);
    TQ2::DeviceAbstraction* peq = object(*fullRange, "Peq").getDeviceAbstraction(VexString("da_ParametricEq"));
    // Each band owns a block of ten ids: Freq and Type are 5 and 9 in band 1, and 115 and 119 in
    // band 12. The parameter behind them is 12 wide, one element per band.
    for (int band = 1; band <= 12; ++band) {
        const std::string prefix = "B_" + std::to_string(band) + "_";
        EXPECT_EQ(sv(*fullRange, "Peq", (prefix + "Freq").c_str()).getId(), 10 * (band - 1) + 5);
        EXPECT_EQ(sv(*fullRange, "Peq", (prefix + "Type").c_str()).getId(), 10 * (band - 1) + 9);
    }
    EXPECT_EQ(parameter(*peq, "p_Frequency").getWidth(), 12u);
    EXPECT_EQ(parameter(*peq, "p_Frequency").getHeight(), 1u);
    EXPECT_EQ(sv(*fullRange, "Delay", "Amount").getAttributeByName("Max").toString(), "5000");
    EXPECT_EQ(sv(*fullRange, "Back Panel", "LanBusEnable").getId(), 25);
    // The parentheses around the vector are needed: the commas inside its braces would otherwise
    // split the arguments of the macro.
    EXPECT_EQ(
        sv(*fullRange, "Back Panel", "Tuning").getEnumLabels(), (std::vector<VexString> { "FullRange", "Monitor" }));
    // The temporary device lives until the end of the full expression, long enough for the
    // reference that sv() returns and for the comparison.
    EXPECT_EQ(sv(*instantiate("My VKT KWD325"), "Back Panel", "Tuning").getEnumLabels(),
        (std::vector<VexString> { "Normal", "Boost" }));

    std::unique_ptr<TQ2::Device> sub = instantiate("My VKT KWD318SBW");
    // This model lacks the Crossover object, yet its VD is still called Node, which object()
    // relies on.
    EXPECT_FALSE(sub->getNode().getVD(0, internalRequester)->hasChild(VexString("Crossover"), internalRequester, true));
    EXPECT_EQ(sub->getNode().getVD(0, internalRequester)->getName(), "Node");
    TQ2::DeviceAbstraction* clip
        = object(*sub, "Output Meters").getDeviceAbstraction(VexString("da_BrennikAmpModule_Clip"));
    // The fallback comes back, which shows that this DA has no KtPath of its own.
    EXPECT_EQ(clip->getProperty("KtPath", TQ2::VexValue(VexString("none"))).toString(), "none");
    EXPECT_EQ(parameter(*clip, "p_AmpClipMeter").getWidth(), 2u);
}

TEST_F(ConfigurationFilesTest, SecondInstantiationSetsTheSameValuesAgain)
{
    std::unique_ptr<TQ2::Device> device = instantiate("My VKT KWD315");
    // Kept across the second instantiation. The same address afterwards shows that the existing SV
    // was found and set again rather than replaced.
    TQ2::SVBase& gain = sv(*device, "Output Gain", "Channel_1_Gain");
    configuration("My VKT KWD315").instantiate(device->getNode());
    EXPECT_EQ(&sv(*device, "Output Gain", "Channel_1_Gain"), &gain);
    // Here apply() only has to finish without throwing on a node that is already built.
    configuration("My VKT KWD315").apply(device->getNode());
    EXPECT_TRUE(configuration("My VKT KWD315").getCreateMissing());
}

// Positions just after each start tag or empty-element tag, and each
// attribute with its leading blank.
struct Places
{
    std::vector<std::size_t> elementEnds;
    // Each pair is a start and a length, ready for erase() and substr().
    std::vector<std::pair<std::size_t, std::size_t>> attributes;
};

Places places(const std::string& text)
{
    Places found;
    bool inTag = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // End tags and the XML declaration are passed over, so only start tags and empty-element
        // tags set inTag.
        if (text[i] == '<' && i + 1 < text.size() && text[i + 1] != '?' && text[i + 1] != '/')
            inTag = true;
        else if (text[i] == '>' && inTag) {
            inTag = false;
            found.elementEnds.push_back(i + 1);
        } else if (inTag && text[i] == ' ' && i + 1 < text.size()
            && std::isalpha(static_cast<unsigned char>(text[i + 1]))) {
            // For <A B="c"> the blank is at 2 and the closing quote at 7, which gives the pair (2,
            // 6); erasing it leaves <A>. The tag's end is recorded as 9, one past the bracket.
            const std::size_t open = text.find('"', i);
            const std::size_t close = text.find('"', open + 1);
            found.attributes.emplace_back(i, close + 1 - i);
            // Jumps over the quoted value, so a blank or a closing bracket inside it is not taken
            // for markup.
            i = close;
        }
    }
    return found;
}

TEST_F(ConfigurationFilesTest, DamagedFilesFailWithoutHarm)
{
    const std::vector<std::string> files = ReaderTest::descriptionTexts(descriptions + "/ConfigurationFiles");
    for (std::size_t index = 0; index < files.size(); ++index) {
        const std::string& text = files[index];
        const std::string file = "configuration file " + std::to_string(index);
        const Places found = places(text);
        // Guards against an empty test: if the scan found nothing, the loops below would pass
        // without trying anything.
        ASSERT_GT(found.attributes.size(), 50u) << file;
        // Damaged text may still load, since some attributes are optional, so finishing normally
        // counts as a pass. A failure must be a TQ2Exception or a ticpp::Exception; these handlers
        // stand before the general one, which would otherwise take the types derived from it.
        const auto attempt = [&](const std::string& damaged, const std::string& what) {
            try {
                // Each attempt has a design and devices of its own, so a half-built result does
                // not reach the next attempt.
                TQ2::DeviceDesign damagedDesign;
                TQ2::CDesignParser(parser).parseText(damaged, damagedDesign);
                for (TQ2::DeviceConfig& config : damagedDesign) {
                    TQ2::Device device(2, 1000, 0, "Damaged");
                    device.setDAFactory(&factory);
                    config.instantiate(device.getNode());
                }
            } catch (const TQ2::TQ2Exception&) {
            } catch (const ticpp::Exception&) {
            } catch (const std::exception& e) {
                ADD_FAILURE() << what << ": " << e.what();
            }
        };
        for (const auto& [start, length] : found.attributes)
            attempt(std::string(text).erase(start, length), file + " without " + text.substr(start, length));
        // A cut straight after such a tag leaves the root element open, so the text is not
        // well-formed XML and the parser has to throw.
        for (std::size_t end : found.elementEnds)
            EXPECT_THROW(TQ2::CDesignParser(parser).parseText(text.substr(0, end), design), ticpp::Exception)
                << file << " cut at " << end;
    }
}

} // namespace

namespace {

TEST_F(ConfigurationFilesTest, InstanceDeclaringItsOwnStateVariablesIsBuiltFromThem)
{
    // One object of an unregistered class, with the given content.
    const auto build = [&](const std::string& content) {
        // This design ends with the call while the returned device lives on, so what is read from
        // the device afterwards does not depend on the parsed configuration.
        TQ2::DeviceDesign own;
        TQ2::CDesignParser(parser).parseText("<Design Version='1'><Device Name='Own'>"
                                             "<VirtualDeviceInstance ID='0' ClassID='1191' Name='N'>"
                                             "<ProcessingObjectInstance ClassID='4444' ID='7' Name='Local'>"
                + content + "</ProcessingObjectInstance></VirtualDeviceInstance></Device></Design>",
            own);
        auto device = std::make_unique<TQ2::Device>(3, 1000, 0, "Own");
        device->setDAFactory(&factory);
        own.front().instantiate(device->getNode());
        return device;
    };
    // The content 5 differs from the default 0, so reading 5 back shows that the element's text
    // was applied.
    std::unique_ptr<TQ2::Device> device
        = build("<StateVariable ID='3' Name='Level' ClassName='UBYTE' Default='0' Min='0' Max='10'>5</StateVariable>");
    TQ2::SVBase& level = sv(*device, "Local", "Level");
    EXPECT_EQ(level.getId(), 3);
    EXPECT_EQ(level.getVexValue(internalRequester, false).toString(), "5");

    // Without a structure of its own, an unregistered class is refused.
    FrameworkTest::expectFailure<TQ2::BadProcessingObjectTypeException>(
        [&] { build(""); }, "Unknown processing object type = 4444\n@ LINE : 1\n Failed on child: Local\n\nIN FILE : ");
}

} // namespace

// The shipped scripts need 14 instructions a run at most and the script host
// about 74 KiB: limits far below the defaults leave all of them running.
TEST(ShippedScripts, FinishFarInsideTheLimits)
{
    // The limits are 1000 instructions and 1 MiB.
    const std::string output = runEveryShippedScript({ 1000, std::size_t(1) << 20 });
    // The comparison is exact, so one message from any script about an error or a limit makes the
    // test fail.
    EXPECT_EQ(output, "Global script compiled ok! \n");
}
