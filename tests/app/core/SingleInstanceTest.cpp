#include "core/SingleInstance.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QSysInfo>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

using Vorp::SingleInstance;

namespace {

// A lock file as a holder of that process number would have left it.
void leaveLock(const QString& folder, qint64 pid)
{
    QFile lock(folder + QStringLiteral("/quillon.lock"));
    ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
    const QString process = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    lock.write(QByteArray::number(pid) + '\n' + process.toUtf8() + '\n' + QSysInfo::machineHostName().toUtf8() + '\n');
}

// A file at path: no folder can be made below it, as none can be written in
// a full one.
void block(const QString& path)
{
    QFile made(path);
    ASSERT_TRUE(made.open(QIODevice::WriteOnly));
}

} // namespace

// A start claims the runtime folder unless a live instance holds it; a lock
// left behind by a process that is gone is taken over, also when the number
// it names is in use again (this very process: as in a container, where each
// start is given the same number).
TEST(SingleInstanceTest, AStartClaimsTheFolderUnlessALiveInstanceHoldsIt)
{
    const struct
    {
        const char* name;
        qint64 leftPid; // 0: no lock left behind
        bool live;
        bool claimed;
    } cases[] = {
        { "nothing there", 0, false, true },
        { "left by a gone process", 2147483646, false, true },
        { "left by a gone process of this one's number", QCoreApplication::applicationPid(), false, true },
        { "held by a live instance", 0, true, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir folder;
        ASSERT_TRUE(folder.isValid());
        if (c.leftPid != 0)
            leaveLock(folder.path(), c.leftPid);
        SingleInstance running(folder.path(), folder.path());
        if (c.live) {
            ASSERT_TRUE(running.claim());
        }
        SingleInstance start(folder.path(), folder.path());
        EXPECT_EQ(start.claim(), c.claimed);
        EXPECT_TRUE(QFile::exists(folder.filePath(QStringLiteral("quillon.socket"))));
    }
}

// Two logins of one user have a runtime folder each but one home: the lock
// in the runtime folder let both run, and the index lost a system.
TEST(SingleInstanceTest, OneDataFolderHasOneInstanceWhateverTheRuntimeFolders)
{
    QTemporaryDir data;
    QTemporaryDir firstRuntime;
    QTemporaryDir secondRuntime;
    ASSERT_TRUE(data.isValid() && firstRuntime.isValid() && secondRuntime.isValid());
    SingleInstance running(data.path(), firstRuntime.path());
    ASSERT_TRUE(running.claim());
    EXPECT_TRUE(QFile::exists(data.filePath(QStringLiteral("quillon.lock"))));
    EXPECT_FALSE(QFile::exists(firstRuntime.filePath(QStringLiteral("quillon.lock"))));

    SingleInstance elsewhere(data.path(), secondRuntime.path());
    EXPECT_FALSE(elsewhere.claim());
    EXPECT_FALSE(QFile::exists(secondRuntime.filePath(QStringLiteral("quillon.socket"))));

    QTemporaryDir otherData;
    ASSERT_TRUE(otherData.isValid());
    SingleInstance otherHome(otherData.path(), secondRuntime.path());
    EXPECT_TRUE(otherHome.claim()) << "another data folder is another instance's";
}

// With the data folder full or read-only no lock could be made there, and
// two starts both ran: the runtime folder's lock stands in, so starts of one
// session still meet.
TEST(SingleInstanceTest, WhereTheDataFolderTakesNoLockTheRuntimeFolderHoldsIt)
{
    QTemporaryDir base;
    QTemporaryDir runtime;
    ASSERT_TRUE(base.isValid() && runtime.isValid());
    const QString file = base.filePath(QStringLiteral("file"));
    block(file);
    const QString unwritable = file + QStringLiteral("/data");

    SingleInstance running(unwritable, runtime.path());
    ASSERT_TRUE(running.claim());
    EXPECT_EQ(QDir(runtime.path()).entryList({ QStringLiteral("quillon-*.lock") }).size(), 1);
    SingleInstance second(unwritable, runtime.path());
    EXPECT_FALSE(second.claim()) << "a second start of the session is detected";

    QTemporaryDir otherData;
    ASSERT_TRUE(otherData.isValid());
    SingleInstance otherHome(otherData.path(), runtime.path());
    EXPECT_TRUE(otherHome.claim()) << "a data folder that takes a lock decides by its own";

    SingleInstance nowhere(unwritable, file + QStringLiteral("/runtime"));
    EXPECT_TRUE(nowhere.claim()) << "with no lock anywhere the start goes on, with a warning";
}

// The first start could lock only the runtime folder; once room is made in
// the data folder, a second start there took the data folder's lock and both
// ran on the same saved systems.
TEST(SingleInstanceTest, AStartAfterTheDataFolderWasFreedStillMeetsTheOneThatCouldNotLockIt)
{
    QTemporaryDir base;
    QTemporaryDir runtime;
    ASSERT_TRUE(base.isValid() && runtime.isValid());
    const QString blocker = base.filePath(QStringLiteral("home"));
    block(blocker);
    const QString data = blocker + QStringLiteral("/data");

    SingleInstance running(data, runtime.path());
    ASSERT_TRUE(running.claim());
    ASSERT_TRUE(QFile::remove(blocker));
    ASSERT_TRUE(QDir().mkpath(data));

    SingleInstance second(data, runtime.path());
    EXPECT_FALSE(second.claim());
    EXPECT_FALSE(QFile::exists(QDir(data).filePath(QStringLiteral("quillon.lock"))))
        << "a start that ends leaves no lock behind";
}
