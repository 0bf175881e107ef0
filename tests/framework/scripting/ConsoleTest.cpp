/*
 * Tests which device interfaces a Console finds by id, whether text written to it is queued for
 * takeOutput, and how it and its extensions let go of one another. The fixture supplies device 7,
 * and consoles are built on its interface with a flag that switches queueing on. CountingExtension
 * counts attach and detach calls, so a test can see a notice that is missing or doubled.
 */
#include "scripting/Console.h"
#include "FixtureDevice.h"
#include "objects/VexInterface.h"
#include "scripting/ConsoleExtension.h"
#include "values/Exceptions.h"

#include <gtest/gtest.h>

using namespace TQ2;
using FrameworkTest::FixtureClasses;

namespace {

// Counts what consoles tell it.
class CountingExtension : public ConsoleExtension
{
public:
    void attach(Console* console) override
    {
        // Counts first, then hands on to the base, which keeps the list behind getConsoles.
        ++attached;
        ConsoleExtension::attach(console);
    }
    void detach(Console* console) override
    {
        ++detached;
        ConsoleExtension::detach(console);
    }

    int attached = 0;
    int detached = 0;
};

class Consoles : public ::testing::Test
{
protected:
    FixtureClasses classes;
    std::unique_ptr<Device> device = FrameworkTest::makeFixtureDevice(7);
};

} // namespace

TEST_F(Consoles, OwnDeviceIsKnownAndOthersOnlyWhenAdded)
{
    Console console(&device->getInterface(), false);
    EXPECT_EQ(console.getDeviceId(), 7u);
    EXPECT_EQ(console.getInterface(7), &device->getInterface());
    EXPECT_EQ(console.getAddress()->session.id, 1);
    // EXPECT_THROW does not look at the message, hence the try block; FAIL catches a call that
    // returns.
    try {
        console.getInterface(8);
        FAIL();
    } catch (const TQ2Exception& e) {
        EXPECT_STREQ(e.what(), "Device not found");
    }
    std::unique_ptr<Device> other = FrameworkTest::makeFixtureDevice(8, 1001);
    console.addInterface(&other->getInterface());
    EXPECT_EQ(console.getInterface(8), &other->getInterface());
    // The result is the number removed: 1 the first time, 0 once the interface is gone.
    EXPECT_EQ(console.removeInterface(&other->getInterface()), 1u);
    EXPECT_EQ(console.removeInterface(&other->getInterface()), 0u);
    EXPECT_THROW(console.getInterface(8), TQ2Exception);
}

TEST_F(Consoles, OutputIsQueuedOnlyWhenAsked)
{
    Console quiet(&device->getInterface(), false);
    quiet.write("line\n");
    // A marker: a failed takeOutput must leave the caller's string alone.
    std::string line = "kept";
    EXPECT_FALSE(quiet.takeOutput(line));
    EXPECT_EQ(line, "kept");

    Console queued(&device->getInterface(), true);
    queued.write("one\n");
    queued.write("two\n");
    ASSERT_TRUE(queued.takeOutput(line));
    EXPECT_EQ(line, "one\n");
    ASSERT_TRUE(queued.takeOutput(line));
    EXPECT_EQ(line, "two\n");
    EXPECT_FALSE(queued.takeOutput(line));
}

TEST_F(Consoles, ExtensionsAreToldOnceWhicheverSideGoesFirst)
{
    CountingExtension extension;
    {
        auto console = std::make_unique<Console>(&device->getInterface(), false);
        console->addExtension(&extension);
        console->addExtension(&extension);
        EXPECT_EQ(extension.attached, 2);
        // Adding an extension again detaches it and attaches it anew: two attaches less one detach
        // leave one console listed.
        EXPECT_EQ(extension.detached, 1);
        EXPECT_EQ(extension.getConsoles().size(), 1u);
        console->removeExtension(&extension);
        // A repeated removal sends no second detach, so the count stays at 2.
        console->removeExtension(&extension);
        EXPECT_EQ(extension.detached, 2);
        console->addExtension(&extension);
    }
    // Deleting the console told the extension.
    EXPECT_EQ(extension.detached, 3);
    EXPECT_TRUE(extension.getConsoles().empty());

    Console console(&device->getInterface(), false);
    {
        CountingExtension shortLived;
        console.addExtension(&shortLived);
    }
    // The extension took itself out of the console when it went; the
    // console's destructor must not reach it.
    Console other(&device->getInterface(), false);
    other.addExtension(&extension);
    other.removeExtension(&extension);
    EXPECT_EQ(extension.detached, 4);
}
