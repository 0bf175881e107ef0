/*
 * Sends request lines through an owner harness and compares the reply lines that
 * CommandInterfaceService and ListCommandRouter produce, then tests CommandInterfaceModel without
 * any messages. An alias lives in two places: the connection that added it holds the binding, and
 * the library's message map holds the name while some connection uses it. The tests tell the two
 * apart by the reply, since a name in the map that the caller does not hold gives "Alias not
 * found." while a name outside the map gives "@Unrecognized". Interfaces are recorders, so a test
 * can also see which object was called and with what. The service and the router must be given the
 * owner's map before any request is asked.
 */
#include "services/CommandInterfaceService.h"
#include "services/ListCommandRouter.h"
#include "services/MyException.h"

#include "../support/ContextTable.h"
#include "../support/OwnerHarness.h"

#include <boost/exception/exception.hpp>
#include <boost/throw_exception.hpp>
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <stdexcept>

using namespace Vexlink3;
using Lines = std::vector<std::string>;

namespace {

// Keys as the application makes them: the version read as a number, so
// 1.0 and 1.00 are one interface.
class KeyProvider : public IInterfaceKeyProvider
{
public:
    // The number is padded to six characters with two decimals, so both "1.0" and "1.00" with the
    // name "Mute All" give "Mute All_001.00". Text that strtod cannot read counts as 0 and gives
    // "_000.00".
    std::string GetInterfaceKey(const std::string& name, const std::string& version) override
    {
        char number[32];
        std::snprintf(number, sizeof number, "_%06.2f", std::strtod(version.c_str(), nullptr));
        return name + number;
    }
};

// Stands in for a real command: it keeps the arguments of its calls and can be told to throw
// through fault.
class RecordingInterface : public ICommandInterface
{
public:
    RecordingInterface(std::string name, std::string version)
        : name(std::move(name))
        , version(std::move(version))
    { }
    std::string GetInterfaceName() override { return name; }
    std::string GetInterfaceVersion() override { return version; }
    void Execute(const std::vector<MessageField>& arguments) override
    {
        // Recorded before fault runs, so a call that throws is counted too.
        calls.push_back(arguments);
        if (fault)
            fault();
    }

    std::string name;
    std::string version;
    std::vector<std::vector<MessageField>> calls;
    // Empty by default, which makes Execute return normally; a test sets it to choose what is
    // thrown.
    std::function<void()> fault;
};

class OwnerLocator : public IMessageMapLocator
{
public:
    explicit OwnerLocator(ICombineMessageSignalMaps& combiner)
        : m_combiner(combiner)
    { }
    ICombineMessageSignalMaps* GetMessageMap() override { return &m_combiner; }

private:
    ICombineMessageSignalMaps& m_combiner;
};

// The service wired as a runner wires it: its map and the list router's
// handed to the owner, the owner as the locator for alias names.
class CommandInterfaceTest : public ::testing::Test
{
protected:
    CommandInterfaceTest()
    {
        // Both maps go to the same owner, so alias requests and List requests can be asked over
        // one harness.
        service.GiveMessageMap(harness.owner);
        router.GiveMessageMap(harness.owner);
        // Registered as Mute All, then Flatten, which is not alphabetical; the list test relies on
        // that to show sorting.
        service.RegisterInterface(&muteAll);
        service.RegisterInterface(&flatten);
        harness.library.AddStream(other);
    }
    // The destructor body runs before the members are destroyed, so the library is still alive
    // when its queue entries are released.
    ~CommandInterfaceTest() override { CommandQueue::ReleaseLibrary(harness.library); }

    // Asks as the harness's own peer, while AskOther uses a second connection to show what is kept
    // per connection.
    Lines Ask(const std::string& line) { return harness.Ask(line); }
    Lines AskOther(const std::string& line) { return harness.Ask(line, other); }

    // Declared first because the locator, the service and the router take references into it: it
    // is built before them and destroyed after them.
    Vexlink3Test::OwnerHarness harness;
    Vexlink3Test::ContextTable contexts;
    KeyProvider keys;
    OwnerLocator locator { harness.owner };
    Vexlink3Test::SignalRecorder replies;
    CommandInterfaceService service { harness.library, &contexts, &replies, &keys, &locator };
    ListCommandRouter router { harness.library, &contexts, &service, nullptr, nullptr, &replies };
    RecordingInterface muteAll { "Mute All", "1.0" };
    RecordingInterface flatten { "Flatten", "1.0" };
    ConnectionHandle other = ConnectionHandle::Next();
};

// Reduces the fields to key and value, which can be compared with == against a literal list.
std::vector<std::pair<std::string, std::string>> Pairs(const std::vector<MessageField>& fields)
{
    std::vector<std::pair<std::string, std::string>> pairs;
    for (const MessageField& field : fields)
        pairs.emplace_back(field.key, field.value);
    return pairs;
}

} // namespace

TEST_F(CommandInterfaceTest, AliasIsAddedAndCalledOnItsConnectionOnly)
{
    EXPECT_EQ(Ask("AddAlias^Mute All^1.0^Quiet"), Lines { "@AddAlias^Mute All^1.0^Quiet" });
    // The alias was added without default arguments, yet they still take a field: the reply has an
    // empty one before the caller's "1".
    EXPECT_EQ(Ask("Quiet^1"), Lines { "@Quiet^^1" });
    ASSERT_EQ(muteAll.calls.size(), 1u);
    // Default arguments arrive as p0 and the caller's first argument as p1, so an interface finds
    // its arguments at the same place with or without defaults.
    EXPECT_EQ(
        Pairs(muteAll.calls[0]), (std::vector<std::pair<std::string, std::string>> { { "p0", "" }, { "p1", "1" } }));

    // The name is in the library's map by now, so the request reaches the service, which finds no
    // binding for this connection.
    EXPECT_EQ(AskOther("Quiet^1"), Lines { "@Error^Quiet^1^\"Alias not found.\"" });

    // Default arguments come first; 1.00 names the same interface.
    EXPECT_EQ(Ask("AddAlias^Mute All^1.00^Quiet^x"), Lines { "@AddAlias^Mute All^1.00^Quiet^x" });
    // Adding a held name again replaces the binding, so p0 changes from empty to "x".
    EXPECT_EQ(Ask("Quiet^1"), Lines { "@Quiet^x^1" });
    EXPECT_EQ(muteAll.calls.back()[0].value, "x");

    // An unknown version leaves the alias in place.
    EXPECT_EQ(
        Ask("AddAlias^Mute All^2.0^Quiet"), Lines { "@Error^AddAlias^Mute All^2.0^Quiet^\"Interface not found.\"" });
    // Version 2.0 makes the key "Mute All_002.00", which is not registered. The refused request
    // must not have cleared the earlier binding or its default "x".
    EXPECT_EQ(Ask("Quiet^2"), Lines { "@Quiet^x^2" });
    // Nobody added "Call" as an alias, but the answer is not "@Unrecognized": the service itself
    // takes this message.
    EXPECT_EQ(Ask("Call^1"), Lines { "@Error^Call^1^\"Alias not found.\"" });
}

TEST_F(CommandInterfaceTest, MissingFieldsAreNamedInOrder)
{
    struct Case
    {
        const char* request;
        const char* reply;
    };
    // The first absent field is the one named, so a request with two fields gets the text for the
    // third. The error repeats the request as sent and puts the text last, in quotes.
    const Case cases[] = {
        { "AddAlias", "@Error^AddAlias^\"InterfaceName required.\"" },
        { "AddAlias^Mute All", "@Error^AddAlias^Mute All^\"InterfaceVersion required.\"" },
        { "AddAlias^Mute All^1.0", "@Error^AddAlias^Mute All^1.0^\"AliasName required.\"" },
        { "RemoveAlias", "@Error^RemoveAlias^\"AliasName required.\"" },
    };
    // The request is streamed into the failure text, because all cases share one assertion.
    for (const Case& c : cases)
        EXPECT_EQ(Ask(c.request), Lines { c.reply }) << c.request;
}

TEST_F(CommandInterfaceTest, RemovingTakesOutOnlyOwnNamesNoConnectionHolds)
{
    Ask("AddAlias^Mute All^1.0^Quiet");
    // The same name is bound to a different interface here, so a mix-up between connections would
    // show in the call counts.
    AskOther("AddAlias^Flatten^1.0^Quiet");
    EXPECT_EQ(Ask("RemoveAlias^Quiet"), Lines { "@RemoveAlias^Quiet" });
    // Another connection still holds the name: its calls go on.
    EXPECT_EQ(AskOther("Quiet^1"), Lines { "@Quiet^^1" });
    // Shows that the call went to this connection's Flatten and not to the Mute All of the removed
    // binding.
    EXPECT_EQ(flatten.calls.size(), 1u);
    // Still "Alias not found." and not "@Unrecognized", because the other connection keeps the
    // name in the map.
    EXPECT_EQ(Ask("Quiet^1"), Lines { "@Error^Quiet^1^\"Alias not found.\"" });
    // Once nobody holds it the name leaves the library's map.
    EXPECT_EQ(AskOther("RemoveAlias^Quiet"), Lines { "@RemoveAlias^Quiet" });
    EXPECT_EQ(AskOther("Quiet^1"), Lines { "@Unrecognized^Quiet^1" });

    // A peer cannot unregister another service's message.
    EXPECT_EQ(Ask("AddAlias^Mute All^1.0^AddAlias"), Lines { "@AddAlias^Mute All^1.0^AddAlias" });
    // Removing the alias must take out the binding alone and leave the service's own AddAlias
    // message registered.
    EXPECT_EQ(Ask("RemoveAlias^AddAlias"), Lines { "@RemoveAlias^AddAlias" });
    // "RemoveAlias" was never added as an alias; removing a name that is not held is answered like
    // a success.
    EXPECT_EQ(Ask("RemoveAlias^RemoveAlias"), Lines { "@RemoveAlias^RemoveAlias" });
    // Works only if AddAlias survived the removal above.
    EXPECT_EQ(Ask("AddAlias^Mute All^1.0^Quiet"), Lines { "@AddAlias^Mute All^1.0^Quiet" });
}

TEST_F(CommandInterfaceTest, ClosedConnectionLosesItsAliases)
{
    Ask("AddAlias^Mute All^1.0^Quiet");
    ConnectionResult ended;
    ended.connection = harness.peer;
    // The service learns of the end through the library's connection signal, so emitting it stands
    // for a real close. The same handle then asks again and must find nothing left.
    harness.library.GetConnectionSignal().Emit(ended);
    EXPECT_EQ(Ask("Quiet^1"), Lines { "@Error^Quiet^1^\"Alias not found.\"" });
}

// Two limits apply: how many aliases one connection holds and how many distinct names the map
// holds. They share one error text, so the test reaches them separately.
TEST_F(CommandInterfaceTest, AliasesAreCappedPerConnectionAndInTheMap)
{
    // Comparing rfind from position 0 with 0 is a "starts with" check. The assertion stops at the
    // first refusal, since the later steps need the connection filled exactly to its limit.
    for (std::size_t i = 0; i < CommandInterfaceService::MaxAliasesPerConnection; ++i)
        ASSERT_EQ(Ask("AddAlias^Flatten^1.0^a" + std::to_string(i)).at(0).rfind("@AddAlias", 0), 0u);
    EXPECT_EQ(
        Ask("AddAlias^Flatten^1.0^one more"), Lines { "@Error^AddAlias^Flatten^1.0^one more^\"Too many aliases.\"" });
    // Replacing an alias the connection holds is still allowed.
    EXPECT_EQ(Ask("AddAlias^Mute All^1.0^a0"), Lines { "@AddAlias^Mute All^1.0^a0" });

    // Starts at the number of names the first loop put in the map. The counter is also the name's
    // suffix, so the names from here on are new ones.
    std::size_t added = CommandInterfaceService::MaxAliasesPerConnection;
    while (added < CommandInterfaceService::MaxAliasNames) {
        // A new connection for each group keeps the per-connection limit from being met before the
        // map is full.
        const ConnectionHandle connection = harness.library.AddStream();
        for (std::size_t i = 0;
             i < CommandInterfaceService::MaxAliasesPerConnection && added < CommandInterfaceService::MaxAliasNames;
             ++i, ++added)
            harness.Ask("AddAlias^Flatten^1.0^a" + std::to_string(added), connection);
    }
    // This connection holds no alias yet, so only the limit on names can refuse it.
    EXPECT_EQ(
        AskOther("AddAlias^Flatten^1.0^last"), Lines { "@Error^AddAlias^Flatten^1.0^last^\"Too many aliases.\"" });
    // A name already in the map takes no new place.
    EXPECT_EQ(AskOther("AddAlias^Flatten^1.0^a5"), Lines { "@AddAlias^Flatten^1.0^a5" });
}

TEST_F(CommandInterfaceTest, ThrowingInterfacesAreAnsweredWithTheirText)
{
    Ask("AddAlias^Mute All^1.0^Quiet");
    struct Case
    {
        std::function<void()> fault;
        const char* reply;
    };
    // A standard exception contributes its what() text after a colon; a thrown int has none, so
    // the sentence ends at "exception". Both texts name the alias the caller used, not the
    // interface "Mute All".
    const Case cases[] = {
        { [] { throw std::runtime_error("amplifier busy"); },
            "@Error^Quiet^\"Interface Quiet threw exception: amplifier busy\"" },
        { [] { throw 7; }, "@Error^Quiet^\"Interface Quiet threw exception.\"" },
    };
    for (const Case& c : cases) {
        muteAll.fault = c.fault;
        EXPECT_EQ(Ask("Quiet"), Lines { c.reply });
    }
    // The macro attaches the place of the throw to the exception, so only the start of the reply
    // and the inner text are compared, not the whole line.
    muteAll.fault = [] { BOOST_THROW_EXCEPTION(std::logic_error("bad state")); };
    const Lines boost = Ask("Quiet");
    ASSERT_EQ(boost.size(), 1u);
    EXPECT_EQ(boost[0].rfind("@Error^Quiet^\"Interface Quiet threw exception: ", 0), 0u) << boost[0];
    EXPECT_NE(boost[0].find("bad state"), std::string::npos);
}

TEST_F(CommandInterfaceTest, ListsAreSortedAndEmptyListsAnsweredPlainly)
{
    // With no alias held the answer is one bare line without a frame.
    EXPECT_EQ(Ask("List^Aliases"), Lines { "@List" });
    Ask("AddAlias^Flatten^1.0^b");
    Ask("AddAlias^Mute All^1.0^A^x");
    const Lines aliases = Ask("List^aliases");
    // Two entries make four lines because a line before and a line after frame the list.
    ASSERT_EQ(aliases.size(), 4u);
    // The list name comes back in the case the caller used, "aliases" here and "Interfaces" below.
    // "A" comes first although it was added second.
    EXPECT_EQ(aliases[1], "@List^aliases^A^Mute All^1.0^x");
    // The trailing separator is the empty default argument field, kept so that entries have the
    // same number of fields.
    EXPECT_EQ(aliases[2], "@List^aliases^b^Flatten^1.0^");
    const Lines interfaces = Ask("List^Interfaces");
    ASSERT_EQ(interfaces.size(), 4u);
    EXPECT_EQ(interfaces[1], "@List^Interfaces^Flatten^1.0");
    EXPECT_EQ(interfaces[2], "@List^Interfaces^Mute All^1.0");
}

TEST(CommandInterfaceModelTest, EachModelKeepsItsOwnKeyProvider)
{
    class Prefixed : public IInterfaceKeyProvider
    {
    public:
        explicit Prefixed(std::string prefix)
            : m_prefix(std::move(prefix))
        { }
        std::string GetInterfaceKey(const std::string& name, const std::string& version) override
        {
            return m_prefix + name + version;
        }

    private:
        std::string m_prefix;
    } first("a:"), second("b:");
    CommandInterfaceModel model(&first);
    // Built after the first model on purpose: if the provider were shared between models, the key
    // below would begin with "b:".
    CommandInterfaceModel later(&second);
    RecordingInterface tone("Tone", "1");
    model.RegisterInterface(&tone);
    EXPECT_EQ(model.GetKey(tone), "a:Tone1");
    const std::string name = "Tone", version = "1";
    EXPECT_EQ(model.FindInterface(&name, &version), &tone);

    try {
        CommandInterfaceModel none(nullptr);
        // Reached only when the constructor accepts a null provider.
        FAIL();
    } catch (const MyException& error) {
        EXPECT_STREQ(error.what(), "CommandInterfaceModel: No key provider.");
    }
}

TEST(CommandInterfaceModelTest, RegisteringAgainDropsAliasesOfTheObject)
{
    KeyProvider keys;
    CommandInterfaceModel model(&keys);
    // Two objects with one name and version give the same key, "Gain_001.00", so the second takes
    // the first one's place in the model.
    RecordingInterface first("Gain", "1.0"), replacement("Gain", "1.0");
    model.RegisterInterface(&first);
    const ConnectionHandle a = ConnectionHandle::Next(), b = ConnectionHandle::Next();
    const std::string quiet = "Quiet", upper = "QUIET", name = "Gain", version = "1.0";
    ASSERT_TRUE(model.AddAlias(a, &quiet, nullptr, &name, &version));
    ASSERT_TRUE(model.AddAlias(b, &quiet, nullptr, &name, &version));
    ASSERT_TRUE(model.AddAlias(a, &upper, nullptr, &name, &version));
    // "Quiet" and "QUIET" are one alias on a connection, and the later spelling is the one kept.
    ASSERT_EQ(model.GetAliases(a).size(), 1u);
    EXPECT_EQ(model.GetAliases(a)[0].aliasName, "QUIET");

    // A different object under the same key: old aliases keep the old one.
    model.RegisterInterface(&replacement);
    // An alias is bound to the object it was made with, not to the key, so it does not follow the
    // replacement.
    EXPECT_EQ(model.FindAlias(b, &quiet).commandInterface, &first);
    // Registering an object again drops the aliases bound to it.
    model.RegisterInterface(&replacement);
    // No alias is bound to the replacement, so registering it a second time drops nothing.
    EXPECT_EQ(model.FindAlias(b, &quiet).commandInterface, &first);
    model.RegisterInterface(&first);
    // Aliases of the registered object go on both connections; a null commandInterface is how a
    // missing alias is reported.
    EXPECT_EQ(model.FindAlias(b, &quiet).commandInterface, nullptr);
    EXPECT_EQ(model.FindAlias(a, &quiet).commandInterface, nullptr);
}
