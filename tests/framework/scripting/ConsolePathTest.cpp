/*
 * Checks how a console turns text with backslashes into a chain of path elements, and what the
 * element at the end then reads, writes and lists. Most tests share the fixture's console and one
 * path that is resolved again and again, so they also cover reuse of a filled path. Results are
 * compared with the device read directly, past the console. The later tests use outcome to compare
 * a resolution before and after a change, with World supplying a new device, console and user
 * table for each change.
 */
#include "scripting/ConsolePath.h"
#include "FixtureDevice.h"
#include "objects/Attribute.h"
#include "objects/User.h"
#include "objects/VexInterface.h"
#include "objects/VexObjectSettings.h"
#include "scripting/AtPathElement.h"
#include "scripting/Console.h"
#include "scripting/DaPathElement.h"
#include "scripting/ObjectPathElement.h"
#include "scripting/SubStringRef.h"
#include "scripting/SvPathElement.h"
#include "scripting/SvValuePathElement.h"
#include "values/Exceptions.h"

#include <gtest/gtest.h>

#include <functional>
#include <typeinfo>

using namespace TQ2;
using FrameworkTest::FixtureClasses;
using FrameworkTest::gainPath;

namespace {

// A console over the fixture loudspeaker.
class ConsolePaths : public ::testing::Test
{
protected:
    // The message of the ConsoleException that resolving the text raises;
    // empty when it resolves.
    std::string failure(const std::string& text)
    {
        // Only ConsoleException becomes a message; anything else escapes and fails the test. The
        // path keeps whatever was resolved before the failure, which some tests inspect
        // afterwards.
        try {
            console.resolvePath(text, path);
        } catch (const ConsoleException& e) {
            return e.what();
        }
        return {};
    }
    std::string resolved(const std::string& text)
    {
        // Resolving and printing again makes a round trip, so the result is the console's own
        // spelling of the path: a trailing backslash, for example, is gone. A text that does not
        // resolve throws out of here.
        console.resolvePath(text, path);
        return console.printPath(path);
    }
    double display(std::uint32_t objectId, std::uint16_t svId = 1)
    {
        // Reads from the device as the internal requester, so the check depends neither on the
        // console's path elements nor on the rights of its session.
        return device->getInterface().getSVDisplayValue(LocalSVAddress(0, objectId, svId), internalRequester);
    }
    void clearGain()
    {
        // Puts the gain back to 0, so that a row that writes nothing cannot pass on the value of
        // the row before.
        device->getInterface().setSVDisplayValue(LocalSVAddress(0, FixtureClasses::GainId, 1), 0, internalRequester);
    }
    bool gainEnabled()
    {
        return device->getInterface().isSVEnabled(LocalSVAddress(0, FixtureClasses::GainId, 1), internalRequester);
    }

    // The order of these members matters: the classes are registered before the device is built
    // from them, and the console, which points at the device's interface, is destroyed before the
    // device.
    FixtureClasses classes;
    std::unique_ptr<Device> device = FrameworkTest::makeFixtureDevice();
    Console console { &device->getInterface(), false };
    ConsolePath path;
};

std::vector<std::string> split(const Console& console, const std::string& text)
{
    // The tokens refer to pieces of the text, so they are copied into strings before the text can
    // go away.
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
    // A reference without a text differs from one to an empty text: it does not even equal "", and
    // copying it leaves the target as it was.
    SubStringRef none;
    none.copyTo(target);
    EXPECT_EQ(target, "kept");
    EXPECT_FALSE(none.equals(""));
    const std::string text = "abcdef";
    // Start 2 and length 3 pick "cde" out of "abcdef". Both a shorter and a longer text must
    // differ, so equality covers the whole piece and not just a common prefix.
    SubStringRef piece(text, 2, 3);
    EXPECT_TRUE(piece.equals("cde"));
    EXPECT_FALSE(piece.equals("cd"));
    EXPECT_FALSE(piece.equals("cdef"));
}

TEST_F(ConsolePaths, SplittingKeepsEmptyNamesButNoTrailingOne)
{
    // A leading double backslash is a token of its own; after that each single backslash ends a
    // name, even an empty one. "Node" followed by three backslashes therefore gives "Node" and two
    // empty names, and the empty rest after the last backslash is dropped.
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
    // Start 4 and length 8 cover exactly "Node\Peq", so neither the command before it nor " rest"
    // after it may show up in the tokens.
    console.splitPath(SubStringRef(line, 4, 8), tokens);
    ASSERT_EQ(tokens.size(), 2u);
    EXPECT_EQ(tokens[1].toString(), "Peq");
}

TEST_F(ConsolePaths, ResolutionNamesExactlyWhatTheTextSays)
{
    // An empty text stands for the root, and a path without the leading double backslash resolves
    // to the same end as one with it. All rows fill the same path, so each also shows that nothing
    // of the previous row remains.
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
    // The message tells at which level the lookup stopped: the root looks for a VD, an object for
    // a child object, and the SV, AT and DA elements for their own kind. Names must match exactly,
    // in case and in the number of spaces. An empty name is looked up like any other, and ".." is
    // no child here, although changeScope accepts it.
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
    // The elements found so far stay in the path: the root, Node and Peq, which makes three.
    EXPECT_EQ(console.printPath(path), "\\\\Node\\Peq");
    ASSERT_EQ(path.size(), 3u);

    // Resolving again starts from the root and reuses the object element of a depth.
    ConsolePathElement* peq = path.at(2);
    // Only the contents of the element at depth 2 change, not its address. A pointer kept from an
    // earlier resolution thus describes another object after the next one, here Output Gain
    // instead of Peq.
    EXPECT_EQ(resolved("\\\\Node\\Output Gain"), "\\\\Node\\Output Gain");
    EXPECT_EQ(path.at(2), peq);
    EXPECT_EQ(peq->getName(), "Output Gain");
    EXPECT_EQ(resolved("\\\\Node"), "\\\\Node");
    EXPECT_EQ(path.size(), 2u);
}

TEST_F(ConsolePaths, ReservedTokensHideObjectsOfTheSameName)
{
    // Adds a real object named "SV" below the VD, so that the name could mean either the object or
    // the reserved token.
    FixtureClasses::child(*device->getNode().getVD(0, internalRequester), 9, FixtureClasses::GainClass, "SV");
    EXPECT_EQ(resolved("\\\\Node\\SV"), "\\\\Node\\SV");
    // The top is not an object element, so the token won and the child cannot be reached by this
    // name.
    EXPECT_EQ(dynamic_cast<ObjectPathElement*>(path.top()), nullptr);
}

TEST_F(ConsolePaths, InNumberModeOnlyDevicesAttributesAndDasAreFoundByName)
{
    // With mode 0 the VD name is not found, so the test switches to mode 1 whenever it needs to
    // get further down by name, and back to 0 for the lookup under test.
    console.setNameMode(0);
    EXPECT_EQ(failure("\\\\Node"), "VD not found");
    console.setNameMode(1);
    EXPECT_EQ(resolved("\\\\Node\\Peq"), "\\\\Node\\Peq");
    console.setNameMode(0);
    EXPECT_THROW(path.top()->getChild("Band 1", path), ConsoleException);
    // The failed lookup added nothing, so this removes Peq and leaves Node on top.
    path.pop();
    console.setNameMode(1);
    // getChild puts the element it finds on the path, which is how the path grows step by step
    // here.
    path.top()->getChild("Output Gain", path);
    console.setNameMode(0);
    try {
        // The reserved token is found in number mode too; it is the SV name on the next line that
        // has to fail.
        path.top()->getChild("SV", path);
        path.top()->getChild("Channel_1_Gain", path);
        FAIL();
    } catch (const ConsoleException& e) {
        EXPECT_STREQ(e.what(), "SV not found");
    }
    // Removes the SV element that was added before the failure, so that the attribute lookup
    // starts at Output Gain.
    path.pop();
    path.top()->getChild("AT", path);
    path.top()->getChild("Class_Name", path);
    EXPECT_EQ(console.printPath(path), "\\\\Node\\Output Gain\\AT\\Class_Name");
}

TEST_F(ConsolePaths, ScopeChangesGoUpAndBackToTheRoot)
{
    console.changeScope("\\\\Node\\Output Gain\\SV");
    EXPECT_EQ(console.getScopeText(), "\\\\Node\\Output Gain\\SV");
    // Starts at the SV element: the first ".." leads to Output Gain, the second to Node, and from
    // there Peq is found.
    console.changeScope("..\\..\\Peq");
    EXPECT_EQ(console.getScopeText(), "\\\\Node\\Peq");
    console.saveScope();
    // A path from the root may contain ".." as well: down to Node and up again ends at the root.
    console.changeScope("\\\\Node\\..");
    EXPECT_EQ(console.getScopeText(), "\\\\");
    // Going up from the root is no error and stays there.
    console.changeScope("..");
    EXPECT_EQ(console.getScopeText(), "\\\\");
    // Brings back the scope saved at Peq, although the scope has changed twice since.
    console.restoreScope();
    EXPECT_EQ(console.getScopeText(), "\\\\Node\\Peq");
    console.changeScope("Band 1\\Shelf\\SV\\Slope\\%");
    // Saves a scope that ends in a view of an SV, to show that restoring covers every depth and
    // not only objects.
    console.saveScope();
    console.changeScope("\\\\");
    console.restoreScope();
    EXPECT_EQ(console.getScopeText(), "\\\\Node\\Peq\\Band 1\\Shelf\\SV\\Slope\\%");
}

TEST_F(ConsolePaths, TheDevicesRootNamesThisAndOtherDevices)
{
    // The second device gets id 2, which is how the checks below tell it from the console's own
    // device with id 1.
    std::unique_ptr<Device> other = FrameworkTest::makeFixtureDevice(2, 1001);
    console.addInterface(&other->getInterface());
    // From here on the first name after the root is a device: "this" for the console's own one,
    // otherwise the device's name. Without it the same texts fail with "VD not found".
    console.setDevicesRoot(true);
    EXPECT_EQ(resolved("\\\\this\\Node\\Peq"), "\\\\this\\Node\\Peq");
    EXPECT_EQ(path.top()->getDeviceId(), 1u);
    EXPECT_EQ(resolved("\\\\Speaker\\Node\\Peq"), "\\\\Speaker\\Node\\Peq");
    EXPECT_EQ(path.top()->getDeviceId(), 2u);
    EXPECT_EQ(failure("\\\\Nobody"), "Device not found");
    // The single backslash makes an empty first name, which is now looked up as a device and no
    // longer as a VD.
    EXPECT_EQ(failure("\\Node"), "Device not found");

    std::vector<VexString> names;
    std::vector<VexString> values;
    console.listChildren(names, values);
    EXPECT_EQ(names, (std::vector<VexString> { "this", "Speaker" }));

    // A device the console forgot can no longer be reached through a path kept from before.
    EXPECT_EQ(console.removeInterface(&other->getInterface()), 1u);
    EXPECT_EQ(failure("\\\\Speaker"), "Device not found");
    console.resolvePath("\\\\this\\Node\\Output Gain\\SV\\Channel_1_Gain", path);
    // Switching the mode leaves the scope at the bare root, with one element and no device below
    // it.
    console.setDevicesRoot(false);
    EXPECT_EQ(console.getScopeText(), "\\\\");
    EXPECT_EQ(console.getScope().size(), 1u);
}

TEST_F(ConsolePaths, SetOnTheTopElementReachesTheSvThroughItsLaw)
{
    console.resolvePath(gainPath, path);
    EXPECT_TRUE(path.top()->set("-12"));
    EXPECT_DOUBLE_EQ(display(FixtureClasses::GainId), -12);

    // A second path is used, so that the first still ends at the gain for the read further down.
    ConsolePath meters;
    console.resolvePath("\\\\Node\\Output Meters\\SV\\XLR_In1", meters);
    EXPECT_TRUE(meters.top()->set("-3"));
    EXPECT_DOUBLE_EQ(display(FixtureClasses::MetersId), -3);

    VexString reply;
    path.top()->get("", false, reply, "");
    // The value comes back in quotes; the number is only searched for, so its exact format is left
    // open.
    EXPECT_EQ(reply.front(), '"');
    EXPECT_NE(reply.find("-12"), std::string::npos);
}

TEST_F(ConsolePaths, ViewsReadAndWriteTheirOwnSide)
{
    // Each row starts from a gain of 0 and gives the answer of set and the gain afterwards. The
    // view "f" accepts a leading blank and an exponent, so " -2e0" becomes -2. For "none" and for
    // "*" the answer is true although the gain reads 0 afterwards, so a true answer does not prove
    // that the written text arrived as a value.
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
    // Only the lower case "true" enables: with a capital letter the text counts as false and
    // disables the SV, as the next lines show.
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
    // The loop above leaves its last values behind, and the "r" row expects 0.
    clearGain();
    for (const auto& r : reads) {
        console.resolvePath(gainPath + "\\" + r.view, path);
        // Empties the reply, so that no text of the row before can be taken for this one's answer.
        reply.clear();
        path.top()->get("", false, reply, "");
        EXPECT_EQ(reply, r.reply) << r.view;
    }
}

TEST_F(ConsolePaths, ResolvingConstructorsKeepOnlyTheAddress)
{
    // Declared outside the block, so that both elements outlive the console that resolved them.
    std::unique_ptr<SvPathElement> gain;
    std::unique_ptr<ObjectPathElement> vd;
    {
        Console temporary(&device->getInterface(), false);
        gain = std::make_unique<SvPathElement>(temporary, gainPath);
        vd = std::make_unique<ObjectPathElement>(temporary, "\\\\Node");
        // The text resolves, but its end is not of the wanted kind: first an SV list, then an SV
        // where an object is asked for. That gives std::bad_cast, while a text that does not
        // resolve gives ConsoleException.
        EXPECT_THROW(SvPathElement(temporary, "\\\\Node\\Output Gain\\SV"), std::bad_cast);
        EXPECT_THROW(ObjectPathElement(temporary, gainPath), std::bad_cast);
        EXPECT_THROW(SvPathElement(temporary, "\\\\Node\\Output Gain\\SV\\Nothing"), ConsoleException);
    }
    // Address, name and device id are copies and remain usable. Console and parent are null, since
    // both belonged to the temporary console that is gone by now.
    EXPECT_EQ(gain->getAddress(), LocalSVAddress(0, FixtureClasses::GainId, 1));
    EXPECT_EQ(gain->getName(), "Channel_1_Gain");
    EXPECT_EQ(gain->getDeviceId(), 1u);
    EXPECT_EQ(gain->getConsole(), nullptr);
    EXPECT_EQ(gain->getParent(), nullptr);
    EXPECT_EQ(vd->getAddress(), LocalObjectAddress(0, 0));
    EXPECT_EQ(vd->getConsole(), nullptr);
    // Nothing is left to follow: an operation on the copy fails cleanly.
    EXPECT_THROW(gain->set("1"), TQ2Exception);

    // An object several levels down works the same way; its address holds just the VD and the
    // object id, nothing of the objects between.
    const ObjectPathElement shelf(console, "\\\\Node\\Peq\\Band 1\\Shelf");
    EXPECT_EQ(shelf.getAddress(), LocalObjectAddress(0, FixtureClasses::ShelfId));
}

TEST_F(ConsolePaths, ListingsStartWithTheWayBackBelowTheRoot)
{
    std::vector<VexString> names;
    std::vector<VexString> values;
    console.listChildren(names, values);
    // The root has no parent, so ".." is missing here and comes first in the listings below.
    EXPECT_EQ(names, (std::vector<VexString> { "Node" }));

    names.clear();
    console.changeScope("Node");
    console.listChildren(names, values);
    EXPECT_EQ(names, (std::vector<VexString> { "..", "Output Gain", "Output Meters", "Peq", "SV", "AT", "DA" }));

    names.clear();
    // In number mode the child objects are listed by id, here 1 to 3, while SV, AT and DA keep
    // their names.
    console.setNameMode(0);
    console.listChildren(names, values);
    EXPECT_EQ(names, (std::vector<VexString> { "..", "1", "2", "3", "SV", "AT", "DA" }));
    console.setNameMode(1);

    names.clear();
    // The values have to be cleared as well this time, because their count is compared with that
    // of the names below.
    values.clear();
    console.changeScope("Output Meters\\SV");
    console.listChildren(names, values);
    EXPECT_EQ(names, (std::vector<VexString> { "..", "XLR_In1", "XLR_In2", "*" }));
    ASSERT_EQ(values.size(), 4u);
    // Names and values run in parallel, so index 1 is the value of XLR_In1, after the entry for
    // "..".
    EXPECT_FALSE(values[1].empty());

    names.clear();
    console.changeScope("\\\\Node\\Peq\\DA");
    console.listChildren(names, values);
    EXPECT_EQ(names, (std::vector<VexString> { "..", "PeqDA" }));
}

TEST_F(ConsolePaths, SecretsAreMaskedInListingsAndGets)
{
    console.resolvePath("\\\\Node\\AT\\User_Password_A", path);
    // Written past the console, so that there is a real text that could leak into the reply.
    device->getInterface().setAttributeText(LocalAttributeAddress(0, 0, 12), "secret", internalRequester);
    VexString reply;
    path.top()->get("", false, reply, "");
    EXPECT_EQ(reply, "\"********\"");

    std::vector<VexString> names;
    std::vector<VexString> values;
    // Goes up to the attribute list, which must hide the password just as the single read does.
    path.pop();
    path.top()->listChildren(names, values);
    for (std::size_t i = 0; i < names.size(); ++i) {
        // Password attributes must show the mask, and the stored text must not turn up under any
        // name, masked or not.
        if (names[i].find("Password") != std::string::npos) {
            EXPECT_EQ(values[i], "********") << names[i];
        }
        EXPECT_EQ(values[i].find("secret"), std::string::npos);
    }
}

TEST_F(ConsolePaths, WithAUserTableValuesAreReadAndChangedAsTheConsole)
{
    UserTable users;
    // A user table without a login leaves the console on session 0, which has been given no rights
    // on the device.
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
        // Resolving the path succeeds; it is the change that is refused. A test that only resolves
        // would therefore not notice missing rights on an SV.
        EXPECT_THROW(path.top()->set(c.value), TQ2Exception) << c.path;
        VexString reply;
        // The step view is left out of the read check; in the test of the views above it answers
        // with empty quotes instead of a value.
        if (c.path != gainPath + "\\step") {
            EXPECT_THROW(path.top()->get("", false, reply, ""), TQ2Exception) << c.path;
        }
    }
    // Read as the internal requester, which shows that the refused changes really left the device
    // alone and did not just throw afterwards.
    EXPECT_DOUBLE_EQ(display(FixtureClasses::GainId), 0);
    EXPECT_TRUE(gainEnabled());

    console.resolvePath("\\\\Node\\Output Gain\\SV", path);
    std::vector<VexString> names;
    std::vector<VexString> values;
    path.top()->listChildren(names, values);
    // The SVs themselves are missing from the list without rights; the way back and the wildcard
    // remain.
    EXPECT_EQ(names, (std::vector<VexString> { "..", "*" }));
}

namespace {

std::string addressText(const LocalObjectAddress& address)
{
    // Gives the VD id and the object id, so the gain object of VD 0 becomes "0/1".
    return std::to_string(address.vdId) + "/" + std::to_string(address.objectId);
}

// What the text resolves to: the printed path and the address of its end, or
// the message of the failure.
std::string outcome(Console& console, const std::string& text, ConsolePath& path)
{
    try {
        console.resolvePath(text, path);
    } catch (const ConsoleException& e) {
        return e.what();
    }
    // Stays empty when the end is none of the four kinds below, such as a view or a list; the
    // result then ends in " = ".
    std::string address;
    const ConsolePathElement* top = path.top();
    if (const auto* sv = dynamic_cast<const SvPathElement*>(top))
        address = addressText(sv->getAddress().objectAddress) + " SV " + std::to_string(sv->getAddress().svId);
    else if (const auto* object = dynamic_cast<const ObjectPathElement*>(top))
        address = addressText(object->getAddress());
    else if (const auto* at = dynamic_cast<const AtPathElement*>(top))
        address = addressText(at->getAddress().objectAddress) + " AT " + std::to_string(at->getAddress().attributeId);
    else if (const auto* da = dynamic_cast<const DaPathElement*>(top))
        address = addressText(da->getAddress().objectAddress) + " DA " + std::to_string(da->getAddress().daId);
    // For the gain path this gives the path followed by " = 0/1 SV 1". Having both parts catches a
    // path that prints correctly but still leads to an old address.
    return console.printPath(path) + " = " + address;
}

// A fresh fixture device with its console and a user table the console does
// not use until a row gives it.
struct World
{
    World()
    {
        // Two users are needed: op is given rights in logInAsOp, while guest never gets any and so
        // serves as the login that loses access.
        users.addUser(User("op", "pw"));
        users.addUser(User("guest", "pw"));
    }
    VD& vd() { return *device->getNode().getNodeVD(); }
    // The result of getChild is dereferenced unchecked, so a row may only ask for an id that
    // exists at that moment.
    VexObject& object(std::uint32_t id) { return *vd().getChild(id, internalRequester); }
    // Logged in as op, who may reach the node VD and the gain object.
    void logInAsOp()
    {
        // Giving the table alone takes access away; the rights follow next, and the login comes
        // last, so that the console is op by the time the row resolves its path.
        console.setUserTable(&users);
        const Session op(users.getUserId("op"));
        // Both the VD and the object need the right, because the path to the attribute passes
        // through both.
        vd().getObjectRights().setSessionRights(op, RightReach);
        object(FixtureClasses::GainId).getObjectRights().setSessionRights(op, RightReach);
        console.execute("connect op pw");
    }

    // Before the console, which releases its session when it goes.
    UserTable users;
    std::unique_ptr<Device> device = FrameworkTest::makeFixtureDevice();
    // Declared last and so destroyed first, while the device and the users it refers to still
    // exist.
    Console console { &device->getInterface(), false };
};

// The rows about rights use an attribute because its lookup fails without them. The name of an SV
// resolves even for a console without rights, so an SV path would hide the difference.
const std::string gainAttributePath = "\\\\Node\\Output Gain\\AT\\Instance_Name";

} // namespace

// A path resolved again from the same text is kept only while nothing that
// names or reaches it changed: a path resolved before the change and one made
// afterwards both see the change.
TEST(ConsolePathResolution, ResolvingAgainFollowsEveryChangeOfNamesAndRights)
{
    // Registered once for all rows, and it outlives each row's device.
    FixtureClasses classes;
    // A row names the change, the text to resolve, an optional setup, the change itself and the
    // expected outcome before and after it. Rows work in both directions: some make a path fail
    // that used to resolve, others make one resolve that used to fail.
    const struct
    {
        const char* change;
        std::string text;
        std::function<void(World&)> prepare;
        std::function<void(World&)> make;
        std::string before;
        std::string after;
    } rows[] = {
        { "object removed", gainPath, nullptr, [](World& w) { w.vd().removeChild(FixtureClasses::GainId); },
            gainPath + " = 0/1 SV 1", "Child object not found" },
        { "object renamed", gainPath, nullptr, [](World& w) { w.object(FixtureClasses::GainId).setName("Main Gain"); },
            gainPath + " = 0/1 SV 1", "Child object not found" },
        { "object given another id", gainPath, nullptr, [](World& w) { w.object(FixtureClasses::GainId).setId(9); },
            gainPath + " = 0/1 SV 1", gainPath + " = 0/9 SV 1" },
        { "children deleted", "\\\\Node\\Peq\\Band 1\\Shelf\\SV\\Slope", nullptr,
            [](World& w) { w.object(FixtureClasses::PeqId).deleteChildren(); },
            "\\\\Node\\Peq\\Band 1\\Shelf\\SV\\Slope = 0/5 SV 1", "Child object not found" },
        { "object added", "\\\\Node\\Extra", nullptr,
            [](World& w) { FixtureClasses::child(w.vd(), 12, FixtureClasses::GainClass, "Extra"); },
            "Child object not found", "\\\\Node\\Extra = 0/12" },
        { "VD removed", gainPath, nullptr, [](World& w) { w.device->getNode().removeVD(0); }, gainPath + " = 0/1 SV 1",
            "VD not found" },
        { "VD added", "\\\\Second", nullptr,
            [](World& w) { w.device->getNode().addVD(new VD(1, FixtureClasses::NodeClass, "Second", nullptr)); },
            "VD not found", "\\\\Second = 1/0" },
        { "SV alias added", "\\\\Node\\Output Gain\\SV\\Gain", nullptr,
            [](World& w) {
                // The alias is a second name for SV 1, so the path prints the alias while the
                // address stays that of the original SV.
                VexObject& gain = w.object(FixtureClasses::GainId);
                gain.addSvAlias(gain.getSV(1, internalRequester), "Gain");
            },
            "SV not found", "\\\\Node\\Output Gain\\SV\\Gain = 0/1 SV 1" },
        { "SV added", "\\\\Node\\Output Gain\\SV\\Trim", nullptr,
            [](World& w) {
                // The new SV gets id 7, so that the address in the outcome proves which SV was
                // found.
                FrameworkTest::TestClassStructure structure(FixtureClasses::GainClass);
                w.object(FixtureClasses::GainId).addSv(structure.makeSv(7, "Trim", VexObjectSettings()), "Trim");
            },
            "SV not found", "\\\\Node\\Output Gain\\SV\\Trim = 0/1 SV 7" },
        { "attribute added", "\\\\Node\\Output Gain\\AT\\Note", nullptr,
            [](World& w) {
                w.object(FixtureClasses::GainId)
                    .addAttribute(new Attribute<VexString>(40, "Note", VexString(), VexString(), "x"));
            },
            "Attribute not found", "\\\\Node\\Output Gain\\AT\\Note = 0/1 AT 40" },
        { "DA added", "\\\\Node\\Output Gain\\DA\\GainDA", nullptr,
            [](World& w) {
                FrameworkTest::TestClassStructure structure(FixtureClasses::GainClass);
                FixtureClasses::parameterDA(2, "GainDA")(
                    w.object(FixtureClasses::GainId), structure, VexObjectSettings());
            },
            "DA not found", "\\\\Node\\Output Gain\\DA\\GainDA = 0/1 DA 2" },
        { "object rights taken", gainAttributePath, [](World& w) { w.logInAsOp(); },
            [](World& w) {
                // Takes the right from op's session on the object only; the right on the VD stays,
                // and that is not enough.
                w.object(FixtureClasses::GainId)
                    .getObjectRights()
                    .setSessionRights(Session(w.users.getUserId("op")), 0);
            },
            gainAttributePath + " = 0/1 AT 1", "Attribute not found" },
        { "another login", gainAttributePath, [](World& w) { w.logInAsOp(); },
            [](World& w) { w.console.execute("connect guest pw"); }, gainAttributePath + " = 0/1 AT 1",
            "Attribute not found" },
        { "a login that gives rights", gainAttributePath,
            [](World& w) {
                // Logging in as op first is what sets op's rights; guest then takes over, so the
                // row starts from a failure. It shows that a failed lookup is not remembered
                // beyond the login that caused it.
                w.logInAsOp();
                w.console.execute("connect guest pw");
            },
            [](World& w) { w.console.execute("connect op pw"); }, "Attribute not found",
            gainAttributePath + " = 0/1 AT 1" },
        { "user table set", gainAttributePath, nullptr, [](World& w) { w.console.setUserTable(&w.users); },
            gainAttributePath + " = 0/1 AT 1", "Attribute not found" },
        { "name mode", gainPath, nullptr, [](World& w) { w.console.setNameMode(0); }, gainPath + " = 0/1 SV 1",
            "VD not found" },
    };
    for (const auto& row : rows) {
        // A new world for each row, so that a removed object or a changed right cannot affect the
        // next row.
        World world;
        // Rows without a setup hold nullptr here, and calling an empty std::function would throw.
        if (row.prepare)
            row.prepare(world);
        ConsolePath kept;
        EXPECT_EQ(outcome(world.console, row.text, kept), row.before) << row.change;
        // Resolved a second time: what a kept path answers must not hide the change.
        EXPECT_EQ(outcome(world.console, row.text, kept), row.before) << row.change;
        // An empty path given a text that the console has just resolved: the answer must be the
        // same whether it is looked up again or remembered.
        ConsolePath fresh;
        EXPECT_EQ(outcome(world.console, row.text, fresh), row.before) << row.change;
        row.make(world);
        // The path filled before the change must see it, though its text is the same as last time.
        EXPECT_EQ(outcome(world.console, row.text, kept), row.after) << row.change;
        // A new path may not be filled from something the console remembers from before the
        // change.
        ConsolePath afterwards;
        EXPECT_EQ(outcome(world.console, row.text, afterwards), row.after) << row.change;
    }
}

TEST_F(ConsolePaths, AFailedResolutionIsNotKept)
{
    EXPECT_EQ(outcome(console, gainPath, path), gainPath + " = 0/1 SV 1");
    EXPECT_EQ(failure("\\\\Node\\Output Gain\\SV\\Nothing"), "SV not found");
    // One element short of the full path: the root, Node, Output Gain and SV.
    EXPECT_EQ(path.size(), 4u);
    // The same failing text once more, this time on a path that already ends where the lookup
    // failed; it must fail again and not pass for resolved.
    EXPECT_EQ(failure("\\\\Node\\Output Gain\\SV\\Nothing"), "SV not found");
    EXPECT_EQ(outcome(console, gainPath, path), gainPath + " = 0/1 SV 1");
    EXPECT_EQ(path.size(), 5u);
}

// Any change of a path forgets what it was resolved from, so the same text
// fills it again.
TEST_F(ConsolePaths, ChangingAPathForgetsItsResolution)
{
    // The first three shorten the path, to four elements, to two and to none; the last makes it
    // one longer by adding the "$" view.
    const std::function<void(ConsolePath&)> changes[] = {
        [](ConsolePath& changed) { changed.pop(); },
        [](ConsolePath& changed) { changed.truncate(2); },
        [](ConsolePath& changed) { changed.clear(); },
        [](ConsolePath& changed) { changed.top()->getChild("$", changed); },
    };
    for (const auto& change : changes) {
        console.resolvePath(gainPath, path);
        change(path);
        // The text is the one the path was last resolved from. If the path still held on to it,
        // the shortened or extended chain would be returned as it is.
        EXPECT_EQ(outcome(console, gainPath, path), gainPath + " = 0/1 SV 1");
        EXPECT_EQ(path.size(), 5u);
    }

    // The scope: a scope change and a saved scope put back.
    ConsolePath& scope = console.getScope();
    // Fills the scope directly, so that the scope itself carries a resolution that the following
    // changes have to drop.
    console.resolvePath(gainPath, scope);
    console.changeScope("..");
    console.resolvePath(gainPath, scope);
    EXPECT_EQ(console.getScopeText(), gainPath);
    console.saveScope();
    // Moves away after saving, so that the restore really has something to put back before the
    // text is resolved again.
    console.changeScope("..");
    console.restoreScope();
    console.resolvePath(gainPath, scope);
    EXPECT_EQ(console.getScopeText(), gainPath);

    // Another console never takes the path as its own.
    Console other(&device->getInterface(), false);
    console.resolvePath(gainPath, path);
    // Same text and same device, only the console differs. The path and its elements must move to
    // the new console, or operations would go through the wrong one.
    other.resolvePath(gainPath, path);
    EXPECT_EQ(path.getConsole(), &other);
    EXPECT_EQ(path.top()->getConsole(), &other);
}

// Commands naming a path from the root resolve beside the scope and follow
// changes like any resolution.
TEST_F(ConsolePaths, CommandsWithAPathFromTheRootFollowChanges)
{
    const std::string get = "get \"" + gainPath + "\"";
    // The reply repeats the command, followed by the value in quotes. The second run must give the
    // same reply when the text has been resolved before.
    EXPECT_EQ(console.execute(get), get + " \"0\"\n");
    EXPECT_EQ(console.execute(get), get + " \"0\"\n");
    // The scope is still the root, so naming a path in a command did not move it.
    EXPECT_EQ(console.getScopeText(), "\\\\");
    device->getNode().getNodeVD()->getChild(FixtureClasses::GainId, internalRequester)->setName("Main Gain");
    // The old name now fails with an error line in the reply; the exception does not leave
    // execute.
    EXPECT_EQ(console.execute(get), "error \"" + gainPath + "\"\n");
    const std::string renamed = "get \"\\\\Node\\Main Gain\\SV\\Channel_1_Gain\"";
    EXPECT_EQ(console.execute(renamed), renamed + " \"0\"\n");
}

// More texts than the console remembers, in turn: each resolves as a console
// that never resolved anything else would resolve it.
TEST_F(ConsolePaths, ManyTextsInTurnEachResolveToTheirOwnEnd)
{
    // Collects the texts from the fixture itself by listing the attributes of six objects, so that
    // the number of texts follows the classes.
    std::vector<std::string> texts;
    std::vector<VexString> names;
    std::vector<VexString> values;
    for (const char* parent : { "\\\\Node", "\\\\Node\\Output Gain", "\\\\Node\\Output Meters", "\\\\Node\\Peq",
             "\\\\Node\\Peq\\Band 1", "\\\\Node\\Peq\\Band 1\\Shelf" }) {
        console.resolvePath(std::string(parent) + "\\AT", path);
        names.clear();
        path.top()->listChildren(names, values);
        // The way back is part of the listing but no attribute, so it is skipped.
        for (const VexString& name : names)
            if (name != "..")
                texts.push_back(std::string(parent) + "\\AT\\" + name);
    }
    texts.push_back(gainPath);
    texts.push_back("\\\\Node\\Output Meters\\SV\\XLR_In2");
    // Keeps the test meaningful: with too few texts, none would have to make room for another in
    // what the console remembers.
    ASSERT_GT(texts.size(), 40u);
    std::vector<std::string> alone;
    for (const std::string& text : texts) {
        // A new console and a new path for each text, so that the expected outcomes cannot depend
        // on anything resolved earlier.
        Console once(&device->getInterface(), false);
        ConsolePath own;
        alone.push_back(outcome(once, text, own));
    }
    ConsolePath reused;
    // From the second round on the console has met each text before, with all the others in
    // between.
    for (int round = 0; round < 3; ++round) {
        for (std::size_t i = 0; i < texts.size(); ++i) {
            ConsolePath fresh;
            // The reused path still holds the end of the previous text, while the fresh one below
            // starts empty; both have to agree with the outcome of the separate console.
            EXPECT_EQ(outcome(console, texts[i], reused), alone[i]) << texts[i];
            EXPECT_EQ(outcome(console, texts[i], fresh), alone[i]) << texts[i];
        }
    }
}
