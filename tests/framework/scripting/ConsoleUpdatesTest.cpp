/*
 * Drives consoles by text commands against a fixture device and checks what comes back, both as
 * the reply of execute and as lines queued when an SV or attribute changes. Commands such as sub,
 * subt, asyncget and lock file callbacks on the objects; a set made through the VexInterface then
 * reaches those callbacks, which write to the console or, for a lock, refuse the change. output()
 * drains the queue, so a check sees just what happened since the one before. ConsoleLocks adds a
 * second console and the interface's enable check for the tests of locks.
 */
#include "FixtureDevice.h"
#include "objects/ObjectRights.h"
#include "objects/User.h"
#include "objects/VexInterface.h"
#include "scripting/Console.h"
#include "scripting/ConsoleCallback.h"
#include "scripting/ConsoleLock.h"
#include "values/Exceptions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace TQ2;
using FrameworkTest::FixtureClasses;
using FrameworkTest::gainPath;
using FrameworkTest::quotedGainPath;

namespace {

// Band 1 lies below the Peq and the gain lies beside it, so these three tell an object's own SVs,
// those below it and unrelated ones apart.
const LocalSVAddress gainSv(0, FixtureClasses::GainId, 1);
const LocalSVAddress frequencySv(0, FixtureClasses::BandId, 1);
const LocalSVAddress bypassSv(0, FixtureClasses::PeqId, 1);

class ConsoleUpdates : public ::testing::Test
{
protected:
    // Every line queued since the last call.
    std::vector<std::string> output()
    {
        std::vector<std::string> lines;
        std::string line;
        while (console.takeOutput(line))
            lines.push_back(line);
        return lines;
    }
    // The default requester is neither console, so in ConsoleLocks a lock holds these sets off as
    // well.
    void setGain(double value, const GlobalAddress& requester = internalRequester)
    {
        vex.setSVDisplayValue(gainSv, value, requester);
    }
    double value(const LocalSVAddress& address) { return vex.getSVDisplayValue(address, internalRequester); }
    VexObject* object(std::uint32_t id)
    {
        return device->getNode().getObject(LocalObjectAddress(0, id), internalRequester);
    }

    // Members are destroyed in reverse order: the console before the users and the device, and the
    // device before the classes.
    FixtureClasses classes;
    std::unique_ptr<Device> device = FrameworkTest::makeFixtureDevice();
    VexInterface& vex = device->getInterface();
    // Outlives the console, which releases its session in it.
    UserTable users;
    Console console { &vex, true };
};

using Lines = std::vector<std::string>;

} // namespace

TEST_F(ConsoleUpdates, EachViewOfOneSvHasItsLine)
{
    for (const char* view : { "", "\\$", "\\f", "\\%", "\\r", "\\*", "\\Type" })
        console.execute("sub \"" + gainPath + view + "\"");
    EXPECT_TRUE(output().empty());
    setGain(-6);
    EXPECT_EQ(output(),
        (Lines { "set " + quotedGainPath + " \"-6\"\n", "set \"" + gainPath + "\\$\" \"-6\"\n",
            "set \"" + gainPath + "\\f\" \"-6\"\n", "set \"" + gainPath + "\\%\" \"49.7%\"\n",
            "set \"" + gainPath + "\\r\" \"-6\"\n", "set \"" + gainPath + "\\*\" \"-6\" \"-6\" \"49.7%\" \"-6\"\n",
            "set \"" + gainPath + "\n" }));
    // The same value again is no change.
    setGain(-6);
    EXPECT_TRUE(output().empty());
    // A second subscription of the same view changes nothing.
    console.execute("subt \"" + gainPath + "\\f\" 2f");
    setGain(-5);
    EXPECT_EQ(output().size(), 7u);
}

TEST_F(ConsoleUpdates, EverySvOfAnObjectAndOfTheObjectsBelowIt)
{
    console.execute(R"(sub \\Node\Peq\SV\*)");
    for (const char* view : { "$", "f", "%", "r", "*" })
        console.execute(std::string(R"(sub \\Node\Peq\SV\*\)") + view);
    // The SV belongs to Band 1, so the lines name the path of the object that changed and not the
    // subscribed one.
    vex.setSVDisplayValue(frequencySv, 3, internalRequester);
    EXPECT_EQ(output(),
        (Lines { R"(set "\\Node\Peq\Band 1\SV\Frequency" "3")"
                 "\n",
            R"(set "\\Node\Peq\Band 1\SV\Frequency\$" "3")"
            "\n",
            R"(set "\\Node\Peq\Band 1\SV\Frequency\f" "3")"
            "\n",
            R"(set "\\Node\Peq\Band 1\SV\Frequency\%" "50.15%")"
            "\n",
            R"(set "\\Node\Peq\Band 1\SV\Frequency\r" "3")"
            "\n",
            R"(set "\\Node\Peq\Band 1\SV\Frequency\*" "3" "3" "50.15%" "3")"
            "\n" }));
    // Other objects are not below it.
    setGain(2);
    EXPECT_TRUE(output().empty());
    console.execute(R"(unsub \\Node\Peq\SV\*)");
    vex.setSVDisplayValue(bypassSv, 1, internalRequester);
    // The unsub took away the plain view alone, leaving five of six subscriptions. Bypass is an SV
    // of the Peq itself, which they cover too.
    EXPECT_EQ(output().size(), 5u);
}

TEST_F(ConsoleUpdates, ThrottledLinesWaitForTheirAcknowledgement)
{
    console.execute("subt " + quotedGainPath);
    // The 1 goes out and the subscription turns busy. The 2 and the 3 find it busy, and only the
    // latest value survives, so the first setr releases the 3 and the 2 is never written.
    setGain(1);
    setGain(2);
    setGain(3);
    EXPECT_EQ(output(), (Lines { "set " + quotedGainPath + " \"1\"\n" }));
    EXPECT_EQ(console.execute("setr " + quotedGainPath), "\n");
    EXPECT_EQ(output(), (Lines { "set " + quotedGainPath + " \"3\"\n" }));
    // Acknowledges the 3. Nothing is waiting now, so the subscription becomes free and the 4 is
    // written at once, without a setr.
    console.execute("setr " + quotedGainPath);
    EXPECT_TRUE(output().empty());
    setGain(4);
    EXPECT_EQ(output(), (Lines { "set " + quotedGainPath + " \"4\"\n" }));
    // Without throttling every change is written.
    console.execute("unsub " + quotedGainPath);
    console.execute("sub " + quotedGainPath);
    setGain(5);
    setGain(6);
    EXPECT_EQ(output().size(), 2u);
}

TEST_F(ConsoleUpdates, AnAsynchronousGetAnswersTheNextNotificationOnce)
{
    EXPECT_EQ(console.execute("asyncget " + quotedGainPath), "\n");
    EXPECT_TRUE(output().empty());
    setGain(0);
    EXPECT_EQ(output(), (Lines { "get " + quotedGainPath + " \"0\"\n" }));
    setGain(1);
    EXPECT_TRUE(output().empty());
    EXPECT_EQ(console.execute("subs"), "endsubs\n");
    // Filed once, listening again with the new format.
    console.execute("asyncget " + quotedGainPath + " .2f");
    EXPECT_EQ(console.getAsyncGets().size(), 1u);
    // The gain is 1 already. An asyncget answers the notification of a set even when the value
    // stays the same, whereas a sub stays silent then.
    setGain(1);
    EXPECT_EQ(output(), (Lines { "get " + quotedGainPath + " \"1.00\"\n" }));
    console.execute("asyncget \"" + gainPath + "\\f\"");
    // Only the new request writes; the plain one was used up by its answer above.
    setGain(2);
    EXPECT_EQ(output(), (Lines { "get \"" + gainPath + "\\f\" \"2\"\n" }));
}

TEST_F(ConsoleUpdates, EnablingAndDisablingAreReported)
{
    console.execute("sub " + quotedGainPath);
    vex.setSVEnabled(gainSv, false, internalRequester);
    vex.setSVEnabled(gainSv, true, internalRequester);
    EXPECT_EQ(output(),
        (Lines { "set \"" + gainPath + "\\Enabled\" \"false\"\n", "set \"" + gainPath + "\\Enabled\" \"true\"\n" }));
}

TEST_F(ConsoleUpdates, AttributeSubscriptionsHearTheObjectsBelowAndMaskSecrets)
{
    // The subscription is on the Peq, yet Flags of Band 1 is reported, under the band's own path.
    console.execute(R"(sub \\Node\Peq\AT\Flags)");
    vex.setAttributeText(LocalAttributeAddress(0, FixtureClasses::BandId, 2), "3", internalRequester);
    EXPECT_EQ(output(),
        (Lines { R"(set "\\Node\Peq\Band 1\AT\Flags" "3")"
                 "\n" }));

    console.execute(R"(sub \\Node\AT\User_Password_A)");
    // The mask has eight stars for a text of six characters, so its length is not that of the
    // text.
    vex.setAttributeText(LocalAttributeAddress(0, 0, 12), "secret", internalRequester);
    EXPECT_EQ(output(),
        (Lines { R"(set "\\Node\AT\User_Password_A" "********")"
                 "\n" }));
}

TEST_F(ConsoleUpdates, NothingIsReportedWithoutTheReadRight)
{
    users.addUser(User("op", "pw"));
    console.setUserTable(&users);
    console.execute("connect op pw");
    const Session op(users.getUserId("op"));
    VexObject* vd = object(0);
    VexObject* gainObject = object(FixtureClasses::GainId);
    VexObject* peq = object(FixtureClasses::PeqId);
    vd->getObjectRights().setSessionRights(op, RightReach);
    gainObject->getObjectRights().setSessionRights(op, RightReach | RightReadSV);
    // Reach alone is enough to subscribe to an attribute, while an SV needs the read right as
    // well.
    peq->getObjectRights().setSessionRights(op, RightReach);
    EXPECT_EQ(console.execute("sub " + quotedGainPath), "subr " + quotedGainPath + " \"0\"\n");
    EXPECT_EQ(console.execute(R"(sub \\Node\Peq\AT\Flags)"),
        R"(subr "\\Node\Peq\AT\Flags" "0")"
        "\n");
    // The rights are withdrawn after subscribing, so this tests the check made when a change is
    // reported. setSessionRights replaces the earlier rights: the gain keeps reach but can no
    // longer be read.
    gainObject->getObjectRights().setSessionRights(op, RightReach);
    peq->getObjectRights().setSessionRights(op, 0);
    setGain(3);
    vex.setSVEnabled(gainSv, false, internalRequester);
    vex.setAttributeText(LocalAttributeAddress(0, FixtureClasses::PeqId, 2), "3", internalRequester);
    EXPECT_TRUE(output().empty());
    // The subscriptions stay filed in spite of that; they are only silenced.
    EXPECT_EQ(console.execute("subs"),
        "\tsub " + gainPath + "\n"
            + R"(	sub \\Node\Peq\AT\Flags)"
              "\nendsubs\n");
}

TEST_F(ConsoleUpdates, ARefusedSubscriptionFilesNothing)
{
    users.addUser(User("op", "pw"));
    console.setUserTable(&users);
    console.execute("connect op pw");
    const Session op(users.getUserId("op"));
    object(0)->getObjectRights().setSessionRights(op, RightReach);
    object(FixtureClasses::GainId)->getObjectRights().setSessionRights(op, RightReach);
    // No read right on the gain, no rights at all on the equaliser.
    const std::string allSvs = R"(\\Node\Peq\SV\*)";
    const std::string flags = R"(\\Node\Peq\AT\Flags)";
    for (const std::string& line : { "sub " + quotedGainPath, "subt " + quotedGainPath, "sub " + allSvs,
             "subt " + flags, "asyncget " + quotedGainPath }) {
        // Cuts the argument out of the command, from behind the first blank. The error reply puts
        // the path in quotes whether or not the command did, so quotes are added where they are
        // absent.
        const std::string path = line.substr(line.find(' ') + 1);
        const std::string quoted = path[0] == '"' ? path : '"' + path + '"';
        EXPECT_EQ(console.execute(line), "error " + quoted + "\n") << line;
    }
    EXPECT_EQ(console.execute("subs"), "endsubs\n");
    EXPECT_TRUE(console.getSubscriptions().empty());
    EXPECT_TRUE(console.getAsyncGets().empty());
    setGain(3);
    EXPECT_TRUE(output().empty());

    // With the right the same command files its subscription.
    object(FixtureClasses::GainId)->getObjectRights().setSessionRights(op, RightReach | RightReadSV);
    EXPECT_EQ(console.execute("sub " + quotedGainPath), "subr " + quotedGainPath + " \"3\"\n");
    EXPECT_EQ(console.execute("subs"), "\tsub " + gainPath + "\nendsubs\n");
}

TEST_F(ConsoleUpdates, ADyingObjectEndsItsSubscriptionsWithANotice)
{
    // A subscription and a lock on the band, an asyncget on the Shelf below it, and a subscription
    // elsewhere that must survive.
    console.execute(R"(sub "\\Node\Peq\Band 1\SV\Frequency")");
    console.execute(R"(asyncget "\\Node\Peq\Band 1\Shelf\SV\Slope")");
    console.execute(R"(lock "\\Node\Peq\Band 1\SV\Frequency")");
    console.execute(R"(sub "\\Node\Output Gain\SV\*")");
    object(FixtureClasses::PeqId)->removeChild(FixtureClasses::BandId);
    // Only the subscription sends a notice; the asyncget and the lock vanish without a line.
    EXPECT_EQ(output(),
        (Lines { R"(unsub "\\Node\Peq\Band 1\SV\Frequency")"
                 "\n" }));
    EXPECT_TRUE(console.getAsyncGets().empty());
    EXPECT_TRUE(console.getLocks().empty());
    EXPECT_EQ(console.getSubscriptions().size(), 1u);
}

TEST_F(ConsoleUpdates, WithoutQueueingSubscriptionsStillRun)
{
    Console quiet(&vex, false);
    quiet.execute("subt " + quotedGainPath);
    // The same course as with queueing: the 1 makes the callback busy and the 2 waits. The first
    // setr releases the 2 and leaves it busy; the second finds nothing waiting and frees it.
    setGain(1);
    setGain(2);
    ASSERT_EQ(quiet.getSubscriptions().size(), 1u);
    const ConsoleCallback& callback = *quiet.getSubscriptions().begin()->second;
    EXPECT_TRUE(callback.isBusy());
    EXPECT_EQ(callback.getDescription(), "Console callback " + gainPath);
    quiet.execute("setr " + quotedGainPath);
    EXPECT_TRUE(callback.isBusy());
    quiet.execute("setr " + quotedGainPath);
    EXPECT_FALSE(callback.isBusy());
    std::string line;
    EXPECT_FALSE(quiet.takeOutput(line));
}

TEST_F(ConsoleUpdates, ClosingAConsoleTakesItsCallbacksAndLocksOffTheObjects)
{
    VexObject* gainObject = object(FixtureClasses::GainId);
    // The object may carry callbacks of its own, so later counts are compared with this one.
    const std::size_t before = gainObject->getCallbacks().size();
    {
        Console other(&vex, true);
        other.execute("sub " + quotedGainPath);
        other.execute("asyncget " + quotedGainPath);
        other.execute("lock " + quotedGainPath);
        other.execute(R"(lock "\\Node\Output Gain\SV\*")");
        EXPECT_EQ(other.getLocks().front()->getDescription(), "Console lock " + gainPath);
        setGain(1);
        // One each for the sub, the asyncget and the two locks. The asyncget counts although the
        // set above has answered it.
        EXPECT_EQ(gainObject->getCallbacks().size(), before + 4);
        EXPECT_EQ(other.execute("exit"), "bye");
        setGain(2);
        EXPECT_EQ(gainObject->getCallbacks().size(), before);
        // exit leaves the console usable. What is filed now has to be cleared by its destructor at
        // the end of the block.
        other.execute("sub " + quotedGainPath);
        other.execute("lock " + quotedGainPath);
    }
    setGain(3);
    EXPECT_EQ(gainObject->getCallbacks().size(), before);
    EXPECT_EQ(value(gainSv), 3);
}

class ConsoleLocks : public ConsoleUpdates
{
protected:
    ConsoleLocks() { vex.setEnableCheck(true); }

    // Declared in the derived class and so destroyed before the device it works on.
    Console other { &vex, false };
};

TEST_F(ConsoleLocks, ALockKeepsEveryoneButItsConsoleFromChangingTheSv)
{
    EXPECT_EQ(console.execute("lock " + quotedGainPath), "lock " + gainPath + "\n");
    // A refused set is answered with the value that still holds, here 0, and not with an error.
    EXPECT_EQ(other.execute("set " + quotedGainPath + " 5"), "setr " + quotedGainPath + " \"0\"\n");
    setGain(5);
    EXPECT_EQ(value(gainSv), 0);
    EXPECT_FALSE(vex.canSetSV(gainSv, *other.getAddress()));
    EXPECT_EQ(other.execute("lock " + quotedGainPath), "error lock " + gainPath + "\n");
    console.execute("set " + quotedGainPath + " 5");
    EXPECT_EQ(value(gainSv), 5);
    // Other SVs of the object's tree stay free.
    vex.setSVDisplayValue(bypassSv, 1, internalRequester);
    EXPECT_EQ(value(bypassSv), 1);

    // Only the console that holds a lock of that name can release it.
    other.execute("unlock " + quotedGainPath);
    EXPECT_EQ(console.getLocks().size(), 1u);
    console.execute("unlock " + quotedGainPath);
    EXPECT_TRUE(console.getLocks().empty());
    other.execute("set " + quotedGainPath + " 6");
    EXPECT_EQ(value(gainSv), 6);
}

TEST_F(ConsoleLocks, TheHolderStaysFreeWhicheverUserItLogsInAs)
{
    users.addUser(User("a", "pa"));
    users.addUser(User("b", "pb"));
    console.setUserTable(&users);
    for (const char* name : { "a", "b" }) {
        const Session session(users.getUserId(name));
        // Both users get the same rights on the VD and the gain, so a refusal could come only from
        // the lock.
        for (std::uint32_t id : { 0u, std::uint32_t(FixtureClasses::GainId) })
            object(id)->getObjectRights().setSessionRights(session, RightReach | RightReadSV | RightSetSV);
    }
    console.execute("connect a pa");
    EXPECT_EQ(console.execute("lock " + quotedGainPath), "lock " + gainPath + "\n");
    // The lock was taken as a but holds for the console, so b on the same console may still set.
    console.execute("connect b pb");
    EXPECT_EQ(console.execute("set " + quotedGainPath + " 7"), "setr " + quotedGainPath + " \"7\"\n");
    setGain(8);
    EXPECT_EQ(value(gainSv), 7);
}

TEST_F(ConsoleLocks, ALockOnEverySvCoversTheObjectsBelow)
{
    EXPECT_EQ(console.execute(R"(lock \\Node\Peq\SV\*)"),
        R"(lock \\Node\Peq\SV\*)"
        "\n");
    // Frequency sits below the Peq and Bypass on it; both sets are refused and both values stay 0.
    // The gain is outside the lock.
    vex.setSVDisplayValue(frequencySv, 4, *other.getAddress());
    vex.setSVDisplayValue(bypassSv, 1, internalRequester);
    EXPECT_EQ(value(frequencySv), 0);
    EXPECT_EQ(value(bypassSv), 0);
    setGain(4);
    EXPECT_EQ(value(gainSv), 4);
    console.execute(R"(set "\\Node\Peq\Band 1\SV\Frequency" 4)");
    EXPECT_EQ(value(frequencySv), 4);
}

TEST_F(ConsoleLocks, LockingEverySvNeedsTheObjectsOwnSetRight)
{
    users.addUser(User("op", "pw"));
    console.setUserTable(&users);
    console.execute("connect op pw");
    const Session op(users.getUserId("op"));
    object(0)->getObjectRights().setSessionRights(op, RightReach);
    VexObject* peq = object(FixtureClasses::PeqId);
    peq->getObjectRights().setSessionRights(op, RightReach | RightReadSV);
    // The set right is granted for SV 1, which is Bypass, and not for the object. A lock on Bypass
    // alone is therefore allowed, while one on * needs the right in the object's own session
    // rights.
    peq->getObjectRights().setSvRights(op, 1, RightReadSV | RightSetSV);
    EXPECT_EQ(console.execute(R"(lock \\Node\Peq\SV\*)"),
        R"(error lock \\Node\Peq\SV\*)"
        "\n");
    EXPECT_EQ(console.execute(R"(lock \\Node\Peq\SV\Bypass)"),
        R"(lock \\Node\Peq\SV\Bypass)"
        "\n");
    peq->getObjectRights().setSessionRights(op, RightReach | RightReadSV | RightSetSV);
    EXPECT_EQ(console.execute(R"(lock \\Node\Peq\SV\*)"),
        R"(lock \\Node\Peq\SV\*)"
        "\n");
}
