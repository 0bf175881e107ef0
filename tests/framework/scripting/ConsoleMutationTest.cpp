/*
 * Runs a script of console commands as written, then 400 damaged copies of it, each through
 * runConsoleLines with a fresh device. The undamaged replies show that the script really reaches
 * the login and storage commands, and they are the baseline for the damaged runs. An exception
 * that leaves runConsoleLines fails the test.
 */
#include "ByteMutator.h"
#include "ConsoleLinesEntry.h"
#include "FixtureDevice.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// One line of each command and storage form, quoted and not.
const char* const script = R"(cd "\\Node\Output Gain"
ls
lc SV
get "SV\Channel_1_Gain" 2fU
set "\\Node\Output Gain\SV\Channel_1_Gain\f" -12.5
bump SV\Channel_1_Gain\step 2
set "\\Node\Output Gain\SV\Channel_1_Gain\Max" 100
set \\Node\Output Gain\SV\Channel_1_Gain\AT\Instance_Flags 0
sub "\\Node\Output Gain\SV\Channel_1_Gain"
subt '\\Node\Peq\SV\*\*'
asyncget "\\Node\Output Meters\SV\XLR_In1"
sub \\Node\Peq\AT\Flags
set \\Node\Peq\AT\Flags 3
setr "\\Node\Output Gain\SV\Channel_1_Gain"
subs
lock "\\Node\Peq\SV\*"
lock \\Node\Output Gain\SV\Channel_1_Gain
locks
unlock \\Node\Peq\SV\*
ls \\Node\Peq\DA\PeqDA
ls \\Node\AT
get \\Node\Peq\Band 1\Shelf\SV\Slope\EN
pause
set "\\Node\Output Gain\SV\Channel_1_Gain" 3
pause
play
play
connect op pw
connect nobody pw
?
connect op pw
write mem\new 12
0123456789
ab
read mem\block
one
two
read mem\new
unsub "\\Node\Output Gain\SV\Channel_1_Gain"
exit
)";

} // namespace

TEST(ConsoleMutation, DamagedCommandLinesOnlyRaiseFrameworkErrors)
{
    // Keeps the fixture classes registered, which runConsoleLines requires, until the last run is
    // over.
    const FrameworkTest::FixtureClasses classes;
    const std::string text(script);
    const std::vector<std::uint8_t> valid(text.begin(), text.end());
    // The script as written runs with security on ('c' is odd): logged in,
    // the storage commands work.
    const std::string replies = FrameworkTest::runConsoleLines(valid.data(), valid.size());
    // The new block reads back as 14 bytes because both lines count with their newlines: 11 for
    // the digits and 3 for "ab". Of the stored block, the first 1000 of its 1500 characters are
    // compared.
    for (const std::string& expected : { std::string("connect logged in as op\n"),
             std::string("error could not connect as nobody\n"), std::string("writer OK\n"),
             std::string("writer Received\n"), std::string("readr mem\\block 1500\n") + std::string(1000, 'x'),
             std::string("readr mem\\new 14\n0123456789\nab\n"), std::string("bye") })
        EXPECT_NE(replies.find(expected), std::string::npos) << expected;
    FrameworkTest::ByteMutator mutator(20261214);
    int changed = 0;
    for (int i = 0; i < 400; ++i) {
        // Each copy starts from the undamaged script, so damage does not add up over the rounds.
        const std::vector<std::uint8_t> damaged = mutator.mutate(valid);
        if (FrameworkTest::runConsoleLines(damaged.data(), damaged.size()) != replies)
            ++changed;
    }
    // Most damage changes what the console answers.
    EXPECT_GT(changed, 200);
}
