/*
 * Sends text lines to a Console over a fixture device and compares the replies byte for byte. In
 * the fixtures, play runs a transcript through one console, so scope, locks, subscriptions, a
 * pause and a pending read or write carry over from line to line, and the order of the entries
 * matters. What a command did is checked apart from its reply: gainValue reads the device, block
 * reads the storage, and the user table gives its open sessions. ConsoleStorage extends the plain
 * fixture with an in-memory provider named mem. The tokenizer test stands apart and needs no
 * device.
 */
#include "FixtureDevice.h"
#include "objects/ObjectRights.h"
#include "objects/User.h"
#include "objects/VexInterface.h"
#include "scripting/Console.h"
#include "scripting/ConsoleExtension.h"
#include "scripting/ScriptOutput.h"
#include "values/DataBlockProviderRegistry.h"
#include "values/Exceptions.h"
#include "values/MemDataBlockProvider.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

using namespace TQ2;
using FrameworkTest::FixtureClasses;
using FrameworkTest::gainPath;
using FrameworkTest::quotedGainPath;

namespace {

// One line typed and the exact reply to it. An empty reply differs from "\n": the first is given
// while a line is queued or taken as data, the second is the interpreter's answer to a line it
// does not know or cannot use.
struct Exchange
{
    std::string line;
    std::string reply;
};

class ConsoleCommands : public ::testing::Test
{
protected:
    // A mismatch does not stop the transcript. Since the state carries over, one wrong reply can
    // cause later ones, so look at the first failure first.
    void play(const std::vector<Exchange>& transcript)
    {
        for (const Exchange& e : transcript)
            EXPECT_EQ(console.execute(e.line), e.reply) << e.line;
    }
    // Asks the device interface as the internal requester, so the result depends neither on the
    // console's scope nor on who is logged in. This lets the login test check the gain after the
    // console has been refused.
    double gainValue()
    {
        return device->getInterface().getSVDisplayValue(
            LocalSVAddress(0, FixtureClasses::GainId, 1), internalRequester);
    }

    // Members are built in this order and destroyed in reverse: the classes must stand before the
    // device is made from them and stay until it is gone.
    FixtureClasses classes;
    std::unique_ptr<Device> device = FrameworkTest::makeFixtureDevice();
    // Outlives the console, which releases its session in it.
    UserTable users;
    // Declared last so that it goes first, while the device whose interface it was given still
    // exists.
    Console console { &device->getInterface(), true };
};

// Answers every line that starts with "ext" itself.
class AnsweringExtension : public ConsoleExtension
{
public:
    // False hands the line on to the interpreter, true makes the reply final. The test is on the
    // first three characters only, so "extra" would be answered too, while a shorter line never
    // matches.
    bool handleCommand(Console*, const std::string& line, std::string& reply) override
    {
        if (line.compare(0, 3, "ext") != 0)
            return false;
        reply = "handled " + line;
        return true;
    }
};

// Turns the tokens into strings before returning, so the result can be compared with a plain list
// and does not depend on how long the line lives.
std::vector<std::string> words(const std::string& line)
{
    std::vector<SubStringRef> tokens;
    Console::tokenize(line, tokens);
    std::vector<std::string> result;
    for (const SubStringRef& token : tokens)
        result.push_back(token.toString());
    return result;
}

} // namespace

// Inside one kind of quote the other kind is an ordinary character, and a backslash escapes
// nothing. An empty pair of quotes still counts as a word, but a quote left open drops its word: a
// "open gives only a. A line feed ends the line even within quotes, so the open word before it is
// dropped as well. Bytes above 0x7f belong to words, which matters where char is signed.
TEST(ConsoleTokenizer, BlanksSeparateQuotesGroupAndALineFeedEndsTheLine)
{
    const struct
    {
        std::string line;
        std::vector<std::string> words;
    } cases[] = {
        { "get a b", { "get", "a", "b" } },
        { "  get\t\ta \r", { "get", "a" } },
        { "\a\b\v\fx", { "x" } },
        { R"(get "\\Node\Output Gain" f)", { "get", R"(\\Node\Output Gain)", "f" } },
        { R"('a "b' c)", { "a \"b", "c" } },
        { R"("a 'b" c)", { "a 'b", "c" } },
        // A quote right after a word starts a second word that keeps it.
        { R"(get"a b")", { "get", "\"a b" } },
        { "get'a b'", { "get", "'a b" } },
        { R"(a "" b)", { "a", "", "b" } },
        { "a\nb c", { "a" } },
        { "a \"b\nc\"", { "a" } },
        { "a \"open", { "a" } },
        { "a 'open", { "a" } },
        { R"(a\b)", { R"(a\b)" } },
        { "\xc3\xa9t\xc3\xa9", { "\xc3\xa9t\xc3\xa9" } },
        { "", {} },
        { "\n get", {} },
    };
    for (const auto& c : cases)
        EXPECT_EQ(words(c.line), c.words) << c.line;
}

// One session from start to end, so an entry cannot be moved or removed without checking those
// after it. Command names are case sensitive, hence the bare line feed for SET. A second lock on
// the same SV is an error, whereas a second unsub gets the same reply as the first. After exit the
// list of subscriptions is empty, though the console still takes commands.
TEST_F(ConsoleCommands, TranscriptOfTheObjectTreeCommands)
{
    // The gain runs through the entries: -12.5 is stored as -13, bump by 2 gives -11, the set
    // through \f makes it -3, and the two step commands of 1 and -1 cancel out. That is why \r and
    // the later subscriptions all show -3.
    play({
        { "", "\n" },
        { "  \t ", "\n" },
        { "nothing", "\n" },
        { "subr " + quotedGainPath, "\n" },
        { "subtr", "\n" },
        { "unsubr", "\n" },
        { "writer", "\n" },
        { "readr", "\n" },
        { "SET " + quotedGainPath + " 1", "\n" },
        // Too few words.
        { "cd", "\n" },
        { "get", "\n" },
        { "set " + quotedGainPath, "\n" },
        { "bump " + quotedGainPath, "\n" },
        { "setr", "\n" },
        { "setr a b", "\n" },
        { "lock", "\n" },
        { "get " + quotedGainPath, "get " + quotedGainPath + " \"0\"\n" },
        { "get " + quotedGainPath + " .2f", "get " + quotedGainPath + " \"0.00\"\n" },
        { "get " + gainPath,
            R"(error "\\Node\Output")"
            "\n" },
        { "set " + quotedGainPath + " -12.5", "setr " + quotedGainPath + " \"-13\"\n" },
        { "bump " + quotedGainPath + " 2", "bumpr " + quotedGainPath + " \"-11\"\n" },
        { "set \"" + gainPath + "\\f\" -3", "setr \"" + gainPath + "\\f\" \"-3\"\n" },
        { "set \"" + gainPath + "\\step\" 1", "setr \"" + gainPath + "\\step\"\n" },
        { "bump \"" + gainPath + "\\step\" -1", "bumpr \"" + gainPath + "\\step\"\n" },
        { "get \"" + gainPath + "\\r\"", "get \"" + gainPath + "\\r\" \"-3\"\n" },
        { R"(set \\Node\Peq x)",
            R"(setr "\\Node\Peq")"
            "\n" },
        { R"(get \\Node\Peq)",
            R"(get "\\Node\Peq" )"
            "\n" },
        { R"(ls \\Node\Peq)",
            R"(ls "\\Node\Peq")"
            "\n\t.. : \n\tBand 1 : \n\tSV : \n\tAT : \n\tDA : \nendls\n" },
        { R"(lc \\Node\Peq)",
            R"(lc "\\Node\Peq")"
            "\n\tBand 1\n\tSV\n\tAT\n\tDA\nendlc\n" },
        { R"(ls \\Nowhere)",
            R"(error "\\Nowhere")"
            "\n" },
        { R"(get \\Node\Peq\SV\Nothing)",
            R"(error "\\Node\Peq\SV\Nothing")"
            "\n" },
        // cd keeps what it found before the wrong name.
        { R"(cd \\Node\Peq\Nothing)",
            R"(error "\\Node\Peq\Nothing")"
            "\n" },
        { "cd SV",
            R"(cd "\\Node\Peq\SV")"
            "\n" },
        { "ls",
            R"(ls "\\Node\Peq\SV")"
            "\n\t.. : \n\tBypass : 0\n\t* : \nendls\n" },
        { "cd ..",
            R"(cd "\\Node\Peq")"
            "\n" },
        { R"(cd \\)",
            R"(cd "\\")"
            "\n" },
        { "lc",
            R"(lc "\\")"
            "\n\tNode\nendlc\n" },
        { "lock " + quotedGainPath, "lock " + gainPath + "\n" },
        { "lock " + quotedGainPath, "error lock " + gainPath + "\n" },
        { R"(lock \\Node\Peq\SV\*)",
            R"(lock \\Node\Peq\SV\*)"
            "\n" },
        { R"(lock \\Node\Peq)",
            R"(error lock \\Node\Peq)"
            "\n" },
        { "locks",
            "\t" + gainPath + "\n"
                + R"(	\\Node\Peq\SV\*)"
                  "\nendlocks\n" },
        { R"(unlock \\Node\Peq\SV\Bypass)",
            R"(unlock "\\Node\Peq\SV\Bypass")"
            "\n" },
        { R"(unlock \\Node\Peq\SV\*)",
            R"(unlock "\\Node\Peq\SV\*")"
            "\n" },
        { "unlock " + quotedGainPath, "unlock " + quotedGainPath + "\n" },
        { "locks", "endlocks\n" },
        { "sub " + quotedGainPath, "subr " + quotedGainPath + " \"-3\"\n" },
        { "subt \"" + gainPath + "\\f\"", "subtr \"" + gainPath + "\\f\" \"-3\"\n" },
        { R"(sub "\\Node\Output Gain\SV\*")",
            R"(subr "\\Node\Output Gain\SV\*" )"
            "\n" },
        { "asyncget " + quotedGainPath, "\n" },
        { "subs",
            // Key order: every SV of an object (SV id 0) first.
            R"(	sub \\Node\Output Gain\SV\*)"
            "\n\tsub "
                + gainPath + "\n\tsubr " + gainPath + "\\f\n\tasyncget " + gainPath + "\nendsubs\n" },
        { "setr " + quotedGainPath, "\n" },
        { R"(setr \\Nowhere)", "error VD not found\n" },
        { R"(setr \\Node\Nowhere)", "error Child object not found\n" },
        { "unsub " + quotedGainPath, "unsubr " + quotedGainPath + "\n" },
        { "unsub " + quotedGainPath, "unsubr " + quotedGainPath + "\n" },
        { "exit", "bye" },
        { "subs", "endsubs\n" },
        { "connect user password", "error security is not enabled\n" },
        { "connect user", "error user name and password required\n" },
        { R"(write mem\block 10)", "error storage is not enabled\n" },
        { R"(read mem\block)", "error storage is not enabled\n" },
    });
    // The last cd that succeeded went to the root, and neither the failed commands nor exit moved
    // the scope since.
    EXPECT_EQ(console.getScopeText(), "\\\\");
}

TEST_F(ConsoleCommands, HelpListsTheCommands)
{
    const std::string help = console.execute("?");
    // Searching backwards from position 0 can match only at the start, so this tests the beginning
    // of the text.
    EXPECT_EQ(help.rfind("\texit  : Exit console\n\tls    : List children. Names and values\n", 0), 0u);
    EXPECT_NE(help.find("\n\tsubr  : Subscribe to value with throttling\n"), std::string::npos);
    EXPECT_NE(help.find("\n\tunlock  : Unlock an SV\n"), std::string::npos);
    // The expected ending is 27 characters long, counting the tab and both line feeds. Another
    // last command needs another length here.
    EXPECT_EQ(help.substr(help.size() - 27), "\tconnect : user login\nend?\n");
    // Eighteen lines and the closing "end?" line. A new command in the help changes this count.
    EXPECT_EQ(std::count(help.begin(), help.end(), '\n'), 19);
}

TEST_F(ConsoleCommands, PausedLinesWaitForPlay)
{
    // Once paused, the console queues even exit and a second pause, and answers them with nothing.
    play({
        { "pause", "paused\n" },
        { "get " + quotedGainPath, "" },
        { "set " + quotedGainPath + " 4", "" },
        { "exit", "" },
        { "pause", "" },
    });
    // The queued set has not run yet.
    EXPECT_EQ(gainValue(), 0);
    // The replayed pause stops the replay's later lines: they wait for the
    // next play instead of being replayed for ever.
    EXPECT_EQ(
        console.execute("play"), "get " + quotedGainPath + " \"0\"\nsetr " + quotedGainPath + " \"4\"\nbyepaused\n\n");
    // The replies were joined without separators: "bye" has no line feed of its own, so "paused"
    // follows it directly, and the last line feed is the one play adds.
    EXPECT_EQ(gainValue(), 4);
    // The replayed pause left the console paused, so this line is queued rather than answered.
    EXPECT_EQ(console.execute("get " + quotedGainPath), "");
    EXPECT_EQ(console.execute("play"), "get " + quotedGainPath + " \"4\"\n\n");
    // With an empty queue only play's own closing line feed remains.
    EXPECT_EQ(console.execute("play"), "\n");
}

// The same set is tried directly, through a replay and directly again, while a second console
// holds the lock. The values are compared rather than the replies, since only they show whether
// the change got through.
TEST_F(ConsoleCommands, PlayLetsLockedAndDisabledSvsChangeOnlyWhileItRuns)
{
    Console other(&device->getInterface(), false);
    VexInterface& vex = device->getInterface();
    vex.setEnableCheck(true);
    EXPECT_EQ(other.execute("lock " + quotedGainPath), "lock " + gainPath + "\n");
    console.execute("set " + quotedGainPath + " 6");
    // Still 0, so the 6 found after play can only come from the replay.
    EXPECT_EQ(gainValue(), 0);
    console.execute("pause");
    console.execute("set " + quotedGainPath + " 6");
    console.execute("play");
    EXPECT_EQ(gainValue(), 6);
    // The check is back on after the replay.
    console.execute("set " + quotedGainPath + " 7");
    EXPECT_EQ(gainValue(), 6);
}

// The middle command shows that a line the extension declines still reaches the interpreter while
// the extension is registered.
TEST_F(ConsoleCommands, ExtensionsAnswerBeforeTheInterpreter)
{
    AnsweringExtension extension;
    console.addExtension(&extension);
    EXPECT_EQ(console.execute("ext 1"), "handled ext 1");
    EXPECT_EQ(console.execute("cd Node"),
        R"(cd "\\Node")"
        "\n");
    // The extension is a local and dies before the fixture's console, so it is taken out first.
    // The line it used to answer is then an unknown command.
    console.removeExtension(&extension);
    EXPECT_EQ(console.execute("ext 1"), "\n");
}

// With a user table set, the console's access depends on its login. The steps go from no login
// through a wrong password to op, then to an unknown user and to guest, and the session counts
// show what each one leaves open.
TEST_F(ConsoleCommands, ConnectLogsInAndAFailureLeavesNoSession)
{
    users.addUser(User("op", "opensesame"));
    users.addUser(User("guest", "pw"));
    const std::uint16_t op = users.getUserId("op");
    const std::uint16_t guest = users.getUserId("guest");
    console.setUserTable(&users);
    VD* vd = device->getNode().getNodeVD();
    VexObject* gainObject = vd->getChild(FixtureClasses::GainId, internalRequester);
    // The path to the gain leads through the virtual device to the gain object, so op is given
    // rights on both. Guest is given none and serves only for the session counts.
    for (VexObject* object : { static_cast<VexObject*>(vd), gainObject })
        object->getObjectRights().setSessionRights(Session(op), RightReach | RightReadSV | RightSetSV);

    play({
        { "get " + quotedGainPath, "error " + quotedGainPath + "\n" },
        { "connect op wrong", "error could not connect as op\n" },
        { "connect op opensesame", "connect logged in as op\n" },
        { "set " + quotedGainPath + " 2", "setr " + quotedGainPath + " \"2\"\n" },
    });
    EXPECT_EQ(console.getAddress()->session.id, op);
    // Exactly one: the attempt with the wrong password left no session behind.
    EXPECT_EQ(users.getUser(op).getOpenSessions(), 1u);

    // An unknown user: the session is released and not kept.
    EXPECT_EQ(console.execute("connect nobody pw"), "error could not connect as nobody\n");
    // A failed login also ends the session that was open before it. Id 0 means nobody is logged
    // in, so op's rights no longer apply to the next set.
    EXPECT_EQ(console.getAddress()->session.id, 0);
    EXPECT_EQ(users.getUser(op).getOpenSessions(), 0u);
    EXPECT_EQ(console.execute("set " + quotedGainPath + " 3"), "error " + quotedGainPath + "\n");
    EXPECT_EQ(console.execute("connect guest pw"), "connect logged in as guest\n");
    EXPECT_EQ(users.getUser(op).getOpenSessions(), 0u);
    EXPECT_EQ(users.getUser(guest).getOpenSessions(), 1u);
    // Still the 2 that op set, so the refused 3 did not get through.
    EXPECT_EQ(gainValue(), 2);
}

TEST_F(ConsoleCommands, ThePasswordOfALoginIsNeverShown)
{
    users.addUser(User("op", "opensesame"));
    console.setUserTable(&users);
    // A correct login, a password one letter short and a quoted user name with a blank. They are
    // operands of one expression, whose order of evaluation C++ leaves open, and the check below
    // holds in any order.
    std::string all = console.execute("connect op opensesame") + console.execute("connect op opensesam")
        + console.execute("connect 'op x' opensesame");
    std::string line;
    // Replies are not the only way text leaves the console, so the pending output is drained and
    // searched too.
    while (console.takeOutput(line))
        all += line;
    // The common beginning of both passwords, so one search finds either of them.
    EXPECT_EQ(all.find("opensesa"), std::string::npos) << all;
}

class ConsoleStorage : public ConsoleCommands
{
protected:
    // The name given here is what stands before the backslash in a command: mem\block is the block
    // named block in this provider.
    ConsoleStorage()
    {
        registry.addProvider("mem", &memory);
        console.setStorage(&registry);
    }
    std::string block(const std::string& name)
    {
        std::string data;
        memory.readAll(name, data);
        return data;
    }

    // Declared before the registry, which is given its address, so it is destroyed after it.
    MemDataBlockProvider memory;
    DataBlockProviderRegistry registry;
};

// Ten bytes are announced: "abcd" leaves six and "ef ghi" fills them. The lines are joined without
// a line feed between them, and the next line is a command again.
TEST_F(ConsoleStorage, AWriteTakesTheFollowingLinesAsBytes)
{
    play({
        { R"(write mem\block 10)", "writer OK\n" },
        { "abcd", "" },
        { "ef ghi", "writer Received\n" },
        { "cd Node",
            R"(cd "\\Node")"
            "\n" },
        { R"(write mem\empty 0)", "writer Deleted\n" },
        { R"(write mem\block)", "error resource name and length required\n" },
        { R"(write nowhere\block 5)", "error Data provider does not exist : nowhere\n" },
        // Too large for the console: nothing is made.
        { R"(write mem\huge 16777217)", "error could not write to block\n" },
    });
    EXPECT_EQ(block("block"), "abcdef ghi");
    // A write of length 0 leaves an empty block behind, although its reply says Deleted, and it
    // waits for no data.
    EXPECT_TRUE(memory.exists("empty"));
    EXPECT_EQ(block("empty"), "");
    EXPECT_FALSE(memory.exists("huge"));
    // The largest size accepted, one byte below the refused one. It arrives as 1 and then 16777215
    // bytes.
    EXPECT_EQ(console.execute(R"(write mem\big 16777216)"), "writer OK\n");
    EXPECT_EQ(console.execute("x"), "");
    EXPECT_EQ(console.execute(std::string(16777215, 'z')), "writer Received\n");
    EXPECT_EQ(block("big").size(), 16777216u);
}

// While a read is open, a line only asks for the next chunk, whatever it says: "ls" lists nothing
// here. The 2500 bytes come as 1000, 1000 and 500, and after the last chunk lines are commands
// again without a closing line.
TEST_F(ConsoleStorage, AReadHandsOutTheBlockInChunks)
{
    memory.writeAll("big", std::string(1000, 'a') + std::string(1000, 'b') + std::string(500, 'c'));
    memory.writeAll("empty", "");
    play({
        { R"(read mem\big)",
            R"(readr mem\big 2500)"
            "\n" },
        { "ls", std::string(1000, 'a') },
        { "", std::string(1000, 'b') },
        { "ls", std::string(500, 'c') },
        { "cd Node",
            R"(cd "\\Node")"
            "\n" },
        // An empty block is closed by the next line, which does not run.
        { R"(read mem\empty)",
            R"(readr mem\empty 0)"
            "\n" },
        { R"(cd \\)", "" },
        { "cd ..",
            R"(cd "\\")"
            "\n" },
        { R"(read mem\missing)", "error could not read from block\n" },
        { "read mem", "error could not read from block\n" },
        { R"(read mem\big x)", "error provider name required\n" },
    });
}

// The bare line feed for "12345" shows that the refused write left nothing pending: the line was
// read as an unknown command and not as data.
TEST_F(ConsoleStorage, WithUsersTheBlocksNeedALogin)
{
    memory.writeAll("block", "secret");
    users.addUser(User("op", "pw"));
    console.setUserTable(&users);
    play({
        { R"(read mem\block)", "error could not read from block\n" },
        { R"(write mem\new 5)", "error could not write to block\n" },
        // Nor do the refusals tell which providers exist.
        { R"(read nowhere\block)", "error could not read from block\n" },
        { "12345", "\n" },
        { "connect op wrong", "error could not connect as op\n" },
        { R"(read mem\block)", "error could not read from block\n" },
    });
    EXPECT_FALSE(memory.exists("new"));
    EXPECT_EQ(block("block"), "secret");

    // The user was given no rights on any object, so being logged in is by itself enough for the
    // blocks.
    play({
        { "connect op pw", "connect logged in as op\n" },
        { R"(read mem\block)",
            R"(readr mem\block 6)"
            "\n" },
        { "", "secret" },
        { R"(write mem\new 5)", "writer OK\n" },
        { "12345", "writer Received\n" },
    });
    EXPECT_EQ(block("new"), "12345");
}

TEST_F(ConsoleStorage, NoLineGrowsABlockPastTheLargestWrite)
{
    const std::uint32_t largest = 16u * 1024u * 1024u;
    // A line past the largest block is refused whole, whatever length the
    // write declared, and the lines after it are commands again.
    play({
        { R"(write mem\small 1)", "writer OK\n" },
        { std::string(2 * largest, 'z'), "error could not write to block\n" },
        { "cd Node",
            R"(cd "\\Node")"
            "\n" },
    });
    // The block was made when the write was accepted, so it stays, empty, after its data was
    // refused.
    EXPECT_TRUE(memory.exists("small"));
    EXPECT_EQ(block("small"), "");

    // The bound is on the sum: 2 + (largest - 1) is one byte too many, while 2 + (largest - 2)
    // fits exactly. The declared 4 only decides when the write is complete and does not cut the
    // line that reaches it.
    play({
        { R"(write mem\edge 4)", "writer OK\n" },
        { "ab", "" },
        { std::string(largest - 1, 'y'), "error could not write to block\n" },
        { R"(write mem\full 4)", "writer OK\n" },
        { "ab", "" },
        { std::string(largest - 2, 'x'), "writer Received\n" },
    });
    // A refused line adds nothing and takes nothing away from what was already written.
    EXPECT_EQ(block("edge"), "ab");
    EXPECT_EQ(block("full").size(), largest);
}

TEST_F(ConsoleCommands, APauseQueueThatIsFullRefusesLinesAndKeepsWhatItHolds)
{
    // 200 000 lines of 1 KiB: far more than the default 16 MiB of text.
    std::string line = "get " + quotedGainPath;
    // The tokenizer drops trailing blanks, so the padded line takes up 1 KiB in the queue and
    // still gets the reply of the short one.
    line.resize(1024, ' ');
    EXPECT_EQ(console.execute("pause"), "paused\n");
    std::size_t queued = 0;
    std::size_t refused = 0;
    for (int i = 0; i < 200000; ++i) {
        const std::string reply = console.execute(line);
        if (reply.empty()) {
            // Once one line is refused no later one may be taken, or the replay would have a gap.
            // An assertion ends the loop at the first breach instead of reporting thousands.
            ASSERT_EQ(refused, 0u) << "a line queued after a refusal, at line " << i;
            ++queued;
        } else {
            ASSERT_EQ(reply, "error pause queue is full\n") << i;
            ++refused;
        }
    }
    // The text itself fills most of the bound; each line is counted with its
    // place in the queue.
    EXPECT_LE(queued * line.size(), Console::defaultPauseQueueLimit);
    // Together with the check before it this allows 14746 to 16384 queued lines for a bound of 16
    // MiB, without fixing how much is counted for each line besides its text.
    EXPECT_GT(queued * line.size(), Console::defaultPauseQueueLimit * 9 / 10);
    EXPECT_EQ(queued + refused, 200000u);

    // Every queued line is replayed, and the queue takes lines again.
    const std::string replies = console.execute("play");
    const std::string one = "get " + quotedGainPath + " \"0\"\n";
    // One reply for each queued line and the line feed of play itself.
    ASSERT_EQ(replies.size(), queued * one.size() + 1);
    EXPECT_EQ(replies.substr(0, one.size()), one);
    // The replay emptied the queue, so its room is free again.
    console.execute("pause");
    EXPECT_EQ(console.execute(line), "");
    EXPECT_EQ(console.execute("play"), one + "\n");
}

TEST_F(ConsoleCommands, ThePauseQueueBoundIsASetting)
{
    const std::string line = "get " + quotedGainPath;
    // With a bound of 0 not even the first line fits.
    console.setPauseQueueLimit(0);
    console.execute("pause");
    EXPECT_EQ(console.execute(line), "error pause queue is full\n");
    // "play" is never queued, so it still ends the pause.
    EXPECT_EQ(console.execute("play"), "\n");

    console.setPauseQueueLimit(Console::defaultPauseQueueLimit);
    console.execute("pause");
    EXPECT_EQ(console.execute(line), "");
    // Lowering the bound below what is already held stops new lines but discards none: the line
    // queued before is still replayed.
    console.setPauseQueueLimit(0);
    EXPECT_EQ(console.execute(line), "error pause queue is full\n");
    EXPECT_EQ(console.execute("play"), "get " + quotedGainPath + " \"0\"\n\n");
}

// The short names resolve only because the second argument is the scope of the SV. The unknown
// line with its open quote does not stop the run, and the subscription made inside stays with the
// console afterwards.
TEST_F(ConsoleCommands, LinesOfATextRunInTheStartScopeAndLeaveTheCallersScope)
{
    console.execute("cd Node");
    console.runText("set Channel_1_Gain 5\nsub Channel_1_Gain\nbogus \"line\nunfinished", R"(\\Node\Output Gain\SV)");
    EXPECT_EQ(gainValue(), 5);
    EXPECT_EQ(console.getScopeText(), R"(\\Node)");
    EXPECT_EQ(console.execute("subs"), "\tsub " + gainPath + "\nendsubs\n");
}

TEST_F(ConsoleCommands, LinesOfAFile)
{
    const std::string name = ::testing::TempDir() + "console_lines.txt";
    {
        // Binary mode keeps the mixed line ends as written on every platform. The inner block
        // closes the stream, so the text is in the file before the console opens it.
        std::ofstream out(name, std::ios::binary);
        out << "set Channel_1_Gain 8\r\nget Channel_1_Gain\nset Channel_1_Gain\\f 9";
    }
    console.execute(R"(cd "\\Node\Output Gain")");
    // The start scope is relative to the current one, here the SV branch of Output Gain.
    console.runFile(name, "SV");
    // The last line of the file has no line end and is run all the same.
    EXPECT_EQ(gainValue(), 9);
    EXPECT_EQ(console.getScopeText(), R"(\\Node\Output Gain)");
    // Removing the file also sets up the next step, where opening it has to fail.
    std::remove(name.c_str());

    std::string said;
    setScriptOutputReceiver([&said](const std::string& text) { said += text; });
    EXPECT_THROW(console.runFile(name, ""), VexStreamReadException);
    // The receiver refers to a local string, so it is taken out before that string dies.
    setScriptOutputReceiver(nullptr);
    // Only the beginning is fixed, since the text after the name is left open.
    EXPECT_EQ(said.rfind("Can't open file for input " + name + " ", 0), 0u) << said;
}

// The SV's own views and its AT branch show the same limits: the maximum of 500 set through the
// first appears in the second. Once the minimum is -200, setting -900 gives -200. The 50% is the
// place of 0 between -1000 and 1000, and the format given for Min has no effect.
TEST_F(ConsoleCommands, LimitsAndAttributesOfAnSv)
{
    play({
        { "ls " + quotedGainPath,
            "ls " + quotedGainPath
                + "\n\t.. : \n\t$ : 0\n\tf : 0\n\t% : 50%\n\tr : 0\n\t* : 0 0 50% 0\n\tMin : -1000\n\tMax : "
                  "1000\n\tSensor : false\n\tEnabled : true\n\tType : Word\n\tAT : \n\tEN : \nendls\n" },
        { "get \"" + gainPath + "\\Min\" .2f", "get \"" + gainPath + "\\Min\" \"-1000\"\n" },
        { "set \"" + gainPath + "\\Max\" 500", "setr \"" + gainPath + "\\Max\" \"500\"\n" },
        { "ls \"" + gainPath + "\\AT\"",
            "ls \"" + gainPath
                + "\\AT\"\n\t.. : \n\tMin : -1000\n\tMax : 500\n\tInstance_Name : Channel_1_Gain\n\tFlags : "
                  "0\n\tDefault : 0\n\tInstance_Flags : 1\nendls\n" },
        { "get \"" + gainPath + "\\AT\\Min\"", "get \"" + gainPath + "\\AT\\Min\" -1000\n" },
        { "set \"" + gainPath + "\\AT\\Min\" -200", "setr \"" + gainPath + "\\AT\\Min\" -200\n" },
        { "set " + quotedGainPath + " -900", "setr " + quotedGainPath + " \"-200\"\n" },
        { "get \"" + gainPath + "\\AT\\Nothing\"", "error \"" + gainPath + "\\AT\\Nothing\"\n" },
    });
}

// Nobody logs in here, so the console has no rights on the gain, and the limits and attributes
// must be refused just like the value itself.
TEST_F(ConsoleCommands, WithAUserTableLimitsAndAttributesAreReadAndChangedAsTheConsole)
{
    console.setUserTable(&users);
    for (const std::string view : { "\\Min", "\\AT\\Max", "\\AT\\Instance_Flags" })
        EXPECT_EQ(console.execute("get \"" + gainPath + view + "\""), "error \"" + gainPath + view + "\"\n") << view;
    for (const std::string view : { "\\Max", "\\AT\\Max" })
        EXPECT_EQ(console.execute("set \"" + gainPath + view + "\" 3"), "error \"" + gainPath + view + "\"\n") << view;
    // The internal requester still finds the original maximum of 1000, so neither attempt to set 3
    // had an effect behind its error reply.
    EXPECT_EQ(device->getInterface()
                  .getSVAttributeById(LocalSVAddress(0, FixtureClasses::GainId, 1), 3, internalRequester)
                  .toDouble(),
        1000.0);
}
