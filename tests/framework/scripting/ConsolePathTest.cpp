#include "scripting/ConsolePath.h"
#include "FixtureDevice.h"
#include "objects/User.h"
#include "objects/VexInterface.h"
#include "scripting/Console.h"
#include "scripting/ObjectPathElement.h"
#include "scripting/SubStringRef.h"
#include "scripting/SvPathElement.h"
#include "scripting/SvValuePathElement.h"
#include "values/Exceptions.h"

#include <gtest/gtest.h>

#include <typeinfo>

using namespace TQ2;
using FrameworkTest::FixtureClasses;

namespace {

const std::string gainPath = "\\\\Node\\Output Gain\\SV\\Channel_1_Gain";

// A console over the fixture loudspeaker.
class ConsolePaths : public ::testing::Test
{
protected:
    // The message of the ConsoleException that resolving the text raises;
    // empty when it resolves.
    std::string failure(const std::string& text)
    {
        try {
            console.resolvePath(text, path);
        } catch (const ConsoleException& e) {
            return e.what();
        }
        return {};
    }
    std::string resolved(const std::string& text)
    {
        console.resolvePath(text, path);
        return console.printPath(path);
    }
    double display(std::uint32_t objectId, std::uint16_t svId = 1)
    {
        return device->getInterface().getSVDisplayValue(LocalSVAddress(0, objectId, svId), internalRequester);
    }
    void clearGain()
    {
        device->getInterface().setSVDisplayValue(LocalSVAddress(0, FixtureClasses::GainId, 1), 0, internalRequester);
    }
    bool gainEnabled()
    {
        return device->getInterface().isSVEnabled(LocalSVAddress(0, FixtureClasses::GainId, 1), internalRequester);
    }

    FixtureClasses classes;
    std::unique_ptr<Device> device = FrameworkTest::makeFixtureDevice();
    Console console { &device->getInterface(), false };
    ConsolePath path;
};

std::vector<std::string> split(const Console& console, const std::string& text)
{
    std::vector<SubStringRef> tokens;
    console.splitPath(SubStringRef(text, 0, text.size()), tokens);
    std::vector<std::string> pieces;
    for (const SubStringRef& token : tokens)
        pieces.push_back(token.toString());
    return pieces;
}

} // namespace

TEST(SubStringRef, WithoutATextNothingIsCopiedOrEqual)
{
    std::string target = "kept";
    SubStringRef none;
    none.copyTo(target);
    EXPECT_EQ(target, "kept");
    EXPECT_FALSE(none.equals(""));
    const std::string text = "abcdef";
    SubStringRef piece(text, 2, 3);
    EXPECT_TRUE(piece.equals("cde"));
    EXPECT_FALSE(piece.equals("cd"));
    EXPECT_FALSE(piece.equals("cdef"));
}

TEST_F(ConsolePaths, SplittingKeepsEmptyNamesButNoTrailingOne)
{
    const struct
    {
        std::string text;
        std::vector<std::string> tokens;
    } cases[] = {
        { gainPath, { "\\\\", "Node", "Output Gain", "SV", "Channel_1_Gain" } },
        { "Node\\Output Gain", { "Node", "Output Gain" } },
        { "\\\\Node\\", { "\\\\", "Node" } },
        { "\\Node", { "", "Node" } },
        { "\\\\Node\\\\Output Gain", { "\\\\", "Node", "", "Output Gain" } },
        { "\\\\\\Node", { "\\\\", "", "Node" } },
        { "", {} },
        { "\\\\", { "\\\\" } },
        { "Node\\\\\\", { "Node", "", "" } },
        // The prefix counts only at the start.
        { "Node\\\\\\\\", { "Node", "", "", "" } },
    };
    for (const auto& c : cases)
        EXPECT_EQ(split(console, c.text), c.tokens) << c.text;

    // Only the given piece of a longer text is split.
    const std::string line = "get Node\\Peq rest";
    std::vector<SubStringRef> tokens;
    console.splitPath(SubStringRef(line, 4, 8), tokens);
    ASSERT_EQ(tokens.size(), 2u);
    EXPECT_EQ(tokens[1].toString(), "Peq");
}

TEST_F(ConsolePaths, ResolutionNamesExactlyWhatTheTextSays)
{
    const struct
    {
        std::string text;
        std::string scope;
    } cases[] = {
        { "", "\\\\" },
        { "\\\\", "\\\\" },
        { gainPath, gainPath },
        { "Node\\Output Gain\\SV\\Channel_1_Gain", gainPath },
        { "\\\\Node\\Output Gain\\", "\\\\Node\\Output Gain" },
        { "\\\\Node\\Peq\\Band 1\\Shelf\\SV\\Slope", "\\\\Node\\Peq\\Band 1\\Shelf\\SV\\Slope" },
        { gainPath + "\\$", gainPath + "\\$" },
        { gainPath + "\\Sensor", gainPath + "\\Sensor" },
        { gainPath + "\\step", gainPath + "\\step" },
        { gainPath + "\\AT\\Instance_Flags", gainPath + "\\AT\\Instance_Flags" },
        { gainPath + "\\EN", gainPath + "\\EN" },
        { "\\\\Node\\Output Gain\\SV\\*\\%", "\\\\Node\\Output Gain\\SV\\*\\%" },
        { "\\\\Node\\Peq\\DA\\PeqDA", "\\\\Node\\Peq\\DA\\PeqDA" },
        { "\\\\Node\\AT\\Class_Name", "\\\\Node\\AT\\Class_Name" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(resolved(c.text), c.scope) << c.text;
}

TEST_F(ConsolePaths, UnknownNamesFailWithTheMessageOfTheElementThatLooked)
{
    const struct
    {
        std::string text;
        std::string message;
    } cases[] = {
        { "\\Node", "VD not found" },
        { "\\\\node", "VD not found" },
        { "\\\\Node\\\\Output Gain", "Child object not found" },
        { "\\\\Node\\..", "Child object not found" },
        { "\\\\Node\\Output  Gain", "Child object not found" },
        { "\\\\Node\\Output Gain\\SV\\Nothing", "SV not found" },
        { gainPath + "\\min", "Error" },
        { gainPath + "\\$\\x", "Child not found" },
        { gainPath + "\\AT\\Unit", "Attribute not found" },
        { gainPath + "\\EN\\0", "Enum not found" },
        { "\\\\Node\\Output Gain\\SV\\*\\Min", "Child not found" },
        { "\\\\Node\\AT\\Nothing", "Attribute not found" },
        { "\\\\Node\\Peq\\DA\\Nothing", "DA not found" },
        { "\\\\Node\\Peq\\DA\\PeqDA\\Nothing", "Child not found" },
        // The console is confined to its own device.
        { "\\\\this\\Node", "VD not found" },
        { "\\\\Speaker\\Node", "VD not found" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(failure(c.text), c.message) << c.text;
}

TEST_F(ConsolePaths, AFailureKeepsWhatWasFoundBeforeIt)
{
    EXPECT_EQ(failure("\\\\Node\\Peq\\Nothing\\SV"), "Child object not found");
    EXPECT_EQ(console.printPath(path), "\\\\Node\\Peq");
    ASSERT_EQ(path.size(), 3u);

    // Resolving again starts from the root and reuses the object element of a depth.
    ConsolePathElement* peq = path.at(2);
    EXPECT_EQ(resolved("\\\\Node\\Output Gain"), "\\\\Node\\Output Gain");
    EXPECT_EQ(path.at(2), peq);
    EXPECT_EQ(peq->getName(), "Output Gain");
    EXPECT_EQ(resolved("\\\\Node"), "\\\\Node");
    EXPECT_EQ(path.size(), 2u);
}

TEST_F(ConsolePaths, ReservedTokensHideObjectsOfTheSameName)
{
    FixtureClasses::child(*device->getNode().getVD(0, internalRequester), 9, FixtureClasses::GainClass, "SV");
    EXPECT_EQ(resolved("\\\\Node\\SV"), "\\\\Node\\SV");
    EXPECT_EQ(dynamic_cast<ObjectPathElement*>(path.top()), nullptr);
}

TEST_F(ConsolePaths, InNumberModeOnlyDevicesAttributesAndDasAreFoundByName)
{
    console.setNameMode(0);
    EXPECT_EQ(failure("\\\\Node"), "VD not found");
    console.setNameMode(1);
    EXPECT_EQ(resolved("\\\\Node\\Peq"), "\\\\Node\\Peq");
    console.setNameMode(0);
    EXPECT_THROW(path.top()->getChild("Band 1", path), ConsoleException);
    path.pop();
    console.setNameMode(1);
    path.top()->getChild("Output Gain", path);
    console.setNameMode(0);
    try {
        path.top()->getChild("SV", path);
        path.top()->getChild("Channel_1_Gain", path);
        FAIL();
    } catch (const ConsoleException& e) {
        EXPECT_STREQ(e.what(), "SV not found");
    }
    path.pop();
    path.top()->getChild("AT", path);
    path.top()->getChild("Class_Name", path);
    EXPECT_EQ(console.printPath(path), "\\\\Node\\Output Gain\\AT\\Class_Name");
}

TEST_F(ConsolePaths, ScopeChangesGoUpAndBackToTheRoot)
{
    console.changeScope("\\\\Node\\Output Gain\\SV");
    EXPECT_EQ(console.getScopeText(), "\\\\Node\\Output Gain\\SV");
    console.changeScope("..\\..\\Peq");
    EXPECT_EQ(console.getScopeText(), "\\\\Node\\Peq");
    console.saveScope();
    console.changeScope("\\\\Node\\..");
    EXPECT_EQ(console.getScopeText(), "\\\\");
    console.changeScope("..");
    EXPECT_EQ(console.getScopeText(), "\\\\");
    console.restoreScope();
    EXPECT_EQ(console.getScopeText(), "\\\\Node\\Peq");
    console.changeScope("Band 1\\Shelf\\SV\\Slope\\%");
    console.saveScope();
    console.changeScope("\\\\");
    console.restoreScope();
    EXPECT_EQ(console.getScopeText(), "\\\\Node\\Peq\\Band 1\\Shelf\\SV\\Slope\\%");
}

TEST_F(ConsolePaths, TheDevicesRootNamesThisAndOtherDevices)
{
    std::unique_ptr<Device> other = FrameworkTest::makeFixtureDevice(2, 1001);
    console.addInterface(&other->getInterface());
    console.setDevicesRoot(true);
    EXPECT_EQ(resolved("\\\\this\\Node\\Peq"), "\\\\this\\Node\\Peq");
    EXPECT_EQ(path.top()->getDeviceId(), 1u);
    EXPECT_EQ(resolved("\\\\Speaker\\Node\\Peq"), "\\\\Speaker\\Node\\Peq");
    EXPECT_EQ(path.top()->getDeviceId(), 2u);
    EXPECT_EQ(failure("\\\\Nobody"), "Device not found");
    EXPECT_EQ(failure("\\Node"), "Device not found");

    std::vector<VexString> names;
    std::vector<VexString> values;
    console.listChildren(names, values);
    EXPECT_EQ(names, (std::vector<VexString> { "this", "Speaker" }));

    // A device the console forgot can no longer be reached through a path kept from before.
    EXPECT_EQ(console.removeInterface(&other->getInterface()), 1u);
    EXPECT_EQ(failure("\\\\Speaker"), "Device not found");
    console.resolvePath("\\\\this\\Node\\Output Gain\\SV\\Channel_1_Gain", path);
    console.setDevicesRoot(false);
    EXPECT_EQ(console.getScopeText(), "\\\\");
    EXPECT_EQ(console.getScope().size(), 1u);
}

TEST_F(ConsolePaths, SetOnTheTopElementReachesTheSvThroughItsLaw)
{
    console.resolvePath(gainPath, path);
    EXPECT_TRUE(path.top()->set("-12"));
    EXPECT_DOUBLE_EQ(display(FixtureClasses::GainId), -12);

    ConsolePath meters;
    console.resolvePath("\\\\Node\\Output Meters\\SV\\XLR_In1", meters);
    EXPECT_TRUE(meters.top()->set("-3"));
    EXPECT_DOUBLE_EQ(display(FixtureClasses::MetersId), -3);

    VexString reply;
    path.top()->get("", false, reply, "");
    EXPECT_EQ(reply.front(), '"');
    EXPECT_NE(reply.find("-12"), std::string::npos);
}

TEST_F(ConsolePaths, ViewsReadAndWriteTheirOwnSide)
{
    const struct
    {
        std::string view;
        std::string written;
        bool answer;
        double display;
    } cases[] = {
        { "$", "4", true, 4 },
        { "f", " -2e0", true, -2 },
        { "f", "none", true, 0 },
        { "r", "7", true, 7 },
        { "Type", "1", false, 0 },
        { "Sensor", "true", false, 0 },
        { "*", "9", true, 0 },
    };
    for (const auto& c : cases) {
        clearGain();
        console.resolvePath(gainPath + "\\" + c.view, path);
        EXPECT_EQ(path.top()->set(c.written), c.answer) << c.view;
        EXPECT_DOUBLE_EQ(display(FixtureClasses::GainId), c.display) << c.view << " " << c.written;
    }

    console.resolvePath(gainPath + "\\Enabled", path);
    path.top()->set("True");
    EXPECT_FALSE(gainEnabled());
    VexString reply;
    path.top()->get("", false, reply, "");
    EXPECT_EQ(reply, "\"false\"");
    path.top()->set("true");
    EXPECT_TRUE(gainEnabled());

    const struct
    {
        std::string view;
        std::string reply;
    } reads[] = {
        { "step", "\"\"" },
        { "Sensor", "\"false\"" },
        { "r", "\"0\"" },
    };
    clearGain();
    for (const auto& r : reads) {
        console.resolvePath(gainPath + "\\" + r.view, path);
        reply.clear();
        path.top()->get("", false, reply, "");
        EXPECT_EQ(reply, r.reply) << r.view;
    }
}

TEST_F(ConsolePaths, ResolvingConstructorsKeepOnlyTheAddress)
{
    std::unique_ptr<SvPathElement> gain;
    std::unique_ptr<ObjectPathElement> vd;
    {
        Console temporary(&device->getInterface(), false);
        gain = std::make_unique<SvPathElement>(temporary, gainPath);
        vd = std::make_unique<ObjectPathElement>(temporary, "\\\\Node");
        EXPECT_THROW(SvPathElement(temporary, "\\\\Node\\Output Gain\\SV"), std::bad_cast);
        EXPECT_THROW(ObjectPathElement(temporary, gainPath), std::bad_cast);
        EXPECT_THROW(SvPathElement(temporary, "\\\\Node\\Output Gain\\SV\\Nothing"), ConsoleException);
    }
    EXPECT_EQ(gain->getAddress(), LocalSVAddress(0, FixtureClasses::GainId, 1));
    EXPECT_EQ(gain->getName(), "Channel_1_Gain");
    EXPECT_EQ(gain->getDeviceId(), 1u);
    EXPECT_EQ(gain->getConsole(), nullptr);
    EXPECT_EQ(gain->getParent(), nullptr);
    EXPECT_EQ(vd->getAddress(), LocalObjectAddress(0, 0));
    EXPECT_EQ(vd->getConsole(), nullptr);
    // Nothing is left to follow: an operation on the copy fails cleanly.
    EXPECT_THROW(gain->set("1"), TQ2Exception);

    const ObjectPathElement shelf(console, "\\\\Node\\Peq\\Band 1\\Shelf");
    EXPECT_EQ(shelf.getAddress(), LocalObjectAddress(0, FixtureClasses::ShelfId));
}

TEST_F(ConsolePaths, ListingsStartWithTheWayBackBelowTheRoot)
{
    std::vector<VexString> names;
    std::vector<VexString> values;
    console.listChildren(names, values);
    EXPECT_EQ(names, (std::vector<VexString> { "Node" }));

    names.clear();
    console.changeScope("Node");
    console.listChildren(names, values);
    EXPECT_EQ(names, (std::vector<VexString> { "..", "Output Gain", "Output Meters", "Peq", "SV", "AT", "DA" }));

    names.clear();
    console.setNameMode(0);
    console.listChildren(names, values);
    EXPECT_EQ(names, (std::vector<VexString> { "..", "1", "2", "3", "SV", "AT", "DA" }));
    console.setNameMode(1);

    names.clear();
    values.clear();
    console.changeScope("Output Meters\\SV");
    console.listChildren(names, values);
    EXPECT_EQ(names, (std::vector<VexString> { "..", "XLR_In1", "XLR_In2", "*" }));
    ASSERT_EQ(values.size(), 4u);
    EXPECT_FALSE(values[1].empty());

    names.clear();
    console.changeScope("\\\\Node\\Peq\\DA");
    console.listChildren(names, values);
    EXPECT_EQ(names, (std::vector<VexString> { "..", "PeqDA" }));
}

TEST_F(ConsolePaths, SecretsAreMaskedInListingsAndGets)
{
    console.resolvePath("\\\\Node\\AT\\User_Password_A", path);
    device->getInterface().setAttributeText(LocalAttributeAddress(0, 0, 12), "secret", internalRequester);
    VexString reply;
    path.top()->get("", false, reply, "");
    EXPECT_EQ(reply, "\"********\"");

    std::vector<VexString> names;
    std::vector<VexString> values;
    path.pop();
    path.top()->listChildren(names, values);
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (names[i].find("Password") != std::string::npos) {
            EXPECT_EQ(values[i], "********") << names[i];
        }
        EXPECT_EQ(values[i].find("secret"), std::string::npos);
    }
}

TEST_F(ConsolePaths, WithAUserTableValuesAreReadAndChangedAsTheConsole)
{
    UserTable users;
    console.setUserTable(&users);
    EXPECT_EQ(console.getAddress()->session.id, 0);

    // Names are still looked up, but nothing is read or changed without rights.
    const struct
    {
        std::string path;
        std::string value;
    } cases[] = {
        { gainPath, "-3" },
        { gainPath + "\\Enabled", "false" },
        { gainPath + "\\step", "1" },
        { gainPath + "\\f", "-3" },
    };
    for (const auto& c : cases) {
        console.resolvePath(c.path, path);
        EXPECT_THROW(path.top()->set(c.value), TQ2Exception) << c.path;
        VexString reply;
        if (c.path != gainPath + "\\step") {
            EXPECT_THROW(path.top()->get("", false, reply, ""), TQ2Exception) << c.path;
        }
    }
    EXPECT_DOUBLE_EQ(display(FixtureClasses::GainId), 0);
    EXPECT_TRUE(gainEnabled());

    console.resolvePath("\\\\Node\\Output Gain\\SV", path);
    std::vector<VexString> names;
    std::vector<VexString> values;
    path.top()->listChildren(names, values);
    EXPECT_EQ(names, (std::vector<VexString> { "..", "*" }));
}
