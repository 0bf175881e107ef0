#include "SmallFileSystem.h"

#include "core/FileProblems.h"
#include "core/FileStamp.h"
#include "core/SystemFileWriter.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QJsonObject>
#include <QtCore/QTemporaryDir>
#include <QtTest/QSignalSpy>

#include <gtest/gtest.h>

#include <functional>

namespace {

using Vorp::SystemFileWriter;

QJsonDocument documentWith(int value)
{
    return QJsonDocument(QJsonObject { { QStringLiteral("value"), value } });
}

int valueIn(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    return QJsonDocument::fromJson(file.readAll()).object().value(QStringLiteral("value")).toInt(-1);
}

class SystemFileWriterTest : public testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_folder.isValid()); }
    QString path(const char* name) const { return m_folder.filePath(QString::fromLatin1(name)); }

    QTemporaryDir m_folder;
};

} // namespace

// The save on quitting is the last write of a run: every holder writes once
// in it, the owner says it has shut once, and from then on nothing reaches
// the disk, however often a save, a folder, a removal, a move, a copy or
// another quit is asked for.
TEST_F(SystemFileWriterTest, TheSaveOnQuittingIsTheLastWrite)
{
    SystemFileWriter files;
    QSignalSpy shut(&files, &SystemFileWriter::shut);
    int saves = 0;
    QObject::connect(&files, &SystemFileWriter::saving, [&] {
        ++saves;
        EXPECT_TRUE(files.open());
        EXPECT_TRUE(files.save(path("system"), documentWith(saves)));
    });

    files.saveSystem();
    EXPECT_TRUE(files.makeFolder(path("Made/below")));
    EXPECT_EQ(valueIn(path("system")), 1);
    EXPECT_EQ(shut.size(), 0);
    files.quitSave();
    EXPECT_EQ(valueIn(path("system")), 2);
    EXPECT_FALSE(files.open());
    EXPECT_EQ(shut.size(), 1);

    files.saveSystem();
    files.quitSave();
    EXPECT_EQ(saves, 2);
    EXPECT_EQ(shut.size(), 1);
    EXPECT_FALSE(files.makeFolder(path("Later")));
    ASSERT_TRUE(QDir(m_folder.path()).mkpath(QStringLiteral("Show")));
    EXPECT_FALSE(files.save(path("system"), documentWith(7)));
    EXPECT_FALSE(files.remove(path("system")));
    EXPECT_FALSE(files.rename(path("system"), path("moved")));
    EXPECT_FALSE(files.copy(path("system"), path("copied")));
    EXPECT_FALSE(files.removeFolder(path("Show")));
    EXPECT_TRUE(files.setAside(path("system")).isEmpty());
    EXPECT_EQ(valueIn(path("system")), 2);
    EXPECT_EQ(QDir(m_folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
        (QStringList { QStringLiteral("Made"), QStringLiteral("Show"), QStringLiteral("system") }));
    EXPECT_TRUE(Vorp::FileProblems::shared()->notices().isEmpty());
}

// A failure is noticed for the user until the file is written.
TEST_F(SystemFileWriterTest, FailuresAreNoticedUntilTheFileIsWritten)
{
    SystemFileWriter files;
    Vorp::FileProblems* problems = Vorp::FileProblems::shared();
    const QString unreachable = path("missing/system");
    QString reason;
    EXPECT_FALSE(files.save(unreachable, documentWith(1), QJsonDocument::Indented, &reason));
    EXPECT_FALSE(reason.isEmpty());
    EXPECT_EQ(problems->message(unreachable), QStringLiteral("Could not write %1: %2").arg(unreachable, reason));
    ASSERT_TRUE(QDir(m_folder.path()).mkpath(QStringLiteral("missing")));
    EXPECT_TRUE(files.save(unreachable, documentWith(3)));
    EXPECT_EQ(valueIn(unreachable), 3);
    EXPECT_TRUE(problems->message(unreachable).isEmpty());
}

TEST_F(SystemFileWriterTest, RemovalIsTheWritersToo)
{
    SystemFileWriter files;
    Vorp::FileProblems* problems = Vorp::FileProblems::shared();
    ASSERT_TRUE(files.save(path("fxPreset"), documentWith(1)));
    EXPECT_TRUE(files.remove(path("fxPreset")));
    EXPECT_FALSE(QFile::exists(path("fxPreset")));
    // Nothing there is nothing to remove.
    EXPECT_TRUE(files.remove(path("fxPreset")));
    EXPECT_TRUE(problems->notices().isEmpty());

    // A folder in a file's place cannot be removed as a file: the user hears why.
    ASSERT_TRUE(QDir(m_folder.path()).mkpath(QStringLiteral("fxChannelData/inside")));
    EXPECT_FALSE(files.remove(path("fxChannelData")));
    EXPECT_TRUE(problems->message(path("fxChannelData")).startsWith(QStringLiteral("Could not remove ")))
        << problems->message(path("fxChannelData")).toStdString();
    problems->resolve(path("fxChannelData"));

    // A system folder that is a link is removed as a link: what it points at stays.
    QTemporaryDir elsewhere;
    ASSERT_TRUE(QFile(elsewhere.filePath(QStringLiteral("ch1"))).open(QIODevice::WriteOnly));
    ASSERT_TRUE(QFile::link(elsewhere.path(), path("Linked")));
    EXPECT_TRUE(files.removeFolder(path("Linked")));
    EXPECT_FALSE(QFileInfo(path("Linked")).isSymLink());
    EXPECT_TRUE(QFile::exists(elsewhere.filePath(QStringLiteral("ch1"))));
    EXPECT_TRUE(files.removeFolder(path("fxChannelData")));
    EXPECT_FALSE(QFileInfo::exists(path("fxChannelData")));
}

// A copy replaces its target whole, a read-only one too; a move never
// replaces anything.
TEST_F(SystemFileWriterTest, CopiesReplaceWholeAndMovesReplaceNothing)
{
    SystemFileWriter files;
    ASSERT_TRUE(files.save(path("ch1"), documentWith(1)));
    ASSERT_TRUE(files.save(path("ch2"), documentWith(2)));
    QFile::setPermissions(path("ch2"), QFileDevice::ReadOwner);
    EXPECT_TRUE(files.copy(path("ch1"), path("ch2")));
    EXPECT_EQ(valueIn(path("ch2")), 1);

    EXPECT_FALSE(files.rename(path("ch2"), path("ch1")));
    EXPECT_EQ(valueIn(path("ch1")), 1);
    EXPECT_TRUE(files.rename(path("ch2"), path("ch3")));
    EXPECT_FALSE(QFile::exists(path("ch2")));
    EXPECT_EQ(valueIn(path("ch3")), 1);
    Vorp::FileProblems::shared()->resolve(path("ch1"));
}

// Most of a system is the same from one autosave to the next: a file that
// holds the bytes already is left alone, however it came to hold them, and
// one changed outside since the writer last saw it is written again, even
// when what the writer last wrote there is what it writes now.
TEST_F(SystemFileWriterTest, AFileIsWrittenOnlyWhenItsBytesWouldChange)
{
    SystemFileWriter files;
    const QString file = path("ch3");
    const auto writeOutside = [&](const QByteArray& bytes) {
        QFile outside(file);
        ASSERT_TRUE(outside.open(QIODevice::ReadWrite));
        outside.write(bytes);
    };
    const QByteArray two = documentWith(2).toJson();
    QByteArray nine = two;
    nine.replace('2', '9');
    const struct
    {
        const char* name;
        std::function<void()> outside;
        int value;
        bool written;
    } cases[] = {
        { "first save", [] {}, 2, true },
        { "the same bytes again", [] {}, 2, false },
        { "edited outside in place, same size", [&] { writeOutside(nine); }, 2, true },
        { "removed outside", [&] { QFile::remove(file); }, 2, true },
        { "replaced outside by the same bytes", [&] { writeOutside(two); }, 2, false },
        { "other bytes", [] {}, 3, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.outside();
        const Vorp::FileStamp before = Vorp::FileStamp::of(file);
        EXPECT_TRUE(files.save(file, documentWith(c.value)));
        EXPECT_EQ(Vorp::FileStamp::of(file) != before, c.written);
        EXPECT_EQ(valueIn(file), c.value);
        EXPECT_EQ(files.holds(file, documentWith(c.value)), true);
        EXPECT_EQ(files.holds(file, documentWith(c.value + 1)), false);
    }
}

// A write that fails leaves the old file whole and is tried again by the next
// save of the same bytes; a save that changes nothing needs no room on the disk.
TEST_F(SystemFileWriterTest, AFailedWriteLeavesTheOldFileAndIsTriedAgain)
{
    QuillonAppTest::SmallFileSystem disk(64 * 1024);
    if (!disk.mounted())
        GTEST_SKIP() << "no tmpfs can be mounted here: run the tests through scripts/netns-run";
    SystemFileWriter files;
    const QString file = disk.path() + QStringLiteral("/fxChannelData");
    ASSERT_TRUE(files.save(file, documentWith(1)));
    disk.fill();
    EXPECT_TRUE(files.save(file, documentWith(1)));
    EXPECT_FALSE(files.save(file, documentWith(123456)));
    EXPECT_EQ(valueIn(file), 1);
    EXPECT_FALSE(Vorp::FileProblems::shared()->message(file).isEmpty());
    disk.free();
    EXPECT_TRUE(files.save(file, documentWith(123456)));
    EXPECT_EQ(valueIn(file), 123456);
    EXPECT_TRUE(Vorp::FileProblems::shared()->message(file).isEmpty());
}
