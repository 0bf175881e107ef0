#include "shell/SystemAutosave.h"
#include "core/SystemFileWriter.h"
#include "shell/ServiceLocator.h"

#include <QtTest/QSignalSpy>
#include <QtTest/QTest>

#include <gtest/gtest.h>

namespace {

constexpr int neverMs = 24 * 3600 * 1000;

class SystemAutosaveTest : public testing::Test
{
protected:
    Vorp::SystemFileWriter files;
    Vorp::ServiceLocator locator { nullptr, nullptr, nullptr, nullptr, nullptr, files };
    QSignalSpy saves { &files, &Vorp::SystemFileWriter::saving };
};

} // namespace

// Changes that follow each other closer than the delay never let it pass:
// the ceiling writes them all the same, once for all the changes before it.
// Once changes stop, the delay writes as before; either write ends the wait
// of the other.
TEST_F(SystemAutosaveTest, ChangesAreWrittenAtTheCeilingOrOnceTheyStop)
{
    const struct
    {
        const char* by;
        int delayMs;
        int ceilingMs;
    } cases[] = { { "the ceiling", neverMs, 0 }, { "the delay", 0, neverMs } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.by);
        saves.clear();
        Vorp::SystemAutosave autosave(&locator, c.delayMs, c.ceilingMs);
        for (int round = 1; round <= 2; ++round) {
            autosave.changed();
            autosave.changed();
            autosave.changed();
            EXPECT_TRUE(autosave.pending());
            ASSERT_TRUE(QTest::qWaitFor([&] { return !autosave.pending(); }));
            EXPECT_EQ(saves.size(), round);
        }
    }
}

TEST_F(SystemAutosaveTest, NothingIsWrittenOnceCancelledOrQuit)
{
    Vorp::SystemAutosave autosave(&locator, neverMs, neverMs);
    autosave.changed();
    autosave.cancel();
    EXPECT_FALSE(autosave.pending());

    // After the save on quitting a late change writes nothing.
    locator.quitSlot();
    saves.clear();
    autosave.setDelay(0);
    autosave.setCeiling(0);
    autosave.changed();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !autosave.pending(); }));
    EXPECT_TRUE(saves.isEmpty());
}
