#include "core/SingleInstance.h"
#include "LogCapture.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QLockFile>
#include <QtCore/QSysInfo>
#include <QtCore/QTemporaryDir>
#include <QtCore/QThread>
#include <QtNetwork/QLocalServer>
#include <QtNetwork/QLocalSocket>

#include <gtest/gtest.h>

#include <future>
#include <memory>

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
        // Whoever holds the lock here listens already, or never will.
        start.setAnswerWait(std::chrono::milliseconds(0));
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
    elsewhere.setAnswerWait(std::chrono::milliseconds(0));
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

// A second start of the session, a moment after the first, brought it forward
// only sometimes: the running instance closed the connection before the
// start had written, or held the lock and did not listen yet, and the start
// said it ran in another session. Each handshake runs many times, so that
// the two sides' steps come in every order.
TEST(SingleInstanceTest, ASecondStartOfTheSessionReachesTheFirstWhateverTheOrder)
{
    const QString forwarded = QStringLiteral("its window was brought forward");
    const QString elsewhere = QStringLiteral("another session");

    // The running instance answers on a thread of its own, as another
    // process would, while the start waits on this one.
    QThread runner;
    runner.start();
    auto* onRunner = new QObject;
    onRunner->moveToThread(&runner);
    QObject::connect(&runner, &QThread::finished, onRunner, &QObject::deleteLater);
    for (int round = 0; round < 100; ++round) {
        SCOPED_TRACE(round);
        QTemporaryDir folder;
        ASSERT_TRUE(folder.isValid());
        std::unique_ptr<SingleInstance> running;
        bool claimed = false;
        QMetaObject::invokeMethod(
            onRunner,
            [&] {
                running = std::make_unique<SingleInstance>(folder.path(), folder.path());
                claimed = running->claim();
            },
            Qt::BlockingQueuedConnection);
        ASSERT_TRUE(claimed);
        QuillonAppTest::LogCapture log;
        SingleInstance start(folder.path(), folder.path());
        EXPECT_FALSE(start.claim());
        EXPECT_TRUE(log.contains(forwarded));
        EXPECT_FALSE(log.contains(elsewhere));
        QMetaObject::invokeMethod(
            onRunner, [&] { running.reset(); }, Qt::BlockingQueuedConnection);
    }
    runner.quit();
    runner.wait();

    // The lock is taken and the socket not there yet: the start waits for it.
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE(round);
        QTemporaryDir folder;
        ASSERT_TRUE(folder.isValid());
        QLockFile held(folder.filePath(QStringLiteral("quillon.lock")));
        ASSERT_TRUE(held.tryLock(0));
        QuillonAppTest::LogCapture log;
        std::future<bool> start = std::async(std::launch::async, [&] {
            SingleInstance later(folder.path(), folder.path());
            return later.claim();
        });
        QLocalServer server;
        ASSERT_TRUE(server.listen(folder.filePath(QStringLiteral("quillon.socket"))));
        ASSERT_TRUE(server.waitForNewConnection(5000));
        QLocalSocket* asked = server.nextPendingConnection();
        while (asked->bytesAvailable() < 8 && asked->waitForReadyRead(5000)) { }
        EXPECT_EQ(asked->readAll(), QByteArray("forward\n"));
        EXPECT_FALSE(start.get());
        EXPECT_TRUE(log.contains(forwarded));
        EXPECT_FALSE(log.contains(elsewhere));
    }
}
